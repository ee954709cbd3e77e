/*
 * Checks Recordset through its public calls: fields looked up by name ignoring case, rows added
 * and edited through AddNew, SetValue and Update with values converted to each field's type,
 * navigation by position and bookmark, deletes, and clones that share rows but keep their own
 * cursor, filter and sort. Most tests start from makeOpen, which opens a five-field recordset with
 * a chosen number of rows, and read results back with names, which walks every visible row from
 * the first. A parameterized suite runs each entry of kErrorCases on a fresh makeOpen(2) and
 * checks the Status number it fails with. RowWriter tests fill a recordset while its state is
 * adStateExecuting.
 */
#include "platform/data/Recordset.h"
#include "platform/data/RecordsetRows.h"

#include <QDateTime>
#include <functional>
#include <tuple>
#include <vector>
#include <gtest/gtest.h>

using namespace tvl;

namespace {

// Name (text 10), Qty (integer), Price (double), Done (boolean), When (date).
RecordsetPtr makeOpen(int rows = 0)
{
    RecordsetPtr rs = Recordset::create();
    EXPECT_TRUE(rs->AppendField("Name", adVarChar, 10).isOk());
    EXPECT_TRUE(rs->AppendField("Qty", adInteger).isOk());
    EXPECT_TRUE(rs->AppendField("Price", adDouble).isOk());
    EXPECT_TRUE(rs->AppendField("Done", adBoolean).isOk());
    EXPECT_TRUE(rs->AppendField("When", adDate).isOk());
    EXPECT_TRUE(rs->Open().isOk());
    // Row i gets Name "n<i>" and Qty i, and Price, Done and When stay Null; with rows = 3 the
    // recordset holds n0/0, n1/1 and n2/2.
    for (int i = 0; i < rows; ++i) {
        EXPECT_TRUE(rs->AddNew().isOk());
        EXPECT_TRUE(rs->SetValue(0, QStringLiteral("n%1").arg(i)).isOk());
        EXPECT_TRUE(rs->SetValue(1, i).isOk());
        EXPECT_TRUE(rs->Update().isOk());
    }
    // With rows the cursor is moved to the first row, so tests start at AbsolutePosition 1. An
    // empty recordset is left as opened, at both BOF and EOF.
    if (rows) (void)rs->MoveFirst();
    return rs;
}

// Lists the Name of each row visible through the current filter and sort, from the first, writing
// Null as "<null>". The loop stops on a failed move or at EOF, so the cursor is left at EOF
// afterwards.
QStringList names(Recordset& rs)
{
    QStringList out;
    for (Status s = rs.MoveFirst(); s && !rs.EOF(); s = rs.MoveNext())
        out << (rs.Value(0).isNull() ? QStringLiteral("<null>") : rs.Value(0).toString());
    return out;
}

}  // namespace

// Names with punctuation, brackets, digits only and a non-ASCII letter must all be stored as given
// and found by FieldIndex regardless of case.
TEST(Recordset, FieldsByPositionAndByNameWithoutCase)
{
    RecordsetPtr rs = Recordset::create();
    const QStringList awkward = {"OutputYes/No", "[Order Details].[Unit Price]", "2024", "Straße"};
    for (const QString& n : awkward) ASSERT_TRUE(rs->AppendField(n, adVarChar, 50, 68).isOk());
    EXPECT_EQ(rs->FieldCount(), 4);
    EXPECT_EQ(rs->FieldIndex("outputyes/no"), 0);
    EXPECT_EQ(rs->FieldIndex("[ORDER DETAILS].[unit price]"), 1);
    // Upper-casing ß may give "SS" or keep ß, so the field is accepted if it is found under either
    // spelling.
    EXPECT_EQ(rs->FieldIndex("STRASSE") == 3 || rs->FieldIndex("STRAßE") == 3, true);
    // An unknown name gives -1 rather than a failed Status.
    EXPECT_EQ(rs->FieldIndex("missing"), -1);
    // Fields by name gives a Result holding the definition as appended: type, defined size 50 and
    // attributes 68.
    Result<Field> f = rs->Fields("2024");
    ASSERT_TRUE(f.isOk());
    EXPECT_EQ(f->Name(), "2024");
    EXPECT_EQ(f->Type(), adVarChar);
    EXPECT_EQ(f->DefinedSize(), 50);
    EXPECT_EQ(f->Attributes(), 68);
    EXPECT_EQ(rs->Fields(1).Index(), 1);
}

