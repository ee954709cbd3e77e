/*
 * Tests that a recordset saved to its JSON document file opens again with the same fields, rows,
 * nulls, value types and bytes. They also check which malformed files OpenFile refuses, with which
 * number and wording. The Files fixture gives each test a temporary folder and raw byte access to
 * it. sample() builds the shared recordset, and expectSame compares cells, treating NaN as equal
 * to NaN. The bad-file cases run as a parameterized suite. Each builds its own temporary folder
 * and recordset and expects kNotRecordsetFile with a phrase in the description.
 */
#include "platform/data/Recordset.h"
#include "platform/runtime/Decimal.h"
#include "platform/runtime/Moment.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPoint>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace tvl;

namespace {

// Each test gets a fresh QTemporaryDir, which removes its files when the fixture is destroyed, so
// file names can repeat across tests.
struct Files : ::testing::Test {
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const
    {
        // write replaces the whole file; ASSERT_TRUE inside a void helper only returns from the
        // helper, so a failed open skips the write without stopping the test.
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray read(const QString& name) const
    {
        QFile f(path(name));
        // A missing or unreadable file reads as an empty array, so comparisons against expected
        // bytes fail instead of crashing.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A default QVariant is the null cell value, and it is distinct from an empty string in the rows
// below.
const QVariant kNull;

// Every kind of field, awkward names and awkward values.
RecordsetPtr sample()
{
    // Fields are appended before Open, so Open creates an empty rowset with these definitions that
    // AddNew then fills.
    RecordsetPtr rs = Recordset::create();
    EXPECT_TRUE(rs->AppendField("[Order Details].[Unit Price]", adVarChar, 550, 68).isOk());
    EXPECT_TRUE(rs->AppendField("OutputYes/No", adBoolean, 2, 0x60).isOk());
    EXPECT_TRUE(rs->AppendField("1", adSmallInt).isOk());
    EXPECT_TRUE(rs->AppendField(QString::fromUtf8("Größe \"x\""), adBigInt).isOk());
    EXPECT_TRUE(rs->AppendField("Amount", adDouble).isOk());
    EXPECT_TRUE(rs->AppendField("At", adDate).isOk());
    EXPECT_TRUE(rs->AppendField("Blob", adVarBinary, 16).isOk());
    EXPECT_TRUE(rs->AppendField("Memo", adLongVarWChar, 0, adFldLong).isOk());
    EXPECT_TRUE(rs->Open().isOk());
    // The five rows mix edge values: an empty string beside a null in the first field, an all-null
    // row, both 64-bit limits, NaN, and dates from year 1 and 1899.
    const QVariantList rows[] = {
        {"", true, 1, qint64(std::numeric_limits<qint64>::max()), 0.1,
         QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58, 7)), QByteArray("\x00\xff\x10", 3),
         QString::fromUtf8("line1\r\nline2\t\"quoted\" \\ \x01 日本 😀")},
        {kNull, kNull, kNull, kNull, kNull, kNull, kNull, kNull},
        {"O'Brien", false, -32768, qint64(std::numeric_limits<qint64>::min()), 1e300,
         QDateTime(QDate(1899, 12, 30), QTime(0, 0)), QByteArray(), ""},
        {"deleted", false, 0, 0, 0.0, kNull, kNull, kNull},
        {"last", true, 32767, 42, std::nan(""), QDateTime(QDate(1, 1, 1), QTime(0, 0)), kNull, "x"},
    };
    // Each row goes through AddNew, SetValue per column and Update; the trailing `<< c` names the
    // column on a failed SetValue.
    for (const QVariantList& row : rows) {
        EXPECT_TRUE(rs->AddNew().isOk());
        for (int c = 0; c < row.size(); ++c) EXPECT_TRUE(rs->SetValue(c, row[c]).isOk()) << c;
        EXPECT_TRUE(rs->Update().isOk());
    }
    (void)rs->SetFilter("[Order Details].[Unit Price] = 'deleted'");
    (void)rs->Delete();
    (void)rs->SetFilter("[Order Details].[Unit Price] = 'last'");  // saving ignores the filter
    // The recordset returned holds 4 live rows, because the "deleted" row was removed. It still
    // has the 'last' filter set, so callers that count rows must clear it first.
    return rs;
}

// Nulls are compared first so that a null and a zero or empty value are never accepted as the
// same.
void expectSame(const QVariant& a, const QVariant& b, const QString& where)
{
    EXPECT_EQ(a.isNull(), b.isNull()) << where.toStdString();
    // NaN never compares equal to itself, so a NaN on the left only needs a NaN on the right.
    if (a.metaType().id() == QMetaType::Double && std::isnan(a.toDouble())) {
        EXPECT_TRUE(std::isnan(b.toDouble())) << where.toStdString();
        return;
    }
    EXPECT_EQ(a, b) << where.toStdString() << " " << a.toString().toStdString() << " vs " << b.toString().toStdString();
}

}  // namespace

TEST_F(Files, RoundTripKeepsFieldsRowsNullsAndOrder)
{
    RecordsetPtr original = sample();
    // The original is saved while its 'last' filter is set, and the copy must still get every live
    // row.
    ASSERT_TRUE(original->Save(path("a.dat")).isOk());
    RecordsetPtr copy = Recordset::create();
    Status s = copy->OpenFile(path("a.dat"));
    ASSERT_TRUE(s.isOk()) << s.description().toStdString();
    ASSERT_EQ(copy->FieldCount(), original->FieldCount());
    for (int c = 0; c < copy->FieldCount(); ++c) {
        EXPECT_EQ(copy->FieldAt(c).name, original->FieldAt(c).name);
        EXPECT_EQ(copy->FieldAt(c).type, original->FieldAt(c).type);
        EXPECT_EQ(copy->FieldAt(c).definedSize, original->FieldAt(c).definedSize);
        EXPECT_EQ(copy->FieldAt(c).attributes, original->FieldAt(c).attributes);
    }
    // The filter is cleared only after saving, so the original's RecordCount covers all rows and
    // can be compared with the copy.
    ASSERT_TRUE(original->SetFilter("").isOk());
    // 5 rows added minus the 1 deleted gives 4.
    EXPECT_EQ(copy->RecordCount(), 4);
    ASSERT_EQ(copy->RecordCount(), original->RecordCount());
    (void)original->MoveFirst();
    // The loop advances both recordsets together through the comma expression. It stops on a
    // failed move, since Status tests false, or when the copy reaches EOF.
    for (Status m = copy->MoveFirst(); m && !copy->EOF(); m = copy->MoveNext(), original->MoveNext())
        for (int c = 0; c < copy->FieldCount(); ++c)
            expectSame(copy->Value(c), original->Value(c),
                       QStringLiteral("row %1 field %2").arg(copy->AbsolutePosition()).arg(c));
    // Saving the copy gives the same bytes again.
    ASSERT_TRUE(copy->Save(path("b.dat")).isOk());
    // Identical bytes from a recordset that was itself read from the file show the writer's output
    // depends only on content: member order and number text come out the same.
    EXPECT_EQ(read("a.dat"), read("b.dat"));
}

TEST_F(Files, OpenedReadOnlyUnlessAskedForAnEditableCursor)
{
    ASSERT_TRUE(sample()->Save(path("a.dat")).isOk());
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->OpenFile(path("a.dat")).isOk());
    // Without a cursor or lock argument, OpenFile opens read-only, so every edit below answers
    // kNotSupported.
    EXPECT_EQ(rs->LockType(), adLockReadOnly);
    EXPECT_EQ(rs->SetValue(0, "x").number(), data_errors::kNotSupported);
    EXPECT_EQ(rs->AddNew().number(), data_errors::kNotSupported);
    EXPECT_EQ(rs->Delete().number(), data_errors::kNotSupported);
    // OpenFile on a recordset that is already open is refused, so Close must come before the loop
    // reopens it.
    EXPECT_EQ(rs->OpenFile(path("a.dat")).number(), data_errors::kNotAllowedOpen);
    ASSERT_TRUE(rs->Close().isOk());

