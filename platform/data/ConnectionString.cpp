/*
 * Parses and writes Key=Value connection strings. parsePairs first checks that the text is
 * well-formed Unicode, then drives PartScanner, which calls key() and value() in turn over one
 * shared cursor and hands braced or quoted values to quotedValue. parse folds the pairs through
 * set, so a repeated key keeps its first position and its last value. toString and toOdbcString
 * write the pairs back through quoteValue. The key predicates compare after simplified(), ignoring
 * case.
 */
#include "ConnectionString.h"

#include "DataErrors.h"
#include "platform/runtime/WellFormedText.h"

namespace tvl {
namespace {

Status malformed(const QString& why)
{
    return errors::argumentsWrongType(QStringLiteral("Connection"),
                                      QStringLiteral("The connection string is malformed: %1.").arg(why));
}

// An empty value is never braced. A value with a blank at either end is braced, because value()
// trims unquoted text: " a" written bare would read back as "a".
bool needsBraces(const QString& v)
{
    if (v.isEmpty()) return false;
    if (v.front().isSpace() || v.back().isSpace()) return true;
    for (QChar c : v)
        if (c == u';' || c == u'{' || c == u'}' || c == u'"' || c == u'\'' || c == u'=') return true;
    return false;
}

// Example: a}b becomes {a}}b}, which quotedValue reads back as a}b.
QString braced(const QString& v)
{
    QString out = v;
    out.replace(u'}', QStringLiteral("}}"));
    return u'{' + out + u'}';
}

// The parts of a connection string, key and value one after the other.
class PartScanner {
public:
    // The scanner keeps a reference to text, so it must not outlive the string passed in;
    // parsePairs keeps both in one scope.
    explicit PartScanner(const QString& text) : t_(text), n_(text.size()) {}

    // Skips blanks and empty parts; true when nothing follows.
    bool atEnd()
    {
        while (i_ < n_ && (t_[i_].isSpace() || t_[i_] == u';')) ++i_;
        return i_ >= n_;
    }

    Result<QString> key(int part)
    {
        const qsizetype start = i_;
        while (i_ < n_ && t_[i_] != u'=' && t_[i_] != u';') ++i_;
        // Example: in "a;b=1" the scan stops at ';' before any '=', so part 1 fails with "has no
        // '='".
        if (i_ >= n_ || t_[i_] == u';') return malformed(QStringLiteral("part %1 has no '='").arg(part));
        const QString name = t_.mid(start, i_ - start).trimmed();
        if (name.isEmpty()) return malformed(QStringLiteral("part %1 has no key").arg(part));
        ++i_;  // '='
        return name;
    }

    Result<QString> value(const QString& key)
    {
        while (i_ < n_ && t_[i_].isSpace() && t_[i_] != u'\n') ++i_;
        if (i_ < n_ && (t_[i_] == u'{' || t_[i_] == u'"' || t_[i_] == u'\'')) return quotedValue(key);
        const qsizetype start = i_;
        while (i_ < n_ && t_[i_] != u';') ++i_;
        return t_.mid(start, i_ - start).trimmed();
    }

private:
    // {...}, "..." or '...', the closing character doubled inside; only blanks may follow.
    Result<QString> quotedValue(const QString& key)
    {
        // A brace closes with '}'; a quote closes with the same quote character.
        const QChar close = t_[i_] == u'{' ? u'}' : t_[i_];
        ++i_;
        QString value;
        bool closed = false;
        while (i_ < n_ && !closed) {
            if (t_[i_] != close) {
                value += t_[i_++];
            } else if (i_ + 1 < n_ && t_[i_ + 1] == close) {
                value += close;
                i_ += 2;
            } else {
                ++i_;
                closed = true;
            }
        }
        if (!closed) return malformed(QStringLiteral("the value of '%1' is not closed").arg(key));
        while (i_ < n_ && t_[i_].isSpace()) ++i_;
        // Example: {a}b fails here, because b follows the closing brace.
        if (i_ < n_ && t_[i_] != u';')
            return malformed(QStringLiteral("text follows the quoted value of '%1'").arg(key));
        return value;
    }