TEST(Recordset, AddNewUpdateAndRead)
{
    RecordsetPtr rs = makeOpen();
    EXPECT_EQ(rs->State(), adStateOpen);
    // A recordset opened without rows is at both BOF and EOF.
    EXPECT_TRUE(rs->BOF());
    EXPECT_TRUE(rs->EOF());
    ASSERT_TRUE(rs->AddNew().isOk());
    EXPECT_EQ(rs->EditMode(), adEditAdd);
    ASSERT_TRUE(rs->SetValue("name", QStringLiteral("abc")).isOk());
    // Qty receives the text "42" and reads back as an Int, so SetValue converts a value to the
    // field's type.
    ASSERT_TRUE(rs->SetValue("Qty", QStringLiteral("42")).isOk());
    ASSERT_TRUE(rs->SetValue("Price", 2.5).isOk());
    ASSERT_TRUE(rs->SetValue("Done", true).isOk());
    // The 120 milliseconds must survive the round trip through the date field, checked on the time
    // part below.
    const QDateTime when(QDate(2024, 3, 31), QTime(2, 30, 5, 120));
    ASSERT_TRUE(rs->SetValue("When", when).isOk());
    ASSERT_TRUE(rs->Update().isOk());
    // Update ends add mode and leaves the cursor on the new row, which the Value calls below read.
    EXPECT_EQ(rs->EditMode(), adEditNone);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(0), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(rs->Value(1).toInt(), 42);
    EXPECT_EQ(rs->Value(1).metaType().id(), QMetaType::Int);
    EXPECT_EQ(rs->Value(2).toDouble(), 2.5);
    EXPECT_EQ(rs->Value(3), QVariant(true));
    EXPECT_EQ(rs->Value(4).toDateTime().date(), when.date());
    EXPECT_EQ(rs->Value(4).toDateTime().time(), when.time());
}

TEST(Recordset, ConversionOnAssignmentAndNullDistinctFromEmpty)
{
    RecordsetPtr rs = makeOpen();
    ASSERT_TRUE(rs->AddNew().isOk());
    // An integer written into the text field Name is kept as its text "5", already visible before
    // Update.
    ASSERT_TRUE(rs->SetValue(0, 5).isOk());
    EXPECT_EQ(rs->Value(0), QVariant(QStringLiteral("5")));
    // 7.0 written into the integer Qty converts without loss to 7.
    ASSERT_TRUE(rs->SetValue(1, 7.0).isOk());
    ASSERT_TRUE(rs->Update().isOk());
    EXPECT_EQ(rs->Value(0), QVariant(QStringLiteral("5")));
    EXPECT_EQ(rs->Value(1).toInt(), 7);
    EXPECT_TRUE(rs->Value(2).isNull());  // never set

    ASSERT_TRUE(rs->AddNew().isOk());
    // An empty string is a value, not Null: it reads back as "" with isNull false.
    ASSERT_TRUE(rs->SetValue(0, QString("")).isOk());
    ASSERT_TRUE(rs->Update().isOk());
    EXPECT_FALSE(rs->Value(0).isNull());
    EXPECT_EQ(rs->Value(0).toString(), "");
    // SetValue on the current row without AddNew edits that row in place; an invalid QVariant
    // stores Null on Update.
    ASSERT_TRUE(rs->SetValue(0, QVariant()).isOk());
    ASSERT_TRUE(rs->Update().isOk());
    EXPECT_TRUE(rs->Value(0).isNull());
}

TEST(Recordset, EditInPlaceCommitsOnUpdateOrMove)
{
    RecordsetPtr rs = makeOpen(3);
    // SetValue on an existing row without AddNew starts an edit in place; the new value is seen at
    // once but is not yet stored.
    ASSERT_TRUE(rs->SetValue(0, QStringLiteral("first")).isOk());
    EXPECT_EQ(rs->EditMode(), adEditInProgress);
    EXPECT_EQ(rs->Value(0).toString(), "first");
    // CancelUpdate drops the pending edit, so the stored n0 shows again.
    ASSERT_TRUE(rs->CancelUpdate().isOk());
    EXPECT_EQ(rs->Value(0).toString(), "n0");
    ASSERT_TRUE(rs->SetValue(0, QStringLiteral("first")).isOk());
    ASSERT_TRUE(rs->MoveNext().isOk());  // moving away commits
    EXPECT_EQ(rs->EditMode(), adEditNone);
    // The commit went to the row the cursor left, so "first" now stands where n0 stood.
    EXPECT_EQ(names(*rs), (QStringList{"first", "n1", "n2"}));
}

