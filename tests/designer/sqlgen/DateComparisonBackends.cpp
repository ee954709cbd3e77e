// The clause writer's comparisons on a SQLite date or time column, run on a small file natively and
// through the SQLite ODBC driver. Each criterion is written by the real clause writer
// (CriteriaClauseText) and its rows are judged by the sqlite3 library itself, running conditions
// written by hand:
// - over dates kept as ISO text, as text julianday() cannot read ('01/02/2022', common in imported
//   data) and as Unix seconds, by the date value where both sides are dates the engine reads (the
//   moment of each such date is written by hand in v1 and v2, r1 and r2 say which are), as stored
//   elsewhere; reading by date value never loses a row the comparison keeps as stored;
// - over every form SQLite's date functions read and those they do not (the `forms` table), with the
//   moment each row means written by hand: the statement of DateComparisonText.h, row by row, for
//   every operator, list length and kind of value, what the condition is and what its NOT is.
#include "designer/sqlgen/CriteriaText.h"
#include "designer/sqlgen/DateComparisonText.h"
#include "platform/data/Connection.h"
#include "platform/data/DataTypes.h"
#include "tests/support/PostgresDatabase.h"

#include <QDate>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tvl;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// d1 and d2 as stored; r1 and r2 whether julianday() reads them; v1 and v2 their moments as
// yyyymmddhhmmss where it does.
const char* const kSchema[] = {
    "CREATE TABLE dated (id INTEGER PRIMARY KEY, d1 DATE, d2 DATE, r1 INTEGER, r2 INTEGER, v1 INTEGER, "
    "v2 INTEGER)",
    "INSERT INTO dated VALUES "
    "(1, '2022-01-02', '2022-01-02 00:00:00', 1, 1, 20220102000000, 20220102000000),"
    "(2, '2022-01-02T00:00:00', '2022-01-02', 1, 1, 20220102000000, 20220102000000),"
    "(3, '2022-01-02 10:00:00', '2022-01-02', 1, 1, 20220102100000, 20220102000000),"
    "(4, '2021-12-31', '2022-01-15', 1, 1, 20211231000000, 20220115000000),"
    "(5, '2022-01-20 00:00:00.000', '2022-01-20', 1, 1, 20220120000000, 20220120000000),"
    "(6, '01/02/2022', '01/02/2022', 0, 0, NULL, NULL),"
    "(7, '01/02/2022', '01/03/2022', 0, 0, NULL, NULL),"
    "(8, '12/31/2021', '12/31/2021', 0, 0, NULL, NULL),"
    "(9, 1641081600, 1641081600, 0, 0, NULL, NULL),"
    "(10, 1641081600, 1641168000, 0, 0, NULL, NULL),"
    "(11, 1640908800, 1640908800, 0, 0, NULL, NULL),"
    "(12, '2022-01-02', '01/02/2022', 1, 0, 20220102000000, NULL),"
    "(13, NULL, '2022-01-02', 1, 1, NULL, 20220102000000),"
    "(14, '2023-03-01', '2023-03-01', 1, 1, 20230301000000, 20230301000000)",
};

struct Case {
    long type;         // of d1's field: a DATE column, or 0 (a calculated field)
    const char* cell;  // the criterion under d1
    const char* byHand;
    int rows;
};

// What the value rule takes for no date on a date column is refused before anything is written,
// never compared: a day that does not exist (julianday() would read it as 2 March), a number.
const char* const kRefusedOnADateColumn[] = {"BETWEEN '2023-02-01' AND '2023-02-30'", "> 1641000000"};