    // Each pass reopens the same unchanged file, because edits are never saved back. The count
    // therefore starts from 4 again each time.
    for (int cursor : {adOpenDynamic, adOpenKeyset}) {
        ASSERT_TRUE(rs->OpenFile(path("a.dat"), cursor, adLockOptimistic).isOk());
        ASSERT_TRUE(rs->SetValue(0, "edited").isOk());
        ASSERT_TRUE(rs->Update().isOk());
        ASSERT_TRUE(rs->AddNew().isOk());
        ASSERT_TRUE(rs->Update().isOk());
        // The 4 file rows plus the one added by AddNew gives 5; editing the first row does not
        // change the count.
        EXPECT_EQ(rs->RecordCount(), 5);
        ASSERT_TRUE(rs->Close().isOk());
    }
}

TEST_F(Files, SaveReplacesOnlyOnSuccess)
{
    write("target.dat", "previous");
    RecordsetPtr rs = sample();
    // A missing parent folder and a path that is itself a folder both fail with kCannotWriteFile
    // before target.dat is touched.
    EXPECT_EQ(rs->Save(dir.filePath("missing/folder/x.dat")).number(), data_errors::kCannotWriteFile);
    EXPECT_EQ(rs->Save(dir.path()).number(), data_errors::kCannotWriteFile);  // a folder
    EXPECT_EQ(read("target.dat"), "previous");
    ASSERT_TRUE(rs->Save(path("target.dat")).isOk());
    EXPECT_TRUE(read("target.dat").startsWith("{\"format\":\"tvl-recordset\",\"version\":1"));
    // The single entry covers both failed saves and the successful one: only target.dat may remain
    // in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);  // no temporary file left behind
}