TEST(Recordset, DefinedSizeRejectionLeavesRowUnchanged)
{
    RecordsetPtr rs = makeOpen(1);
    ASSERT_TRUE(rs->SetValue(0, QStringLiteral("0123456789")).isOk());  // exactly 10 fits
    ASSERT_TRUE(rs->Update().isOk());
    ASSERT_TRUE(rs->SetValue(1, 99).isOk());
    // Qty 99 and an 11-character Name are pending in the same edit.
    ASSERT_TRUE(rs->SetValue(0, QStringLiteral("0123456789X")).isOk());
    // Update checks the whole edit before writing: one value too long fails it, the edit ends, and
    // neither value is written, so Qty stays 0.
    Status s = rs->Update();
    EXPECT_EQ(s.number(), data_errors::kDataTooLong);
    EXPECT_FALSE(s.description().isEmpty());
    EXPECT_EQ(rs->EditMode(), adEditNone);
    EXPECT_EQ(rs->Value(0).toString(), "0123456789");  // not truncated, not changed
    EXPECT_EQ(rs->Value(1).toInt(), 0);                // the other value of the edit is dropped too

    // The same limit applies to an added row: it is not added, RecordCount stays 1, and the cursor
    // is back on the existing row.
    ASSERT_TRUE(rs->AddNew().isOk());
    ASSERT_TRUE(rs->SetValue(0, QString(11, QLatin1Char('x'))).isOk());
    EXPECT_EQ(rs->Update().number(), data_errors::kDataTooLong);
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(rs->Value(0).toString(), "0123456789");

    // A defined size of 0 on a long text field sets no limit, so 100,000 characters are stored
    // whole.
    RecordsetPtr unlimited = Recordset::create();
    (void)unlimited->AppendField("Memo", adLongVarChar, 0);
    (void)unlimited->Open();
    (void)unlimited->AddNew();
    (void)unlimited->SetValue(0, QString(100000, QLatin1Char('m')));
    EXPECT_TRUE(unlimited->Update().isOk());
    EXPECT_EQ(unlimited->Value(0).toString().size(), 100000);
}

TEST(Recordset, NavigationPositionsAndBookmarks)
{
    RecordsetPtr rs = makeOpen(5);
    EXPECT_EQ(rs->AbsolutePosition(), 1);
    ASSERT_TRUE(rs->MoveLast().isOk());
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    // One step past the last row is allowed and lands at EOF, where AbsolutePosition reports
    // adPosEOF instead of a row number.
    ASSERT_TRUE(rs->MoveNext().isOk());
    EXPECT_TRUE(rs->EOF());
    EXPECT_EQ(rs->AbsolutePosition(), adPosEOF);
    // Move counts from EOF as from the place after row 5: back two is row 4, which holds n3.
    ASSERT_TRUE(rs->Move(-2).isOk());
    EXPECT_EQ(rs->Value(0).toString(), "n3");
    // A step past the start stops at BOF instead of failing.
    ASSERT_TRUE(rs->Move(-10).isOk());
    EXPECT_TRUE(rs->BOF());
    EXPECT_EQ(rs->AbsolutePosition(), adPosBOF);
    // From BOF, Move(2) lands on row 2 (n1): BOF counts as the place before row 1.
    ASSERT_TRUE(rs->Move(2).isOk());
    EXPECT_EQ(rs->Value(0).toString(), "n1");
    // The bookmark of n1 stays valid while the cursor moves elsewhere through the 1-based
    // SetAbsolutePosition.
    Result<Bookmark> mark = rs->GetBookmark();
    ASSERT_TRUE(mark.isOk());
    ASSERT_TRUE(rs->SetAbsolutePosition(4).isOk());
    EXPECT_EQ(rs->Value(0).toString(), "n3");
    ASSERT_TRUE(rs->SetBookmark(*mark).isOk());
    EXPECT_EQ(rs->Value(0).toString(), "n1");
}

TEST(Recordset, DeleteSkipsRowAndReadingItFails)
{
    RecordsetPtr rs = makeOpen(4);
    // From row 1, Move(1) goes to row 2 (n1), the row then deleted.
    ASSERT_TRUE(rs->Move(1).isOk());
    // Delete leaves the cursor on the deleted row, so reading it fails with kNoCurrentRecord.
    ASSERT_TRUE(rs->Delete().isOk());
    EXPECT_EQ(rs->TryValue(0).status().number(), data_errors::kNoCurrentRecord);
    // Value does not return a failure: it gives Null and keeps kNoCurrentRecord in LastError.
    EXPECT_TRUE(rs->Value(0).isNull());
    EXPECT_EQ(rs->LastError().number(), data_errors::kNoCurrentRecord);
    EXPECT_EQ(rs->RecordCount(), 3);
    // MoveNext from the deleted row reaches n2, now at position 2 because the deleted row is no
    // longer counted.
    ASSERT_TRUE(rs->MoveNext().isOk());
    EXPECT_EQ(rs->Value(0).toString(), "n2");
    EXPECT_EQ(rs->AbsolutePosition(), 2);
    EXPECT_EQ(names(*rs), (QStringList{"n0", "n2", "n3"}));
    // Deleting every row leaves an empty recordset.
    for (Status s = rs->MoveFirst(); s && !rs->EOF(); s = rs->MoveNext()) ASSERT_TRUE(rs->Delete().isOk());
    // Each Delete leaves the cursor on its row and MoveNext goes on to the next live one, so the
    // loop above deletes every row.
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_TRUE(rs->BOF() && rs->EOF());
}

