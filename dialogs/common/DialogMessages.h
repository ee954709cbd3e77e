#pragma once
// Messages shared by the model dialogs.
#include <QString>
#include <QVariant>

class QWidget;

namespace tvl::dialogs {

// A message of the language file for this window (its "cmdOK_Click" message and index), as
// title and three parts; nothing when the file has none.
struct DialogMessage {
    QString title, p1, p2, p3;
};
bool LookUpDialogMessage(const QString& form, const QString& key, const QVariant& index, DialogMessage& out);

// Refuses a text longer than its column: the window's "cmdOK_Click" message of that index in
// the language file, else strings 246 and 247, with the limit in place of %1; titled
// gRunTimeControlCaption, with the warning icon.
void ShowTooLongMessage(QWidget* form, const QVariant& index, long limit);

}  // namespace tvl::dialogs