const Case kCases[] = {
    // Another column and subqueries: by date value where both read as dates, else as stored.
    {adDBDate, "= dated.d2", "CASE WHEN r1 AND r2 THEN v1 = v2 ELSE d1 = d2 END", 8},
    {adDBDate, "<> dated.d2", "CASE WHEN r1 AND r2 THEN v1 <> v2 ELSE d1 <> d2 END", 5},
    {adDBDate, "BETWEEN dated.d2 AND '2022-01-31'",
     "CASE WHEN r1 AND r2 THEN v1 BETWEEN v2 AND 20220131000000 ELSE d1 BETWEEN d2 AND '2022-01-31' END", 9},
    {adDBDate, "= (SELECT MAX(d2) FROM dated WHERE id IN (6, 7, 8))", "d1 = '12/31/2021'", 1},
    {adDBDate, "= (SELECT MIN(d2) FROM dated WHERE id IN (9, 10, 11))", "d1 = 1640908800", 1},
    {adDBDate, "= (SELECT MAX(d2) FROM dated WHERE id <= 5)",
     "CASE WHEN r1 THEN v1 = 20220120000000 ELSE d1 = '2022-01-20' END", 1},
    // Date literals and a date function.
    {adDBDate, "= '2022-01-02'", "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02' END", 3},
    {adDBDate, "<> '2022-01-02'", "CASE WHEN r1 THEN v1 <> 20220102000000 ELSE d1 <> '2022-01-02' END", 10},
    {adDBDate, "< '2022-01-10'", "CASE WHEN r1 THEN v1 < 20220110000000 ELSE d1 < '2022-01-10' END", 11},
    {adDBDate, "BETWEEN '2022-01-01' AND '2022-01-31'",
     "CASE WHEN r1 THEN v1 BETWEEN 20220101000000 AND 20220131000000 ELSE d1 BETWEEN '2022-01-01' AND "
     "'2022-01-31' END",
     5},
    {adDBDate, "NOT BETWEEN '2022-01-01' AND '2022-01-31'",
     "NOT CASE WHEN r1 THEN v1 BETWEEN 20220101000000 AND 20220131000000 ELSE d1 BETWEEN '2022-01-01' AND "
     "'2022-01-31' END",
     8},
    {adDBDate, "IN ('2022-01-02', '2021-12-31')",
     "CASE WHEN r1 THEN v1 IN (20220102000000, 20211231000000) ELSE d1 IN ('2022-01-02', '2021-12-31') END", 4},
    {adDBDate, "= date('2022-01-02')", "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02' END", 3},
    // Each bound on either side of its day and at it: the rows of the bound's day are read by
    // date value, the others by the column's index.
    {adDBDate, "> '2022-01-02'", "CASE WHEN r1 THEN v1 > 20220102000000 ELSE d1 > '2022-01-02' END", 3},
    {adDBDate, ">= '2022-01-02'", "CASE WHEN r1 THEN v1 >= 20220102000000 ELSE d1 >= '2022-01-02' END", 6},
    {adDBTimeStamp, ">= '2022-01-02 00:00:00'",
     "CASE WHEN r1 THEN v1 >= 20220102000000 ELSE d1 >= '2022-01-02 00:00:00' END", 6},
    {adDBTimeStamp, ">= '2022-01-02 10:00:00'",
     "CASE WHEN r1 THEN v1 >= 20220102100000 ELSE d1 >= '2022-01-02 10:00:00' END", 3},
    {adDBDate, "< '2022-01-02'", "CASE WHEN r1 THEN v1 < 20220102000000 ELSE d1 < '2022-01-02' END", 7},
    {adDBTimeStamp, "< '2022-01-02 00:00:00'",
     "CASE WHEN r1 THEN v1 < 20220102000000 ELSE d1 < '2022-01-02 00:00:00' END", 7},
    {adDBDate, "<= '2022-01-02'", "CASE WHEN r1 THEN v1 <= 20220102000000 ELSE d1 <= '2022-01-02' END", 10},
    {adDBTimeStamp, "< '2022-01-02T10:00'", "CASE WHEN r1 THEN v1 < 20220102100000 ELSE d1 < '2022-01-02T10:00' END",
     10},
    {adDBTimeStamp, "= '2022-01-02 00:00:00'",
     "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02 00:00:00' END", 3},
    {adDBTimeStamp, "= '2022-01-02 10:00'", "CASE WHEN r1 THEN v1 = 20220102100000 ELSE d1 = '2022-01-02 10:00' END",
     1},
    {adDBDate, "BETWEEN '2022-01-02' AND '2022-01-02'",
     "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02' END", 3},
    {adDBTimeStamp, "BETWEEN '2022-01-02 00:00:01' AND '2022-01-20 00:00:00'",
     "CASE WHEN r1 THEN v1 BETWEEN 20220102000001 AND 20220120000000 ELSE d1 BETWEEN '2022-01-02 00:00:01' AND "
     "'2022-01-20 00:00:00' END",
     2},
    // IN (subquery) means what = (subquery) means: by date value, item by item.
    {adDBDate, "= (SELECT d2 FROM dated WHERE id = 1)",
     "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02 00:00:00' END", 3},
    {adDBDate, "IN (SELECT d2 FROM dated WHERE id = 1)",
     "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02 00:00:00' END", 3},
    {adDBDate, "NOT IN (SELECT d2 FROM dated WHERE id = 1)",
     "NOT CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02 00:00:00' END", 10},
    {adDBDate, "IN (SELECT d2 FROM dated WHERE id IN (6, 9))", "d1 IN ('01/02/2022', 1641081600)", 4},
    // A list with expressions and a computed value: each item as = of it.
    {adDBDate, "IN (dated.d2, '2021-12-31')",
     "CASE WHEN r1 AND r2 THEN v1 = v2 ELSE d1 = d2 END OR CASE WHEN r1 THEN v1 = 20211231000000 ELSE "
     "d1 = '2021-12-31' END",
     9},
    {adDBDate, "= date(dated.d2)", "CASE WHEN r1 AND r2 THEN v1 = v2 / 1000000 * 1000000 END", 4},
    // A field of unknown type compares dates only with a date literal.
    {0, "= '2022-01-02'", "CASE WHEN r1 THEN v1 = 20220102000000 ELSE d1 = '2022-01-02' END", 3},
    {0, "= dated.d2", "d1 = d2", 5},
};

// ---- every stored form against the stated meaning

// A row of the `forms` table: its value on a DATETIME column (d) and on a TIME column (t) as SQL,
// and the instant each means, written by hand in UTC to the microsecond (fixed width, so that text
// order is time order; a time alone on 2000-01-01): nullptr where the value has no moment and is
// compared as stored.
struct Form {
    const char* d;
    const char* dMoment;
    const char* t = "NULL";
    const char* tMoment = nullptr;
};

