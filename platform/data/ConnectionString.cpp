#include "ConnectionString.h"

#include "DataErrors.h"

namespace tvl {
namespace {

Status malformed(const QString& why)
{
    return errors::argumentsWrongType(QStringLiteral("Connection"),
                                      QStringLiteral("The connection string is malformed: %1.").arg(why));
}

bool needsBraces(const QString& v)
{
    if (v.isEmpty())
        return false;
    if (v.front().isSpace() || v.back().isSpace())
        return true;
    for (QChar c : v)
        if (c == u';' || c == u'{' || c == u'}' || c == u'"' || c == u'\'' || c == u'=')
            return true;
    return false;
}

QString braced(const QString& v)
{
    QString out = v;
    out.replace(u'}', QStringLiteral("}}"));
    return u'{' + out + u'}';
}

}  // namespace

Result<ConnectionString> ConnectionString::parse(const QString& text)
{
    ConnectionString cs;
    const qsizetype n = text.size();
    qsizetype i = 0;
    int part = 0;
    while (i < n) {
        // Skip blanks and empty parts.
        while (i < n && (text[i].isSpace() || text[i] == u';'))
            ++i;
        if (i >= n)
            break;
        ++part;
        const qsizetype keyStart = i;
        while (i < n && text[i] != u'=' && text[i] != u';')
            ++i;
        if (i >= n || text[i] == u';')
            return malformed(QStringLiteral("part %1 has no '='").arg(part));
        const QString key = text.mid(keyStart, i - keyStart).trimmed();
        if (key.isEmpty())
            return malformed(QStringLiteral("part %1 has no key").arg(part));
        ++i;  // '='
        while (i < n && text[i].isSpace() && text[i] != u'\n')
            ++i;
        QString value;
        if (i < n && (text[i] == u'{' || text[i] == u'"' || text[i] == u'\'')) {
            const QChar open = text[i];
            const QChar close = open == u'{' ? u'}' : open;
            ++i;
            bool closed = false;
            while (i < n) {
                if (text[i] == close) {
                    if (i + 1 < n && text[i + 1] == close) {
                        value += close;
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                value += text[i++];
            }
            if (!closed)
                return malformed(QStringLiteral("the value of '%1' is not closed").arg(key));
            while (i < n && text[i].isSpace())
                ++i;
            if (i < n && text[i] != u';')
                return malformed(QStringLiteral("text follows the quoted value of '%1'").arg(key));
        } else {
            const qsizetype valueStart = i;
            while (i < n && text[i] != u';')
                ++i;
            value = text.mid(valueStart, i - valueStart).trimmed();
        }
        cs.set(key, value);
    }
    return cs;
}

bool ConnectionString::has(const QString& key) const
{
    for (const Pair& p : pairs_)
        if (p.key.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString ConnectionString::value(const QString& key) const
{
    for (const Pair& p : pairs_)
        if (p.key.compare(key, Qt::CaseInsensitive) == 0)
            return p.value;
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
        if (!withPasswords && isPasswordKey(p.key))
            continue;
        if (!out.isEmpty())
            out += u';';
        out += p.key + u'=' + quoteValue(p.value);
    }
    return out;
}

QString ConnectionString::toOdbcString() const
{
    QString out;
    for (const Pair& p : pairs_) {
        out += p.key + u'=' + quoteValue(p.value) + u';';
    }
    return out;
}

QString ConnectionString::withoutPasswords(const QString& text)
{
    const Result<ConnectionString> parsed = parse(text);
    if (!parsed) {
        const bool mayHoldPassword = text.contains(QLatin1String("pwd"), Qt::CaseInsensitive) ||
                                     text.contains(QLatin1String("password"), Qt::CaseInsensitive);
        return mayHoldPassword ? QString() : text;
    }
    for (const Pair& p : parsed.value().pairs())
        if (isPasswordKey(p.key))
            return parsed.value().toString(false);
    return text;
}

QString ConnectionString::quoteValue(const QString& value, bool alwaysBraced)
{
    return alwaysBraced || needsBraces(value) ? braced(value) : value;
}

bool ConnectionString::isPasswordKey(const QString& key)
{
    const QString k = key.simplified();
    return k.compare(QLatin1String("pwd"), Qt::CaseInsensitive) == 0 ||
           k.contains(QLatin1String("password"), Qt::CaseInsensitive);
}

bool ConnectionString::isUserKey(const QString& key)
{
    const QString k = key.simplified();
    return k.compare(QLatin1String("uid"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("user id"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("user"), Qt::CaseInsensitive) == 0 ||
           k.compare(QLatin1String("username"), Qt::CaseInsensitive) == 0;
}

}  // namespace tvl
