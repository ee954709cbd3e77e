#pragma once
// What a provider does around the statements it sends to a PostgreSQL session whose settings it
// holds (PostgresSessionReading.h), in the order it meets them:
//   refuse      before a statement of the caller's is sent: one the connection cannot carry (a
//               COPY whose rows go to or come from the client: the server then waits for the
//               client's side of the copy, which the driver never sends or reads, and the session
//               is blocked or lost), one that changes a held setting for this session or for later
//               ones;
//   before      before a text whose meaning the held settings decide: verifies them when something
//               ran since they were last verified;
//   sent        a statement or a prepare goes to the driver (which may run SQL of its own);
//   after       after a statement whose rows nobody reads: a setting it changed is set back;
//   afterRows   after a query's rows were read: they are refused when a setting had changed;
//   catalog     around a catalog call of the driver's, which writes SQL of its own naming catalog
//               objects without their schema: the search path is fixed to pg_catalog, pg_temp for
//               the call, so that no object of the session's can take part, and the current schema
//               the driver would ask for (by an unqualified call) is read beforehand;
//   describing  around the driver's description of a result (after the statement ran, before its
//               rows are read; or of a statement prepared and not run), which reads the catalog the
//               same way: a catalog call, but a setting found changed before it was changed by the
//               statement, whose first rows were read under it, and refuses the rows.
// A guard that holds nothing (another engine) lets everything through.
#include "platform/data/PostgresSessionReading.h"

#include <functional>
#include <initializer_list>
#include <optional>

namespace tvl::dialect {

class SessionGuard {
public:
    explicit SessionGuard(RunOnSession run) : run_(std::move(run)) {}

    // Right after the connection to PostgreSQL opens (HeldSession::hold).
    Status hold(const QString& source) { return session_.hold(run_, source); }
    void clear() { session_.clear(); }
    bool holding() const { return session_.holding(); }

    Status refuse(QStringView statement, const QString& source) const;
    Status before(std::initializer_list<QStringView> texts, const QString& source);
    void sent() { session_.mayHaveChanged(); }
    void after(const QString& source);
    // fetched: how reading the rows went; the outcome to return.
    Status afterRows(const QString& source, const Status& fetched, bool hasRows);

    struct CatalogCall {
        bool pathFixed = false;
        QString savedPath;                           // the session's search_path, set back after the call
        QString currentSchema;                       // empty when the search path names no schema that exists
        std::optional<UnheldSetting> changedBefore;  // found before the call (and set back)
    };
    // Runs call between the fixing of the path and its setting back; call's failure before theirs.
    Status catalog(const QString& source, const std::function<Status(const CatalogCall&)>& call);
    // Runs describe as a catalog call; describe's failure, else the refusal of the rows of a
    // statement that changed a held setting as it ran. What the driver's own statements change is
    // set back and refuses nothing: the rows are read before them or after.
    Status describing(const QString& source, const std::function<Status()>& describe);

private:
    Result<CatalogCall> beginCatalogCall(const QString& source);
    Status endCatalogCall(const QString& source, const CatalogCall& call);

    RunOnSession run_;
    HeldSession session_;
};

}  // namespace tvl::dialect
