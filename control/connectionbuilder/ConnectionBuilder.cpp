#include "control/connectionbuilder/ConnectionBuilder.h"

#include "control/connectionbuilder/frmConnectionBuilder.h"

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
    frmConnectionBuilder dialog(request.parent);
    dialog.setConnectionString(request.initial);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.built();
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