TEST_F(Files, WorkingFileIsTheSameDocumentAndNeverReplacesOne)
{
    RecordsetPtr rs = sample();
    ASSERT_TRUE(rs->Save(path("saved.dat")).isOk());
    // SaveWorkingFile writes the same document as Save, but on a path that already exists it fails
    // and leaves the old bytes.
    ASSERT_TRUE(rs->SaveWorkingFile(path("working.dat")).isOk());
    EXPECT_EQ(read("working.dat"), read("saved.dat"));
    write("taken.dat", "previous");
    EXPECT_EQ(rs->SaveWorkingFile(path("taken.dat")).number(), data_errors::kCannotWriteFile);
    EXPECT_EQ(read("taken.dat"), "previous");
}

// One malformed file: the test name, the raw bytes written to disk, and a phrase its error
// description must contain.
struct BadFile {
    const char* name;
    QByteArray bytes;
    const char* inDescription;
};

// gtest finds this through argument lookup and prints only the case name, not the raw bytes, in
// failure messages.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

class RecordsetBadFiles : public ::testing::TestWithParam<BadFile> {};

TEST_P(RecordsetBadFiles, AreRefusedAndLeaveRecordsetClosed)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("bad.dat");
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(GetParam().bytes);
    }
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("Kept", adInteger);
    Status s = rs->OpenFile(file);
    EXPECT_EQ(s.number(), data_errors::kNotRecordsetFile);
    EXPECT_TRUE(s.description().contains(QLatin1String(GetParam().inDescription))) << s.description().toStdString();
    // Whatever stage the reading fails at, the recordset ends closed with its single field intact.
    EXPECT_EQ(rs->State(), adStateClosed);
    ASSERT_EQ(rs->FieldCount(), 1);
    EXPECT_EQ(rs->FieldAt(0).name, "Kept");
}

// validFile is a well-formed document that OpenFile accepts; the truncated and trailing-text cases
// cut or extend it so only that one fault differs.
static QByteArray validFile()
{
    return R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":200,"definedSize":5,"attributes":68},{"name":"B","type":3}],"rows":[["x",1],[null,2]]})";
}

