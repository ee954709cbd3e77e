#include "SqliteProvider.h"

#include "SqliteDialect.h"
#include "SqliteFunctions.h"
#include "SqliteTypes.h"
#include "platform/data/DataErrors.h"
#include "platform/data/DialectLexer.h"
#include "platform/data/RowWriterPlaces.h"

#include <QFileInfo>
#include <QSet>
#include <sqlite3.h>

namespace tvl::sqlite {
namespace {

using namespace provider_errors;
constexpr auto kSource = "SQLite";

QString src() { return QString::fromLatin1(kSource); }

qint64 nowNs() { return std::chrono::steady_clock::now().time_since_epoch().count(); }

bool onlyBlanksAndComments(const char* tail)
{
    const QString rest = QString::fromUtf8(tail);
    for (const dialect::Token& t : dialect::lex(rest, dialect::sqliteRules()).tokens) {
        if (t.kind == dialect::TokenKind::Space || t.kind == dialect::TokenKind::Comment) continue;
        if (dialect::isSymbol(rest, t, ';')) continue;
        return false;
    }
    return true;
}

// Finalizes a statement when it goes out of scope.
struct StmtGuard {
    sqlite3_stmt* stmt = nullptr;
    ~StmtGuard() { sqlite3_finalize(stmt); }
};

}  // namespace

SqliteProvider::~SqliteProvider()
{
    stopWorker();
    close();
}

Status SqliteProvider::open(const ConnectionString& cs, const QString&, const QString&, long)
{
    close();
    const QString path = cs.value(QStringLiteral("Data Source"));
    if (path.isEmpty())
        return errors::argumentsWrongType(src(), QStringLiteral("The connection string names no Data Source (the "
                                                                "database file)."));
    const QString mode = cs.value(QStringLiteral("Mode")).simplified();
    // One thread at a time uses the connection (the Connection refuses every call while an
    // asynchronous open runs, and Close waits for it), so SQLite's own locking is left off;
    // sqlite3_interrupt, the one call made from another thread, is meant for that.
    int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
    bool create = false;
    if (mode.isEmpty() || mode.compare(QLatin1String("ReadWrite"), Qt::CaseInsensitive) == 0) {
        flags |= SQLITE_OPEN_READWRITE;
    } else if (mode.compare(QLatin1String("ReadWriteCreate"), Qt::CaseInsensitive) == 0) {
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        create = true;
    } else if (mode.compare(QLatin1String("ReadOnly"), Qt::CaseInsensitive) == 0 ||
               mode.compare(QLatin1String("Read"), Qt::CaseInsensitive) == 0) {
        flags |= SQLITE_OPEN_READONLY;
    } else {
        return errors::argumentsWrongType(
            src(), QStringLiteral("Mode=%1 is not supported; use ReadWrite, ReadWriteCreate or ReadOnly.").arg(mode));
    }
    if (!create && !QFileInfo::exists(path))
        return Status(
            SQLITE_CANTOPEN, src(),
            QStringLiteral("The database file \"%1\" does not exist (Mode=ReadWriteCreate creates it).").arg(path));

    // A Data Source is a plain path. SQLite reads a name that begins with "file:" as a URI where its
    // build turns URIs on for every open (Debian's does), and would honour its parameters (no
    // locking, another mode or file system layer): such a name goes as the same relative path
    // with "./" before it.
    const QString plain = path.startsWith(QLatin1String("file:")) ? QStringLiteral("./") + path : path;
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(plain.toUtf8().constData(), &db, flags, nullptr);
    countCall();
    if (rc != SQLITE_OK) {
        const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        return Status(rc, src(), QStringLiteral("Cannot open \"%1\": %2").arg(path, message));
    }
    sqlite3_extended_result_codes(db, 1);
    // Reading the schema proves the file is a database now rather than at the first query.
    sqlite3_stmt* probe = nullptr;
    int prc = sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &probe, nullptr);
    if (prc == SQLITE_OK) prc = sqlite3_step(probe) == SQLITE_ROW ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(probe);
    if (prc == SQLITE_OK) prc = registerDateParts(db);  // the designer's DAY, MONTH and YEAR run as written
    if (prc != SQLITE_OK) {
        const QString message = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close_v2(db);
        return Status(prc, src(), QStringLiteral("Cannot open \"%1\": %2").arg(path, message));
    }
    db_ = db;
    path_ = path;
    sqlite3_progress_handler(db_, 1000, &SqliteProvider::progress, this);
    forgetCatalog();
    return {};
}