TEST(Recordset, CloneSharesRowsAndOutlivesSourceClose)
{
    RecordsetPtr rs = makeOpen(3);
    Result<RecordsetPtr> clone = rs->Clone();
    ASSERT_TRUE(clone.isOk());
    RecordsetPtr c = clone.value();
    // A filter on the source narrows only the source; the clone keeps its own filter, count and
    // cursor.
    ASSERT_TRUE(rs->SetFilter("Name='n1'").isOk());
    EXPECT_EQ(rs->RecordCount(), 1);
    EXPECT_EQ(c->RecordCount(), 3);  // own filter
    ASSERT_TRUE(c->MoveLast().isOk());
    EXPECT_EQ(rs->Value(0).toString(), "n1");  // own cursor
    // An edit through the clone writes the shared rows, so the source sees "last" once its filter
    // is cleared.
    ASSERT_TRUE(c->SetValue(0, QStringLiteral("last")).isOk());
    ASSERT_TRUE(c->Update().isOk());
    ASSERT_TRUE(rs->SetFilter("").isOk());
    ASSERT_TRUE(rs->MoveLast().isOk());
    EXPECT_EQ(rs->Value(0).toString(), "last");  // shared rows
    ASSERT_TRUE(rs->AddNew().isOk());
    (void)rs->SetValue(0, QStringLiteral("added"));
    ASSERT_TRUE(rs->Update().isOk());
    EXPECT_EQ(c->RecordCount(), 4);  // the clone sees rows added through the source

    // Closing the source clears its fields, while the clone stays open with its five fields and
    // every row.
    ASSERT_TRUE(rs->Close().isOk());
    EXPECT_EQ(rs->FieldCount(), 0);
    EXPECT_EQ(c->State(), adStateOpen);
    EXPECT_EQ(c->FieldCount(), 5);
    EXPECT_EQ(names(*c), (QStringList{"n0", "n1", "last", "added"}));
}

