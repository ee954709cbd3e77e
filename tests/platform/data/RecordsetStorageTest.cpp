#include "platform/data/Recordset.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Text of row i: lengths vary so the byte store fills unevenly; a few rows carry a long value.
QString textOf(int i, int longEvery)
{
    if (longEvery && i % longEvery == 0) return QString(300000 + i % 7, QChar(u'a' + i % 26));
    return QStringLiteral("row %1 ").arg(i) + QString(i % 37, QLatin1Char('x'));
}

void expectRows(Recordset& rs, int rows, int longEvery)
{
    ASSERT_EQ(rs.RecordCount(), rows);
    int i = 0;
    for (Status s = rs.MoveFirst(); s && !rs.EOF(); s = rs.MoveNext(), ++i) {
        ASSERT_EQ(rs.Value(0).toLongLong(), qint64(i) * 3) << "row " << i;
        ASSERT_EQ(rs.Value(1).toString(), textOf(i, longEvery)) << "row " << i;
        ASSERT_EQ(rs.Value(2).isNull(), i % 5 == 0) << "row " << i;
    }
    EXPECT_EQ(i, rows);
}

}  // namespace

// Cells written while the storage grows from its small first block into full-size blocks (slots
// past 65,536 rows, text past the first megabyte, values longer than a block) read back unchanged,
// in memory and after a save and open.
TEST(RecordsetStorage, ValuesSurviveGrowthFromSmallToFullBlocks)
{
    const struct { int rows; int longEvery; } cases[] = {{1, 0}, {17, 0}, {70000, 0}, {40, 4}, {2000, 1000}};
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        RecordsetPtr rs = Recordset::create();
        (void)rs->AppendField("N", adBigInt);
        (void)rs->AppendField("T", adLongVarChar);
        (void)rs->AppendField("D", adDouble);
        ASSERT_TRUE(rs->Open().isOk());
        Recordset::RowWriter w(*rs);
        for (int i = 0; i < c.rows; ++i) {
            w.setInt(0, qint64(i) * 3);
            w.setText(1, textOf(i, c.longEvery));
            if (i % 5) w.setDouble(2, i / 2.0);
            ASSERT_TRUE(w.endRow().isOk());
        }
        expectRows(*rs, c.rows, c.longEvery);
        const QString path = dir.filePath(QStringLiteral("grown%1.dat").arg(c.rows));
        ASSERT_TRUE(rs->Save(path).isOk());
        RecordsetPtr opened = Recordset::create();
        ASSERT_TRUE(opened->OpenFile(path).isOk());
        expectRows(*opened, c.rows, c.longEvery);
    }
}

// The designer keeps many recordsets of a few rows and hundreds of fields.
TEST(RecordsetStorage, AFewRowsOfManyFieldsTakeLittleMemory)
{
    RecordsetPtr rs = Recordset::create();
    for (int c = 0; c < 300; ++c)
        ASSERT_TRUE(rs->AppendField(QStringLiteral("F%1").arg(c), c % 2 ? adVarChar : adInteger, 255).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    for (int r = 0; r < 5; ++r) {
        ASSERT_TRUE(rs->AddNew().isOk());
        for (int c = 0; c < 300; ++c) ASSERT_TRUE(rs->SetValue(c, c % 2 ? QVariant("value") : QVariant(r)).isOk());
        ASSERT_TRUE(rs->Update().isOk());
    }
    EXPECT_LT(rs->StorageBytes(), 1 << 20);
    ASSERT_TRUE(rs->SetAbsolutePosition(5).isOk());
    EXPECT_EQ(rs->Value(298).toInt(), 4);
    EXPECT_EQ(rs->Value(299).toString(), "value");
}