void SqliteProvider::close()
{
    if (!db_) return;
    endCatalogReads();
    sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    sqlite3_close_v2(db_);
    db_ = nullptr;
    forgetCatalog();
    declaredTypes_.clear();
}

void SqliteProvider::interrupt()
{
    cancelRequested_.store(true);
    if (db_) sqlite3_interrupt(db_);
}

int SqliteProvider::progress(void* self)
{
    auto* p = static_cast<SqliteProvider*>(self);
    if (p->cancelRequested_.load(std::memory_order_relaxed)) return 1;
    const qint64 deadline = p->deadline_.load(std::memory_order_relaxed);
    if (deadline != 0 && nowNs() > deadline) {
        p->timedOut_.store(true);
        return 1;
    }
    return 0;
}

void SqliteProvider::beginStatement(const StatementSettings& settings)
{
    const long seconds = settings.commandTimeout > 0 ? settings.commandTimeout : kDefaultCommandTimeout;
    timedOut_.store(false);
    deadline_.store(nowNs() + qint64(seconds) * 1000000000);
    sqlite3_busy_timeout(db_, int(qMin<long>(seconds, 2000000) * 1000));
}

void SqliteProvider::endStatement() { deadline_.store(0); }

Status SqliteProvider::errorFrom(int code, const QString& source) const
{
    if ((code & 0xff) == SQLITE_INTERRUPT) {
        if (timedOut_.load()) return errors::timeoutExpired(source);
        return errors::cancelled(source);
    }
    QString message = QString::fromUtf8(sqlite3_errmsg(db_));
    if (message.isEmpty()) message = QString::fromUtf8(sqlite3_errstr(code));
    return Status(code, source, message);
}

Result<sqlite3_stmt*> SqliteProvider::prepareOne(const QString& sql, const QString& source)
{
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    const char* tail = nullptr;
    countCall();
    const int rc = sqlite3_prepare_v2(db_, utf8.constData(), int(utf8.size()), &stmt, &tail);
    if (rc != SQLITE_OK) return errorFrom(sqlite3_extended_errcode(db_), source);
    if (!stmt) return errors::emptyStatement(source);
    if (tail && !onlyBlanksAndComments(tail)) {
        sqlite3_finalize(stmt);
        return errors::secondStatement(source);
    }
    return stmt;
}

Status SqliteProvider::refuseText(const QString& sql, const QString& source) const
{
    if (Status st = checkStatementText(sql, source); st.failed()) return st;
    return rewriteForSqlite(sql, DateParts::Registered).refusal;
}

Result<sqlite3_stmt*> SqliteProvider::startStatement(const QString& sql, const StatementSettings& settings,
                                                     const QString& source, QString* createdTable)
{
    if (Status st = checkStatementText(sql, source); st.failed()) return st;
    const Rewrite rw = rewriteForSqlite(sql, DateParts::Registered);
    if (rw.refusal.failed()) return rw.refusal;
    if (createdTable) *createdTable = rw.createdTable;
    beginStatement(settings);
    Result<sqlite3_stmt*> prepared = prepareOne(rw.sql, source);
    if (!prepared) endStatement();
    return prepared;
}

Status SqliteProvider::execute(const QString& sql, long* recordsAffected, const StatementSettings& settings)
{
    const QString source = QStringLiteral("SQLite.Execute");
    QString createdTable;
    Result<sqlite3_stmt*> prepared = startStatement(sql, settings, source, &createdTable);
    if (!prepared) return prepared.status();
    StmtGuard guard{prepared.value()};
    int rc;
    while ((rc = sqlite3_step(guard.stmt)) == SQLITE_ROW) {}
    endStatement();
    if (rc != SQLITE_DONE) return errorFrom(sqlite3_extended_errcode(db_), source);
    long affected = sqlite3_column_count(guard.stmt) > 0 ? -1 : long(sqlite3_changes64(db_));
    if (!sqlite3_stmt_readonly(guard.stmt)) forgetCatalog();
    if (!createdTable.isEmpty()) {
        // CREATE TABLE ... AS counts no changes; the caller reports the rows the table got.
        sqlite3_stmt* count = nullptr;
        const QByteArray q = (QStringLiteral("SELECT count(*) FROM ") + createdTable).toUtf8();
        countCall();
        if (sqlite3_prepare_v2(db_, q.constData(), int(q.size()), &count, nullptr) == SQLITE_OK &&
            sqlite3_step(count) == SQLITE_ROW)
            affected = long(sqlite3_column_int64(count, 0));
        sqlite3_finalize(count);
    }
    if (recordsAffected) *recordsAffected = affected;
    return {};
}

