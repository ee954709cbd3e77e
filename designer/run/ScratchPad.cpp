/*
 * Runs the SQL scratch pad. It opens and closes the pad's tab, asks before discarding edits,
 * copies the chosen statement in, and reads and writes .sql files through one shared dialog.
 * mScratchSavedSQL holds the reference text that changed() compares against. Each copy, open or
 * successful save resets it, and each successful save also advances gScratchQueryCounter, which
 * defaultName uses. The change handler mirrors the pad text into gScratchSQL and enables Execute
 * and Save.
 */
#include "designer/run/ScratchPad.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/TranslateAliasSQL.h"
#include "designer/run/StatementChoice.h"
#include "designer/run/rules/ScratchPadText.h"
#include "designer/sqlgen/SqlViewState.h"
#include "platform/runtime/Text.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"

#include <QLabel>
#include <QWidget>

namespace tvl::run {

namespace {

const QString kForm = QString::fromLatin1(kDesignerObjectName);

UIMessage message(const char* key, const QVariant& index = QVariant())
{
    // A missing message yields an empty UIMessage, and the text helpers build their strings from
    // that.
    return GetUIMessage(QString::fromLatin1(key), index, kForm).valueOr(UIMessage());
}

}  // namespace

void ScratchPad::connect()
{
    // Indexes 0 and 1 of cmdEditSQL and 0 to 2 of the options reach the handlers as Index.
    for (int i = 0; i < 2; ++i)
        QObject::connect(
            ui_.cmdEditSQL[size_t(i)], &ui::CommandButton::Click, &form_, [this, i] { cmdEditSQL_Click(i); },
            Qt::DirectConnection);
    for (int i = 0; i < 3; ++i)
        QObject::connect(
            ui_.cmdSQLScratchPadOptions[size_t(i)], &ui::CommandButton::Click, &form_,
            [this, i] { cmdSQLScratchPadOptions_Click(i); }, Qt::DirectConnection);
    QObject::connect(
        ui_.txtSQLScratchPad, &ui::RichTextBox::Change, &form_, [this] { txtSQLScratchPad_Change(); },
        Qt::DirectConnection);
}

QString ScratchPad::defaultName() const { return DefaultQueryName(message(kScratchNameKey), G().gScratchQueryCounter); }

void ScratchPad::showName(const QString& title)
{
    G().gQueryFileTitle = title;
    ui_.lblQueryName->setText(QueryNameLabel(title));
}

bool ScratchPad::changed() const
{
    const QString text = ui_.txtSQLScratchPad->text();
    // Blank-only text never counts as changed, even when it differs from the reference.
    return text != state_.mScratchSavedSQL && HasNonBlank(text);
}

void ScratchPad::cmdEditSQL_Click(int Index)
{
    if (Index == 0) openPad();
    if (Index == 1) closePad();
}

void ScratchPad::openPad()
{
    DesignerGlobalDeclarations& g = G();
    // The reference is the chosen statement's text; APPEND and MAKE TABLE keep the last one.
    const StatementKind kind = ChosenStatementKind(ui_);
    // Kinds that offer no text leave gScratchSnapshotSQL as it was, so the reference below is the
    // last text taken.
    if (statementKindSyntax(kind).textOffered) g.gScratchSnapshotSQL = window::statementBox(ui_, kind)->text();
    ui_.TabSQL->setTabVisible(sqlgen::kScratchTab, true);
    (void)ui_.TabSQL->setTab(sqlgen::kScratchTab);  // the tab handler makes the pad the run source
    ui_.TabSQL->setFocus();
    // The pad starts empty, but its reference is the statement text, so closing an untouched pad
    // does not ask.
    state_.mScratchSavedSQL = g.gScratchSnapshotSQL;
    ui_.txtSQLScratchPad->setText(QString());
    showName(defaultName() + QStringLiteral(".sql"));
    ui_.cmdEditSQL[0]->hide();
    ui_.cmdEditSQL[1]->show();
    // Execute starts disabled for the empty pad, and the change handler enables it once the text
    // holds a non-blank.
    ui_.cmdRunQuery[0]->setEnabled(false);
    ui_.cmdSQLScratchPadOptions[2]->setFocus();
}

void ScratchPad::closePad()
{
    const QString text = ui_.txtSQLScratchPad->text();
    // The test is !isEmpty rather than HasNonBlank, so here a pad of blanks that differs from the
    // reference still asks.
    if (text != state_.mScratchSavedSQL && !text.isEmpty()) {
        const PadQuestion q = ClosePadQuestion(message(kClosePadKey));
        // Answering No keeps the pad open and returns focus to the tab strip.
        if (ui::MsgBox(q.text, ui::vbYesNo | ui::vbQuestion, q.title, &form_) == ui::vbNo) {
            ui_.TabSQL->setFocus();
            return;
        }
    }
    ui_.TabSQL->setTabVisible(sqlgen::kScratchTab, false);
    // Back to the chosen statement's tab, the one tab of the statements that is shown; its
    // handler makes the built statement the run source again.
    (void)ui_.TabSQL->setTab(indexOf(ChosenStatementKind(ui_)));
    ui_.TabSQL->setFocus();
    ui_.cmdEditSQL[1]->hide();
    ui_.cmdEditSQL[0]->show();
}

void ScratchPad::cmdSQLScratchPadOptions_Click(int Index)
{
    switch (Index) {
    case 0:
        // Cancel or a failed save stops the open. A cancelled save dialog counts as not failed, so
        // the open goes on.
        if (!saveFirstIfChanged(kSaveBeforeOpenMessage)) return;
        OpenSQLScratchQuery_Dialog();
        ui_.txtSQLScratchPad->setFocus();
        break;
    case 1:
        (void)SaveSQLScratchQuery_Dialog(ui_.txtSQLScratchPad->text());
        ui_.txtSQLScratchPad->setFocus();
        break;
    case 2:
        if (!saveFirstIfChanged(kSaveBeforeCopyMessage)) return;
        newCopy();
        break;
    default: break;
    }
}

bool ScratchPad::saveFirstIfChanged(int messageIndex)
{
    if (!changed()) return true;
    const auto which = static_cast<PadOptionsMessage>(messageIndex);
    const PadQuestion q = SaveFirstQuestion(which, message(kPadOptionsKey, messageIndex));
    switch (ui::MsgBox(q.text, ui::vbYesNoCancel | ui::vbQuestion, q.title, &form_)) {
    case ui::vbCancel: return false;
    // Only Failed blocks the caller. Saved and Cancelled both let the open or copy continue.
    case ui::vbYes: return SaveSQLScratchQuery_Dialog(ui_.txtSQLScratchPad->text()) != SaveOutcome::Failed;
    // No, or any other answer, proceeds without saving.
    default: return true;
    }
}

void ScratchPad::newCopy()
{
    DesignerGlobalDeclarations& g = G();
    const StatementKind kind = ChosenStatementKind(ui_);
    g.gScratchSnapshotSQL = window::statementBox(ui_, kind)->text();
    // In alias mode the copy is translated from the snapshot, which itself stays in its original
    // form.
    ui_.txtSQLScratchPad->setText(g.gUseAliasTablesAndFields ? TranslateAliasSQL(g, g.gScratchSnapshotSQL, kind)
                                                             : g.gScratchSnapshotSQL);
    state_.mScratchSavedSQL = ui_.txtSQLScratchPad->text();  // a fresh copy counts as unchanged
    showName(defaultName() + QStringLiteral(".sql"));
    ui_.txtSQLScratchPad->setFocus();
}

ScratchPad::SaveOutcome ScratchPad::SaveSQLScratchQuery_Dialog(const QString& Text)
{
    ui::CommonDialog& d = cmdlgOpenSaveSQL_;
    d.DialogTitle = SaveDialogTitle(message(kSaveDialogKey));
    d.Filter = QString::fromLatin1(kSqlFileFilter);
    d.Flags = ui::cdlOFNOverwritePrompt;
    d.FileName = defaultName();
    d.DocumentDialog = true;
    // A typed "Query1" is saved as Query1.sql, which the open dialog's filter then shows.
    d.AddFilterExtension = true;  // "Query1" is saved as Query1.sql, which the open dialog's filter shows
    if (d.ShowSave(&form_) == ui::DialogOutcome::Cancelled || d.FileName.isEmpty()) return SaveOutcome::Cancelled;
    if (const Status written = WriteSqlTextFile(d.FileName, Text); written.failed()) {
        ui::MsgBox(written.description(), ui::vbExclamation, d.DialogTitle, &form_);
        return SaveOutcome::Failed;
    }
    // The counter advances only after a successful write, so the next default name differs only
    // then.
    G().gScratchQueryCounter += 1;
    // The reference is the pad text, not the Text argument, although both are the same for the
    // callers here.
    state_.mScratchSavedSQL = ui_.txtSQLScratchPad->text();
    showName(d.FileTitle);
    return SaveOutcome::Saved;
}

void ScratchPad::OpenSQLScratchQuery_Dialog()
{
    ui::CommonDialog& d = cmdlgOpenSaveSQL_;
    d.DialogTitle = OpenDialogTitle(message(kOpenDialogKey));
    d.Filter = QString::fromLatin1(kSqlFileFilter);
    // The open dialog starts without a file name, even after a save set one.
    d.FileName.clear();
    d.DocumentDialog = true;
    if (d.ShowOpen(&form_) == ui::DialogOutcome::Cancelled || d.FileName.isEmpty()) return;
    const Result<QString> text = ReadSqlTextFile(d.FileName);
    // An unreadable file leaves the pad and its reference unchanged.
    if (!text) {
        ui::MsgBox(text.status().description(), ui::vbExclamation, d.DialogTitle, &form_);
        return;
    }
    ui_.txtSQLScratchPad->setText(text.value());
    state_.mScratchSavedSQL = ui_.txtSQLScratchPad->text();
    showName(d.FileTitle);
}

void ScratchPad::txtSQLScratchPad_Change()
{
    const QString text = ui_.txtSQLScratchPad->text();
    // Save (option 1) and Execute follow the same non-blank test as changed().
    const bool any = HasNonBlank(text);
    ui_.cmdSQLScratchPadOptions[1]->setEnabled(any);
    ui_.cmdRunQuery[0]->setEnabled(any);
    G().gScratchSQL = text;
}

}  // namespace tvl::run
