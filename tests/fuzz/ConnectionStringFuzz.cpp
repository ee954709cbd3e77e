// Connection strings: any text either fails with a clear error that does not quote it, or
// parses into pairs that the reported form and the ODBC form give back unchanged; the forms
// that are shown or stored never hold a password.
#include <algorithm>

#include "FuzzSupport.h"
#include "platform/data/ConnectionString.h"
#include "platform/data/DataTypes.h"

using namespace tvl;

namespace {

QString pairsText(const ConnectionString& cs)
{
    QString out;
    for (const ConnectionString::Pair& p : cs.pairs()) out += QStringLiteral("[%1]=[%2] ").arg(p.key, p.value);
    return out;
}

bool samePairs(const ConnectionString& a, const ConnectionString& b, bool withPasswords)
{
    std::vector<ConnectionString::Pair> x, y;
    for (const ConnectionString::Pair& p : a.pairs())
        if (withPasswords || !ConnectionString::isPasswordKey(p.key)) x.push_back(p);
    for (const ConnectionString::Pair& p : b.pairs())
        if (withPasswords || !ConnectionString::isPasswordKey(p.key)) y.push_back(p);
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i)
        if (x[i].key != y[i].key || x[i].value != y[i].value) return false;
    return true;
}

void expectNoPassword(const QString& shown, const QString& origin)
{
    if (shown.isEmpty()) return;
    Result<ConnectionString> again = ConnectionString::parse(shown);
    TVL_FUZZ_CHECK(again.isOk(), QStringLiteral("a shown form does not parse: ") + shown);
    for (const ConnectionString::Pair& p : again.value().pairs())
        TVL_FUZZ_CHECK(!ConnectionString::isPasswordKey(p.key), origin + QStringLiteral(" -> ") + shown);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    Result<ConnectionString> parsed = ConnectionString::parse(text);
    const QString shown = ConnectionString::withoutPasswords(text);
    if (!parsed) {
        TVL_FUZZ_CHECK(parsed.status().number() == data_errors::kArgumentsWrongType, parsed.status().description());
        // The error names parts and keys (in quotes), never the text after an '='. A value made
        // only of characters the keys and quotes hold can appear there without leaking anything.
        const qsizetype eq = text.indexOf(u'=');
        const QString value = text.mid(eq + 1);
        const QString keysAndQuote = text.left(eq) + QLatin1Char('\'');
        const bool ownCharacter =
            std::any_of(value.begin(), value.end(), [&](QChar ch) { return !keysAndQuote.contains(ch); });
        if (eq >= 0 && value.size() > 12 && ownCharacter)
            TVL_FUZZ_CHECK(!parsed.status().description().contains(value), parsed.status().description());
        TVL_FUZZ_CHECK(shown.isEmpty() || shown == text, shown);
        if (!shown.isEmpty())
            TVL_FUZZ_CHECK(!text.contains(QLatin1String("pwd"), Qt::CaseInsensitive) &&
                               !text.contains(QLatin1String("password"), Qt::CaseInsensitive),
                           text);
        return 0;
    }
    const ConnectionString& cs = parsed.value();
    for (bool withPasswords : {true, false}) {
        const QString form = cs.toString(withPasswords);
        Result<ConnectionString> back = ConnectionString::parse(form);
        TVL_FUZZ_CHECK(back.isOk(), form);
        TVL_FUZZ_CHECK(samePairs(cs, back.value(), withPasswords), pairsText(cs) + QStringLiteral(" -> ") + form);
    }
    Result<ConnectionString> odbc = ConnectionString::parse(cs.toOdbcString());
    TVL_FUZZ_CHECK(odbc.isOk() && samePairs(cs, odbc.value(), true), cs.toOdbcString());
    expectNoPassword(cs.toString(false), text);
    expectNoPassword(shown, text);
    return 0;
}