// A prepared statement: run() takes its first step (or every step of one without rows), fetch()
// the rest (on the caller's or the worker's thread).
class SqlitePending final : public PendingQuery {
public:
    SqlitePending(SqliteProvider* provider, sqlite3_stmt* stmt, long maxRecords)
        : provider_(provider), stmt_(stmt), maxRecords_(maxRecords)
    {}
    ~SqlitePending() override { sqlite3_finalize(stmt_); }
    Status run() override
    {
        hasRows_ = sqlite3_column_count(stmt_) > 0;
        if (hasRows_) fields_ = provider_->resultFields(stmt_);
        return provider_->firstStep(stmt_, hasRows_, step_);
    }
    Status fetch(Recordset& target) override { return provider_->fetch(stmt_, target, maxRecords_, step_); }

private:
    SqliteProvider* provider_;
    sqlite3_stmt* stmt_;
    long maxRecords_;
    int step_ = SQLITE_DONE;  // what the last step gave
};

Result<std::unique_ptr<PendingQuery>> SqliteProvider::prepareQuery(const QString& sql,
                                                                   const StatementSettings& settings)
{
    Result<sqlite3_stmt*> prepared = startStatement(sql, settings, QStringLiteral("SQLite.Open"), nullptr);
    if (!prepared) return prepared.status();
    return std::unique_ptr<PendingQuery>(std::make_unique<SqlitePending>(this, prepared.value(), settings.maxRecords));
}

Result<std::vector<FieldInfo>> SqliteProvider::describeQuery(const QString& sql, const StatementSettings& settings)
{
    // Preparing reads the schema and compiles the statement; nothing of it runs.
    Result<sqlite3_stmt*> prepared = startStatement(sql, settings, QStringLiteral("SQLite.Describe"), nullptr);
    if (!prepared) return prepared.status();
    StmtGuard guard{prepared.value()};
    endStatement();
    if (sqlite3_column_count(guard.stmt) == 0) return std::vector<FieldInfo>{};
    return resultFields(guard.stmt);
}

std::vector<FieldInfo> SqliteProvider::resultFields(sqlite3_stmt* stmt)
{
    const int n = sqlite3_column_count(stmt);
    // Field names: duplicates (Orders.ID, Customers.ID) are qualified by their tables.
    QStringList names;
    for (int c = 0; c < n; ++c) names << QString::fromUtf8(sqlite3_column_name(stmt, c));
    for (int c = 0; c < n; ++c) {
        const QString base = names[c];
        if (names.count(base) < 2) continue;
        for (int k = c; k < n; ++k) {
            if (names[k] != base) continue;
            if (const char* table = sqlite3_column_table_name(stmt, k))
                names[k] = QString::fromUtf8(table) + u'.' + base;
        }
    }
    std::vector<FieldInfo> fields;
    fields.reserve(size_t(n));
    QSet<QString> used;
    for (int c = 0; c < n; ++c) {
        QString name = names[c];
        for (int suffix = 1; used.contains(name.toCaseFolded()); ++suffix) name = names[c] + QString::number(suffix);
        used.insert(name.toCaseFolded());
        // Expressions have no declared type: their values keep the type SQLite gives them.
        const char* decl = sqlite3_column_decltype(stmt, c);
        const int type = decl ? declaredType(decl).type : adVariant;
        fields.emplace_back(name, type ? type : adVariant, 0, adFldIsNullable | adFldMayBeNull);
    }
    return fields;
}

