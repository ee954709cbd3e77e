/*
 * Looks up a window's OK-time messages in the language file and shows the shared too-long warning,
 * falling back to string-table texts.
 */
#include "dialogs/common/DialogMessages.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/UIMessage.h"
#include "dialogs/common/DialogStrings.h"
#include "platform/runtime/StringTable.h"
#include "platform/ui/MessageBox.h"

#include <QWidget>

namespace tvl::dialogs {

bool LookUpDialogMessage(const QString& form, const QString& key, const QVariant& index, DialogMessage& out)
{
    Result<UIMessage> m = GetUIMessage(key, index, form);
    // A failed lookup and a message without items both count as none, and out is left untouched.
    if (!m || m.value().Count() == 0) return false;
    const UIMessage& items = m.value();
    out = {UIMessagePart(items, "Title"), UIMessagePart(items, "P1"), UIMessagePart(items, "P2"),
           UIMessagePart(items, "P3")};
    return true;
}

void ShowTooLongMessage(QWidget* form, const QVariant& index, long limit)
{
    DialogMessage m;
    const int offset = G().gLanguageOffset;
    if (!LookUpDialogMessage(form->objectName(), QStringLiteral("cmdOK_Click"), index, m))
        m = {{}, LoadResString(kStrTextTooLong + offset), LoadResString(kStrAtMostCharacters + offset), {}};
    const QString limitText = QString::number(limit);
    // Only p1 and p2 are shown, with every %1 replaced: with limit 50 and string 247, the second
    // line reads "At most 50 characters are allowed."
    const QString prompt = m.p1 + QStringLiteral("\r\n") + QString(m.p2).replace(QStringLiteral("%1"), limitText);
    (void)ui::MsgBox(prompt, ui::vbExclamation, G().gRunTimeControlCaption, form);
}

}  // namespace tvl::dialogs