    const QString& t_;
    const qsizetype n_;
    qsizetype i_ = 0;
};

}  // namespace

Result<std::vector<ConnectionString::Pair>> ConnectionString::parsePairs(const QString& text)
{
    // A lone surrogate would reach a driver changed (joined with what follows, or replaced), so
    // the values a driver read would not be the values checked here (WellFormedText.h).
    if (const QString why = IllFormedTextReason(text); !why.isEmpty())
        return errors::argumentsWrongType(
            QStringLiteral("Connection"),
            QStringLiteral("The connection string is not well-formed Unicode: %1.").arg(why));
    std::vector<Pair> pairs;
    PartScanner scan(text);
    // Parts are counted from 1. Errors name the part number, never the key text or its value.
    for (int part = 1; !scan.atEnd(); ++part) {
        const Result<QString> key = scan.key(part);
        if (!key) return key.status();
        const Result<QString> value = scan.value(key.value());
        if (!value) return value.status();
        pairs.push_back({key.value(), value.value()});
    }
    return pairs;
}

Result<ConnectionString> ConnectionString::parse(const QString& text)
{
    Result<std::vector<Pair>> pairs = parsePairs(text);
    if (!pairs) return pairs.status();
    ConnectionString cs;
    // Going through set merges keys that differ only in case: "a=1;A=2" gives the single pair a=2.
    for (const Pair& p : pairs.value()) cs.set(p.key, p.value);
    return cs;
}

bool ConnectionString::has(const QString& key) const
{
    for (const Pair& p : pairs_)
        if (p.key.compare(key, Qt::CaseInsensitive) == 0) return true;
    return false;
}

QString ConnectionString::value(const QString& key) const
{
    for (const Pair& p : pairs_)
        if (p.key.compare(key, Qt::CaseInsensitive) == 0) return p.value;
    return {};
}

void ConnectionString::set(const QString& key, const QString& value)
{
    for (Pair& p : pairs_) {
        if (p.key.compare(key, Qt::CaseInsensitive) == 0) {
            p.value = value;
            return;
        }
    }
    pairs_.push_back({key, value});
}

void ConnectionString::remove(const QString& key)
{
    std::erase_if(pairs_, [&](const Pair& p) { return p.key.compare(key, Qt::CaseInsensitive) == 0; });
}

QString ConnectionString::toString(bool withPasswords) const
{
    QString out;
    for (const Pair& p : pairs_) {
        // ';' goes only between the pairs written, so leaving out a password pair leaves no empty
        // part behind.
        if (!withPasswords && isPasswordKey(p.key)) continue;
        if (!out.isEmpty()) out += u';';
        out += p.key + u'=' + quoteValue(p.value);
    }
    return out;
}

QString ConnectionString::toOdbcString() const
{
    QString out;
    for (const Pair& p : pairs_) {
        // Unlike toString, every pair is written, passwords included, and each pair ends with ';',
        // the last one too.
        out += p.key + u'=' + quoteValue(p.value) + u';';
    }
    return out;
}

QString ConnectionString::withoutPasswords(const QString& text)
{
    const Result<ConnectionString> parsed = parse(text);
    if (!parsed) {
        // Text that does not parse cannot be split into pairs. Any "pwd" or "password" substring,
        // even inside a value, gives an empty result.
        const bool mayHoldPassword = text.contains(QLatin1String("pwd"), Qt::CaseInsensitive) ||
                                     text.contains(QLatin1String("password"), Qt::CaseInsensitive);
        return mayHoldPassword ? QString() : text;
    }
    for (const Pair& p : parsed.value().pairs())
        if (isPasswordKey(p.key)) return parsed.value().toString(false);
    return text;
}

QString ConnectionString::quoteValue(const QString& value, bool alwaysBraced)
{
    return alwaysBraced || needsBraces(value) ? braced(value) : value;
}

bool ConnectionString::isPasswordKey(const QString& key)
{
    // simplified() trims and collapses inner blanks, so " PWD " matches. Any key that contains
    // "password" counts, such as "Old Password".
    const QString k = key.simplified();
    return k.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0 ||
           k.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

bool ConnectionString::isSettingsFileKey(const QString& key)
{
    const QString k = key.simplified();
    return k.compare(QLatin1String("FILEDSN"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("SAVEFILE"), Qt::CaseInsensitive) == 0;
}

// Any '/' or '\' in the value counts as a path.
bool ConnectionString::isDriverPath(const QString& value) { return value.contains(u'/') || value.contains(u'\\'); }

bool ConnectionString::isUserKey(const QString& key)
{
    const QString k = key.simplified();
    return k.compare(QLatin1String("uid"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("user id"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("username"), Qt::CaseInsensitive) == 0;
}

}  // namespace tvl