Status SqliteProvider::firstStep(sqlite3_stmt* stmt, bool hasRows, int& step)
{
    const QString source = QStringLiteral("SQLite.Open");
    step = sqlite3_step(stmt);
    if (!hasRows) {
        while (step == SQLITE_ROW) step = sqlite3_step(stmt);
        endStatement();
        forgetCatalog();
        return step == SQLITE_DONE ? Status() : errorFrom(sqlite3_extended_errcode(db_), source);
    }
    // The command timeout bounds the wait for the first row; rows once fetched are kept, so the
    // rest runs until it ends or is cancelled.
    if (step == SQLITE_ROW) endStatement();
    if (step == SQLITE_ROW || step == SQLITE_DONE) return {};
    endStatement();
    return errorFrom(sqlite3_extended_errcode(db_), source);
}

Status SqliteProvider::fetch(sqlite3_stmt* stmt, Recordset& target, long maxRecords, int step)
{
    const QString source = QStringLiteral("SQLite.Open");
    int rc = step;
    const int n = sqlite3_column_count(stmt);
    Recordset::RowWriter w(target);
    w.setLenient(true);  // declared column types are only hints to SQLite: keep what the file holds
    // Each cell is read as it is written (one loop, no array of cells in between).
    const auto cellOf = [stmt](int c) {
        using Cell = Recordset::RowWriter::Cell;
        Cell cell;
        // One look-up of the cell, then its parts: each sqlite3_column_* call looks the cell up
        // and checks for a failed allocation again. The value is read on this thread only.
        sqlite3_value* value = sqlite3_column_value(stmt, c);
        switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            cell.type = Cell::Int;
            cell.i = sqlite3_value_int64(value);
            break;
        case SQLITE_FLOAT:
            cell.type = Cell::Double;
            cell.d = sqlite3_value_double(value);
            break;
        case SQLITE_TEXT:
            cell.type = Cell::Text;
            cell.bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
            cell.length = sqlite3_value_bytes(value);
            break;
        case SQLITE_BLOB:
            cell.type = Cell::Blob;
            cell.bytes = static_cast<const char*>(sqlite3_value_blob(value));
            cell.length = sqlite3_value_bytes(value);
            break;
        default: break;  // Null
        }
        return cell;
    };
    long rows = 0;
    while (rc == SQLITE_ROW) {
        if (Status st = w.writeRow(n, cellOf); st.failed()) {
            endStatement();
            return st;
        }
        ++rows;
        if (maxRecords > 0 && rows >= maxRecords) break;
        if ((rows & 1023) == 0 && cancelRequested_.load(std::memory_order_relaxed)) {
            endStatement();
            return errors::cancelled(source);
        }
        rc = sqlite3_step(stmt);
    }
    endStatement();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return errorFrom(sqlite3_extended_errcode(db_), source);
    return {};
}

void SqliteProvider::forgetCatalog()
{
    tableNames_.clear();
    tableNamesRead_ = false;
}

Result<std::vector<schema::TableRow>> SqliteProvider::readTables()
{
    Result<sqlite3_stmt*> prepared =
        prepareOne(QStringLiteral("SELECT type, name FROM sqlite_schema WHERE type IN ('table','view') ORDER BY name"),
                   QStringLiteral("SQLite.OpenSchema"));
    if (!prepared) return prepared.status();
    StmtGuard guard{prepared.value()};
    std::vector<schema::TableRow> rows;
    int rc;
    while ((rc = sqlite3_step(guard.stmt)) == SQLITE_ROW) {
        schema::TableRow row;
        const QString type = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(guard.stmt, 0)));
        row.name = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(guard.stmt, 1)));
        if (type == QLatin1String("view"))
            row.type = QStringLiteral("VIEW");
        else if (row.name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
            row.type = QStringLiteral("SYSTEM TABLE");
        else
            row.type = QStringLiteral("TABLE");
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) return errorFrom(sqlite3_extended_errcode(db_), QStringLiteral("SQLite.OpenSchema"));
    tableNames_.clear();
    tableNames_.reserve(qsizetype(rows.size()));
    for (const schema::TableRow& row : rows) tableNames_.insert(row.name.toCaseFolded(), row.name);
    tableNamesRead_ = true;
    return rows;
}

