/*
 * Implements the connection dialog's rules as free functions over texts and a GlobalVar. The
 * guards and combo lookups turn box texts into numbers or nothing, and ConnectStep uses them to
 * copy one ConnectionInputs into the settings. Where a text names no item, the matching setting
 * keeps its earlier value.
 */
#include "demo/rules/ConnectionSettings.h"

#include "demo/rules/DemoSettings.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/TimeoutSeconds.h"
#include "platform/runtime/Convert.h"

namespace tvl::demo {

void ResetConnectionSettings(GlobalVar& g) { g = GlobalVar(); }

// Only the conversion result is tested, never its value: "abc" becomes "0", while "30" stays "30".
QString GuardedTimeoutText(const QString& text) { return TimeoutSeconds(text) ? text : QStringLiteral("0"); }

// A negative number such as "-5" passes unchanged, because ToLong accepts it.
QString GuardedMaxRecordsText(const QString& text) { return ToLong(text) ? text : QString(); }

QString RemoveCrLfPairs(const QString& text)
{
    QString out = text;
    out.remove(QStringLiteral("\r\n"));
    return out;
}

std::optional<qint32> TableTypesOf(const QString& text)
{
    if (text == QLatin1String("Both")) return 2;
    if (text == QLatin1String("Tables")) return 0;
    if (text == QLatin1String("Views")) return 1;
    return std::nullopt;
}

std::optional<qint32> TableQualifierOf(const QString& text)
{
    if (text == QLatin1String("None")) return 2;
    if (text == QLatin1String("Catalog and Schema")) return 0;
    if (text == QLatin1String("Schema Only")) return 1;
    return std::nullopt;
}

std::optional<qint32> JoinTypesOf(const QString& text)
{
    // Only the first character counts: "1 - jtInnerAndOuterJoin" gives 1, "12" also gives 1, and
    // "3 - x" or the empty text gives nothing.
    if (text.isEmpty() || text[0] < u'0' || text[0] > u'2') return std::nullopt;
    return qint32(text[0].unicode() - u'0');
}

void ConnectStep(const ConnectionInputs& in, GlobalVar& g)
{
    g.gConnectionString = RemoveCrLfPairs(in.connectionString);
    // A timeout that does not convert stores 0. Table types and qualifier below instead keep their
    // previous values.
    g.gConnectTimeout = TimeoutSeconds(in.connectTimeout).value_or(0);
    g.gCommandTimeout = TimeoutSeconds(in.commandTimeout).value_or(0);
    if (const auto types = TableTypesOf(in.tableTypes)) g.gTableTypes = *types;
    if (const auto qualifier = TableQualifierOf(in.qualifier)) g.gTableQualifier = *qualifier;
    g.gRemoveSystemTables = in.removeSystemTables;
    // An empty Max Records box leaves the earlier maximum in place rather than resetting it to 0.
    if (!in.maxRecords.isEmpty()) {
        if (const auto max = ToLong(in.maxRecords)) g.gMaxRecords = *max;
    }
    g.gTableSchema = in.schema;
    g.gTableCatalog = in.catalog;
    g.gUserName = in.userName;
    g.gPassword = in.password;
}

QString SampleConnectionString(const QString& installFolder)
{
    // The trailing CR LF is removed again by RemoveCrLfPairs when the dialog connects, so the
    // stored string ends at "Persist Security Info=False".
    return QStringLiteral("Provider=SQLite;Data Source=") +
           ConnectionString::quoteValue(SampleDatabasePath(installFolder)) +
           QStringLiteral(";Persist Security Info=False\r\n");
}

}  // namespace tvl::demo