// Each case must give kNotRecordsetFile. Several expected phrases carry the exact row, field or
// byte position, so changing error wording or position counting breaks these cases.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordsetBadFiles,
    ::testing::Values(
        BadFile{"Zip", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + QByteArray(200, '\0'),
                "not a recordset file"},
        BadFile{"Text", "Index;Form;Control_Name\r\n1;frm;cmd\r\n", "does not start with a JSON object"},
        BadFile{"Empty", "", "empty"},
        BadFile{"Truncated", validFile().left(validFile().size() / 2), "not a recordset file"},
        BadFile{"TruncatedAtEnd", validFile().chopped(1), "ends early"},
        BadFile{"OtherFormat", R"({"format":"something-else","version":1,"fields":[],"rows":[]})", "something-else"},
        BadFile{"OtherVersion", R"({"format":"tvl-recordset","version":2,"fields":[],"rows":[]})", "version 2"},
        BadFile{"NoRows", R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":3}]})", "no rows"},
        BadFile{"NoFields", R"({"format":"tvl-recordset","version":1,"fields":[],"rows":[]})", "no fields"},
        BadFile{
            "RepeatedField",
            R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":3},{"name":"a","type":3}],"rows":[]})",
            "repeated"},
        BadFile{
            "ShortRow",
            R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":3},{"name":"B","type":3}],"rows":[[1]]})",
            "row 1"},
        BadFile{"LongRow", R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":3}],"rows":[[1,2]]})",
                "more values"},
        BadFile{"WrongCellType",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":3}],"rows":[["abc"]]})", "\"A\""},
        BadFile{"TrailingText", validFile() + "x", "after the document"},
        BadFile{"BareJsonArray", "[1,2,3]", "JSON object"},
        // numbers outside JSON's grammar were read as 0
        BadFile{"NumberDot", R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":3}],"rows":[[.]]})",
                "malformed number"},
        BadFile{"NumberMinusE",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":5}],"rows":[[-e]]})",
                "malformed number"},
        BadFile{"NumberPlus",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":12}],"rows":[[+]]})",
                "malformed number"},
        BadFile{"NumberOpenExponent",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":12}],"rows":[[1e]]})",
                "malformed number"},
        BadFile{"NumberTwoMinus",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":12}],"rows":[[--1]]})",
                "malformed number"},
        BadFile{"NumberOpenFraction",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":5}],"rows":[[1.]]})",
                "malformed number"},
        // An integer field's whole number beyond 64 bits is refused with its reason, never rounded,
        // cut or read as the number before it.
        BadFile{
            "IntegerBeyond64Bits",
            R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":20}],"rows":[[5],[9223372036854775808]]})",
            "the whole number 9223372036854775808 of field \"A\" in row 2 is beyond the 64 bits of its type"},
        BadFile{"NumberBeyondDoubles",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":12}],"rows":[[1e999]]})",
                "\"A\""},
        BadFile{"MalformedVersion",
                R"({"format":"tvl-recordset","version":1-,"fields":[{"name":"A","type":3}],"rows":[]})",
                "malformed number"},
        // Text that is not well-formed is refused, not replaced: a lone surrogate, written as an
        // escape, and bytes that are not UTF-8 (a stray continuation byte, an encoded surrogate,
        // an overlong apostrophe, a sequence cut short by the closing quote).
        BadFile{"LoneHighSurrogate",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":200}],"rows":[["a\ud800'"]]})",
                "a lone surrogate, \\uD800, in a string at byte 84"},
        BadFile{"LoneLowSurrogate",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A\udc00","type":200}],"rows":[]})",
                "a lone surrogate, \\uDC00"},
        BadFile{
            "HighBeforeNonLow",
            R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":200}],"rows":[["\ud800\u0041"]]})",
            "\\uD800"},
        BadFile{"StrayContinuationByte",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":200}],"rows":[["a)"
                "\x80"
                R"("]]})",
                "not valid UTF-8 (byte 2 of it)"},
        BadFile{"EncodedSurrogate",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":200}],"rows":[["a\n)"
                "\xed\xa0\x80"
                R"("]]})",
                "not valid UTF-8"},
        BadFile{"OverlongApostrophe",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":200}],"rows":[[")"
                "\xc0\xa7"
                R"("]]})",
                "not valid UTF-8 (byte 1 of it)"},
        BadFile{"CutShort",
                R"({"format":"tvl-recordset","version":1,"fields":[{"name":"A","type":200}],"rows":[["a)"
                "\xe3\x81"
                R"("]]})",
                "not valid UTF-8"}));

// An engine may hand a text column bytes that are not UTF-8; the file holds the text as the cell
// reads it, so our own files always read back.
TEST_F(Files, TextBytesThatAreNotUtf8AreSavedAsTheCellReadsThem)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("T", adVarChar, 50).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    {
        Recordset::RowWriter writer(*rs);
        // The length 7 is passed explicitly because the literal holds bytes that are not UTF-8; it
        // counts 'a', the single stray byte, the apostrophe, the three-byte sequence and 'b'.
        writer.setText(0, "a\x80'\xed\xa0\x80b", 7);
        ASSERT_TRUE(writer.endRow().isOk());
    }
    ASSERT_TRUE(rs->MoveFirst().isOk());
    const QVariant shown = rs->Value(0);
    ASSERT_TRUE(rs->Save(path("engine.dat")).isOk());
    RecordsetPtr back = Recordset::create();
    ASSERT_TRUE(back->OpenFile(path("engine.dat")).isOk());
    ASSERT_TRUE(back->MoveFirst().isOk());
    EXPECT_EQ(back->Value(0), shown);
    // The cell reads the stray byte as U+FFFD. Save stores that text, so the reopened value equals
    // `shown` rather than the original bytes.
    EXPECT_TRUE(shown.toString().startsWith(QStringLiteral("a\uFFFD'"))) << shown.toString().toStdString();
}

