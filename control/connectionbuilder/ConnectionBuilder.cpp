#include "control/connectionbuilder/ConnectionBuilder.h"

#include "control/connectionbuilder/frmConnectionBuilder.h"
#include "platform/ui/OwnedModals.h"

#include <QPointer>
#include <memory>

namespace tvl::dialogs {
namespace {

struct ThreadBuilder {
    RealConnectionBuilder real;
    ConnectionBuilderService* current = &real;
};

ThreadBuilder& local()
{
    thread_local ThreadBuilder builder;
    return builder;
}

}  // namespace

std::optional<BuiltConnection> RealConnectionBuilder::build(const ConnectionBuilderRequest& request)
{
    // Run as every modal of the library (platform/ui/OwnedModals.h): a window closing under it
    // rejects it, and a parent the host deletes meanwhile takes the dialog with it, after which
    // nothing of either is touched here.
    const QPointer<frmConnectionBuilder> dialog = new frmConnectionBuilder(request.parent);
    dialog->setConnectionString(request.initial);
    const int answer = ui::ExecOwned(*dialog);
    if (!dialog) return std::nullopt;
    const std::unique_ptr<frmConnectionBuilder> owned(dialog.data());
    if (answer != QDialog::Accepted || ui::OwnerClosed(owned.get())) return std::nullopt;
    return owned->built();
}

std::optional<BuiltConnection> ScriptedConnectionBuilder::build(const ConnectionBuilderRequest& request)
{
    asked_.push_back(request);
    if (answers_.empty()) return std::nullopt;
    const Answer a = answers_.front();
    answers_.pop_front();
    if (a.cancel) return std::nullopt;
    return a.built;
}

ConnectionBuilderService& connectionBuilderService() { return *local().current; }

void setConnectionBuilderService(ConnectionBuilderService* service)
{
    local().current = service ? service : &local().real;
}

std::optional<BuiltConnection> PromptConnectionString(const QString& initial, QWidget* parent)
{
    return connectionBuilderService().build({initial, parent});
}

}  // namespace tvl::dialogs
