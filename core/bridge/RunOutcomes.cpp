#include "core/bridge/RunOutcomes.h"

#include "platform/data/DataTypes.h"

namespace tvl {

RunOutcome NotRunWithoutConnection()
{
    return {qint32(data_errors::kConnectionInvalid),
            QStringLiteral("Nothing was run: the designer has no database connection (unbound mode). "
                           "SQL holds the statement.")};
}

RunOutcome NotRunWhileRunsAreOff()
{
    return {qint32(data_errors::kNotSupported),
            QStringLiteral("Nothing was run: TVLCreateQueryRecordset is False. SQL holds the statement.")};
}

RunOutcome RunStoppedByUser()
{
    return {qint32(provider_errors::kCancelled),
            QStringLiteral("The run was ended before the statement finished: the user pressed Stop.")};
}

RunOutcome RunEndedByDesignerClose()
{
    return {qint32(provider_errors::kCancelled),
            QStringLiteral("The run was ended before the statement finished: the designer was closed.")};
}

RunOutcome RunEndedByControlEnd()
{
    return {qint32(provider_errors::kCancelled),
            QStringLiteral("The run was ended before the statement finished: the control was deleted.")};
}

}  // namespace tvl