// A Variant field's values keep their type through the file: a double 3.0 came back as the
// integer 3, a double without a JSON number (Infinity) as text, and bytes as a string.
TEST_F(Files, VariantValuesKeepTheirTypes)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("V", adVariant).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    // The list pairs values that print alike but differ in type, such as 3.0 with qlonglong(3) and
    // the text "NaN" with a NaN double, so a writer that loses the type fails the metaType check.
    const QVariantList values = {3.0,
                                 qlonglong(3),
                                 -0.0,
                                 1e300,
                                 std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(),
                                 std::nan(""),
                                 QStringLiteral("3"),
                                 QStringLiteral("NaN"),
                                 true,
                                 QByteArray("\0\x01\xff", 3),
                                 DecimalValue(*Decimal::fromText("12345678901234567890.50")),
                                 DecimalValue(*Decimal::fromText("-0.5")),
                                 kNull};
    for (const QVariant& v : values) {
        ASSERT_TRUE(rs->AddNew().isOk());
        ASSERT_TRUE(rs->SetValue(0, v).isOk());
        ASSERT_TRUE(rs->Update().isOk());
    }
    ASSERT_TRUE(rs->Save(path("v.dat")).isOk());
    RecordsetPtr back = Recordset::create();
    ASSERT_TRUE(back->OpenFile(path("v.dat")).isOk());
    ASSERT_EQ(back->RecordCount(), values.size());
    (void)back->MoveFirst();
    for (const QVariant& v : values) {
        const QVariant read = back->Value(0);
        const QString where = QStringLiteral("%1 (%2)").arg(v.toString(), QString::fromLatin1(v.typeName()));
        // EXPECT_EQ on QVariant can accept different types that compare equal, so the meta type is
        // compared on its own first.
        EXPECT_EQ(read.metaType(), v.metaType()) << where.toStdString();
        expectSame(read, v, where);
        // -0.0 compares equal to 0.0, so for zero doubles only the sign bit shows whether the sign
        // survived the file.
        if (v.metaType().id() == QMetaType::Double && v.toDouble() == 0) {
            EXPECT_EQ(std::signbit(read.toDouble()), std::signbit(v.toDouble()));
        }
        (void)back->MoveNext();
    }
}

// A double field keeps the sign of zero: -0.0 is written "-0" and was read back as the integer 0.
TEST_F(Files, DoubleFieldKeepsNegativeZero)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("D", adDouble).isOk());
    ASSERT_TRUE(rs->Open().isOk());
    // 9007199254740993.0 lies beyond 2^53, where doubles are spaced 2 apart, so it must be written
    // with enough digits to read back as the same double.
    for (double d : {-0.0, 0.0, 9007199254740993.0}) {
        ASSERT_TRUE(rs->AddNew().isOk());
        ASSERT_TRUE(rs->SetValue(0, d).isOk());
        ASSERT_TRUE(rs->Update().isOk());
    }
    ASSERT_TRUE(rs->Save(path("d.dat")).isOk());
    RecordsetPtr back = Recordset::create();
    ASSERT_TRUE(back->OpenFile(path("d.dat")).isOk());
    (void)back->MoveFirst();
    EXPECT_TRUE(std::signbit(back->Value(0).toDouble()));
    (void)back->MoveNext();
    EXPECT_FALSE(std::signbit(back->Value(0).toDouble()));
    (void)back->MoveNext();
    EXPECT_EQ(back->Value(0).toDouble(), 9007199254740993.0);
}

