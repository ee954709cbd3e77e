#include "designer/window/DesignerWindowHooks.h"

#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/widgets/DesignerTabs.h"
#include "designer/run/export/ResultsExport.h"
#include "designer/window/DesignerClose.h"
#include "designer/window/SqlView.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"
#include "savedquery/clsQuery.h"
#include "savedquery/format/QueryArchiveLayout.h"

#include <QGroupBox>
#include <QPointer>

namespace tvl::window {

frmDesigner* LoadedDesigner() { return qobject_cast<frmDesigner*>(DesignerInstance()); }

frmDesigner* ShowDesigner(bool modal)
{
    if (IsDesignerLoaded()) return nullptr;
    G().gDesignerShownModal = modal;
    QPointer<frmDesigner> form = new frmDesigner;
    form->holdViewWork();  // released at the end of the first show
    form->Form_Load();
    if (!form || form->isUnloaded()) return nullptr;
    form->showDesigner(modal);
    return form && !form->isUnloaded() ? form.data() : nullptr;
}

namespace {

// TVLSaveQuery: the query saved as the host asks; the window then names the archive.
Status SaveForHost(const QString& name, bool userDialog)
{
    // The host's QuerySaved handler, or the host under the dialog's box, may close the designer:
    // the window is told the file only while it is still there.
    const QPointer<frmDesigner> f = LoadedDesigner();
    if (!f) return {};
    savedquery::clsQuery query;
    // With the dialog the user is there: a failed save is told in a box, as from Save Query.
    if (userDialog) {
        if (query.SaveQuery(name, true, f->saveView()) == savedquery::SaveOutcome::Saved && f)
            f->setQueryFile(query.savedArchive());
        return {};
    }
    Status saved = query.SaveQueryForHost(name, f->saveView());
    if (saved.isOk() && f) f->setQueryFile(query.savedArchive());
    return saved;
}

// TVLDeleteQuery: the file deleted without a word to the user, since the host is calling; when it
// was the file of the query on display, the window no longer names it, as after the user's delete.
Result<QString> DeleteForHost(const QString& name)
{
    Result<QString> deleted = savedquery::clsQuery().DeleteQueryForHost(name);
    if (frmDesigner* f = LoadedDesigner(); f && deleted.isOk() && !deleted.value().isEmpty())
        (void)f->forgetDeletedFile(savedquery::ArchivePathOf(deleted.value()));
    return deleted;
}

}  // namespace

void InstallDesignerWindowHooks()
{
    DesignerHooks hooks;
    hooks.show = [](bool modal) { (void)ShowDesigner(modal); };
    hooks.unload = []() -> Status {
        frmDesigner* f = LoadedDesigner();
        if (!f || f->Unload()) return {};
        return f->closer().refusal();
    };
    hooks.chooseStatementKind = [](StatementKind kind) {
        if (frmDesigner* f = LoadedDesigner()) f->ui().optSQLCom[size_t(indexOf(kind))]->setValue(true);
    };
    hooks.chosenStatementKind = []() -> std::optional<StatementKind> {
        if (frmDesigner* f = LoadedDesigner())
            for (StatementKind k : kStatementKinds)
                if (f->ui().optSQLCom[size_t(indexOf(k))]->Value()) return k;
        return std::nullopt;
    };
    hooks.statementText = [](StatementKind kind) -> QString {
        frmDesigner* f = LoadedDesigner();
        return f ? statementBox(f->ui(), kind)->text() : QString();
    };
    hooks.exportButtonVisible = [] {
        frmDesigner* f = LoadedDesigner();
        return f && !f->ui().cmdExcel->isHidden();
    };
    hooks.setExportButtonVisible = [](bool visible) {
        if (frmDesigner* f = LoadedDesigner()) {
            f->ui().cmdExcel->setVisible(visible);
            f->ui().fraExcel->setVisible(visible);
        }
    };
    hooks.exportButtonCaption = [] {
        frmDesigner* f = LoadedDesigner();
        return f ? f->ui().cmdExcel->text() : QString();
    };
    hooks.setExportButtonCaption = [](const QString& caption) {
        if (frmDesigner* f = LoadedDesigner()) f->ui().cmdExcel->setText(caption);
    };
    hooks.setResultsTabVisible = [](bool visible) {
        if (frmDesigner* f = LoadedDesigner()) f->ui().TabDesigner->setTabVisible(kResultsTab, visible);
    };
    hooks.showResultsExport = [] {
        if (frmDesigner* f = LoadedDesigner()) f->resultsExport().ShowExportDialog();
    };
    hooks.saveQuery = SaveForHost;
    hooks.deleteQuery = DeleteForHost;
    SetDesignerHooks(std::move(hooks));
}

}  // namespace tvl::window
