// The clause writer's comparisons with Booleans on SQLite Boolean columns, run on a small file: a
// column of NUMERIC affinity (BOOLEAN) and one of TEXT affinity (BOOLTEXT, where SQLite keeps every
// number as text) each hold values of every storage class - 1, -1, 0, 2, floating-point numbers,
// the words in every case, numbers as text in many forms, with the blanks around them that SQLite
// keeps (Unicode spaces), texts that read as no number, a blob. The recordset's own reading of each
// row (True, False or another value) is the judge: = True finds exactly the rows it reads as True,
// <> True every other row not Null, IN and NOT IN the same for their items.
#include "designer/sqlgen/BooleanComparisonText.h"
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/Connection.h"
#include "platform/data/DataTypes.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::sqlgen;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// Each value both columns are given, as SQL.
const char* const kValues[] = {"1",
                               "-1",
                               "0",
                               "2",
                               "-2",
                               "1.0",
                               "-1.0",
                               "0.0",
                               "-0.0",
                               "0.5",
                               "1e308",
                               "9e999",
                               "-9e999",
                               "'1'",
                               "'-1'",
                               "'0'",
                               "'2'",
                               "'1.0'",
                               "'0.0'",
                               "'-0'",
                               "'+1'",
                               "'.5'",
                               "'5.'",
                               "'1e3'",
                               "'1E-2'",
                               "'1e400'",
                               "'1e-400'",
                               "'0e-400'",
                               "'0x1A'",
                               "'1abc'",
                               "'1e'",
                               "'inf'",
                               "'NaN'",
                               "''",
                               "' '",
                               "'true'",
                               "'True'",
                               "'TRUE'",
                               "'tRuE'",
                               "'false'",
                               "'False'",
                               "'FALSE'",
                               "'fal' || char(383) || 'e'",
                               "' true '",
                               "char(9) || 'false' || char(10)",
                               "char(160) || '1'",
                               "'0' || char(12288)",
                               "char(8195) || 'True' || char(8233)",
                               "char(160) || '1e-400'",
                               "'t'",
                               "'f'",
                               "'yes'",
                               "'no'",
                               "'truer'",
                               "'tru e'",
                               "x'31'",
                               "x''",
                               "NULL"};

struct Read {
    QString id;
    QVariant value;
};

class BooleanComparison : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        db = Connection::create();
        ASSERT_TRUE(
            db->Open(q("Provider=SQLite;Mode=ReadWriteCreate;Data Source=%1").arg(dir.filePath(q("b.db")))).isOk());
        ASSERT_TRUE(db->Execute(q("CREATE TABLE b (id INTEGER PRIMARY KEY, n BOOLEAN, t BOOLTEXT)")).isOk());
        int id = 0;
        for (const char* v : kValues)
            ASSERT_TRUE(db->Execute(q("INSERT INTO b VALUES (%1, %2, %2)").arg(++id).arg(q(v))).isOk()) << v;
    }

    // The rows as the recordset reads the column.
    std::vector<Read> read(const QString& column)
    {
        std::vector<Read> rows;
        Result<RecordsetPtr> rs = db->ExecuteQuery(q("SELECT id, %1 FROM b ORDER BY id").arg(column));
        EXPECT_TRUE(rs.isOk());
        if (!rs) return rows;
        for (RecordsetPtr r = rs.value(); !r->EOF(); (void)r->MoveNext())
            rows.push_back({r->Value(0).toString(), r->Value(1)});
        return rows;
    }

    // The ids of the rows a condition finds, in order.
    QStringList ids(const QString& condition)
    {
        QStringList found;
        Result<RecordsetPtr> rs = db->ExecuteQuery(q("SELECT id FROM b WHERE %1 ORDER BY id").arg(condition));
        EXPECT_TRUE(rs.isOk()) << condition.toStdString();
        if (!rs) return found;
        for (RecordsetPtr r = rs.value(); !r->EOF(); (void)r->MoveNext()) found << r->Value(0).toString();
        return found;
    }

    QTemporaryDir dir;
    ConnectionPtr db;
};

// The ids of the rows read as one of `booleans`, or `alsoIds` (negated: every other row not Null).
QStringList readAs(const std::vector<Read>& rows, std::initializer_list<bool> booleans, bool negated,
                   const QStringList& alsoIds = {})
{
    QStringList ids;
    for (const Read& r : rows) {
        if (r.value.isNull()) continue;
        bool in = alsoIds.contains(r.id);
        for (bool b : booleans) in = in || (r.value.typeId() == QMetaType::Bool && r.value.toBool() == b);
        if (in != negated) ids << r.id;
    }
    return ids;
}

TEST_F(BooleanComparison, EachComparisonFindsTheRowsTheRecordsetReadsSo)
{
    struct Case {
        const char* cell;
        std::initializer_list<bool> booleans;
        bool negated;
        const char* asStored;  // the list's other items, as stored: "%1" the column
    };
    const Case cases[] = {
        {"True", {true}, false, nullptr},
        {"= -1", {true}, false, nullptr},
        {"False", {false}, false, nullptr},
        {"= No", {false}, false, nullptr},
        {"<> True", {true}, true, nullptr},
        {"<> 0", {false}, true, nullptr},
        {"IN (True, False)", {true, false}, false, nullptr},
        {"NOT IN (Yes)", {true}, true, nullptr},
        {"NOT IN (1, 0)", {true, false}, true, nullptr},
        {"IN (True, 2, 'yes')", {true}, false, "%1 = 2 OR %1 = 'yes'"},
        {"NOT IN (No, 0.5)", {false}, true, "%1 = 0.5"},
    };
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    for (const char* column : {"n", "t"}) {
        const std::vector<Read> rows = read(q(column));
        ASSERT_EQ(rows.size(), std::size(kValues));
        // Both read as something of each kind: the fixture holds every case.
        ASSERT_FALSE(readAs(rows, {true}, false).isEmpty());
        ASSERT_FALSE(readAs(rows, {false}, false).isEmpty());
        ASSERT_FALSE(readAs(rows, {true, false}, true).isEmpty());
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(column) + " " + c.cell);
            QString fault;
            const QString condition = InsertFieldBeforeOperators(q(c.cell), q(column), sqlite, adBoolean, &fault);
            ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
            const QStringList also = c.asStored ? ids(q(c.asStored).arg(q(column))) : QStringList();
            EXPECT_EQ(ids(condition), readAs(rows, c.booleans, c.negated, also)) << condition.toStdString();
        }
    }
}

// What stays as stored: another operator, values that are no Boolean words, another column type,
// another engine.
TEST_F(BooleanComparison, OtherComparisonsAndEnginesAreWrittenAsStored)
{
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    EXPECT_EQ(InsertFieldBeforeOperators(q("> 0"), q("b.f"), sqlite, adBoolean), q("b.f > 0"));
    EXPECT_EQ(InsertFieldBeforeOperators(q("= 2"), q("b.f"), sqlite, adBoolean), q("b.f = 2"));
    EXPECT_EQ(InsertFieldBeforeOperators(q("IN (2, 3)"), q("b.f"), sqlite, adBoolean), q("b.f IN (2, 3)"));
    EXPECT_EQ(InsertFieldBeforeOperators(q("= 1"), q("b.f"), sqlite, adInteger), q("b.f = 1"));
    const CriterionSyntax postgres{SqlEngine::PostgreSQL, q("'")};
    EXPECT_EQ(InsertFieldBeforeOperators(q("True"), q("b.f"), postgres, adBoolean), q("b.f = TRUE"));
}

}  // namespace
