#pragma once
// The connection settings of the demonstration program (GlobalVar) and the rules of the
// connection properties dialog that decide them: the numeric guards of its three number boxes,
// the conversion of their texts, the combo texts that name table types and qualifiers, and the
// Connect step that stores the dialog's inputs. No widgets: the dialog reads its controls into
// ConnectionInputs and writes the guarded texts back.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace tvl::demo {

// The eleven settings a bound query passes to the connection maker's NewQuery. They live as long
// as the program; at its start the texts are empty and the numbers 0.
struct GlobalVar {
    QString gConnectionString;
    qint32 gConnectTimeout = 0;  // seconds
    qint32 gCommandTimeout = 0;  // seconds
    qint32 gTableTypes = 0;      // 0 tables only, 1 views only, 2 both
    bool gRemoveSystemTables = false;
    qint32 gMaxRecords = 0;  // 0: no maximum
    QString gTableSchema;
    QString gTableCatalog;
    qint32 gTableQualifier = 0;  // 0 catalog and schema, 1 schema only, 2 none
    QString gUserName;
    QString gPassword;  // memory only: never written to a file
};

// Every setting back to its value at program start.
void ResetConnectionSettings(GlobalVar& g);

// The timeout boxes' texts convert by TimeoutSeconds (platform/data/TimeoutSeconds.h), as the
// property page's and a saved query's timeouts do; the Max Records box's by ToLong
// (platform/runtime/Convert.h), which takes a negative number too. Both round half to even and
// give nothing when the text is no number or does not fit 32 bits.
// The guards run on every change of a box: a text that does not convert becomes "0" in the two
// timeout boxes and the empty text in the Max Records box. A text that converts stays as it is.
QString GuardedTimeoutText(const QString& text);
QString GuardedMaxRecordsText(const QString& text);

// The connection string box's text with every CR LF pair removed; a lone CR or LF stays.
QString RemoveCrLfPairs(const QString& text);

// The items of the two typed-in combos, compared exactly; any other text names nothing.
std::optional<qint32> TableTypesOf(const QString& text);      // "Both" 2, "Tables" 0, "Views" 1
std::optional<qint32> TableQualifierOf(const QString& text);  // "None" 2, "Catalog and Schema" 0, "Schema Only" 1
// The join types item's number: its first character, 0 to 2; nothing for any other text.
std::optional<qint32> JoinTypesOf(const QString& text);

// What the Connect step reads from the dialog.
struct ConnectionInputs {
    QString connectionString;
    QString connectTimeout;
    QString commandTimeout;
    QString tableTypes;
    bool removeSystemTables = true;
    QString maxRecords;
    QString schema;
    QString catalog;
    QString qualifier;
    QString userName;
    QString password;
};

// Stores the inputs in g: the connection string without CR LF pairs; the timeouts converted (a
// text that does not convert, which the guards never leave, counts as 0); table types and
// qualifier only when their text names an item; Max Records only when its box is not empty and
// converts; schema, catalog, user name and password as they stand.
void ConnectStep(const ConnectionInputs& in, GlobalVar& g);

// The connection string the dialog opens with: the sample database of the install folder, as
// the SQLite provider reads it, followed by one line break.
QString SampleConnectionString(const QString& installFolder);

}  // namespace tvl::demo