TEST(Recordset, ReopenAfterCloseStartsAfresh)
{
    RecordsetPtr rs = makeOpen(2);
    // Close drops the fields and rows; a field appended afterwards defines a new recordset that
    // opens empty with that field only.
    ASSERT_TRUE(rs->Close().isOk());
    EXPECT_EQ(rs->State(), adStateClosed);
    ASSERT_TRUE(rs->AppendField("Other", adInteger).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    EXPECT_EQ(rs->RecordCount(), 0);
    EXPECT_EQ(rs->FieldCount(), 1);
}

// One entry of the parameterized suite: name becomes the test's suffix, action makes a call
// expected to fail, and number is the Status number it must give.
struct ErrorCase {
    const char* name;
    std::function<Status(Recordset&)> action;  // run on an open recordset with 2 rows (makeOpen(2))
    long number;
};

class RecordsetErrors : public ::testing::TestWithParam<ErrorCase> {};

// Every failure must carry a description as well as the expected number.
TEST_P(RecordsetErrors, FailsWithItsNumber)
{
    RecordsetPtr rs = makeOpen(2);
    Status s = GetParam().action(*rs);
    EXPECT_TRUE(s.failed());
    EXPECT_EQ(s.number(), GetParam().number);
    EXPECT_FALSE(s.description().isEmpty());
}

// Closes the recordset first, ignoring the result, so f runs on a closed recordset; the cases
// about closed recordsets go through this.
Status closed(Recordset& rs, const std::function<Status(Recordset&)>& f)
{
    (void)rs.Close();
    return f(rs);
}

const ErrorCase kErrorCases[] = {
    {"DuplicateFieldIgnoringCase",
     [](Recordset&) {
         // The case builds its own recordset because fields can be appended only while closed;
         // "NAME" differs from "Name" only in case and is still refused, even with another type.
         RecordsetPtr r = Recordset::create();
         (void)r->AppendField("Name", adVarChar, 5);
         return r->AppendField("NAME", adInteger);
     },
     data_errors::kAlreadyInCollection},
    {"AppendWhileOpen", [](Recordset& rs) { return rs.AppendField("X", adInteger); }, data_errors::kNotAllowedOpen},
    {"OpenWhileOpen", [](Recordset& rs) { return rs.Open(); }, data_errors::kNotAllowedOpen},
    {"OpenWithoutFields", [](Recordset&) { return Recordset::create()->Open(); }, data_errors::kArgumentsWrongType},
    {"CloseClosed", [](Recordset& rs) { return closed(rs, [](Recordset& r) { return r.Close(); }); },
     data_errors::kNotAllowedClosed},
    {"MoveNextClosed", [](Recordset& rs) { return closed(rs, [](Recordset& r) { return r.MoveNext(); }); },
     data_errors::kNotAllowedClosed},
    {"AddNewClosed", [](Recordset& rs) { return closed(rs, [](Recordset& r) { return r.AddNew(); }); },
     data_errors::kNotAllowedClosed},
    {"ValueClosed", [](Recordset& rs) { return closed(rs, [](Recordset& r) { return r.TryValue(0).status(); }); },
     data_errors::kNotAllowedClosed},
    {"FilterClosed", [](Recordset& rs) { return closed(rs, [](Recordset& r) { return r.SetFilter("a=1"); }); },
     data_errors::kNotAllowedClosed},
    {"CloneClosed", [](Recordset& rs) { return closed(rs, [](Recordset& r) { return r.Clone().status(); }); },
     data_errors::kNotAllowedClosed},
    {"SaveClosed", [](Recordset& rs) { return closed(rs, [](Recordset& r) { return r.Save("/tmp/never.rs"); }); },
     data_errors::kNotAllowedClosed},
    {"MoveNextAtEOF",
     [](Recordset& rs) {
         (void)rs.MoveLast();
         (void)rs.MoveNext();
         // The first MoveNext after MoveLast reaches EOF, and the second has no current record to
         // move from.
         return rs.MoveNext();
     },
     data_errors::kNoCurrentRecord},
    {"MovePreviousAtBOF",
     [](Recordset& rs) {
         (void)rs.MovePrevious();
         // From row 1 the first MovePrevious reaches BOF, and the second fails.
         return rs.MovePrevious();
     },
     data_errors::kNoCurrentRecord},
    {"ValueAtEOF",
     [](Recordset& rs) {
         (void)rs.MoveLast();
         (void)rs.MoveNext();
         return rs.TryValue(0).status();
     },
     data_errors::kNoCurrentRecord},
    {"ValueOfDeletedRow",
     [](Recordset& rs) {
         (void)rs.Delete();
         // Delete leaves the cursor on the deleted row, so reading it by name fails too.
         return rs.TryValue("Name").status();
     },
     data_errors::kNoCurrentRecord},
    {"DeleteDeletedRow",
     [](Recordset& rs) {
         (void)rs.Delete();
         // A second Delete of the same row fails.
         return rs.Delete();
     },
     data_errors::kNoCurrentRecord},
    {"SetValueWithoutRecord",
     [](Recordset& rs) {
         (void)rs.MoveLast();
         (void)rs.MoveNext();
         // At EOF there is no row for SetValue to edit.
         return rs.SetValue(0, "x");
     },
     data_errors::kNoCurrentRecord},
    {"BookmarkAtBOF",
     [](Recordset& rs) {
         (void)rs.MovePrevious();
         return rs.GetBookmark().status();
     },
     data_errors::kNoCurrentRecord},
    {"IntegerGivenText", [](Recordset& rs) { return rs.SetValue("Qty", "abc"); }, data_errors::kWrongType},
    {"IntegerOverflow", [](Recordset& rs) { return rs.SetValue("Qty", qint64(1) << 40); }, data_errors::kWrongType},
    {"BooleanGivenText", [](Recordset& rs) { return rs.SetValue("Done", "maybe"); }, data_errors::kWrongType},
    {"DateGivenText", [](Recordset& rs) { return rs.SetValue("When", "not a date"); }, data_errors::kWrongType},
    {"UnknownField", [](Recordset& rs) { return rs.TryValue("Nope").status(); }, data_errors::kItemNotFound},
    {"UnknownFieldIndex", [](Recordset& rs) { return rs.SetValue(9, 1); }, data_errors::kItemNotFound},
    {"TooLong",
     [](Recordset& rs) {
         (void)rs.SetValue(0, QString(11, 'x'));
         // SetValue accepts 11 characters against Name's defined size of 10; the failure shows
         // only at Update.
         return rs.Update();
     },
     data_errors::kDataTooLong},
    {"BadPosition", [](Recordset& rs) { return rs.SetAbsolutePosition(3); }, data_errors::kArgumentsWrongType},
    {"BadBookmark", [](Recordset& rs) { return rs.SetBookmark(77); }, data_errors::kArgumentsWrongType},
    {"BadFilter", [](Recordset& rs) { return rs.SetFilter("Name = 'open"); }, data_errors::kArgumentsWrongType},
    {"FilterUnknownColumn", [](Recordset& rs) { return rs.SetFilter("Nope = 1"); }, data_errors::kItemNotFound},
    {"SortUnknownColumn", [](Recordset& rs) { return rs.SetSort("Nope DESC"); }, data_errors::kItemNotFound},
    {"StillExecuting",
     [](Recordset& rs) {
         // SetState puts the recordset in adStateExecuting, in which navigation fails with
         // kStillExecuting.
         rs.SetState(adStateExecuting);
         return rs.MoveFirst();
     },
     data_errors::kStillExecuting},
    {"CloseWhileExecuting",
     [](Recordset& rs) {
         // Close is refused while executing as well.
         rs.SetState(adStateExecuting);
         return rs.Close();
     },
     data_errors::kStillExecuting},
};

// The name field of each case becomes the test's suffix, so a failure reports which case failed.
INSTANTIATE_TEST_SUITE_P(Cases, RecordsetErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Recordset, FailedOperationsChangeNothing)
{
    RecordsetPtr rs = makeOpen(2);
    // Text into the integer Qty is refused, as the next line's comment says, before any edit
    // begins.
    EXPECT_TRUE(rs->SetValue("Qty", "abc").failed());
    EXPECT_EQ(rs->EditMode(), adEditNone);  // a rejected value does not start an edit
    // A filter comparing the integer Qty with the text 'x' fails, and the earlier empty filter
    // stays with both rows visible.
    EXPECT_TRUE(rs->SetFilter("Qty = 'x'").failed());
    EXPECT_EQ(rs->Filter(), "");
    EXPECT_EQ(rs->RecordCount(), 2);
}

TEST(Recordset, RowWriterFillsTypedCells)
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("Id", adBigInt);
    (void)rs->AppendField("Text", adVarChar, 0);
    (void)rs->AppendField("Value", adDouble);
    (void)rs->AppendField("Flag", adBoolean);
    (void)rs->AppendField("At", adDBTimeStamp);
    // OpenEmpty opens the fields with no rows; with adStateExecuting set, the RowWriter below
    // fills the recordset as a result being built.
    ASSERT_TRUE(rs->OpenEmpty().isOk());
    rs->SetState(adStateExecuting);
    bool cancelled = false;
    // The hook set here is what Cancel runs, as the flag checked after Cancel shows.
    rs->SetCancelHook([&] { cancelled = true; });
    {
        // The writer lives in its own scope, so it is gone before Cancel and MarkOpen run.
        Recordset::RowWriter w(*rs);
        w.setInt(0, 1);
        // setText takes a byte pointer and a length; strlen counts the UTF-8 bytes of "héllo", and
        // the cell reads back equal to QString::fromUtf8 of them.
        w.setText(1, "héllo", int(strlen("héllo")));
        w.setDouble(2, 0.1);
        w.setBool(3, true);
        // Text written to the timestamp field is parsed into a date and time, read back as
        // 2023-05-06 07:08:09.
        w.setText(4, "2023-05-06 07:08:09");
        ASSERT_TRUE(w.endRow().isOk());
        w.setText(0, QStringLiteral("2"));  // converted to the field's type
        w.setInt(1, 77);
        ASSERT_TRUE(w.endRow().isOk());  // the unset columns are Null
        // Text that does not convert to the integer Id fails the row with kWrongType, so only two
        // rows are added.
        w.setText(0, QStringLiteral("two"));
        EXPECT_EQ(w.endRow().number(), data_errors::kWrongType);
    }
    EXPECT_TRUE(rs->Cancel().isOk());
    EXPECT_TRUE(cancelled);
    // MarkOpen ends the fill: the state becomes adStateOpen, and the rows cannot be edited, as the
    // kNotSupported from SetValue at the end shows.
    rs->MarkOpen(false);
    EXPECT_EQ(rs->State(), adStateOpen);
    EXPECT_EQ(rs->RecordCount(), 2);
    EXPECT_EQ(rs->Value(0).toLongLong(), 1);
    EXPECT_EQ(rs->Value(1).toString(), QString::fromUtf8("héllo"));
    EXPECT_EQ(rs->Value(2).toDouble(), 0.1);
    EXPECT_EQ(rs->Value(4).toDateTime(), QDateTime(QDate(2023, 5, 6), QTime(7, 8, 9)));
    (void)rs->MoveNext();
    EXPECT_EQ(rs->Value(0).toLongLong(), 2);
    // The integer 77 written into the text field reads back as the text "77".
    EXPECT_EQ(rs->Value(1).toString(), "77");
    EXPECT_TRUE(rs->Value(2).isNull());
    EXPECT_EQ(rs->SetValue(1, "x").number(), data_errors::kNotSupported);  // read-only results
}

