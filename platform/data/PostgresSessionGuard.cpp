#include "PostgresSessionGuard.h"

#include "DataErrors.h"

#include <algorithm>

namespace tvl::dialect {
namespace {

// What a held setting decides, for a reason that names it.
QString decidesOf(const QString& setting)
{
    const HeldSetting* s = heldSetting(setting);
    return s ? QLatin1String(s->decides) : QString();
}

Status refusedRows(const QString& source, const Result<SessionReading>& read)
{
    if (!read) return read.status();
    if (const std::optional<UnheldSetting>& c = read.value().changed)
        return errors::rowsReadUnderChangedSetting(source, c->name, c->value, c->held, decidesOf(c->name));
    return {};
}

// set_config of the search path to `path`, in dollar quotes with a tag the path does not hold: a
// dollar-quoted text ends at its tag whatever standard_conforming_strings and the client encoding
// (no encoding's character takes a '$' as its second byte).
QString setPath(const QString& path)
{
    QString tag = QStringLiteral("$p$");
    for (int n = 0; path.contains(tag); ++n) tag = QStringLiteral("$p%1$").arg(n);
    return QStringLiteral("pg_catalog.set_config('search_path', %1%2%1, false)").arg(tag, path);
}

}  // namespace

Status SessionGuard::refuse(QStringView statement, const QString& source) const
{
    if (!holding()) return {};
    if (const QString direction = copyWithClient(statement); !direction.isEmpty())
        return errors::copyWithClient(source, direction);
    if (const QString settings = heldSettingsItChangesForLaterSessions(statement); !settings.isEmpty())
        return errors::changesLaterSessionsReading(source, settings);
    if (const QString settings = heldSettingsItMayChange(statement); !settings.isEmpty())
        return errors::changesSessionReading(source, settings, decidesOf(settings));
    return {};
}

Status SessionGuard::before(std::initializer_list<QStringView> texts, const QString& source)
{
    if (!session_.holding() || session_.known()) return {};
    if (std::none_of(texts.begin(), texts.end(), [](QStringView t) { return readingMayMatter(t); })) return {};
    return session_.verify(run_, source).status();
}

void SessionGuard::after(const QString& source)
{
    if (session_.holding()) (void)session_.verify(run_, source);
}

Status SessionGuard::afterRows(const QString& source, const Status& fetched, bool hasRows)
{
    if (!session_.holding()) return fetched;
    const Result<SessionReading> read = session_.verify(run_, source);
    if (!hasRows) return fetched;
    const Status refused = refusedRows(source, read);
    if (fetched.isOk() || refused.isOk()) return fetched.failed() ? fetched : refused;
    if (!read) return fetched;  // after a failed statement of a transaction nothing can be read
    // A setting changed while the rows were read explains what the driver met reading them.
    return Status(refused.number(), source,
                  refused.description() + QStringLiteral(" Reading them ended with an error: ") +
                      fetched.description());
}

Result<SessionGuard::CatalogCall> SessionGuard::beginCatalogCall(const QString& source)
{
    CatalogCall call;
    if (!session_.holding()) return call;
    // Read after the settings and in this order: the schema the driver would ask for, the path
    // to set back, then the fixed path.
    static const QStringList fixPath = {
        QStringLiteral("pg_catalog.current_schema()"),
        QStringLiteral("pg_catalog.current_setting('search_path')"),
        QStringLiteral("pg_catalog.set_config('search_path', 'pg_catalog, pg_temp', false)"),
    };
    QStringList values;
    const Result<SessionReading> read = session_.verify(run_, source, fixPath, &values);
    if (values.size() == fixPath.size()) {
        call.pathFixed = true;
        call.currentSchema = values[0];
        call.savedPath = values[1];
    }
    if (read) call.changedBefore = read.value().changed;
    if (!read) {
        if (call.pathFixed) (void)endCatalogCall(source, call);  // the path goes back all the same
        return read.status();
    }
    return call;
}

Status SessionGuard::endCatalogCall(const QString& source, const CatalogCall& call)
{
    if (!session_.holding()) return {};
    // A path of plain ASCII reads alike under any setting and goes back in the same statement as
    // the settings are read; another is set back once they are verified.
    const bool together = call.pathFixed && HeldSession::plainText(call.savedPath);
    const Result<SessionReading> read =
        session_.verify(run_, source, together ? QStringList{setPath(call.savedPath)} : QStringList{});
    if (call.pathFixed && !together) (void)run_(QStringLiteral("SELECT ") + setPath(call.savedPath));
    return refusedRows(source, read);
}

Status SessionGuard::describing(const QString& source, const std::function<Status()>& describe)
{
    if (!session_.holding()) return describe();
    Result<CatalogCall> begun = beginCatalogCall(source);
    if (!begun) return begun.status();
    const Status described = describe();
    (void)endCatalogCall(source, begun.value());  // a change is set back; the next reading tells a failure
    if (described.failed()) return described;
    if (const std::optional<UnheldSetting>& c = begun.value().changedBefore)
        return errors::rowsReadUnderChangedSetting(source, c->name, c->value, c->held, decidesOf(c->name));
    return {};
}

Status SessionGuard::catalog(const QString& source, const std::function<Status(const CatalogCall&)>& call)
{
    Result<CatalogCall> begun = beginCatalogCall(source);
    if (!begun) return begun.status();
    const Status st = call(begun.value());
    const Status ended = endCatalogCall(source, begun.value());
    return st.failed() ? st : ended;
}

}  // namespace tvl::dialect
