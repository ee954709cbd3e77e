// Filter, Sort and Find texts over a small recordset with every kind of field, Nulls and values
// kept outside their field's type. The first byte picks the operation, the rest is the text.
// Checks beyond crashes: a failure is a clear error that leaves the view as it was; a filter
// shows rows in their natural order and "(text)" shows the same rows as "text"; a sort shows
// every row once; a found row is one the same text filters in.
#include "FuzzSupport.h"
#include "platform/data/Recordset.h"

#include <QDateTime>
#include <set>
#include <vector>

using namespace tvl;

namespace {

// Builds the shared recordset with ten fields of different kinds and seven rows whose IDs in
// column 0 run 1 to 7 in row order, so the natural order of rows is also ascending ID order.
RecordsetPtr makeRecordset()
{
    RecordsetPtr rs = Recordset::create();
    rs->AppendField(QStringLiteral("ID"), adInteger);
    rs->AppendField(QStringLiteral("Name"), adVarChar, 20);
    rs->AppendField(QStringLiteral("Qty"), adInteger);
    rs->AppendField(QStringLiteral("Price"), adDouble);
    rs->AppendField(QStringLiteral("Flag"), adBoolean);
    rs->AppendField(QStringLiteral("When"), adDate);
    rs->AppendField(QStringLiteral("V"), adVariant);
    rs->AppendField(QStringLiteral("Unit Price"), adVarChar, 20);
    rs->AppendField(QStringLiteral("[Order Details].[Unit Price]"), adDouble);
    rs->AppendField(QStringLiteral("B"), adVarBinary, 8);
    rs->OpenEmpty();
    Recordset::RowWriter w(*rs);
    w.setLenient(true);  // kept values, as a query over SQLite gives them
    const QVariant null;
    const QDateTime jan1(QDate(2024, 1, 1), QTime(0, 0));
    // The rows mix Nulls, values outside their field's type (text in Qty, a text date in When),
    // -0.0, NaN and -1e300 in double fields, and names holding spaces, brackets, quotes and
    // wildcards, so filter, sort and find texts meet each case.
    const QVariantList rows[] = {
        {1, "Apple", 5, 1.5, true, jan1, 3.0, "a b", 10, QByteArray("\x00\x01", 2)},
        {2, "apricot", 10, 2.0, false, QDateTime(QDate(2024, 2, 1), QTime(0, 0)), "x", "x", 20, null},
        {3, "Banana", null, 0.5, true, null, qlonglong(7), "", 30, QByteArray("ab")},
        {4, "O'Brien", "n/a", null, false, "31/01/2024", true, null, null, null},
        {5, null, 7, 3.25, null, QDateTime(QDate(2024, 1, 1), QTime(12, 0)), null, "z", 5, QByteArray()},
        {6, QString::fromUtf8("Müller"), 5, -0.0, true, jan1, QStringLiteral("5"), "%", -1e300, null},
        {7, "a*b", 2.5, std::nan(""), false, null, 2.5, "[x]", 0, null},
    };
    // Values go to columns by position, so each list holds the ten values in field order, and
    // endRow closes one row before the next starts.
    for (const QVariantList& row : rows) {
        for (int c = 0; c < row.size(); ++c) w.setValue(c, row[c]);
        w.endRow();
    }
    rs->MarkOpen(false);
    return rs;
}

Recordset& recordset()
{
    // The static builds the recordset once per process and every input reuses it, which is why
    // each input first clears the filter and sort.
    static RecordsetPtr rs = makeRecordset();
    return *rs;
}

std::vector<int> visibleIds(Recordset& rs)
{
    std::vector<int> ids;
    // Walks from the first row until EOF or a failed move, collecting each row's ID from column 0;
    // this moves the recordset's current row.
    for (Status s = rs.MoveFirst(); s.isOk() && !rs.EOF(); s = rs.MoveNext()) ids.push_back(rs.Value(0).toInt());
    return ids;
}

QString idsText(const std::vector<int>& ids)
{
    QStringList parts;
    for (int id : ids) parts << QString::number(id);
    // For example {1,3,5} gives "1,3,5", used only in failure messages.
    return parts.join(u',');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Without the first byte there is no operation to pick.
    if (size < 1) return 0;
    // For example a first byte of 5 gives 2, the Find branch.
    const int operation = data[0] % 3;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    Recordset& rs = recordset();
    rs.SetFilter(QString());
    rs.SetSort(QString());
    // With filter and sort cleared, all is every ID in natural order, 1 to 7, whatever the
    // previous input left.
    const std::vector<int> all = visibleIds(rs);

    if (operation == 0) {
        const Status st = rs.SetFilter(text);
        if (st.failed()) {
            TVL_FUZZ_CHECK(!st.description().isEmpty(), text);
            TVL_FUZZ_CHECK(visibleIds(rs) == all, QStringLiteral("a failed filter changed the view: ") + text);
            return 0;
        }
        const std::vector<int> shown = visibleIds(rs);
        // Because natural order is ascending ID, a filtered view must be sorted and a subset of
        // all; std::includes needs both ranges sorted, which they are.
        TVL_FUZZ_CHECK(std::is_sorted(shown.begin(), shown.end()) &&
                           std::includes(all.begin(), all.end(), shown.begin(), shown.end()),
                       text + QStringLiteral(" -> ") + idsText(shown));
        TVL_FUZZ_CHECK(long(shown.size()) == rs.RecordCount(), text);
        // The comparison runs only when the parenthesised text is itself accepted.
        if (rs.SetFilter(u'(' + text + u')').isOk())
            TVL_FUZZ_CHECK(visibleIds(rs) == shown,
                           text + QStringLiteral(" in parentheses -> ") + idsText(visibleIds(rs)));
    } else if (operation == 1) {
        const Status st = rs.SetSort(text);
        if (st.failed()) {
            TVL_FUZZ_CHECK(!st.description().isEmpty(), text);
            TVL_FUZZ_CHECK(visibleIds(rs) == all, QStringLiteral("a failed sort changed the view: ") + text);
            return 0;
        }
        std::vector<int> shown = visibleIds(rs);
        // order keeps the sorted view for messages and the repeat check; shown, once sorted by ID,
        // equals all only if every row appears exactly once.
        const std::vector<int> order = shown;
        std::sort(shown.begin(), shown.end());
        TVL_FUZZ_CHECK(shown == all, text + QStringLiteral(" -> ") + idsText(order));
        // Sorting again with the same text, from the sorted view, must give the same order.
        rs.SetSort(text);
        TVL_FUZZ_CHECK(visibleIds(rs) == order, QStringLiteral("sorting twice differs: ") + text);
    } else {
        // The search starts from the same current row whatever the previous input left.
        rs.MoveFirst();
        const Status st = rs.Find(text);
        if (st.failed()) {
            TVL_FUZZ_CHECK(!st.description().isEmpty(), text);
            return 0;
        }
        // EOF after Find means no row matched, so there is nothing to compare.
        if (rs.EOF()) return 0;
        const int found = rs.Value(0).toInt();
        // The filter starts from the unfiltered view, so the found row can only be missing if the
        // filter reads the text differently.
        const Status filtered = rs.SetFilter(text);
        TVL_FUZZ_CHECK(filtered.isOk(), QStringLiteral("found with a text the filter refuses: ") + text);
        const std::vector<int> shown = visibleIds(rs);
        TVL_FUZZ_CHECK(std::find(shown.begin(), shown.end(), found) != shown.end(),
                       QStringLiteral("found row %1 is not filtered in: ").arg(found) + text);
    }
    return 0;
}
