#pragma once
// Checks on a real database after a generated statement ran: a count read back, the rows a
// statement changed, the first column of a result. Each records a test failure (with the SQL
// and the error) when the statement fails, and answers -1 or nothing then.
#include "platform/data/Connection.h"

#include <QList>
#include <algorithm>
#include <gtest/gtest.h>

namespace tvltest {

// The first value of the first row (a COUNT(*)).
inline long countOf(const tvl::ConnectionPtr& db, const QString& sql)
{
    const tvl::Result<tvl::RecordsetPtr> rs = db->ExecuteQuery(sql);
    EXPECT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
    return rs.isOk() ? long(rs.value()->Value(0).toLongLong()) : -1;
}

// The rows an UPDATE, DELETE or INSERT changed.
inline long affectedBy(const tvl::ConnectionPtr& db, const QString& sql)
{
    long affected = -1;
    const tvl::Status st = db->Execute(sql, &affected);
    EXPECT_TRUE(st.isOk()) << st.description().toStdString() << "\n" << sql.toStdString();
    return affected;
}

// The first column of every row, as integers in ascending order.
inline QList<int> sortedIds(const tvl::ConnectionPtr& db, const QString& sql)
{
    QList<int> out;
    const tvl::Result<tvl::RecordsetPtr> rs = db->ExecuteQuery(sql);
    EXPECT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
    if (!rs.isOk()) return out;
    for (const tvl::RecordsetPtr& r = rs.value(); !r->EOF(); (void)r->MoveNext()) out << r->Value(0).toInt();
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace tvltest