// true in an integer field is -1, but an unsigned field cannot hold -1: it was stored anyway
// and the file written from it could not be read again.
TEST_F(Files, TrueInAnUnsignedFieldReadsAgainAfterSave)
{
    write("u.dat", R"({"format":"tvl-recordset","version":1,
        "fields":[{"name":"U","type":21},{"name":"I","type":3}],"rows":[[true,true],[false,false]]})");
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->OpenFile(path("u.dat")).isOk());
    // OpenFile leaves the cursor on the first row, so Value reads row 1 without a MoveFirst.
    EXPECT_EQ(rs->Value(0).toLongLong(), 1);
    EXPECT_EQ(rs->Value(1).toLongLong(), -1);
    ASSERT_TRUE(rs->Save(path("u2.dat")).isOk());
    RecordsetPtr back = Recordset::create();
    const Status s = back->OpenFile(path("u2.dat"));
    ASSERT_TRUE(s.isOk()) << s.description().toStdString();
    // The 1 written from U must parse again as 1, and the false in the second row as 0.
    EXPECT_EQ(back->Value(0).toLongLong(), 1);
    (void)back->MoveNext();
    EXPECT_EQ(back->Value(0).toLongLong(), 0);
}

TEST_F(Files, MissingFileAndFieldOrderInFileAreHandled)
{
    RecordsetPtr rs = Recordset::create();
    // A missing file gives kCannotOpenFile rather than kNotRecordsetFile, and the recordset stays
    // closed for the reopen below.
    EXPECT_EQ(rs->OpenFile(path("none.dat")).number(), data_errors::kCannotOpenFile);
    EXPECT_EQ(rs->State(), adStateClosed);
    // Members in another order, and members this version does not know, are accepted.
    write("reordered.dat", R"({"rows":[["x",1],[null,2]], "comment":{"a":[1,"b"]},
        "fields":[{"type":200,"name":"A"},{"name":"B","type":3,"extra":true}],
        "version":1, "format":"tvl-recordset"})");
    Status s = rs->OpenFile(path("reordered.dat"));
    ASSERT_TRUE(s.isOk()) << s.description().toStdString();
    EXPECT_EQ(rs->RecordCount(), 2);
    // Field names are looked up without regard to case, so "a" finds field "A".
    EXPECT_EQ(rs->Value("a").toString(), "x");
    (void)rs->MoveNext();
    EXPECT_TRUE(rs->Value("A").isNull());
    EXPECT_EQ(rs->Value("B").toInt(), 2);
}

TEST_F(Files, CloneOfFileRecordsetOutlivesClose)
{
    ASSERT_TRUE(sample()->Save(path("a.dat")).isOk());
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->OpenFile(path("a.dat")).isOk());
    // The clone is taken while the source is open and is checked only after Close, so it must hold
    // the rows on its own.
    Result<RecordsetPtr> clone = rs->Clone();
    ASSERT_TRUE(clone.isOk());
    ASSERT_TRUE(rs->Close().isOk());
    EXPECT_EQ(clone.value()->RecordCount(), 4);
    // The clone inherits the source's read-only lock, so editing it answers kNotSupported like the
    // source.
    EXPECT_EQ(clone.value()->SetValue(0, "x").number(), data_errors::kNotSupported);  // still read-only
}

