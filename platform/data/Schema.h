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
#include <memory>
#include <string_view>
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

// Writes a columns rowset row by row, as a provider reads its catalog: a hundred thousand columns
// are written straight into the rowset, with no row object and no copy of them in between.
class ColumnsRowset {
public:
    // A column as an engine's catalog gives it: text as UTF-8, read while the call lasts. No
    // catalog and no schema.
    struct Utf8Row {
        std::string_view table;
        std::string_view column;
        int ordinal = 0;
        int dataType = 0;
        qint64 maxLength = 0;
        int precision = 0;
        int scale = 0;
        bool nullable = true;
        bool hasDefault = false;
        std::string_view defaultValue;
    };

    ColumnsRowset();  // an open, empty rowset with the fields of a columns rowset
    ~ColumnsRowset();
    void add(const ColumnRow& row);
    void add(const Utf8Row& row);
    // The rowset, open and read-only; the first failure to write a row (or to make the rowset).
    Result<RecordsetPtr> finish();

private:
    void numbers(int ordinal, bool hasDefault, bool nullable, int dataType, qint64 maxLength, int precision, int scale);
    void endRow();
    RecordsetPtr rs_;
    std::unique_ptr<Recordset::RowWriter> w_;
    Status status_;
};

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
