#pragma once
// The errors recordsets, connections and providers report, one factory per error, with the numbers
// of DataTypes.h. Factories that take an operation name report it as "Recordset.<op>".
#include "DataTypes.h"
#include "platform/runtime/Error.h"

namespace tvl::errors {

inline QString recordsetSource(const char* op) { return QStringLiteral("Recordset.%1").arg(QLatin1String(op)); }

// 3001: arguments of the wrong type, out of range or in conflict.
inline Status argumentsWrongType(const QString& source, const QString& text)
{
    return {data_errors::kArgumentsWrongType, source, text};
}
inline Status badArguments(const char* op, const QString& detail = QString())
{
    QString text = QStringLiteral("Arguments are of the wrong type, are out of acceptable range, or are in "
                                  "conflict with one another.");
    if (!detail.isEmpty()) text += QLatin1Char(' ') + detail;
    return argumentsWrongType(recordsetSource(op), text);
}

// 3002, 3003, 3004: recordset files.
inline Status cannotOpenFile(const QString& path, const QString& why)
{
    return {data_errors::kCannotOpenFile, QStringLiteral("Recordset.Open"),
            QStringLiteral("File \"%1\" could not be opened: %2.").arg(path, why)};
}
inline Status notRecordsetFile(const QString& origin, const QString& what)
{
    return {data_errors::kNotRecordsetFile, QStringLiteral("Recordset.Open"),
            QStringLiteral("\"%1\" is not a recordset file of this program (%2).").arg(origin, what)};
}
inline Status cannotWriteFile(const QString& path, const QString& why)
{
    return {data_errors::kCannotWriteFile, QStringLiteral("Recordset.Save"),
            QStringLiteral("Write to file \"%1\" failed: %2. The previous file, if any, is unchanged.").arg(path, why)};
}

// 3021: no current record.
inline Status noCurrentRecord(const char* op)
{
    return {data_errors::kNoCurrentRecord, recordsetSource(op),
            QStringLiteral("Either BOF or EOF is True, or the current record has been deleted. Requested "
                           "operation requires a current record.")};
}
inline Status noCurrentRecordAt(const QString& source,
                                const QString& text = QStringLiteral("Either BOF or EOF is True, or the current "
                                                                     "record has been deleted."))
{
    return {data_errors::kNoCurrentRecord, source, text};
}

// 3251: not supported by this recordset or provider.
inline Status notSupported(const QString& source, const QString& text)
{
    return {data_errors::kNotSupported, source, text};
}
inline Status notUpdatable(const char* op)
{
    return notSupported(recordsetSource(op),
                        QStringLiteral("Current Recordset does not support updating. This may be a limitation of "
                                       "the provider, or of the selected locktype."));
}
inline Status schemaNotSupported(const QString& source, int schemaKind)
{
    return notSupported(source, QStringLiteral("The provider does not support schema rowset %1.").arg(schemaKind));
}

// 3265: no such item.
inline Status notInCollection(const QString& source, const QString& text)
{
    return {data_errors::kItemNotFound, source, text};
}
inline Status itemNotFound(const char* op, const QString& name)
{
    return notInCollection(QLatin1String(op),
                           QStringLiteral("Item cannot be found in the collection corresponding to the requested "
                                          "name or ordinal: \"%1\".")
                               .arg(name));
}

// 3367: a field name given twice.
inline Status alreadyInCollection(const QString& name)
{
    return {data_errors::kAlreadyInCollection, QStringLiteral("Fields.Append"),
            QStringLiteral("Object is already in collection. Cannot append: \"%1\".").arg(name)};
}

// 3421: a value that does not convert to the field's type.
inline Status wrongType(const QString& source, const QString& text) { return {data_errors::kWrongType, source, text}; }

// 3704, 3705: the object's state does not allow the operation.
inline Status
notAllowedClosedAt(const QString& source,
                   const QString& text = QStringLiteral("Operation is not allowed when the object is closed."))
{
    return {data_errors::kNotAllowedClosed, source, text};
}
inline Status notAllowedClosed(const char* op) { return notAllowedClosedAt(recordsetSource(op)); }
inline Status notAllowedOpenAt(const QString& source)
{
    return {data_errors::kNotAllowedOpen, source, QStringLiteral("Operation is not allowed when the object is open.")};
}
inline Status notAllowedOpen(const char* op) { return notAllowedOpenAt(recordsetSource(op)); }

// 3706: a connection string that names no usable provider.
inline Status providerNotFound(const QString& source, const QString& text)
{
    return {provider_errors::kProviderNotFound, source, text};
}

// 3709: a closed or unusable connection.
inline Status connectionInvalid(const QString& source)
{
    return {data_errors::kConnectionInvalid, source,
            QStringLiteral("The connection cannot be used to perform this operation. It is either closed or "
                           "invalid in this context.")};
}

// 3711: an asynchronous open is running.
inline Status stillExecutingAt(const QString& source)
{
    return {data_errors::kStillExecuting, source,
            QStringLiteral("Operation cannot be performed while executing asynchronously.")};
}
inline Status stillExecuting(const char* op) { return stillExecutingAt(recordsetSource(op)); }
inline Status connectionBusy(const QString& source)
{
    return {provider_errors::kStillExecuting, source,
            QStringLiteral("The connection is executing another statement asynchronously.")};
}

// A value longer than its field's defined size.
inline Status dataTooLongAt(const QString& source, const QString& text)
{
    return {data_errors::kDataTooLong, source, text};
}
inline Status dataTooLong(const QString& field, long definedSize)
{
    return dataTooLongAt(QStringLiteral("Recordset.Update"),
                         QStringLiteral("The value of field \"%1\" is longer than its defined size of %2 "
                                        "characters; nothing was changed.")
                             .arg(field)
                             .arg(definedSize));
}

// Statements a provider refuses or stops.
inline Status emptyStatement(const QString& source)
{
    return {provider_errors::kErrorsInCommand, source, QStringLiteral("The statement is empty.")};
}
inline Status secondStatement(const QString& source)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("Only one statement can run at a time; text follows the first statement.")};
}
inline Status nulInStatement(const QString& source)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The statement holds a NUL character (code 0); it is not run, because the text after "
                           "that character would be lost.")};
}
// Text that is not well-formed (platform/runtime/WellFormedText.h): a driver would join a lone
// surrogate with the character after it, or replace it, so the text run would not be the text
// checked.
inline Status illFormedStatement(const QString& source, const QString& why)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The statement is not run: its text is not well-formed Unicode (%1), so what reached "
                           "the database would not be the text that was checked.")
                .arg(why)};
}
// The engine's own ODBC driver would end the statement at such a character (EngineDialect.h).
inline Status beyondDriversCharacters(const QString& source, const QString& engine, uint code, qsizetype at)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The statement is not run: it holds U+%1 at character %2, a character the %3 ODBC driver "
                           "cannot pass on; it would end the statement there.")
                .arg(QString::number(code, 16).toUpper())
                .arg(at + 1)
                .arg(engine)};
}
// An ODBC driver would read an escape sequence at the brace (odbc/OdbcEscapes.h).
inline Status escapeBraceInStatement(const QString& source, QChar brace, qsizetype at)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The statement is not run: it holds %1 at character %2, which the ODBC driver may read "
                           "as part of an escape sequence ({fn ...}, {oj ...}, {call ...}) and rewrite, so the "
                           "database would run another text than the one written. Write the statement without "
                           "escape sequences; a brace may stand in a '...' text, a \"quoted\" name or a comment.")
                .arg(brace)
                .arg(at + 1)};
}
// PostgreSQL sessions hold the settings by which statements are read and the driver reads the
// values of results (PostgresStrings.h); `decides` says what one decides ("how a backslash in a
// quoted text is read"), empty for several.
inline QString heldSettingReason(const QString& settings, const QString& decides)
{
    return decides.isEmpty() ? QStringLiteral("these decide how statements are read and how the driver reads the "
                                              "values of results")
                             : QStringLiteral("%1 decides %2").arg(settings, decides);
}
inline Status changesSessionReading(const QString& source, const QString& settings, const QString& decides)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The statement is not run: it changes PostgreSQL's %1, which this connection holds as it "
                           "was given when it opened (%2).")
                .arg(settings, heldSettingReason(settings, decides))};
}
inline Status sessionReadingChangedAtConnect(const QString& source, const QString& setting, const QString& value,
                                             const QString& held, const QString& decides)
{
    return {provider_errors::kConnectionRefused, source,
            QStringLiteral("The connection settings set PostgreSQL's %1 to %2; connections run with it at %3 (%4). "
                           "Remove that setting from the connection string.")
                .arg(setting, value, held, heldSettingReason(setting, decides))};
}
// The environment variable PGOPTIONS sent an option that changes a held setting.
inline Status sessionReadingChangedByEnvironment(const QString& source, const QString& setting, const QString& value,
                                                 const QString& held, const QString& decides)
{
    return {provider_errors::kConnectionRefused, source,
            QStringLiteral("The environment variable PGOPTIONS sets PostgreSQL's %1 to %2; connections run with it "
                           "at %3 (%4). Remove that setting from PGOPTIONS in the environment of this program.")
                .arg(setting, value, held, heldSettingReason(setting, decides))};
}
// A held value that a statement written under another reading could not carry back unchanged.
inline Status heldValueNotPlain(const QString& source, const QString& setting, const QString& value)
{
    return {provider_errors::kConnectionRefused, source,
            QStringLiteral("PostgreSQL's %1 is %2 in this session, a value the connection could not set back "
                           "unchanged (only ASCII letters, digits, blanks and punctuation other than ' and \\ can "
                           "be).")
                .arg(setting, value)};
}
// Statements that change a held setting for every later session of a role, a database or the server.
inline Status copyWithClient(const QString& source, const QString& direction)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The statement is not run: COPY ... %1 copies rows to or from this program, which this "
                           "connection cannot carry (the server would wait for the program's side of the copy). "
                           "Copy to or from a file of the server's, or read the rows with SELECT.")
                .arg(direction)};
}

