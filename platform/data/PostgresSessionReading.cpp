/*
 * Holds one PostgreSQL session's kHeldSettings at fixed values and checks them again later. hold
 * reads each setting's value and source from pg_settings, keeps an acceptable value or swaps in
 * the fixed one, and refuses a value the connection itself set. It then sets every setting in one
 * set_config statement and keeps what the server answers in held_. verify reads every current
 * value in one SELECT, with the caller's expressions appended, compares each value with held_ by
 * position, and sets any that differ back in one more statement. known_ is cleared at the start of
 * both and set again only on success.
 */
#include "PostgresSessionReading.h"

#include "DataErrors.h"

#include <algorithm>

namespace tvl::dialect {
namespace {

QString quoted(const char* text) { return QStringLiteral("'%1'").arg(QLatin1String(text)); }

// Whether a value a session has at connect time can be kept.
bool acceptable(const HeldSetting& s, const QString& value)
{
    // For Value, the text must equal value, or equal alsoHeld when alsoHeld is not empty. For
    // Style, it may also carry ", " and more after value: with value "ISO", "ISO, DMY" is accepted
    // but "ISOX" is not. Connected accepts anything.
    switch (s.as) {
    case HeldAs::Value: return value == QLatin1String(s.value) || (*s.alsoHeld && value == QLatin1String(s.alsoHeld));
    case HeldAs::Style:
        return value == QLatin1String(s.value) || value.startsWith(QLatin1String(s.value) + QLatin1String(", "));
    case HeldAs::Connected: return true;
    }
    // This is reached only by an HeldAs value outside the cases above.
    return false;
}

// The statement that sets each setting to its value (values that plainText accepts).
QString setStatement(const std::vector<std::pair<const HeldSetting*, QString>>& settings)
{
    // Each value goes between apostrophes unescaped, so callers pass only values that passed
    // plainText. The last argument, false, makes each setting last for the session rather than the
    // current transaction.
    QStringList sets;
    for (const auto& [s, value] : settings)
        sets << QStringLiteral("pg_catalog.set_config(%1, '%2', false)").arg(quoted(s->name), value);
    // A single SELECT gives one row with one column per setting, in the order of the list.
    return QStringLiteral("SELECT ") + sets.join(QLatin1String(", "));
}

QString decidesOf(const HeldSetting& s) { return QLatin1String(s.decides); }

}  // namespace

// A linear scan returns the first row whose name matches.
const HeldSetting* heldSetting(QStringView name)
{
    for (const HeldSetting& s : kHeldSettings)
        if (name.compare(QLatin1String(s.name), Qt::CaseInsensitive) == 0) return &s;
    return nullptr;
}

bool HeldSession::plainText(QStringView text)
{
    // An empty text passes. Control characters, DEL and anything outside ASCII fail.
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7f && c != u'\'' && c != u'\\'; });
}

void HeldSession::clear()
{
    held_.clear();
    known_ = false;
}

Status HeldSession::hold(const RunOnSession& run, const QString& source)
{
    // Clearing first means that any failure below leaves holding() false and known() false.
    clear();
    QStringList names;
    for (const HeldSetting& s : kHeldSettings) names << quoted(s.name);
    // Functions and operators by their pg_catalog names: a schema of the session's search path can
    // hold others of the same names.
    const Result<SessionRows> rows =
        run(QStringLiteral("SELECT name, setting, source FROM pg_catalog.pg_settings WHERE name "
                           "OPERATOR(pg_catalog.=) ANY (ARRAY[%1])")
                .arg(names.join(u',')));
    // A failed read returns the run's own status unchanged.
    if (!rows) return rows.status();
    std::vector<std::pair<const HeldSetting*, QString>> wanted;
    // Each setting is looked up by name, ignoring case. A row with fewer than three columns never
    // matches, and a setting with no row fails the hold, naming it.
    for (const HeldSetting& s : kHeldSettings) {
        const QLatin1String name(s.name);
        const auto row = std::find_if(rows.value().begin(), rows.value().end(), [&](const QStringList& r) {
            return r.size() >= 3 && r[0].compare(name, Qt::CaseInsensitive) == 0;
        });
        if (row == rows.value().end()) return errors::sessionReadingUnread(source, QStringLiteral("no %1").arg(name));
        const QString& value = (*row)[1];
        const QString& from = (*row)[2];
        // An acceptable value is kept as the session has it, instead of being replaced by the
        // fixed one.
        if (acceptable(s, value)) {
            wanted.emplace_back(&s, value);
            continue;
        }
        const QLatin1String fixed(s.value);
        // Set in this session (ConnSettings) or sent with the connection request (options).
        if (from == QLatin1String("client") && environmentOptionsSet(name))
            return errors::sessionReadingChangedByEnvironment(source, name, value, fixed, decidesOf(s));
        if (from == QLatin1String("session") || from == QLatin1String("client"))
            return errors::sessionReadingChangedAtConnect(source, name, value, fixed, decidesOf(s));
        wanted.emplace_back(&s, fixed);
    }
    // Every value is checked before anything is set, so a value that fails leaves the session
    // untouched.
    for (const auto& [s, value] : wanted)
        if (!plainText(value)) return errors::heldValueNotPlain(source, QLatin1String(s->name), value);
    // Set in the session itself, each holds against a reload of the server's configuration; what
    // set_config answers is the value as the session now shows it ("ISO" becomes "ISO, MDY").
    const Result<SessionRows> set = run(setStatement(wanted));
    if (!set) return set.status();
    // An answer with no rows yields an empty list, which then fails the column count.
    const QStringList values = set.value().empty() ? QStringList() : set.value().front();
    if (values.size() != qsizetype(kHeldCount)) return errors::sessionReadingUnread(source, QStringLiteral("no row"));
    for (size_t i = 0; i < kHeldCount; ++i)
        if (!plainText(values[qsizetype(i)]))
            return errors::heldValueNotPlain(source, QLatin1String(kHeldSettings[i].name), values[qsizetype(i)]);
    // held_ keeps the server's answers rather than the wanted values, so verify compares like with
    // like.
    held_.assign(values.begin(), values.end());
    known_ = true;
    return {};
}