TEST(Recordset, PositionsAfterDeletesThroughCloneAndSelf)
{
    RecordsetPtr rs = makeOpen(6);
    RecordsetPtr other = rs->Clone().value();
    (void)other->SetAbsolutePosition(2);
    ASSERT_TRUE(other->Delete().isOk());  // n1, through the clone
    // Positions skip the deleted n1, so position 4 of n0, n2, n3, n4, n5 is n4.
    ASSERT_TRUE(rs->SetAbsolutePosition(4).isOk());
    ASSERT_TRUE(rs->Delete().isOk());                 // n4, through the source
    EXPECT_EQ(rs->AbsolutePosition(), adPosUnknown);  // on the deleted row
    // MoveNext from the deleted n4 reaches n5, which is position 4 of n0, n2, n3, n5.
    ASSERT_TRUE(rs->MoveNext().isOk());
    EXPECT_EQ(rs->Value(0).toString(), "n5");
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    EXPECT_EQ(rs->RecordCount(), 4);
    EXPECT_EQ(other->RecordCount(), 4);
    // The clone counts the same four rows: its position 3 is n3.
    ASSERT_TRUE(other->SetAbsolutePosition(3).isOk());
    EXPECT_EQ(other->Value(0).toString(), "n3");
    EXPECT_EQ(names(*rs), (QStringList{"n0", "n2", "n3", "n5"}));
}

TEST(Recordset, FailedFillDropsPartialRows)
{
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("Id", adInteger);
    ASSERT_TRUE(rs->OpenEmpty().isOk());
    // With adStateExecuting set, the writer adds rows to a recordset still being filled.
    rs->SetState(adStateExecuting);
    Recordset::RowWriter w(*rs);
    w.setInt(0, 1);
    (void)w.endRow();
    rs->SetState(adStateClosed);  // the provider gives up
    EXPECT_EQ(rs->FieldCount(), 1);
    // Reopening keeps the field but none of the rows written during the fill that was given up.
    ASSERT_TRUE(rs->Open().isOk());
    EXPECT_EQ(rs->RecordCount(), 0);
}

