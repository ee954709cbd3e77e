#pragma once
// A provider runs statements for one open connection: SqliteProvider (SQLite C API) or
// OdbcProvider (unixODBC). The Connection checks state and arguments; a provider only talks
// to its engine.
//
// Threads: every call comes from the connection's owner thread, except interrupt(), which
// may come from any thread. An asynchronous open, an asynchronous execute and a describe run on
// the provider's own worker thread (the statement is prepared there too, where a cancel reaches
// it); while one runs the owner may only cancel it, and other calls are refused (3711).
#include "ConnectionString.h"
#include "Recordset.h"
#include "Schema.h"
#include "platform/runtime/Error.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tvl {

struct StatementSettings {
    long commandTimeout = 0;  // seconds; 0 = the provider's default
    long maxRecords = 0;      // rows fetched at most; 0 = all
};

// A statement prepared for running: nothing of it has run yet. run() runs it up to its first rows
// (a statement without rows runs whole) and learns its result's fields; fetch() then writes the
// rows into a recordset given those fields. Both run on the thread that prepared it.
class PendingQuery {
public:
    virtual ~PendingQuery() = default;
    virtual Status run() = 0;
    // After run(): whether the statement gives rows, and the fields of its result.
    bool hasRows() const { return hasRows_; }
    const std::vector<FieldInfo>& fields() const { return fields_; }
    // Writes the rows into target, whose fields are fields() (without MarkOpen).
    virtual Status fetch(Recordset& target) = 0;

protected:
    bool hasRows_ = false;
    std::vector<FieldInfo> fields_;
};

class Provider {
public:
    virtual ~Provider();

    virtual QString name() const = 0;
    // The engine behind the open connection as it names itself ("SQLite", "PostgreSQL", ...).
    virtual QString dbmsName() const = 0;
    virtual Status open(const ConnectionString& cs, const QString& user, const QString& password,
                        long connectionTimeout) = 0;
    virtual void close() = 0;

    virtual Status execute(const QString& sql, long* recordsAffected, const StatementSettings& settings) = 0;
    // Prepares one statement without running it or waiting on the server.
    virtual Result<std::unique_ptr<PendingQuery>> prepareQuery(const QString& sql,
                                                               const StatementSettings& settings) = 0;
    // The fields of one statement's result (none for a statement without rows), read from the
    // engine's description of the prepared statement: nothing of it runs. Bounded by the command
    // timeout on the engine's side.
    virtual Result<std::vector<FieldInfo>> describeQuery(const QString& sql, const StatementSettings& settings) = 0;
    // Whether describeQuery reads the description alone on this connection. Where the engine's
    // driver is not known to, it may run the statement to describe it.
    virtual bool describesWithoutRunning() const = 0;
    // Why the engine is not given the text of a statement, from the text alone (no call into the
    // engine): what execute and prepareQuery refuse first. An asynchronous open or execute refuses
    // it at once.
    virtual Status refuseText(const QString& sql, const QString& source) const = 0;
    // Runs one statement and fills target. A statement without rows runs and leaves target closed.
    Status fill(Recordset& target, const QString& sql, const StatementSettings& settings);
    // Stops the statement that is running now (any thread); harmless when none runs.
    virtual void interrupt() = 0;

    virtual Result<RecordsetPtr> openSchema(int schema, const schema::Restrictions& restrictions) = 0;
    // The rows the columns rowset would hold, handed one by one in its order without building
    // it. The default builds the rowset and walks it; providers that read their catalog row by
    // row pass the rows on directly.
    virtual Status forEachColumn(const schema::Restrictions& restrictions, const schema::ColumnVisitor& visit);
    // Around many catalog look-ups in a row (Connection::CatalogReads); nothing by default.
    virtual void beginCatalogReads() {}
    virtual void endCatalogReads() {}

    // Calls made into the engine's API that prepare or run something (statements, catalog
    // functions); benchmarks and tests read it to show how the catalog is read. A provider's own
    // statements about its session (PostgreSQL's held settings) are not counted.
    long engineCalls() const { return engineCalls_.load(); }