const Form kForms[] = {
    {"'2022-01-02'", "2022-01-02 00:00:00.000000", "'10:30'", "2000-01-01 10:30:00.000000"},
    {"'2022-01-02 00:00:00'", "2022-01-02 00:00:00.000000", "'10:30:00'", "2000-01-01 10:30:00.000000"},
    {"'2022-01-02T10:30:00'", "2022-01-02 10:30:00.000000", "'10:30:00.000'", "2000-01-01 10:30:00.000000"},
    {"'2022-01-02 10:30'", "2022-01-02 10:30:00.000000", "'10:30:00.5'", "2000-01-01 10:30:00.500000"},
    {"'2022-01-02T10:30'", "2022-01-02 10:30:00.000000", "'10:30:00.500'", "2000-01-01 10:30:00.500000"},
    {"'2022-01-02 10:30:00.0'", "2022-01-02 10:30:00.000000", "'10:30:00.123456'", "2000-01-01 10:30:00.123456"},
    {"'2022-01-02 10:30:00.000'", "2022-01-02 10:30:00.000000", "'10:30:00.123'", "2000-01-01 10:30:00.123000"},
    {"'2022-01-02 10:30:00.123456'", "2022-01-02 10:30:00.123456", "'09:00'", "2000-01-01 09:00:00.000000"},
    {"'2022-01-02 10:30:00.123'", "2022-01-02 10:30:00.123000", "'23:59:59.9996'", "2000-01-01 23:59:59.999600"},
    {"'2022-01-02 10:30:00Z'", "2022-01-02 10:30:00.000000", "'24:00'", "2000-01-02 00:00:00.000000"},
    {"'2022-01-02 10:30:00.000Z'", "2022-01-02 10:30:00.000000", "'12:30+02:00'", "2000-01-01 10:30:00.000000"},
    {"'2022-01-02 10:30:00+00:00'", "2022-01-02 10:30:00.000000", "'10:30Z'", "2000-01-01 10:30:00.000000"},
    {"'2022-01-02 12:30:00+02:00'", "2022-01-02 10:30:00.000000", "'2022-01-02 10:30:00'", nullptr},
    {"'2022-01-02 08:30:00-02:00'", "2022-01-02 10:30:00.000000", "0.4375", nullptr},
    {"2459581.9375", "2022-01-02 10:30:00.000000", "NULL", nullptr},  // a julian day, as julianday() writes one
    {"2459582", "2022-01-02 12:00:00.000000", "'9:30'", nullptr},
    {"1641119400", nullptr, "'soon'", nullptr},  // Unix seconds
    {"'01/02/2022'", nullptr, "'10:29:59.9996'", "2000-01-01 10:29:59.999600"},
    {"'soon'", nullptr, "'00:00'", "2000-01-01 00:00:00.000000"},
    {"NULL", nullptr, "'10:30:00.1234'", "2000-01-01 10:30:00.123400"},
    {"' 2022-01-02'", nullptr},  // led by a blank: julianday() reads none
    {"'2022-01-02 '", "2022-01-02 00:00:00.000000"},
    {"'2022-01-01 24:00:00'", "2022-01-02 00:00:00.000000"},
    {"'2022-01-02 10:30:00.5'", "2022-01-02 10:30:00.500000"},
    {"'2022-01-02 10:30:00.500'", "2022-01-02 10:30:00.500000"},
    {"'2022-01-02 10:29:59.9996'", "2022-01-02 10:29:59.999600"},  // julianday() reads 10:30:00.000
    {"'2022-01-03 01:00:00+14:00'", "2022-01-02 11:00:00.000000"},
    {"'2022-01-01 23:00:00-14:00'", "2022-01-02 13:00:00.000000"},
    {"'2022-02-30'", nullptr},  // no such day: julianday() reads 2 March
    {"'10:30'", nullptr},       // a time alone is no day
    {"'now'", nullptr},
    {"X'323032322D30312D3032'", nullptr},  // the bytes of '2022-01-02'
    {"'2021-12-31 23:59:59'", "2021-12-31 23:59:59.000000"},
    {"'2022-01-02  10:30'", "2022-01-02 10:30:00.000000"},
    {"'2022-01-03'", "2022-01-03 00:00:00.000000"},
    {"'2022-01-02T10:30:00.123456Z'", "2022-01-02 10:30:00.123456"},
    {"'2022-01-02 10:30:00.1234'", "2022-01-02 10:30:00.123400"},  // julianday() reads .123
    {"'2022-01-02 10:30:00.1235'", "2022-01-02 10:30:00.123500"},  // and .124
    {"2459581.5", "2022-01-02 00:00:00.000000"},
    {"'2022-01-02 10:30:00 +02:00'", "2022-01-02 08:30:00.000000"},
    {"'12:30+02:00'", nullptr},  // a time alone, with an offset
};

const char* const kDateLiterals[] = {
    "2022-01-02",
    "2022-01-02 00:00:00",
    "2022-01-02 10:30:00",
    "2022-01-02T10:30",
    "2022-01-02 10:30:00.123456",
    "2022-01-02 10:30:00.5",
    "2022-01-02 11:00:00",
    "2022-01-03",
    "2022-01-02 10:30:00.123",
    "2000-01-01 10:30:00",
    "2022-01-02 12:30:00+02:00",
    "2022-01-02T10:30:00.5Z",
};
const char* const kTimeLiterals[] = {"10:30",           "10:30:00", "10:30:00.000", "10:30:00.5",
                                     "10:30:00.123456", "00:00",    "23:59:59",     "10:30:00.123"};