// A view without filter or sort over rows that clones add, delete and find.
TEST(Recordset, PlainViewFollowsRowsOfClones)
{
    RecordsetPtr rs = makeOpen(4);
    RecordsetPtr other = rs->Clone().value();
    // rows::addRow adds a row from field index and value pairs and leaves the clone on it, which
    // is why GetBookmark marks n4.
    ASSERT_TRUE(rows::addRow(*other, {{0, QStringLiteral("n4")}, {1, 4}}).isOk());
    const Bookmark n4 = other->GetBookmark().value();
    EXPECT_EQ(rs->RecordCount(), 5);
    ASSERT_TRUE(rs->SetBookmark(n4).isOk());
    EXPECT_EQ(rs->Value(0).toString(), "n4");
    // The source, without filter or sort, sees the row added through the clone at the end, at
    // position 5.
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    ASSERT_TRUE(other->SetAbsolutePosition(2).isOk());
    ASSERT_TRUE(other->Delete().isOk());  // n1
    ASSERT_TRUE(rows::addRow(*rs, {{0, QStringLiteral("n5")}, {1, 5}}).isOk());
    // After the clone deleted n1, addRow through the source leaves it on n5, at position 5 of n0,
    // n2, n3, n4, n5.
    EXPECT_EQ(rs->AbsolutePosition(), 5);
    EXPECT_EQ(other->RecordCount(), 5);
    EXPECT_EQ(names(*other), (QStringList{"n0", "n2", "n3", "n4", "n5"}));
    ASSERT_TRUE(rs->MoveFirst().isOk());
    // Find from the first row stops on the first match, n4 at position 4, whose bookmark equals
    // the one taken through the clone.
    ASSERT_TRUE(rs->Find(QStringLiteral("Name='n4'")).isOk());
    EXPECT_EQ(rs->AbsolutePosition(), 4);
    EXPECT_EQ(rs->BookmarkAt(4).value(), n4);
    // ValueAt takes a 1-based position and a field index: position 2 is n2.
    EXPECT_EQ(rs->ValueAt(2, 0).value().toString(), "n2");
    ASSERT_TRUE(rs->SetSort(QStringLiteral("Qty DESC")).isOk());
    EXPECT_EQ(names(*rs), (QStringList{"n5", "n4", "n3", "n2", "n0"}));
    ASSERT_TRUE(rs->SetSort(QString()).isOk());
    // With the sort cleared, the filter Qty > 2 keeps only rows 3, 4 and 5, in their stored order.
    ASSERT_TRUE(rs->SetFilter(QStringLiteral("Qty > 2")).isOk());
    EXPECT_EQ(names(*rs), (QStringList{"n3", "n4", "n5"}));
    ASSERT_TRUE(rs->SetFilter(QString()).isOk());
    EXPECT_EQ(names(*rs), (QStringList{"n0", "n2", "n3", "n4", "n5"}));
    QStringList column;
    // ColumnValues calls the function for each row in view order, with its position and the value
    // of field 0.
    ASSERT_TRUE(rs->ColumnValues(0, [&](long, const QVariant& v) { column << v.toString(); }).isOk());
    EXPECT_EQ(column, (QStringList{"n0", "n2", "n3", "n4", "n5"}));
}

