#pragma once
// The connection-string builder as callers use it: PromptConnectionString shows the builder for
// an initial string and gives back the new string, or nothing when the user cancels.
//
//   if (auto built = tvl::dialogs::PromptConnectionString(box->text(), this))
//       box->setText(built->ConnectionString);   // built->Password stays in memory only
//
// The string never holds a password: UserName and Password come beside it, for the caller to
// pass when it connects (Connection::Open(string, user, password)) and never to store.
//
// The dialog itself is the builder service of the current thread; tests install a
// ScriptedConnectionBuilder (ConnectionBuilderOverride) so no test waits on a modal window.
#include <QString>
#include <deque>
#include <optional>
#include <vector>

class QWidget;

namespace tvl::dialogs {

struct BuiltConnection {
    QString ConnectionString;  // without any password
    QString UserName;          // also in the string (UID) for ODBC when given
    QString Password;          // memory only
};

struct ConnectionBuilderRequest {
    QString initial;  // the string the builder starts from (may hold a password, which it moves
                      // into its Password box)
    QWidget* parent = nullptr;
};

class ConnectionBuilderService {
public:
    virtual ~ConnectionBuilderService() = default;
    virtual std::optional<BuiltConnection> build(const ConnectionBuilderRequest& request) = 0;
};

// Shows frmConnectionBuilder modally through ui::ExecOwned (platform/ui/OwnedModals.h): nothing
// comes back when its parent closes under it or is deleted meanwhile, as when it is cancelled.
class RealConnectionBuilder : public ConnectionBuilderService {
public:
    std::optional<BuiltConnection> build(const ConnectionBuilderRequest& request) override;
};

// Answers from a queue and keeps every request; with the queue empty it cancels.
class ScriptedConnectionBuilder : public ConnectionBuilderService {
public:
    void answer(const BuiltConnection& built) { answers_.push_back({false, built}); }
    void cancel() { answers_.push_back({true, {}}); }
    std::optional<BuiltConnection> build(const ConnectionBuilderRequest& request) override;
    const std::vector<ConnectionBuilderRequest>& asked() const { return asked_; }

private:
    struct Answer {
        bool cancel;
        BuiltConnection built;
    };
    std::deque<Answer> answers_;
    std::vector<ConnectionBuilderRequest> asked_;
};

ConnectionBuilderService& connectionBuilderService();
void setConnectionBuilderService(ConnectionBuilderService* service);  // nullptr: the real one

// Installs a builder service for the life of the guard.
class ConnectionBuilderOverride {
public:
    explicit ConnectionBuilderOverride(ConnectionBuilderService& service) : previous_(&connectionBuilderService())
    {
        setConnectionBuilderService(&service);
    }
    ~ConnectionBuilderOverride() { setConnectionBuilderService(previous_); }
    ConnectionBuilderOverride(const ConnectionBuilderOverride&) = delete;
    ConnectionBuilderOverride& operator=(const ConnectionBuilderOverride&) = delete;

private:
    ConnectionBuilderService* previous_;
};

// Asks the current thread's builder service.
std::optional<BuiltConnection> PromptConnectionString(const QString& initial, QWidget* parent = nullptr);

}  // namespace tvl::dialogs