inline Status changesLaterSessionsReading(const QString& source, const QString& settings)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The statement is not run: it changes PostgreSQL's %1 for later sessions (of a role, a "
                           "database or the whole server), which decides how their statements are read; read "
                           "another way, a backslash or the bytes of a character could end a quoted text early.")
                .arg(settings)};
}
// After a statement, and before a text whose meaning they decide, the held settings are read
// again and set back.
inline Status sessionReadingNotHeld(const QString& source, const QString& setting, const QString& value,
                                    const QString& held)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The session has PostgreSQL's %1 at %2, which could not be set back to %3, the value "
                           "this connection holds; no text is sent and no rows are returned under it.")
                .arg(setting, value, held)};
}
inline Status sessionReadingUnread(const QString& source, const QString& why)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The settings by which PostgreSQL reads statements and writes results could not be read "
                           "(%1); no text is sent and no rows are returned under them.")
                .arg(why)};
}
// Rows (a result, or the driver's catalog rows) read while something the statement ran had
// changed a held setting; it is set back since.
inline Status rowsReadUnderChangedSetting(const QString& source, const QString& setting, const QString& value,
                                          const QString& held, const QString& decides)
{
    return {provider_errors::kErrorsInCommand, source,
            QStringLiteral("The rows are not returned: PostgreSQL's %1 was %2 when they had been read, not %3 as "
                           "this connection holds it (%4), so they may have been read wrong. Something the "
                           "statement ran (a function, a view) changed it; it is set back.")
                .arg(setting, value, held, heldSettingReason(setting, decides))};
}
// A statement shape the engine has no equivalent for; number as the engine's own errors carry.
inline Status refusedShape(long number, const QString& engine, const QString& text) { return {number, engine, text}; }
inline Status timeoutExpired(const QString& source)
{
    return {provider_errors::kTimeoutExpired, source, QStringLiteral("Query timeout expired.")};
}
inline Status cancelled(const QString& source)
{
    return {provider_errors::kCancelled, source, QStringLiteral("The statement was cancelled.")};
}

}  // namespace tvl::errors