Result<SessionReading> HeldSession::verify(const RunOnSession& run, const QString& source, const QStringList& alongside,
                                           QStringList* alongsideValues)
{
    // A session that holds nothing runs no statement and gets back an empty reading.
    if (!holding()) return SessionReading{};
    // known_ is cleared before any statement runs, so every early return leaves the session
    // unverified.
    known_ = false;
    // The query depends only on kHeldSettings, so it is built once and shared by every session.
    static const QString readAll = [] {
        QStringList reads;
        for (const HeldSetting& s : kHeldSettings)
            reads << QStringLiteral("pg_catalog.current_setting(%1)").arg(quoted(s.name));
        return QStringLiteral("SELECT ") + reads.join(QLatin1String(", "));
    }();
    const Result<SessionRows> rows =
        run(alongside.isEmpty() ? readAll : readAll + QLatin1String(", ") + alongside.join(QLatin1String(", ")));
    // A failed read is reported as an unread session reading, carrying the run's description.
    if (!rows) return errors::sessionReadingUnread(source, rows.status().description());
    const QStringList values = rows.value().empty() ? QStringList() : rows.value().front();
    if (values.size() != qsizetype(kHeldCount) + alongside.size())
        return errors::sessionReadingUnread(source, QStringLiteral("no row"));
    SessionReading out;
    out.alongside = values.mid(qsizetype(kHeldCount));
    // The alongside values are filled in before any comparison, so the caller gets them even when
    // setting back fails.
    if (alongsideValues) *alongsideValues = out.alongside;
    std::vector<std::pair<const HeldSetting*, QString>> setBack;
    QStringList found;  // the value each of them had
    // A held session keeps one value for each row of kHeldSettings, in its order (hold()).
    Q_ASSERT(held_.size() == kHeldCount);
    for (size_t i = 0; i < kHeldCount; ++i) {
        const QString& value = values[qsizetype(i)];
        if (value == held_[i]) continue;
        // Only the first differing setting is reported in changed, but every differing setting is
        // set back.
        if (!out.changed) out.changed = UnheldSetting{QLatin1String(kHeldSettings[i].name), value, held_[i]};
        setBack.emplace_back(&kHeldSettings[i], held_[i]);
        found << value;
    }
    if (setBack.empty()) {
        known_ = true;
        return out;
    }
    const Result<SessionRows> set = run(setStatement(setBack));
    // When setting back fails or returns no row, the values found before stand in for the answer.
    // So with "UTF8" held and "LATIN1" found, the failure reports "LATIN1".
    const QStringList after = set && !set.value().empty() ? set.value().front() : found;
    for (size_t i = 0; i < setBack.size(); ++i) {
        const auto& [s, held] = setBack[i];
        // An answer with fewer columns than settings set back falls back to the value found for
        // the missing ones.
        const QString now = i < size_t(after.size()) ? after[qsizetype(i)] : found[qsizetype(i)];
        if (now != held) return errors::sessionReadingNotHeld(source, QLatin1String(s->name), now, held);
    }
    // The session is marked known only when every setting read back equals its held value.
    known_ = true;
    return out;
}

}  // namespace tvl::dialect
