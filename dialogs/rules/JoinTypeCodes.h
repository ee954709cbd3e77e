#pragma once
// The join type dialog's options and the join code each stands for, top to bottom: only the
// matching records of both tables "=", all records of the left table "=>", all records of the
// right table "<=".
#include <QString>
#include <QStringList>

namespace tvl::dialogs {

inline const QStringList kJoinTypeCodes = {QStringLiteral("="), QStringLiteral("=>"), QStringLiteral("<=")};

// The code of an option; empty for a number that names none.
inline QString JoinTypeCode(int option)
{
    return option >= 0 && option < kJoinTypeCodes.size() ? kJoinTypeCodes.at(option) : QString();
}

// The option of a code (exact); -1 for any other text, which chooses no option.
inline int JoinTypeOption(const QString& code) { return int(kJoinTypeCodes.indexOf(code)); }

}  // namespace tvl::dialogs