QString SqliteProvider::storedTableName(const QString& name)
{
    const QString folded = name.toCaseFolded();
    if (tableNamesRead_) {
        const auto it = tableNames_.constFind(folded);
        if (it != tableNames_.constEnd()) return it.value();
    }
    // Not known yet, or made since the names were read (by another connection, too).
    if (!readTables()) return {};
    return tableNames_.value(folded);
}

DeclaredType SqliteProvider::declaredType(const char* declared)
{
    // A database repeats a few declared types over all its columns: the first texts met are
    // mapped once and kept (a handful in practice; a file of very many keeps the first 64).
    const QByteArrayView text(declared ? declared : "");
    for (const auto& [known, type] : declaredTypes_)
        if (known == text) return type;
    const DeclaredType type = mapDeclaredType(QString::fromUtf8(text));
    if (declaredTypes_.size() < 64) declaredTypes_.emplace_back(text.toByteArray(), type);
    return type;
}

schema::ColumnsRowset::Utf8Row SqliteProvider::columnParts(sqlite3_stmt* s, int first, std::string_view table)
{
    const auto text = [s](int c) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return t ? std::string_view(t, size_t(sqlite3_column_bytes(s, c))) : std::string_view();
    };
    schema::ColumnsRowset::Utf8Row row;
    row.table = table;
    row.ordinal = sqlite3_column_int(s, first) + 1;
    row.column = text(first + 1);
    const DeclaredType d = declaredType(reinterpret_cast<const char*>(sqlite3_column_text(s, first + 2)));
    row.dataType = d.type;
    row.maxLength = d.size;
    row.precision = d.precision;
    row.scale = d.scale;
    row.nullable = sqlite3_column_int(s, first + 3) == 0;
    row.hasDefault = sqlite3_column_type(s, first + 4) != SQLITE_NULL;
    if (row.hasDefault) row.defaultValue = text(first + 4);
    return row;
}

Status SqliteProvider::stepTableColumns(const QString& table, const ColumnStep& each)
{
    // The pragma itself, prepared for the table: its rows are the engine's own, with no table-valued
    // function copying each value on the way (that one prepares the same pragma for every table it
    // is given). The name goes in as a literal quoted by the engine; a name holding a NUL, which the
    // literal would cut short and so name another table, describes no columns.
    const QByteArray name = table.toUtf8();
    if (name.contains('\0')) return {};
    char* sql = sqlite3_mprintf("PRAGMA table_info(%Q)", name.constData());
    if (!sql) return Status(SQLITE_NOMEM, QStringLiteral("SQLite.OpenSchema"), QStringLiteral("out of memory"));
    StmtGuard g;
    countCall();
    const int rc = sqlite3_prepare_v2(db_, sql, -1, &g.stmt, nullptr);
    sqlite3_free(sql);
    // A view that no longer compiles describes no columns; the other tables are unaffected.
    if (rc != SQLITE_OK || !g.stmt) return {};
    const std::string_view tableName(name.constData(), size_t(name.size()));
    while (sqlite3_step(g.stmt) == SQLITE_ROW) each(g.stmt, 0, tableName);
    return {};
}

Status SqliteProvider::stepAllColumns(const ColumnStep& each, const std::function<void()>& restart)
{
    const QString source = QStringLiteral("SQLite.OpenSchema");
    {
        Result<sqlite3_stmt*> p =
            prepareOne(QStringLiteral("SELECT m.name, p.cid, p.name, p.type, p.\"notnull\", p.dflt_value "
                                      "FROM sqlite_schema AS m JOIN pragma_table_info(m.name) AS p "
                                      "WHERE m.type IN ('table','view')"),
                       source);
        if (p) {
            StmtGuard g{p.value()};
            int rc;
            while ((rc = sqlite3_step(g.stmt)) == SQLITE_ROW) {
                const char* name = reinterpret_cast<const char*>(sqlite3_column_text(g.stmt, 0));
                each(g.stmt, 1, std::string_view(name, size_t(sqlite3_column_bytes(g.stmt, 0))));
            }
            if (rc == SQLITE_DONE) return {};
            if (restart) restart();
        }
    }
    Result<std::vector<schema::TableRow>> tables = readTables();
    if (!tables) return tables.status();
    for (const schema::TableRow& t : tables.value())
        if (Status st = stepTableColumns(t.name, each); st.failed()) return st;
    return {};
}

