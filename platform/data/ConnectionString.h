#pragma once
// Connection strings: Key=Value pairs separated by ';'. A value may be {braced} ('}}' stands
// for '}') or "quoted"/'quoted' (the quote doubled stands for itself); keys compare without
// regard to case. Parsing never echoes values in its errors, because a value may be a password.
#include "platform/runtime/Error.h"

#include <QString>
#include <vector>

namespace tvl {

class ConnectionString {
public:
    struct Pair {
        QString key;
        QString value;
    };

    // Malformed text fails with 3001, and so does text that is not well-formed Unicode (a lone
    // surrogate); the text is never quoted in the error.
    static Result<ConnectionString> parse(const QString& text);
    // Every pair as the text gives it, in order, a key given twice kept twice (same errors).
    static Result<std::vector<Pair>> parsePairs(const QString& text);

    bool has(const QString& key) const;
    // The value of the last occurrence of key (empty when absent).
    QString value(const QString& key) const;
    // Every key once, keeping the last value, in the order of first appearance.
    const std::vector<Pair>& pairs() const { return pairs_; }
    void set(const QString& key, const QString& value);  // replaces or appends
    void remove(const QString& key);

    // The string form. Password pairs are left out unless withPasswords is true.
    QString toString(bool withPasswords = false) const;
    // The form an ODBC driver manager reads: values braced when they need it.
    QString toOdbcString() const;

    // The text as it may be shown or stored: without its password pairs (unchanged when it has
    // none). Text that does not parse is kept only when it names no password key anywhere,
    // since the password inside it cannot be told apart.
    static QString withoutPasswords(const QString& text);
    // A value as it stands in the string form: in braces when it needs them (';', braces,
    // quotes, '=', blanks at either end) or when braced is true, '}' doubled inside.
    static QString quoteValue(const QString& value, bool braced = false);

    static bool isPasswordKey(const QString& key);
    static bool isUserKey(const QString& key);
    // FILEDSN and SAVEFILE: the driver manager reads or writes a connection settings file.
    static bool isSettingsFileKey(const QString& key);
    // A Driver= value that names a file (a library to load) instead of a registered driver.
    static bool isDriverPath(const QString& value);

private:
    std::vector<Pair> pairs_;
};

}  // namespace tvl
