#pragma once
// Schema rowsets shared by the providers: the rows a provider reads from its catalog, the
// restriction rules, the recordsets handed to callers and the per-connection column cache
// that serves per-table look-ups from one bulk read.
#include "Recordset.h"
#include "platform/runtime/Error.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <vector>

namespace tvl::schema {

struct TableRow {
    QVariant catalog;  // Null when the database has no catalogs
    QVariant schema;   // Null when the database has no schemas
    QString name;
    QString type;  // "TABLE", "VIEW", "SYSTEM TABLE", ...
    QString description;
};

struct ColumnRow {
    QVariant catalog;
    QVariant schema;
    QString table;
    QString column;
    int ordinal = 0;
    int dataType = 0;      // DataTypeEnum
    qint64 maxLength = 0;  // characters or bytes for text and binary types; 0 = none given
    int precision = 0;
    int scale = 0;
    bool nullable = true;
    QVariant defaultValue;  // Null when there is none
};

// Restrictions: {catalog, schema, table, type-or-column}. An invalid QVariant or a null QString
// is no restriction; an empty (non-null) string matches rows without a catalog or schema.
struct Restrictions {
    QVariant catalog, schema, table, fourth;
    static Result<Restrictions> from(const QVariantList& list);
};

bool matches(const QVariant& restriction, const QVariant& value, Qt::CaseSensitivity cs);
bool isRestricted(const QVariant& restriction);

// Receives the rows of a columns rowset one by one (Connection::ForEachSchemaColumn).
using ColumnVisitor = std::function<void(const ColumnRow&)>;
// The columns rowset's rows handed to visit, for providers that build the rowset only.
Status visitColumnsRowset(Recordset& rowset, const ColumnVisitor& visit);

Result<RecordsetPtr> tablesRowset(const std::vector<TableRow>& rows, const Restrictions& r, Qt::CaseSensitivity cs);
Result<RecordsetPtr> columnsRowset(const std::vector<const ColumnRow*>& rows);

// All columns of a database, read in bulk once and indexed by table name.
class ColumnCache {
public:
    bool valid() const { return valid_; }
    void invalidate();
    void fill(std::vector<ColumnRow> rows, Qt::CaseSensitivity cs);
    std::vector<const ColumnRow*> select(const Restrictions& r) const;
    size_t size() const { return rows_.size(); }

private:
    bool valid_ = false;
    Qt::CaseSensitivity cs_ = Qt::CaseSensitive;
    std::vector<ColumnRow> rows_;
    QHash<QString, std::vector<int>> byTable_;  // key: table name, folded when names ignore case
};

}  // namespace tvl::schema
