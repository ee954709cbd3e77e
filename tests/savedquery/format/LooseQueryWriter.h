#pragma once
// Writes a saved query in the older loose-file layout, as an older writer left it: the ".tvl"
// file is itself the master record (fourteen columns, timeouts as numbers, connection and
// password in clear), and each part is a recordset file beside it, named after the query.
#include "platform/data/DataTypes.h"
#include "platform/data/Recordset.h"
#include "platform/data/RecordsetRows.h"

#include <QString>
#include <QStringList>
#include <map>
#include <utility>
#include <vector>

namespace loosetest {

using namespace tvl;

struct LooseQuery {
    QString connectionString;
    int connectionTimeout = 15;
    int commandTimeout = 30;
    QString userId;
    QString password;
    int distinct = 0;
    // List columns of the query values part, by their older names, one item per row.
    std::vector<std::pair<QString, QStringList>> lists;
    // Parts by master column ("rsWhere", "rsJoins", ...): the recordset written beside the query.
    std::map<QString, RecordsetPtr> parts;
    // What the master column holds for a part; default: "C:\Queries\" + the part file's name,
    // the folder the query was saved in on another machine.
    std::map<QString, QString> storedPaths;
};

// A recordset with text columns and rows (Null for a null QVariant).
inline RecordsetPtr textTable(const QStringList& columns, const std::vector<QVariantList>& rows = {}, long size = 255)
{
    RecordsetPtr rs = Recordset::create();
    for (const QString& c : columns) (void)rs->AppendField(c, adVarChar, size);
    (void)rs->Open();
    for (const QVariantList& r : rows) (void)rows::appendRow(*rs, r);
    return rs;
}

// The older query values part: Distinct in its first record, the lists one item per record.
inline RecordsetPtr olderQueryValues(int distinct, const std::vector<std::pair<QString, QStringList>>& lists)
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField(QStringLiteral("Distinct"), adSmallInt);
    for (const char* c : {"Tables", "RemoveTables", "Fields", "SelFields", "UnSelFields", "UnSelTables"})
        (void)rs->AppendField(QLatin1String(c), adVarChar, 255);
    (void)rs->Open();
    (void)rows::addRow(*rs, {{0, distinct}});
    for (const auto& [column, items] : lists) {
        const int index = rs->FieldIndex(column);
        for (const QString& item : items) (void)rows::addRow(*rs, {{index, item}});
    }
    return rs;
}

// Writes <folder>/<name>.tvl and its part files; returns the path of the ".tvl" file.
inline QString writeLooseQuery(const QString& folder, const QString& name, const LooseQuery& q)
{
    std::map<QString, RecordsetPtr> parts = q.parts;
    parts[QStringLiteral("rsTVLQueryValues")] = olderQueryValues(q.distinct, q.lists);
    const QStringList pathColumns = {"rsAlias", "rsWhere",     "rsGroupBy",        "rsOrderBy",       "rsCalcFields",
                                     "rsJoins", "rsJoinTable", "rsJoinTablesUsed", "rsTVLQueryValues"};
    RecordsetPtr master = Recordset::create();
    (void)master->AppendField(QStringLiteral("ConnectionString"), adVarChar, 2000);
    (void)master->AppendField(QStringLiteral("ConnectionTimeout"), adInteger);
    (void)master->AppendField(QStringLiteral("CommandTimeout"), adInteger);
    (void)master->AppendField(QStringLiteral("UserId"), adVarChar, 255);
    (void)master->AppendField(QStringLiteral("PassWord"), adVarChar, 255);
    for (const QString& c : pathColumns) (void)master->AppendField(c, adVarChar, 2000);
    (void)master->Open();
    QVariantList row = {q.connectionString, q.connectionTimeout, q.commandTimeout, q.userId, q.password};
    for (const QString& column : pathColumns) {
        const auto part = parts.find(column);
        if (part == parts.end()) {
            row << QString();
            continue;
        }
        const QString partName = column == QLatin1String("rsTVLQueryValues") ? QStringLiteral("rsQueryValues") : column;
        const QString file = name + partName + QStringLiteral(".dat");
        const auto stored = q.storedPaths.find(column);
        row << (stored != q.storedPaths.end() ? stored->second : QStringLiteral("C:\\Queries\\") + file);
        (void)part->second->Save(folder + QLatin1Char('/') + file);
    }
    (void)rows::appendRow(*master, row);
    const QString path = folder + QLatin1Char('/') + name + QStringLiteral(".tvl");
    (void)master->Save(path);
    return path;
}

}  // namespace loosetest
