#include "Provider.h"

#include "DataErrors.h"
#include "EngineDialect.h"
#include "platform/runtime/WellFormedText.h"

#include <chrono>

namespace tvl {

using namespace provider_errors;

// One asynchronous open. The recordset's cancel hook holds it, so a Cancel that comes after
// the open finished (or after the provider went away) reaches nothing.
struct Provider::Job : std::enable_shared_from_this<Job> {
    std::mutex mutex;
    Provider* provider = nullptr;  // set while the statement runs
    bool cancelled = false;
    void cancel()
    {
        std::lock_guard lock(mutex);
        if (!provider) return;
        provider->interrupt();
        if (cancelled) return;
        cancelled = true;
        // A server may get the cancel before the statement it should stop (a network
        // round trip): repeat it until the statement has ended.
        std::thread([job = shared_from_this()] {
            for (int i = 0; i < 600; ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                std::lock_guard again(job->mutex);
                if (!job->provider) return;
                job->provider->interrupt();
            }
        }).detach();
    }
};

Provider::~Provider() { stopWorker(); }

Status checkStatementText(const QString& sql, const QString& source)
{
    if (sql.contains(QChar(0))) return errors::nulInStatement(source);
    if (const QString why = IllFormedTextReason(sql); !why.isEmpty()) return errors::illFormedStatement(source, why);
    return {};
}

Status Provider::forEachColumn(const schema::Restrictions& restrictions, const schema::ColumnVisitor& visit)
{
    Result<RecordsetPtr> rowset = openSchema(adSchemaColumns, restrictions);
    if (!rowset) return rowset.status();
    return schema::visitColumnsRowset(*rowset.value(), visit);
}

Status Provider::fill(Recordset& target, const QString& sql, const StatementSettings& settings)
{
    Result<std::unique_ptr<PendingQuery>> prepared = prepareQuery(sql, settings);
    if (!prepared) return prepared.status();
    PendingQuery& pending = *prepared.value();
    if (Status st = pending.run(); st.failed() || !pending.hasRows()) return st;
    if (Status st = target.SetResultFields(pending.fields()); st.failed()) return st;
    if (Status st = target.OpenEmpty(adOpenStatic, adLockReadOnly); st.failed()) return st;
    target.SetSpelling(ValueSpellingOf(SqlEngineOf(dbmsName())));
    if (Status st = pending.fetch(target); st.failed()) {
        (void)target.Close();  // the statement's error is the one reported
        return st;
    }
    target.SetSource(sql);
    target.MarkOpen(false);
    return {};
}

Status Provider::startAsync(const RecordsetPtr& target, const QString& sql, const StatementSettings& settings)
{
    if (busy_.load()) return errors::connectionBusy(name());
    if (Status st = refuseText(sql, name() + QStringLiteral(".Open")); st.failed()) return st;
    cancelRequested_.store(false);
    // The recordset is made an empty read-only result here, on its owner's thread; the worker
    // gives it the statement's fields and rows.
    if (Status st = target->SetResultFields({}); st.failed()) return st;
    if (Status st = target->OpenEmpty(adOpenStatic, adLockReadOnly); st.failed()) return st;
    target->SetSource(sql);
    target->SetSpelling(ValueSpellingOf(SqlEngineOf(dbmsName())));
    startJob(target, [this, sql, settings](Recordset& rs, bool& rows) {
        rows = false;
        // A cancel may come before the statement is under way, where nothing would see it.
        if (cancelRequested_.load()) return errors::cancelled(name() + QStringLiteral(".Open"));
        Result<std::unique_ptr<PendingQuery>> prepared = prepareQuery(sql, settings);
        if (!prepared) return prepared.status();
        std::unique_ptr<PendingQuery> pending = std::move(prepared.value());
        if (Status st = pending->run(); st.failed() || !pending->hasRows()) return st;
        rows = true;
        if (Status st = rs.SetResultFields(pending->fields()); st.failed()) return st;
        return pending->fetch(rs);  // the engine's statement is released as pending goes, here
    });
    return {};
}

Result<std::vector<FieldInfo>> Provider::describeOnWorker(const QString& sql, const StatementSettings& settings)
{
    if (busy_.load()) return errors::connectionBusy(name());
    cancelRequested_.store(false);
    // Written by the worker, read here once it is idle (or never, when it is left to the worker).
    auto described = std::make_shared<Result<std::vector<FieldInfo>>>(Status());
    const RecordsetPtr progress = Recordset::create();
    startJob(
        progress,
        [this, sql, settings, described](Recordset&, bool& rows) {
            rows = false;
            *described = describeQuery(sql, settings);
            return described->status();
        },
        Outcome::Own);
    const long seconds = settings.commandTimeout > 0 ? settings.commandTimeout : kDefaultCommandTimeout;
    if (!waitIdleFor(std::chrono::seconds(seconds) + kDescribePatience) && !cancelAndWaitFor(kDescribePatience))
        return errors::timeoutExpired(name() + QStringLiteral(".Describe"));
    return *described;
}

Status Provider::startAsyncExecute(const RecordsetPtr& progress, const QString& sql, const StatementSettings& settings)
{
    if (busy_.load()) return errors::connectionBusy(name());
    if (Status st = refuseText(sql, name() + QStringLiteral(".Execute")); st.failed()) return st;
    cancelRequested_.store(false);
    {
        std::lock_guard lock(stateMutex_);
        asyncAffected_ = -1;
    }
    progress->SetSource(sql);
    startJob(progress, [this, sql, settings](Recordset&, bool& rows) {
        rows = false;
        // A cancel may come before the statement is under way, where nothing would see it.
        if (cancelRequested_.load()) return errors::cancelled(name() + QStringLiteral(".Execute"));
        long affected = -1;
        Status st = execute(sql, &affected, settings);
        std::lock_guard lock(stateMutex_);
        asyncAffected_ = affected;
        return st;
    });
    return {};
}

void Provider::startJob(const RecordsetPtr& target, JobWork work, Outcome outcome)
{
    auto job = std::make_shared<Job>();
    job->provider = this;
    {
        std::lock_guard lock(stateMutex_);
        if (outcome == Outcome::Kept) asyncError_ = Status();
        job_ = job;
    }
    target->SetState(adStateExecuting);
    target->SetCancelHook([job] { job->cancel(); });
    busy_.store(true);

    auto task = [this, target = RecordsetPtr(target), work = std::move(work), job, outcome]() mutable {
        bool rows = false;
        Status st = work(*target, rows);
        work = nullptr;
        {
            std::lock_guard jobLock(job->mutex);
            job->provider = nullptr;
        }
        {
            std::lock_guard lock(stateMutex_);
            if (outcome == Outcome::Kept) asyncError_ = st;
            job_.reset();
        }
        cancelRequested_.store(false);
        busy_.store(false);
        // The state is written last: until it changes the owner reads nothing else, and after
        // it changes this task touches neither the provider nor the recordset.
        RecordsetPtr done = std::move(target);
        if (st.isOk() && rows)
            done->MarkOpen(false);
        else
            done->SetState(adStateClosed);
    };
    {
        std::lock_guard lock(worker_->mutex);
        worker_->task = std::move(task);
        if (!thread_.joinable()) thread_ = std::thread(&Provider::workerLoop, worker_);
    }
    worker_->wake.notify_all();
}

long Provider::asyncRecordsAffected() const
{
    std::lock_guard lock(stateMutex_);
    return asyncAffected_;
}

Status Provider::asyncError() const
{
    std::lock_guard lock(stateMutex_);
    return asyncError_;
}

void Provider::cancelAndWait()
{
    cancelRunningJob();
    if (onWorkerThread()) return;  // called from the task itself: it has finished its statement
    std::unique_lock lock(worker_->mutex);
    worker_->idle.wait(lock, [this] { return !worker_->task && !worker_->running; });
}

bool Provider::cancelAndWaitFor(std::chrono::milliseconds patience)
{
    cancelRunningJob();
    return onWorkerThread() || waitIdleFor(patience);
}

void Provider::cancelRunningJob()
{
    std::shared_ptr<Job> job;
    {
        std::lock_guard lock(stateMutex_);
        job = job_;
    }
    if (job) job->cancel();
}

bool Provider::onWorkerThread() const { return thread_.joinable() && std::this_thread::get_id() == thread_.get_id(); }

bool Provider::waitIdleFor(std::chrono::milliseconds patience)
{
    std::unique_lock lock(worker_->mutex);
    return worker_->idle.wait_for(lock, patience, [this] { return !worker_->task && !worker_->running; });
}

void Provider::abandon(std::unique_ptr<Provider> provider)
{
    if (!provider) return;
    const std::shared_ptr<Worker> worker = provider->worker_;
    {
        std::lock_guard lock(worker->mutex);
        if (worker->task || worker->running) {
            // The worker's loop ends the provider after its task, on its own thread: the
            // provider's destructor then lets the thread go, and closes the connection there.
            worker->afterTask = [p = provider.release()] {
                p->close();
                delete p;
            };
            return;
        }
    }
    provider->close();
    provider.reset();
}

void Provider::workerLoop(std::shared_ptr<Worker> worker)
{
    std::unique_lock lock(worker->mutex);
    for (;;) {
        worker->wake.wait(lock, [&] { return worker->stopping || worker->task; });
        if (!worker->task) return;  // stopping
        std::function<void()> task = std::move(worker->task);
        worker->task = nullptr;
        worker->running = true;
        lock.unlock();
        task();
        task = nullptr;  // may release the provider itself (see Worker)
        lock.lock();
        if (std::function<void()> end = std::move(worker->afterTask)) {
            worker->afterTask = nullptr;
            lock.unlock();
            end();  // an abandoned provider: it stops this loop as it goes
            lock.lock();
        }
        worker->running = false;
        worker->idle.notify_all();
    }
}

void Provider::stopWorker()
{
    if (!thread_.joinable()) return;
    if (std::this_thread::get_id() == thread_.get_id()) {
        // The last reference went away inside the worker's own task: let the thread end alone.
        {
            std::lock_guard lock(worker_->mutex);
            worker_->stopping = true;
        }
        thread_.detach();
        return;
    }
    cancelAndWait();
    {
        std::lock_guard lock(worker_->mutex);
        worker_->stopping = true;
    }
    worker_->wake.notify_all();
    thread_.join();
}

}  // namespace tvl