namespace {

// decimal dereferences the optional from Decimal::fromText, so it is only given literals that
// parse.
QVariant decimal(const char* text) { return DecimalValue(*Decimal::fromText(text)); }

// A file saved before exact numbers wrote a NUMERIC, money or Variant value beyond 64 bits as a bare
// JSON integer: it reads with every digit, never as the number read before it (the row's id).
TEST_F(Files, AnOlderFileReadsIntegersBeyond64BitsWithEveryDigit)
{
    RecordsetPtr rs = Recordset::create();
    // TVL_SOURCE_DIR is a string literal joined to the relative path, so the test reads the
    // checked-in file from the source tree, not the build folder.
    const Status opened =
        rs->OpenFile(QStringLiteral(TVL_SOURCE_DIR "/tests/platform/data/files/older-integers-beyond-64-bits.json"));
    ASSERT_TRUE(opened.isOk()) << opened.description().toStdString();
    const QVariantList expected[] = {
        {5, decimal("9223372036854775808"), decimal("18446744073709551616"), decimal("99999999999999999999999"),
         qlonglong(9223372036854775807)},
        {6, decimal("-9223372036854775809"), 12.5, decimal("-170141183460469231731687303715884105728"),
         decimal("-9223372036854775809")},
        {7, qlonglong(9223372036854775807), decimal("123456789012345678901234567890"), qlonglong(7), kNull},
    };
    ASSERT_EQ(rs->RecordCount(), 3);
    for (long r = 1; r <= 3; ++r)
        for (int c = 0; c < 5; ++c) {
            // Rows passed to ValueAt are 1-based, while expected is 0-based, hence r - 1.
            const QVariant v = rs->ValueAt(r, c).value(), want = expected[r - 1][c];
            EXPECT_EQ(v, want) << "row " << r << " field " << c << ": " << v.toString().toStdString();
            // The type name is compared too, because a decimal and an integer with the same value
            // could compare equal as QVariants.
            EXPECT_STREQ(v.typeName(), want.typeName()) << "row " << r << " field " << c;
        }
    // Saved again, the values read back alike.
    ASSERT_TRUE(rs->Save(path("again.json")).isOk());
    RecordsetPtr back = Recordset::create();
    ASSERT_TRUE(back->OpenFile(path("again.json")).isOk());
    for (long r = 1; r <= 3; ++r)
        for (int c = 0; c < 5; ++c) EXPECT_EQ(back->ValueAt(r, c).value(), expected[r - 1][c]) << r << " " << c;
}

// Dates of any year (before year 1, as PostgreSQL's BC dates, and after 9999) and exact decimals
// kept outside their field's type save in a form that reads back as the same value.
TEST_F(Files, DatesOfEveryYearAndKeptDecimalsReadBackAlike)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("made", adDBTimeStamp).isOk());
    ASSERT_TRUE(rs->AppendField("n", adInteger).isOk());
    ASSERT_TRUE(rs->OpenEmpty().isOk());
    // QDate has no year 0, so QDate year -1 is 1 BC and year -44 is 44 BC.
    const QVariantList made = {QDateTime(QDate(-44, 3, 15), QTime(12, 0)), QDateTime(QDate(-9999, 1, 1), QTime(0, 0)),
                               QDateTime(QDate(1, 1, 1), QTime(0, 0, 0, 5)), QDateTime(QDate(12000, 1, 1), QTime(0, 0)),
                               QDateTime(QDate(-1, 2, 29), QTime(0, 0))};  // 1 BC, a leap year
    const QVariantList kept = {decimal("1.5"), decimal("12345678901234567890"), 3, decimal("-0.25"), kNull};
    for (const QVariant& m : made) ASSERT_TRUE(m.toDateTime().isValid());
    {
        Recordset::RowWriter w(*rs);
        // Lenient writing stores kept[i] as given, so an integer field holds decimals such as 1.5
        // and -0.25, which the file must then reproduce.
        w.setLenient(true);  // a query's values outside their field's type are kept as they came
        for (qsizetype i = 0; i < made.size(); ++i) {
            w.setValue(0, made[i]);
            w.setValue(1, kept[i]);
            ASSERT_TRUE(w.endRow().isOk());
        }
    }
    // Writing happened with the recordset opened empty; MarkOpen is called after the writer's
    // scope ends and before the recordset is saved.
    rs->MarkOpen(false);
    ASSERT_TRUE(rs->Save(path("years.json")).isOk());
    // Year -44 is saved as -0043 because the file counts years with a year 0: 1 BC is 0000, so 44
    // BC is -0043.
    EXPECT_TRUE(read("years.json").contains("\"-0043-03-15T12:00:00\"")) << read("years.json").toStdString();
    RecordsetPtr back = Recordset::create();
    const Status opened = back->OpenFile(path("years.json"));
    ASSERT_TRUE(opened.isOk()) << opened.description().toStdString();
    for (long r = 1; r <= rs->RecordCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            const QVariant was = rs->ValueAt(r, c).value(), is = back->ValueAt(r, c).value();
            EXPECT_EQ(is, was) << "row " << r << " field " << c << ": " << was.toString().toStdString();
            EXPECT_STREQ(is.typeName(), was.typeName()) << "row " << r << " field " << c;
        }
}

