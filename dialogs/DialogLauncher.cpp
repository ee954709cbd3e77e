/*
 * Dialogs() returns the current thread's launcher: one set by setDialogLauncher or a
 * DialogLauncherOverride, else a thread-local RealDialogLauncher. The real launcher shows each
 * dialog modally over its owner, returns Cancelled when the owner closed under it, and otherwise
 * commits the result into the globals. ScriptedDialogLauncher records each call in calls_, pops
 * one queued answer per call (Cancelled when its queue is empty), and commits through the same
 * functions as the real dialogs.
 */
#include "dialogs/DialogLauncher.h"

#include "core/DesignerGlobalDeclarations.h"
#include "dialogs/calcfields/frmCalcFields.h"
#include "dialogs/calcupdate/frmCalcUpdate.h"
#include "dialogs/common/DialogForm.h"
#include "dialogs/criteriabuilder/frmCriteriaBuilder.h"
#include "dialogs/fieldorder/frmFieldOrder.h"
#include "dialogs/tablejointypes/frmTableJoinTypes.h"
#include "dialogs/rules/DialogExchange.h"
#include "platform/runtime/Text.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OwnedModals.h"

namespace tvl::dialogs {

namespace {

// Null means no override on this thread, so Dialogs() falls back to the real launcher.
thread_local DialogLauncher* tCurrent = nullptr;

RealDialogLauncher& realLauncher()
{
    // Built on first use on each thread and kept until that thread ends.
    thread_local RealDialogLauncher real;
    return real;
}

// Writes a calculated-field editor's result into the state. A save that the checks refuse or
// that cannot be written counts as Cancel; the real dialog has checked the entry already, so
// there a failure is unexpected and is shown.
DialogOutcome finishCalcFields(const std::optional<CalcFieldEntry>& entry, QWidget* owner, bool showFailure)
{
    DesignerGlobalDeclarations& g = G();
    if (entry) {
        const Status s = CommitCalcField(g, *entry);
        if (s.isOk()) {
            // Editing is enabled again only after a commit that succeeded.
            EnableDesignerCalcFieldEditing();
            return DialogOutcome::Accepted;
        }
        if (showFailure) (void)ui::MsgBox(s.description(), ui::vbCritical, g.gRunTimeControlCaption, owner);
    }
    // Reached on Cancel and on a refused commit alike, so the edit state is cleared either way.
    CancelCalcField(g);
    return DialogOutcome::Cancelled;
}

DialogOutcome outcomeOf(bool accepted) { return accepted ? DialogOutcome::Accepted : DialogOutcome::Cancelled; }

}  // namespace

DialogLauncher& Dialogs() { return tCurrent ? *tCurrent : realLauncher(); }

void setDialogLauncher(DialogLauncher* launcher) { tCurrent = launcher; }

// The replaced launcher is kept so overrides nest; the destructor restores it, null included.
DialogLauncherOverride::DialogLauncherOverride(DialogLauncher& launcher) : previous_(tCurrent)
{
    setDialogLauncher(&launcher);
}

DialogLauncherOverride::~DialogLauncherOverride() { setDialogLauncher(previous_); }

// ---- real dialogs ----

DialogOutcome RealDialogLauncher::ShowCalcFields(QWidget* owner)
{
    // The designer's criteria grid stands beside the editor while it is open.
    SetDesignerCriteriaGridVisible(true);
    frmCalcFields dialog(ReadCalcFieldRequest(G()), owner);
    (void)ui::ExecOwned(dialog);
    // Returns before the grid is hidden and before any commit, so nothing is written into a closed
    // designer.
    if (ui::OwnerClosed(owner)) return DialogOutcome::Cancelled;  // the designer closed under it
    SetDesignerCriteriaGridVisible(false);
    return finishCalcFields(dialog.result(), owner, true);
}

DialogOutcome RealDialogLauncher::ShowCalcUpdate(QWidget* owner, long maxLength)
{
    frmCalcUpdate dialog(ReadCalcUpdateRequest(G(), maxLength), owner);
    (void)ui::ExecOwned(dialog);
    if (ui::OwnerClosed(owner)) return DialogOutcome::Cancelled;
    // The result is committed even when empty; the outcome comes from whether it holds a value.
    CommitCalcUpdate(G(), dialog.result());
    return outcomeOf(dialog.result().has_value());
}

DialogOutcome RealDialogLauncher::ShowCriteriaBuilder(QWidget* owner)
{
    // Captured before the dialog opens so the commit can compare the original text with the
    // result.
    const QString passedIn = G().gCriteriaText;
    frmCriteriaBuilder dialog(passedIn, owner);
    (void)ui::ExecOwned(dialog);
    if (ui::OwnerClosed(owner)) return DialogOutcome::Cancelled;
    CommitCriteria(G(), passedIn, dialog.result());
    return outcomeOf(dialog.result().has_value());
}

DialogOutcome RealDialogLauncher::ShowFieldOrder(QWidget* owner)
{
    frmFieldOrder dialog(FieldListModeOf(G().gEditMode), owner);
    (void)ui::ExecOwned(dialog);
    // Nothing is committed here; an accept counts only if the owner is still open.
    return outcomeOf(dialog.accepted() && !ui::OwnerClosed(owner));
}

DialogOutcome RealDialogLauncher::ShowTableJoinTypes(QWidget* owner, QString& joinCode)
{
    frmTableJoinTypes dialog(joinCode, owner);
    (void)ui::ExecOwned(dialog);
    if (ui::OwnerClosed(owner)) return DialogOutcome::Cancelled;
    // joinCode changes only when the dialog returned a code.
    if (dialog.result()) joinCode = *dialog.result();
    return outcomeOf(dialog.result().has_value());
}

// ---- scripted answers ----

DialogOutcome ScriptedDialogLauncher::ShowCalcFields(QWidget* owner)
{
    const DesignerGlobalDeclarations& g = G();
    calls_.push_back({Call::CalcFields, owner, g.gCalcEditExpression, g.gCalcEditAlias, g.gCalcEditOutput, 0});
    std::optional<CalcFieldEntry> entry;
    if (!calcFields_.empty()) {
        // A queued empty answer is consumed and counts as Cancel.
        if (const auto& a = calcFields_.front())
            // An edited field's alias is locked, as in the dialog.
            entry =
                CalcFieldEntry{a->expression, g.gCalcEditExpression.isEmpty() ? a->alias : g.gCalcEditAlias, a->show};
        calcFields_.pop_front();
    }
    // A refused commit counts as Cancel without a message box.
    return finishCalcFields(entry, owner, false);
}

DialogOutcome ScriptedDialogLauncher::ShowCalcUpdate(QWidget* owner, long maxLength)
{
    calls_.push_back({Call::CalcUpdate, owner, G().gCalcExpression, {}, 0, maxLength});
    std::optional<QString> value;
    if (!calcUpdates_.empty()) {
        value = calcUpdates_.front();
        calcUpdates_.pop_front();
    }
    // Refused like the real OK; the user would then cancel.
    if (value && maxLength > 0 && LTrim(*value).size() > maxLength) value.reset();
    CommitCalcUpdate(G(), value);
    return outcomeOf(value.has_value());
}

DialogOutcome ScriptedDialogLauncher::ShowCriteriaBuilder(QWidget* owner)
{
    const QString passedIn = G().gCriteriaText;
    calls_.push_back({Call::CriteriaBuilder, owner, passedIn, {}, 0, 0});
    std::optional<QString> text;
    if (!criteria_.empty()) {
        text = criteria_.front();
        criteria_.pop_front();
    }
    CommitCriteria(G(), passedIn, text);
    return outcomeOf(text.has_value());
}

DialogOutcome ScriptedDialogLauncher::ShowFieldOrder(QWidget* owner)
{
    calls_.push_back({Call::FieldOrder, owner, G().gEditMode, {}, 0, 0});
    FieldOrderAnswer answer;
    if (!fieldOrders_.empty()) {
        answer = std::move(fieldOrders_.front());
        fieldOrders_.pop_front();
    }
    // The editor is filled from the globals before the answer sees it, and FieldOrderClosing runs
    // even when no answer was queued.
    FieldListEditor editor(G(), FieldListModeOf(G().gEditMode));
    (void)editor.Fill();
    FieldOrderOpening();
    const DialogOutcome outcome = answer ? answer(editor) : DialogOutcome::Cancelled;
    FieldOrderClosing(editor);
    return outcome;
}

DialogOutcome ScriptedDialogLauncher::ShowTableJoinTypes(QWidget* owner, QString& joinCode)
{
    calls_.push_back({Call::TableJoinTypes, owner, joinCode, {}, 0, 0});
    std::optional<QString> code;
    if (!joinTypes_.empty()) {
        code = joinTypes_.front();
        joinTypes_.pop_front();
    }
    // As with the real dialog, joinCode is left unchanged when no code was queued.
    if (code) joinCode = *code;
    return outcomeOf(code.has_value());
}

}  // namespace tvl::dialogs