Status SqliteProvider::stepColumns(const schema::Restrictions& r, const ColumnStep& each,
                                   const std::function<void()>& restart)
{
    // SQLite has neither catalogs nor schemas: a restriction to a named one matches no column.
    auto unnamed = [](const QVariant& restriction) {
        return !schema::isRestricted(restriction) || restriction.toString().isEmpty();
    };
    if (!unnamed(r.catalog) || !unnamed(r.schema)) return {};
    ColumnStep filtered = each;
    if (schema::isRestricted(r.fourth)) {
        filtered = [&each, column = r.fourth.toString()](sqlite3_stmt* s, int first, std::string_view table) {
            const char* name = reinterpret_cast<const char*>(sqlite3_column_text(s, first + 1));
            if (QString::fromUtf8(name).compare(column, Qt::CaseInsensitive) == 0) each(s, first, table);
        };
    }
    if (!schema::isRestricted(r.table)) return stepAllColumns(filtered, restart);
    const QString table = storedTableName(r.table.toString());
    if (table.isNull()) return {};
    return stepTableColumns(table, filtered);
}

void SqliteProvider::beginCatalogReads()
{
    // Outside a transaction every step of a catalog read takes and drops the file's read lock;
    // one read transaction spans the look-ups instead. A transaction already open is left alone.
    if (!db_ || catalogTransaction_ || !sqlite3_get_autocommit(db_)) return;
    countCall();
    catalogTransaction_ = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SqliteProvider::endCatalogReads()
{
    if (!catalogTransaction_) return;
    catalogTransaction_ = false;
    countCall();
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
}

Status SqliteProvider::forEachColumn(const schema::Restrictions& r, const schema::ColumnVisitor& visit)
{
    // The table's name is made once for its columns.
    QString table;
    std::string lastTable;
    const auto rowOf = [&](sqlite3_stmt* s, int first, std::string_view tableName) {
        const schema::ColumnsRowset::Utf8Row parts = columnParts(s, first, tableName);
        if (table.isNull() || lastTable != tableName) {
            lastTable.assign(tableName);
            table = QString::fromUtf8(tableName.data(), qsizetype(tableName.size()));
        }
        schema::ColumnRow row;
        row.table = table;
        row.column = QString::fromUtf8(parts.column.data(), qsizetype(parts.column.size()));
        row.ordinal = parts.ordinal;
        row.dataType = parts.dataType;
        row.maxLength = parts.maxLength;
        row.precision = parts.precision;
        row.scale = parts.scale;
        row.nullable = parts.nullable;
        if (parts.hasDefault)
            row.defaultValue = QString::fromUtf8(parts.defaultValue.data(), qsizetype(parts.defaultValue.size()));
        return row;
    };
    if (schema::isRestricted(r.table))
        return stepColumns(r, [&](sqlite3_stmt* s, int first, std::string_view t) { visit(rowOf(s, first, t)); }, {});
    // All columns are gathered first: a read that fails part way is read again table by table.
    std::vector<schema::ColumnRow> rows;
    if (Status st = stepColumns(
            r, [&](sqlite3_stmt* s, int first, std::string_view t) { rows.push_back(rowOf(s, first, t)); },
            [&rows] { rows.clear(); });
        st.failed())
        return st;
    for (const schema::ColumnRow& row : rows) visit(row);
    return {};
}

Result<RecordsetPtr> SqliteProvider::openSchema(int schemaKind, const schema::Restrictions& restrictions)
{
    if (schemaKind == adSchemaTables) {
        Result<std::vector<schema::TableRow>> tables = readTables();
        if (!tables) return tables.status();
        return schema::tablesRowset(tables.value(), restrictions, Qt::CaseInsensitive);
    }
    if (schemaKind == adSchemaColumns) {
        // Written into the rowset as they are read.
        auto out = std::make_unique<schema::ColumnsRowset>();
        if (Status st = stepColumns(
                restrictions,
                [&](sqlite3_stmt* s, int first, std::string_view table) { out->add(columnParts(s, first, table)); },
                [&out] { out = std::make_unique<schema::ColumnsRowset>(); });
            st.failed())
            return st;
        return out->finish();
    }
    return errors::schemaNotSupported(QStringLiteral("SQLite.OpenSchema"), schemaKind);
}

}  // namespace tvl::sqlite