    // Asynchronous open: target is State 4 until the worker is done, then 1 (rows), or 0
    // (cancelled, failed, or a statement without rows) with the error in asyncError().
    Status startAsync(const RecordsetPtr& target, const QString& sql, const StatementSettings& settings);
    // Asynchronous execute: the statement runs on the worker through execute(), progress standing
    // for it (State 4 until it has run, then 0; its Cancel stops it); the outcome is asyncError(),
    // the rows it changed asyncRecordsAffected().
    Status startAsyncExecute(const RecordsetPtr& progress, const QString& sql, const StatementSettings& settings);
    long asyncRecordsAffected() const;
    // describeQuery on the worker while the caller waits: at most the command timeout and a
    // moment more, then the describe is cancelled and, when the driver does not return even then,
    // left to the worker (the connection stays busy until it returns) and reported as timed out.
    Result<std::vector<FieldInfo>> describeOnWorker(const QString& sql, const StatementSettings& settings);
    bool busy() const { return busy_.load(); }
    // The outcome of the last asynchronous open (ok while running).
    Status asyncError() const;
    // Waits for a running asynchronous open after interrupting it (destruction).
    void cancelAndWait();
    // The same for at most `patience`; false when the worker is still inside a call then.
    bool cancelAndWaitFor(std::chrono::milliseconds patience);
    // A provider whose worker is inside a call that neither a cancel nor a timeout ended: it is
    // closed and destroyed on that worker's thread once the call returns. A provider whose worker
    // is idle by now is closed and destroyed at once.
    static void abandon(std::unique_ptr<Provider> provider);

protected:
    Provider() = default;
    void countCall() { engineCalls_.fetch_add(1, std::memory_order_relaxed); }
    // Derived destructors call this first, while their engine handles are still valid.
    void stopWorker();
    // Set by interrupt paths so fill() can stop between rows.
    std::atomic<bool> cancelRequested_{false};

private:
    struct Job;
    // The worker's queue lives apart from the provider: a task may drop the last reference to
    // the connection, so the provider can end on its own worker thread.
    struct Worker {
        std::mutex mutex;
        std::condition_variable wake;
        std::condition_variable idle;
        std::function<void()> task;
        bool stopping = false;
        bool running = false;
        // The end of an abandoned provider, run once the running task has returned.
        std::function<void()> afterTask;
    };
    static void workerLoop(std::shared_ptr<Worker> worker);
    void cancelRunningJob();
    bool onWorkerThread() const;
    // Runs work on the worker as the asynchronous job, target in State 4 until it has ended; work
    // says whether target then holds rows.
    using JobWork = std::function<Status(Recordset& target, bool& rows)>;
    // Outcome::Kept: the work's outcome is asyncError() (an open, an execute); Own: the work keeps
    // its outcome itself (a describe), and asyncError() stays as it was.
    enum class Outcome { Kept, Own };
    void startJob(const RecordsetPtr& target, JobWork work, Outcome outcome = Outcome::Kept);
    // Waits for the worker to be idle, at most `patience`; true when it is.
    bool waitIdleFor(std::chrono::milliseconds patience);

    std::atomic<long> engineCalls_{0};
    std::atomic<bool> busy_{false};
    std::thread thread_;
    std::shared_ptr<Worker> worker_ = std::make_shared<Worker>();
    mutable std::mutex stateMutex_;
    Status asyncError_;
    long asyncAffected_ = -1;
    std::shared_ptr<Job> job_;
};

// Statement text the engines can take: text holding a NUL character is refused, because the
// engines read C strings and would run the statement without everything after the NUL; so is text
// that is not well-formed (a lone surrogate, WellFormedText.h), which a driver would change.
Status checkStatementText(const QString& sql, const QString& source);

namespace provider_errors {                            // the error numbers are in DataTypes.h
inline constexpr long kDefaultCommandTimeout = 30;     // seconds, for CommandTimeout 0
inline constexpr long kDefaultConnectionTimeout = 15;  // seconds, for ConnectionTimeout 0
// How long a cancelled call is waited for before it is left to the worker (a describe past its
// timeout, a Close during a statement): a server answers a cancel well within it.
inline constexpr std::chrono::milliseconds kDescribePatience{2000};
inline constexpr std::chrono::milliseconds kClosePatience{3000};
}  // namespace provider_errors

}  // namespace tvl
