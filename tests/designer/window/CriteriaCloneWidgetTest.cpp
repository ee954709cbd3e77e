// The designer window's public operations on the working copy of the criteria, called by name.
#include "DesignerFixture.h"
#include "platform/data/DataTypes.h"

using namespace tvl;
using tvltest::DesignerHost;

namespace {

// Every column is built as an updatable, nullable varchar of 550. Each row becomes one record,
// with values set by position. No rows gives an open recordset with zero records.
RecordsetPtr criteria(const QStringList& columns, const QList<QStringList>& rows)
{
    RecordsetPtr rs = Recordset::create();
    for (const QString& c : columns) (void)rs->AppendField(c, adVarChar, 550, adFldUpdatable | adFldMayBeNull);
    (void)rs->Open();
    for (const QStringList& row : rows) {
        (void)rs->AddNew();
        for (int i = 0; i < row.size(); ++i) (void)rs->SetValue(i, row[i]);
        (void)rs->Update();
    }
    return rs;
}

}  // namespace

TEST_F(DesignerHost, TheCriteriaCopyIsFilledAndEmptiedThroughTheWindow)
{
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    // The source has two columns and two rows, while the copy has only ShipCountry. The check
    // below therefore shows that values are matched by column name: the copy holds "= 'UK'", not
    // Freight's "> 100".
    G().rsWhere = criteria({"Orders.Freight", "Orders.ShipCountry"}, {{"> 100", "= 'UK'"}, {"< 5", ""}});
    G().rsCriteriaClone = criteria({"Orders.ShipCountry"}, {});

    ASSERT_TRUE(QMetaObject::invokeMethod(f, "SQLWhereCloneRS"));
    // The same recordset is held through both later calls, so they are seen to empty it in place
    // rather than replace it.
    const RecordsetPtr copy = G().rsCriteriaClone();
    ASSERT_EQ(copy->RecordCount(), 2);
    EXPECT_EQ(copy->Value(0).toString(), QStringLiteral("= 'UK'"));

    ASSERT_TRUE(QMetaObject::invokeMethod(f, "SQLHavingCloneRS"));  // the HAVING recordset is never opened
    EXPECT_EQ(copy->RecordCount(), 2);

    // DestroyRSClone empties the copy (zero records) and keeps the recordset object itself.
    ASSERT_TRUE(QMetaObject::invokeMethod(f, "DestroyRSClone"));
    EXPECT_EQ(copy->RecordCount(), 0);
}
