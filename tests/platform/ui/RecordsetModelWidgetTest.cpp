#include "platform/ui/RecordsetModel.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::ui;

namespace {

// ID 1..5, Name "n1".."n5".
RecordsetPtr numbered()
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("ID", adInteger);
    (void)rs->AppendField("Name", adVarChar, 10);
    EXPECT_TRUE(rs->Open().isOk());
    for (int i = 1; i <= 5; ++i) {
        (void)rs->AddNew();
        (void)rs->SetValue(0, i);
        (void)rs->SetValue(1, QStringLiteral("n%1").arg(i));
        EXPECT_TRUE(rs->Update().isOk());
    }
    return rs;
}

QStringList names(const RecordsetModel& m)
{
    QStringList out;
    for (int r = 0; r < m.recordCount(); ++r) out << m.data(m.index(r, 1)).toString();
    return out;
}

}  // namespace

// Painting the grid reads every shown cell; the owner's cursor and its edit in progress stay as they are.
TEST(RecordsetModel, ReadingLeavesTheOwnersCursorAndPendingEditAlone)
{
    RecordsetPtr rs = numbered();
    ASSERT_TRUE(rs->SetSort("ID DESC").isOk());
    ASSERT_TRUE(rs->SetAbsolutePosition(2).isOk());  // ID 4
    ASSERT_TRUE(rs->SetValue(1, "pending").isOk());
    RecordsetModel model;
    ASSERT_TRUE(model.setRecordset(rs).isOk());
    EXPECT_EQ(names(model), (QStringList{"n5", "n4", "n3", "n2", "n1"}));  // the stored values
    EXPECT_EQ(model.bookmark(4).value(), 1);
    EXPECT_EQ(model.rowOfBookmark(2), 3);
    EXPECT_EQ(rs->EditMode(), adEditInProgress);
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    ASSERT_TRUE(rs->Update().isOk());
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), "pending");

    // Moving the owner to a grid row goes by the row's position in the sorted view.
    ASSERT_TRUE(model.moveOwnerTo(3).isOk());
    EXPECT_EQ(rs->Value(0).toInt(), 2);
}

// The owner deletes its current record and stays on it; the refreshed model shows the others.
TEST(RecordsetModel, RecordsDeletedByTheOwnerLeaveTheRowsAfterRefresh)
{
    RecordsetPtr rs = numbered();
    RecordsetModel model;
    (void)model.setRecordset(rs);
    ASSERT_TRUE(rs->SetAbsolutePosition(2).isOk());
    ASSERT_TRUE(rs->Delete().isOk());
    ASSERT_TRUE(model.refresh().isOk());
    EXPECT_EQ(names(model), (QStringList{"n1", "n3", "n4", "n5"}));
    EXPECT_EQ(model.rowOfBookmark(4), 2);
    EXPECT_EQ(model.rowOfBookmark(2), -1);
    ASSERT_TRUE(model.deleteRow(0).isOk());
    EXPECT_EQ(names(model), (QStringList{"n3", "n4", "n5"}));

    // A closed owner shows nothing once refreshed.
    ASSERT_TRUE(rs->Close().isOk());
    EXPECT_FALSE(model.data(model.index(0, 1)).isValid());
    (void)model.refresh();
    EXPECT_EQ(model.rowCount(), 0);
}