// Fields appended at once behave as fields appended one by one: a name that repeats another,
// ignoring case, is left out by AppendFields and refused by a later AppendField, whether the
// names were looked up when added (AppendFields) or only at the first look-up (the fields of
// another recordset, or names the caller made distinct).
TEST(Recordset, FieldsAppendedAtOnceAreLookedUpAndRefusedAsOneByOne)
{
    RecordsetPtr source = Recordset::create();
    // Six names, two of which repeat earlier ones ignoring case, give four fields, all adVarChar
    // with size 550 and attributes 100.
    ASSERT_TRUE(source->AppendFields({"A", "b", "a", "Straße", "B", "C"}, adVarChar, 550, 100).isOk());
    ASSERT_EQ(source->FieldCount(), 4);  // "a" and "B" repeat "A" and "b"
    RecordsetPtr copied = Recordset::create();
    // Given 3, AppendFieldsOf takes only the first three fields of source (A, b, Straße), so
    // copied reaches four fields only with its own D.
    ASSERT_TRUE(copied->AppendFieldsOf(*source, 3).isOk());
    RecordsetPtr distinct = Recordset::create();
    // AppendDistinctFields takes names the caller made distinct and must still look them up as the
    // others do.
    ASSERT_TRUE(distinct->AppendDistinctFields({"A", "b", "Straße"}, adVarChar, 550, 100).isOk());
    for (const RecordsetPtr& rs : {source, copied, distinct}) {
        EXPECT_EQ(rs->FieldAt(2).name, "Straße");
        EXPECT_EQ(rs->FieldAt(1).definedSize, 550);
        EXPECT_EQ(rs->FieldAt(1).attributes, 100);
        EXPECT_EQ(rs->FieldIndex("B"), 1);
        EXPECT_EQ(rs->FieldIndex("STRASSE") == 2 || rs->FieldIndex("STRAßE") == 2, true);
        EXPECT_EQ(rs->FieldIndex("D"), -1);
        // A name repeating "A" in another case is refused with the same number in all three
        // recordsets.
        EXPECT_EQ(rs->AppendField("a", adInteger).number(), 3367);
        EXPECT_TRUE(rs->AppendField("D", adInteger).isOk());
        EXPECT_EQ(rs->FieldIndex("d"), rs->FieldCount() - 1);
    }
    // Each recordset added its own "D": the fields the copy took from the source are its own.
    EXPECT_EQ(source->FieldAt(3).name, "C");
    EXPECT_EQ(source->FieldAt(4).name, "D");
    EXPECT_EQ(copied->FieldCount(), 4);
    EXPECT_EQ(copied->FieldAt(3).name, "D");
    EXPECT_EQ(copied->FieldAt(3).type, adInteger);
    // Fields of another recordset added to fields already there are looked up like any other.
    RecordsetPtr more = Recordset::create();
    // more starts with its own integer b; AppendFieldsOf skips the source's b, so field 0 keeps
    // adInteger.
    ASSERT_TRUE(more->AppendField("b", adInteger).isOk());
    ASSERT_TRUE(more->AppendFieldsOf(*source).isOk());
    EXPECT_EQ(more->FieldCount(), 5);  // "b" was there: A, Straße, C, D added
    EXPECT_EQ(more->FieldAt(0).type, adInteger);
    EXPECT_EQ(more->FieldIndex("c"), 3);
    // Only while closed.
    ASSERT_TRUE(more->Open().isOk());
    // Once open, none of the three bulk calls may add fields; each fails with the same number.
    EXPECT_EQ(more->AppendFields({"E"}, adVarChar).number(), 3705);
    EXPECT_EQ(more->AppendFieldsOf(*source).number(), 3705);
    EXPECT_EQ(more->AppendDistinctFields({"E"}, adVarChar).number(), 3705);
}

// A row of many fields read at once gives what each column read gives, and an edit of such a row
// holds its values until Update, which checks them in field order.
TEST(Recordset, AWideRowReadAtOnceAndEditedCellByCell)
{
    RecordsetPtr rs = Recordset::create();
    QStringList names;
    for (int c = 0; c < 1000; ++c) names << QStringLiteral("F%1").arg(c);
    // A thousand text fields, each of defined size 5.
    ASSERT_TRUE(rs->AppendFields(names, adVarChar, 5).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    ASSERT_TRUE(rs->AddNew().isOk());  // a row of Nulls
    ASSERT_TRUE(rs->Update().isOk());
    ASSERT_TRUE(rs->AddNew().isOk());
    // Values are written out of field order, and field 7 twice: the later value wins and is read
    // back before Update.
    ASSERT_TRUE(rs->SetValue(999, "last").isOk());
    ASSERT_TRUE(rs->SetValue(7, "x").isOk());
    ASSERT_TRUE(rs->SetValue(7, "seven").isOk());
    EXPECT_EQ(rs->Value(7).toString(), "seven");
    EXPECT_TRUE(rs->Value(8).isNull());
    ASSERT_TRUE(rs->Update().isOk());
    std::vector<std::tuple<long, int, QString>> read;
    // RowValues reports only non-Null cells, with the row counted from 0 and the field index, and
    // returns the number of rows read: the row of Nulls gives no calls, the second row gives two.
    const Result<long> rows =
        rs->RowValues([&read](long i, int c, const QVariant& v) { read.emplace_back(i, c, v.toString()); });
    ASSERT_TRUE(rows.isOk());
    EXPECT_EQ(rows.value(), 2);
    const std::vector<std::tuple<long, int, QString>> expected = {{1, 7, "seven"}, {1, 999, "last"}};
    EXPECT_EQ(read, expected);
    // Given 1 as a second argument, RowValues reports one row read.
    EXPECT_EQ(rs->RowValues([](long, int, const QVariant&) {}, 1).value(), 1);
    // Two values too long: the first in field order is told, and nothing is written.
    ASSERT_TRUE(rs->MoveFirst().isOk());
    // Field 900 is set before field 3, both too long for size 5; Update checks in field order, so
    // its error names F3, and neither value is written.
    ASSERT_TRUE(rs->SetValue(900, "too long a").isOk());
    ASSERT_TRUE(rs->SetValue(3, "too long b").isOk());
    const Status s = rs->Update();
    EXPECT_TRUE(s.failed());
    EXPECT_TRUE(s.description().contains("F3")) << s.description().toStdString();
    EXPECT_TRUE(rs->Value(3).isNull());
    EXPECT_TRUE(rs->Value(900).isNull());
}
