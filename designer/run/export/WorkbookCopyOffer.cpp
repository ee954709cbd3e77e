/*
 * Asks in a yes/no box whether to save a copy of a workbook that no program opened. On Yes it
 * shows a save dialog that starts with the workbook's file name, copies the workbook with
 * CopyWorkbook, and reports the copy's failure or its saved path in a second box under the same
 * title.
 */
#include "designer/run/export/WorkbookCopyOffer.h"

#include "designer/run/rules/WorkbookCopy.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace tvl::run {

void OfferWorkbookCopy(const QString& workbook, const Status& openFailure, QWidget* owner)
{
    const QPointer<QWidget> window(owner);
    const QString title = UnopenedWorkbookTitle();
    if (ui::MsgBox(UnopenedWorkbookQuestion(workbook, openFailure.description()), ui::vbYesNo + ui::vbExclamation,
                   title, owner) != ui::vbYes)
        return;
    // The owner was given but was destroyed while the box was open, so nothing more is shown; a
    // null owner never stops it here, nor after the save dialog below.
    if (owner && !window) return;
    ui::CommonDialog dialog;
    dialog.DialogTitle = QStringLiteral("Save a Copy of the Workbook");
    dialog.Filter = QString::fromLatin1(kWorkbookFileFilter);
    dialog.FileName = QFileInfo(workbook).fileName();
    dialog.Flags = ui::cdlOFNOverwritePrompt;
    dialog.DocumentDialog = true;
    dialog.AddFilterExtension = true;
    if (dialog.ShowSave(owner) == ui::DialogOutcome::Cancelled || (owner && !window)) return;
    if (const Status copied = CopyWorkbook(workbook, dialog.FileName); copied.failed())
        ui::MsgBox(WorkbookCopyFailureText(workbook, copied), ui::vbExclamation, title, owner);
    else
        ui::MsgBox(WorkbookCopySavedText(dialog.FileName), ui::vbInformation, title, owner);
}

}  // namespace tvl::run