// The moments a date field keeps with their value (infinity, 24:00:00, offsets, a day before year 1
// with its offset, a year past every count of microseconds) save as their text and read back alike.
TEST_F(Files, MomentsKeptWithTheirValueReadBackAlike)
{
    RecordsetPtr rs = Recordset::create();
    ASSERT_TRUE(rs->AppendField("at", adDBTimeStamp).isOk());
    ASSERT_TRUE(rs->AppendField("t", adDBTime).isOk());
    ASSERT_TRUE(rs->OpenEmpty().isOk());
    // Each day is paired with the time at the same index to form one row; ReadMoment's second
    // argument is true only for the time texts.
    const char* const days[] = {"infinity", "-infinity", "0044-03-15 12:00:00+00:53:28 BC", "5874897-12-31",
                                "2024-01-01 10:00:00.5+02:00"};
    const char* const times[] = {"24:00:00", "24:00:00+02", "10:00:00.000001-05:30", "00:00:00", "23:59:59.999999"};
    {
        Recordset::RowWriter w(*rs);
        for (size_t i = 0; i < std::size(days); ++i) {
            const std::optional<Moment> day = ReadMoment(QString::fromLatin1(days[i]), false);
            const std::optional<Moment> time = ReadMoment(QString::fromLatin1(times[i]), true);
            ASSERT_TRUE(day && time) << i;
            w.setValue(0, MomentValue(*day));
            w.setValue(1, MomentValue(*time));
            ASSERT_TRUE(w.endRow().isOk());
        }
    }
    // After writing, the recordset is marked open before Save, so the save runs on a recordset
    // that is not executing.
    rs->MarkOpen(false);
    const Status saved = rs->Save(path("moments.json"));
    ASSERT_TRUE(saved.isOk()) << saved.description().toStdString();
    RecordsetPtr back = Recordset::create();
    const Status opened = back->OpenFile(path("moments.json"));
    ASSERT_TRUE(opened.isOk()) << opened.description().toStdString();
    ASSERT_EQ(back->RecordCount(), rs->RecordCount());
    for (long r = 1; r <= rs->RecordCount(); ++r)
        for (int c = 0; c < 2; ++c) {
            const QVariant was = rs->ValueAt(r, c).value(), is = back->ValueAt(r, c).value();
            EXPECT_EQ(is, was) << "row " << r << " field " << c << ": " << was.toString().toStdString();
            EXPECT_STREQ(is.typeName(), was.typeName()) << "row " << r << " field " << c;
        }
}

// A value the file has no form for (a Variant field's QPoint or date) is not written as text that
// reads back as another value: the save fails, names it, and the file there stays as it was.
TEST_F(Files, AValueNoFormHoldsFailsTheSaveAndKeepsTheFile)
{
    write("kept.json", "previous");
    // Both values lack a form in the file, and each is placed in the second row so the error must
    // name "row 2".
    for (const QVariant& v : QVariantList{QPoint(1, 2), QDateTime(QDate(2024, 1, 31), QTime(10, 0))}) {
        RecordsetPtr rs = Recordset::create();
        ASSERT_TRUE(rs->AppendField("id", adInteger).isOk());
        ASSERT_TRUE(rs->AppendField("any", adVariant).isOk());
        ASSERT_TRUE(rs->Open().isOk());
        for (const QVariant& value : {QVariant(QStringLiteral("fine")), v}) {
            ASSERT_TRUE(rs->AddNew().isOk());
            // The id column takes RecordCount while the row is being added, giving each row an
            // integer id.
            ASSERT_TRUE(rs->SetValue(0, qlonglong(rs->RecordCount())).isOk());
            ASSERT_TRUE(rs->SetValue(1, value).isOk());
            ASSERT_TRUE(rs->Update().isOk());
        }
        const Status saved = rs->Save(path("kept.json"));
        EXPECT_EQ(saved.number(), data_errors::kCannotWriteFile);
        // The description must name both the field and the 1-based row, and also the value's type
        // name.
        EXPECT_TRUE(saved.description().contains(QStringLiteral("field \"any\" in row 2")))
            << saved.description().toStdString();
        EXPECT_TRUE(saved.description().contains(QLatin1String(v.typeName()))) << saved.description().toStdString();
        EXPECT_EQ(read("kept.json"), "previous");
        // A working file on a fresh path fails the same way, and it must leave no file behind, not
        // even a partial one.
        EXPECT_EQ(rs->SaveWorkingFile(path("working.json")).number(), data_errors::kCannotWriteFile);
        EXPECT_FALSE(QFile::exists(path("working.json")));
    }
}

}  // namespace