QString quoted(const QString& text) { return u'\'' + text + u'\''; }

// A literal's moment as the hand-written moments are written: a T as a blank, the seconds and six
// digits of their fraction always, a time alone on 2000-01-01, an offset taken off.
QString momentOfLiteral(const QString& literal)
{
    QString m = literal.contains(u'-') ? literal : QStringLiteral("2000-01-01 ") + literal;
    int offset = 0;  // minutes east of UTC
    if (m.endsWith(u'Z')) {
        m.chop(1);
    } else if (m.size() > 19 && (m[m.size() - 6] == u'+' || m[m.size() - 6] == u'-')) {
        offset = (m.mid(m.size() - 5, 2).toInt() * 60 + m.right(2).toInt()) * (m[m.size() - 6] == u'-' ? -1 : 1);
        m.chop(6);
    }
    m[10] = u' ';
    if (m.size() == 10) m += QStringLiteral(" 00:00");
    if (m.size() == 16) m += QStringLiteral(":00");
    const QString fraction = m.size() > 19 ? m.mid(20) : QString();
    const QDateTime utc = QDateTime(QDate::fromString(m.left(10), Qt::ISODate),
                                    QTime::fromString(m.mid(11, 8), QStringLiteral("HH:mm:ss")), Qt::UTC)
                              .addSecs(-60LL * offset);
    return quoted(utc.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + u'.' + fraction.leftJustified(6, u'0'));
}

// A value of a criterion and its moment as SQL (NULL where it has none).
struct Operand {
    QString sql;
    QString moment;
};

// F <op> the values (= < <= > >= <> BETWEEN IN, NOT of each) as the statement of
// DateComparisonText.h means it, with the hand-written moments: by moment where the row and every
// value have one, else as stored; IN item by item.
QString meaning(const QString& field, const QString& fieldMoment, QString op, const std::vector<Operand>& values)
{
    if (op.startsWith(QLatin1String("NOT ")))
        return QStringLiteral("NOT (%1)").arg(meaning(field, fieldMoment, op.mid(4), values));
    if (op == QLatin1String("IN")) {
        QStringList items;
        for (const Operand& v : values) items << meaning(field, fieldMoment, QStringLiteral("="), {v});
        return u'(' + items.join(QStringLiteral(" OR ")) + u')';
    }
    QString known = fieldMoment + QStringLiteral(" IS NOT NULL");
    for (const Operand& v : values) known += QStringLiteral(" AND ") + v.moment + QStringLiteral(" IS NOT NULL");
    const auto side = [&](const QString& f, bool moment) {
        const auto of = [&](const Operand& v) { return moment ? v.moment : v.sql; };
        if (op == QLatin1String("BETWEEN"))
            return f + QStringLiteral(" BETWEEN ") + of(values[0]) + QStringLiteral(" AND ") + of(values[1]);
        return f + u' ' + op + u' ' + of(values[0]);
    };
    return QStringLiteral("CASE WHEN %1 THEN %2 ELSE %3 END").arg(known, side(fieldMoment, true), side(field, false));
}

// A criterion on the forms table: the cell under the column, its operator and values as the
// meaning reads them.
struct MeaningCase {
    QString cell;
    QString op;
    std::vector<Operand> values;
};

Operand literalOperand(const QString& literal) { return {quoted(literal), momentOfLiteral(literal)}; }

// IN and NOT IN lists of 2, 32, 33 and 40 items: the literals, then moments of other days and
// minutes, so that n + 1 items hold n.
void listCases(bool dates, const QStringList& literals, std::vector<MeaningCase>& out)
{
    for (const int n : {2, 32, 33, 40}) {
        QStringList items;
        std::vector<Operand> operands;
        for (int k = 0; k < n; ++k) {
            const QString item = k < literals.size() ? literals[k]
                                 : dates ? QDateTime(QDate(2021, 12, 20).addDays(k), QTime(k % 24, (7 * k) % 60))
                                               .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
                                         : QTime(k % 24, (7 * k) % 60).toString(QStringLiteral("HH:mm"));
            items << quoted(item);
            operands.push_back(literalOperand(item));
        }
        for (const char* op : {"IN", "NOT IN"})
            out.push_back({QStringLiteral("%1 (%2)").arg(QLatin1String(op), items.join(QStringLiteral(", "))),
                           QLatin1String(op), operands});
    }
}

