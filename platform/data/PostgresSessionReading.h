#pragma once
// The held settings of one PostgreSQL session (PostgresStrings.h): given their values when the
// connection opens, read again in one statement, set back in one.
//
// When the connection opens each is read with where its value comes from: one the connection
// itself changed (its ConnSettings, or options sent with the connection request, PGOPTIONS among
// them) refuses the connection with the reason; one the server's, database's or role's defaults
// gave another value is given the held one. Then every held setting is set in the session itself,
// so that a reload of the server's configuration cannot change it between two statements; what
// the session then has is what it holds. Only a statement can change one after that (a function,
// a view, a DO block, the driver's own statements where the session's objects take part): the
// provider verifies the session after each, and before a text whose meaning the settings decide
// when something ran since the last verification.
#include "platform/data/PostgresStrings.h"
#include "platform/runtime/Error.h"

#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tvl::dialect {

// A statement run on the session: the rows it gives, each a list of its columns' texts (a Null as
// an empty text), or why not.
using SessionRows = std::vector<QStringList>;
using RunOnSession = std::function<Result<SessionRows>(const QString& sql)>;

// A held setting a reading found with another value.
struct UnheldSetting {
    QString name;
    QString value;
    QString held;
};

// What a verification found: the first held setting that was not as held (set back since), and
// the values of the expressions read alongside the settings, in their order.
struct SessionReading {
    std::optional<UnheldSetting> changed;
    QStringList alongside;
};

class HeldSession {
public:
    // Right after the connection opens (see above).
    Status hold(const RunOnSession& run, const QString& source);
    // Reads every held setting in one statement, with the expressions of `alongside` (SQL of the
    // caller's own, evaluated after the settings are read, in their order; their values also land
    // in *alongsideValues when given, whatever follows). A setting that is not as held is set back
    // in one more statement. Fails, naming the setting and its value, when one cannot be read or
    // set back.
    Result<SessionReading> verify(const RunOnSession& run, const QString& source, const QStringList& alongside = {},
                                  QStringList* alongsideValues = nullptr);
    // Whether settings are held (the connection is to PostgreSQL and holds them).
    bool holding() const { return !held_.empty(); }
    // Whether they are known to be as held: verified since anything that could change them ran.
    bool known() const { return known_; }
    void mayHaveChanged() { known_ = false; }
    void clear();
    // A value the statements of this file can write whatever the session's reading: printable
    // ASCII without an apostrophe or a backslash, read alike in every client encoding and with
    // standard_conforming_strings either way.
    static bool plainText(QStringView text);

private:
    std::vector<QString> held_;  // in the order of kHeldSettings
    bool known_ = false;
};

// The row of kHeldSettings for a name (without regard to case); nullptr for another name.
const HeldSetting* heldSetting(QStringView name);

}  // namespace tvl::dialect