// The cases of one column (d or t) with its literals: every operator with each literal, BETWEEN
// both ways round, IN lists of 2, 32, 33 and 40 items, another column, subqueries and a function.
std::vector<MeaningCase> meaningCases(const QString& column, const QStringList& literals)
{
    std::vector<MeaningCase> out;
    for (const QString& l : literals)
        for (const char* op : {"=", "<>", "<", "<=", ">", ">="})
            out.push_back(
                {QStringLiteral("%1 '%2'").arg(QLatin1String(op), l), QLatin1String(op), {literalOperand(l)}});
    for (qsizetype a = 0; a < literals.size(); ++a)
        for (const qsizetype b : {a, (a + 3) % literals.size()})
            for (const char* op : {"BETWEEN", "NOT BETWEEN"})
                out.push_back({QStringLiteral("%1 '%2' AND '%3'").arg(QLatin1String(op), literals[a], literals[b]),
                               QLatin1String(op),
                               {literalOperand(literals[a]), literalOperand(literals[b])}});
    // Lists: the literals, then moments of other days and minutes, so that n + 1 items hold n.
    const bool dates = column.startsWith(u'd');
    listCases(dates, literals, out);
    // Expressions: another column, a subquery, a function of a column, a list of both.
    const QString other = column + u'2';
    const Operand column2{QStringLiteral("forms.") + other, QStringLiteral("forms.") + other + QStringLiteral("m")};
    const auto row = [&](int id) {
        return Operand{QStringLiteral("(SELECT %1 FROM forms AS o WHERE o.id = %2)").arg(column).arg(id),
                       QStringLiteral("(SELECT %1m FROM forms AS o WHERE o.id = %2)").arg(column).arg(id)};
    };
    for (const char* op : {"=", "<>", "<", ">="}) {
        out.push_back({QLatin1String(op) + u' ' + column2.sql, QLatin1String(op), {column2}});
        out.push_back({QLatin1String(op) + u' ' + row(13).sql, QLatin1String(op), {row(13)}});
    }
    const Operand bound = literalOperand(literals[2]);
    out.push_back(
        {QStringLiteral("BETWEEN %1 AND %2").arg(column2.sql, bound.sql), QStringLiteral("BETWEEN"), {column2, bound}});
    out.push_back({QStringLiteral("NOT BETWEEN %1 AND %2").arg(bound.sql, column2.sql),
                   QStringLiteral("NOT BETWEEN"),
                   {bound, column2}});
    out.push_back({QStringLiteral("IN (%1, %2)").arg(column2.sql, bound.sql), QStringLiteral("IN"), {column2, bound}});
    out.push_back(
        {QStringLiteral("NOT IN (%1, %2)").arg(column2.sql, bound.sql), QStringLiteral("NOT IN"), {column2, bound}});
    const QString ids = dates ? QStringLiteral("1, 13, 15") : QStringLiteral("1, 4, 11");
    std::vector<Operand> listed;
    for (const QString& id : ids.split(QStringLiteral(", "))) listed.push_back(row(id.toInt()));
    for (const char* op : {"IN", "NOT IN"})
        out.push_back(
            {QStringLiteral("%1 (SELECT %2 FROM forms AS o WHERE o.id IN (%3))").arg(QLatin1String(op), column, ids),
             QLatin1String(op), listed});
    if (dates) {
        // date() gives the day where julianday() reads the value, written back as it is read where it
        // does not exist: that day at midnight where it exists.
        const Operand day{QStringLiteral("date(forms.d2)"),
                          QStringLiteral("CASE WHEN date(forms.d2) = date(forms.d2, '+0 days') THEN date(forms.d2) || "
                                         "' 00:00:00.000000' END")};
        out.push_back({QStringLiteral("= ") + day.sql, QStringLiteral("="), {day}});
        out.push_back({QStringLiteral("< ") + day.sql, QStringLiteral("<"), {day}});
    }
    return out;
}

// The forms table: each row's value and moment, and beside them another row's (d2, t2), for the
// comparisons with another column.
QStringList formsSchema()
{
    QStringList sql{
        QStringLiteral("CREATE TABLE forms (id INTEGER PRIMARY KEY, d DATETIME, dm TEXT, t TIME, tm TEXT, "
                       "d2 DATETIME, d2m TEXT, t2 TIME, t2m TEXT, dt DATETIME TEXT, dtm TEXT, dt2 DATETIME TEXT, "
                       "dt2m TEXT)")};
    const auto moment = [](const char* m) { return m ? quoted(QString::fromUtf8(m)) : QStringLiteral("NULL"); };
    int id = 0;
    for (const Form& f : kForms)
        sql << QStringLiteral("INSERT INTO forms (id, d, dm, t, tm) VALUES (%1, %2, %3, %4, %5)")
                   .arg(++id)
                   .arg(QString::fromUtf8(f.d), moment(f.dMoment), QString::fromUtf8(f.t), moment(f.tMoment));
    // dt keeps d's values as text (a column of text affinity): a number there is a number written as
    // text, which has no moment.
    sql << QStringLiteral(
        "UPDATE forms SET dt = d, dtm = CASE WHEN typeof(d) IN ('integer', 'real') THEN NULL ELSE dm END");
    sql << QStringLiteral(
               "UPDATE forms SET (d2, d2m) = (SELECT d, dm FROM forms AS o WHERE o.id = forms.id * 7 % %1 + 1), "
               "(t2, t2m) = (SELECT t, tm FROM forms AS o WHERE o.id = forms.id * 5 % %1 + 1), "
               "(dt2, dt2m) = (SELECT dt, dtm FROM forms AS o WHERE o.id = forms.id * 7 % %1 + 1)")
               .arg(id);
    return sql;
}

// The first column of the first row of a statement, read by the sqlite3 library itself.
long countBySqlite(const QString& file, const QString& sql)
{
    sqlite3* db = nullptr;
    long count = -1;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            count = long(sqlite3_column_int64(st, 0));
        else
            ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return count;
}

// The ids of the forms table's rows where `condition` holds, in order ("1,4,13"), read by the sqlite3
// library itself.
std::string idsBySqlite(sqlite3* db, const QString& condition)
{
    const QString sql =
        QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM forms WHERE %1 ORDER BY id)").arg(condition);
    std::string ids = "?";
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        ids = text ? reinterpret_cast<const char*>(text) : "";
    } else {
        ADD_FAILURE() << sql.toStdString() << ": " << sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return ids;
}

std::string idsThrough(const ConnectionPtr& c, const QString& condition)
{
    const QString sql =
        QStringLiteral("SELECT group_concat(id) FROM (SELECT id FROM forms WHERE %1 ORDER BY id)").arg(condition);
    Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
    EXPECT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
    if (!rs || rs.value()->RecordCount() == 0) return "?";
    return rs.value()->Value(0).toString().toStdString();
}

long countThrough(const ConnectionPtr& c, const QString& sql)
{
    Result<RecordsetPtr> rs = c->ExecuteQuery(sql);
    EXPECT_TRUE(rs.isOk()) << sql.toStdString() << ": " << rs.status().description().toStdString();
    if (!rs || rs.value()->RecordCount() == 0) return -1;
    return rs.value()->Value(0).toLongLong();
}

class DateComparisonBackends : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        file = dir.filePath(q("dated.db"));
        native = Connection::create();
        ASSERT_TRUE(native->Open(q("Provider=SQLite;Data Source=%1;Mode=ReadWriteCreate").arg(file)).isOk());
        for (const char* sql : kSchema) ASSERT_TRUE(native->Execute(q(sql)).isOk()) << sql;
        for (const QString& sql : formsSchema()) ASSERT_TRUE(native->Execute(sql).isOk()) << sql.toStdString();
        odbc = Connection::create();
        const Status st = odbc->Open(q("Driver={TVL SQLite3};Database=%1").arg(file));
        ASSERT_TRUE(st.isOk()) << st.description().toStdString();
    }

    void TearDown() override
    {
        if (odbc) (void)odbc->Close();
        if (native) (void)native->Close();
    }

    // Registers the SQLite ODBC driver for the process; the server itself is not needed.
    tvltest::PostgresServer drivers{q(TVL_PG_STATE_DIR), q(TVL_PG_ODBC_DRIVER), q(TVL_SQLITE_ODBC_DRIVER)};
    QTemporaryDir dir;
    QString file;
    ConnectionPtr native;
    ConnectionPtr odbc;
};

TEST_F(DateComparisonBackends, NoRowKeptAsStoredIsLostAndDatesCompareByValue)
{
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.cell);
        const CriteriaGrid side{{q("dated.d1")}, {{q(c.cell)}}};
        QString fault;
        const QString where = sqlgen::CriteriaClauseText(
            side, {}, q("WHERE "), sqlite, [&](const QString&) { return c.type; }, &fault);
        ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
        const QString designer = q("SELECT COUNT(*) FROM dated ") + where;
        EXPECT_EQ(countBySqlite(file, q("SELECT COUNT(*) FROM dated WHERE ") + q(c.byHand)), c.rows);
        EXPECT_EQ(countThrough(native, designer), c.rows) << designer.toStdString();
        EXPECT_EQ(countThrough(odbc, designer), c.rows) << designer.toStdString();
    }
    for (const char* cell : kRefusedOnADateColumn) {
        SCOPED_TRACE(cell);
        QString fault;
        const QString where = sqlgen::CriteriaClauseText(
            CriteriaGrid{{q("dated.d1")}, {{q(cell)}}}, {}, q("WHERE "), sqlite,
            [](const QString&) { return adDBDate; }, &fault);
        EXPECT_FALSE(fault.isEmpty()) << where.toStdString();
    }
}

// The lists SQLite could not run as one chain, natively and through the driver: 2,000 and 32,000
// date literals, date expressions and column names. The dates run daily from 2021-12-01: the rows
// whose d1 is a date at midnight of one of them; a column's name: as = dated.d2.
TEST_F(DateComparisonBackends, LongListsRunAndGiveTheRowsTheyMean)
{
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    const auto list = [](int items, const std::function<QString(int)>& item) {
        QString s = q("IN (");
        for (int i = 0; i < items; ++i) s += (i ? q(", ") : QString()) + item(i);
        return s + u')';
    };
    const auto day = [](int i) { return QDate(2021, 12, 1).addDays(i).toString(Qt::ISODate); };
    for (const int items : {2000, 32000}) {
        const struct {
            QString cell;
            const char* byHand;
            int rows;
        } lists[] = {
            {list(items, [&](int i) { return u'\'' + day(i) + u'\''; }),
             "r1 AND v1 % 1000000 = 0 AND v1 >= 20211201000000", 6},
            {list(items, [](int i) { return q("date('2021-12-01', '+%1 days')").arg(i); }),
             "r1 AND v1 % 1000000 = 0 AND v1 >= 20211201000000", 6},
            {list(items, [](int) { return q("dated.d2"); }), "CASE WHEN r1 AND r2 THEN v1 = v2 ELSE d1 = d2 END", 8},
        };
        for (const auto& l : lists) {
            SCOPED_TRACE(l.cell.left(60).toStdString());
            const CriteriaGrid side{{q("dated.d1")}, {{l.cell}}};
            QString fault;
            const QString where = sqlgen::CriteriaClauseText(
                side, {}, q("WHERE "), sqlite, [](const QString&) { return long(adDBDate); }, &fault);
            ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
            const QString designer = q("SELECT COUNT(*) FROM dated ") + where;
            EXPECT_EQ(countBySqlite(file, q("SELECT COUNT(*) FROM dated WHERE ") + q(l.byHand)), l.rows);
            EXPECT_EQ(countBySqlite(file, designer), l.rows);
            EXPECT_EQ(countThrough(native, designer), l.rows);
            EXPECT_EQ(countThrough(odbc, designer), l.rows);
        }
    }
}

// With an index on the column, SQLite searches it for each comparison with date or time literals:
// =, the ranges, BETWEEN and short IN lists, on a date column beside its range of day numbers.
TEST_F(DateComparisonBackends, DateLiteralsAreSearchedThroughTheColumnsIndex)
{
    ASSERT_TRUE(native->Execute(q("CREATE INDEX dated_d1 ON dated (d1)")).isOk());
    ASSERT_TRUE(native->Execute(q("CREATE INDEX forms_d ON forms (d)")).isOk());
    ASSERT_TRUE(native->Execute(q("CREATE INDEX forms_t ON forms (t)")).isOk());
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    const struct {
        const char* table;
        const char* column;
        long type;
        std::vector<const char*> cells;
    } columns[] = {
        {"dated",
         "d1",
         adDBTimeStamp,
         {">= '2022-01-02 00:00:00'", "> '2022-01-02'", "< '2022-01-10'", "<= '2022-01-02'", "= '2022-01-02'",
          "= '2022-01-02 10:30:00.123456'", "BETWEEN '2022-01-01' AND '2022-01-31'",
          // One list of ten items, written on two lines.
          // NOLINTNEXTLINE(bugprone-suspicious-missing-comma)
          "IN ('2022-01-02', '2021-12-31', '2022-01-20 00:00:00', '2023-03-01', '2022-01-03', "
          "'2022-01-04', '2022-01-05', '2022-01-06', '2022-01-07', '2022-01-08')"}},
        {"forms",
         "d",
         adDBTimeStamp,
         {"= '2022-01-02 10:30:00'", "> '2022-01-02 10:30:00'", "IN ('2022-01-02', '2022-01-03')"}},
        {"forms",
         "t",
         adDBTime,
         {"= '10:30'", "> '10:30:00.5'", "<= '09:00'", "BETWEEN '09:00' AND '10:30'", "IN ('10:30', '23:00')"}},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const auto& column : columns) {
        for (const char* cell : column.cells) {
            SCOPED_TRACE(cell);
            const CriteriaGrid side{{q(column.column)}, {{q(cell)}}};
            const QString where =
                sqlgen::CriteriaClauseText(side, {}, q("WHERE "), sqlite, [&](const QString&) { return column.type; });
            sqlite3_stmt* st = nullptr;
            const QByteArray sql = (q("EXPLAIN QUERY PLAN SELECT * FROM %1 ").arg(q(column.table)) + where).toUtf8();
            ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            QString plan;
            while (sqlite3_step(st) == SQLITE_ROW)
                plan += QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))) + u'\n';
            sqlite3_finalize(st);
            const QString index = q("USING INDEX %1_%2").arg(q(column.table), q(column.column));
            EXPECT_TRUE(plan.contains(index)) << plan.toStdString() << sql.constData();
            EXPECT_FALSE(plan.contains(q("SCAN %1").arg(q(column.table)))) << plan.toStdString();
        }
    }
    sqlite3_close(db);
}

// Every stored form on a DATETIME column, a TIME column and a date column of text affinity, every
// operator, BETWEEN both ways round, lists of 2, 32, 33 and 40 items, another column, subqueries and
// a function: the rows where the written condition holds, and where its NOT does (so NULL stays
// NULL), are those of the statement of DateComparisonText.h with the moments written by hand,
// natively and through the driver.
TEST_F(DateComparisonBackends, EveryStoredFormMeansWhatTheStatementSays)
{
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    const struct {
        const char* column;
        long type;
        QStringList literals;
    } columns[] = {
        {"d", adDBTimeStamp, QStringList(std::begin(kDateLiterals), std::end(kDateLiterals))},
        {"t", adDBTime, QStringList(std::begin(kTimeLiterals), std::end(kTimeLiterals))},
        {"dt", adDBTimeStamp, QStringList(std::begin(kDateLiterals), std::end(kDateLiterals))},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> judge(db, sqlite3_close);
    for (const auto& column : columns) {
        const QString field = QStringLiteral("forms.") + QLatin1String(column.column);
        for (const MeaningCase& c : meaningCases(QLatin1String(column.column), column.literals)) {
            SCOPED_TRACE(field.toStdString() + " " + c.cell.left(120).toStdString());
            QString fault;
            const QString where = sqlgen::CriteriaClauseText(
                CriteriaGrid{{field}, {{c.cell}}}, {}, q("WHERE "), sqlite, [&](const QString&) { return column.type; },
                &fault);
            ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
            ASSERT_TRUE(where.startsWith(q("WHERE ("))) << where.toStdString();
            const QString written = where.mid(6);
            const QString meant = meaning(field, field + u'm', c.op, c.values);
            for (const bool negated : {false, true}) {
                const auto phrase = [&](const QString& condition) {
                    return negated ? QStringLiteral("NOT (%1)").arg(condition) : condition;
                };
                const std::string expected = idsBySqlite(db, phrase(meant));
                EXPECT_EQ(idsThrough(native, phrase(written)), expected) << written.toStdString();
                EXPECT_EQ(idsThrough(odbc, phrase(written)), expected) << written.toStdString();
            }
        }
    }
}

// What the statement means, as a reader reads the rows: every form of 10:30 UTC on 2 January, a
// julian day and offsets included, and nothing compared as stored; a millisecond apart is another
// moment, a part of one as well; 10:30, 10:30:00 and 10:30:00.000 are one time.
TEST_F(DateComparisonBackends, MomentsAreWhatTheRowsSay)
{
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    const struct {
        const char* column;
        long type;
        const char* cell;
        const char* ids;
    } cases[] = {
        {"d", adDBTimeStamp, "= '2022-01-02 10:30:00'", "3,4,5,6,7,10,11,12,13,14,15,34"},
        {"d", adDBTimeStamp, "= '2022-01-02 10:30:00.123'", "9"},
        {"d", adDBTimeStamp, "= '2022-01-02 10:30:00.123456'", "8,36"},
        {"d", adDBTimeStamp, "= '2022-01-02 10:30:00.5'", "24,25"},
        {"d", adDBDate, "= '2022-01-02'", "1,2,22,23,39"},
        {"d", adDBTimeStamp, "BETWEEN '2022-01-02 10:59:59' AND '2022-01-02 13:00:00'", "16,27,28"},
        {"t", adDBTime, "= '10:30'", "1,2,3,11,12"},
        // A date, '9:30' (no time the engine reads) and a text compare as stored.
        {"t", adDBTime, "> '10:30:00.123'", "4,5,6,9,10,13,16,17,20"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const QString field = QStringLiteral("forms.") + QLatin1String(c.column);
        QString fault;
        const QString where = sqlgen::CriteriaClauseText(
            CriteriaGrid{{field}, {{q(c.cell)}}}, {}, q("WHERE "), sqlite, [&](const QString&) { return c.type; },
            &fault);
        ASSERT_TRUE(fault.isEmpty()) << fault.toStdString();
        EXPECT_EQ(idsThrough(native, where.mid(6)), c.ids);
        EXPECT_EQ(idsThrough(odbc, where.mid(6)), c.ids);
    }
}

// The writer refuses a clause past the engine's expression depth (EngineLimitReason) by its own
// estimate of the height of each form it writes (WrittenHeight): the height SQLite counts for the
// form is no more, one comparison in a clause of its own.
TEST_F(DateComparisonBackends, TheHeightOfEachFormIsNoMoreThanTheWriterCounts)
{
    const CriterionSyntax sqlite{SqlEngine::SQLite, q("'")};
    QStringList days;
    for (int k = 0; k < int(sqlgen::kIndexedDateItems); ++k)
        days << quoted(QDate(2020, 1, 1).addDays(3LL * k).toString(Qt::ISODate) + q(" 10:30:00.1234"));
    const struct {
        const char* column;
        long type;
        QString cell;
    } forms[] = {
        {"d", adDBTimeStamp, q("= '2022-01-02 10:30:00.1234'")},
        {"d", adDBTimeStamp, q("IN (%1)").arg(days.join(q(", ")))},
        {"d", adDBTimeStamp, q("NOT IN (%1)").arg(days.join(q(", ")))},
        {"d", adDBTimeStamp, q("NOT BETWEEN '2022-01-01 10:00:00.1234' AND '2022-02-01'")},
        {"d", adDBTimeStamp, q("> '2022-01-02 10:00:00.1234'")},
        {"d", adDBTimeStamp, q("< '2022-01-02 10:00:00.1234'")},
        {"d", adDBTimeStamp, q("BETWEEN forms.d2 AND date('now')")},
        {"d", adDBTimeStamp, q("IN (forms.d2, date('now'), '2022-01-01 10:00:00.12345')")},
        {"t", adDBTime, q("IN ('10:30:00.1234', '11:00', forms.t2)")},
    };
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    for (const auto& f : forms) {
        SCOPED_TRACE(f.cell.left(80).toStdString());
        const QString field = q("forms.") + QLatin1String(f.column);
        const QByteArray sql =
            (q("SELECT id FROM forms ") + sqlgen::CriteriaClauseText(CriteriaGrid{{field}, {{f.cell}}}, {}, q("WHERE "),
                                                                     sqlite, [&](const QString&) { return f.type; }))
                .toUtf8();
        // The least depth limit SQLite prepares the statement under.
        int low = 0;
        int high = 1000;
        while (high - low > 1) {
            const int mid = (low + high) / 2;
            sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, mid);
            sqlite3_stmt* st = nullptr;
            (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) == SQLITE_OK ? high : low) = mid;
            sqlite3_finalize(st);
        }
        const CriterionReading reading = ReadCriterion(f.cell, sqlite, f.type);
        ASSERT_EQ(reading.comparisons.size(), 1u);
        EXPECT_LE(high, 1 + sqlgen::WrittenHeight(reading.comparisons[0]));
    }
    sqlite3_close(db);
}

}  // namespace
