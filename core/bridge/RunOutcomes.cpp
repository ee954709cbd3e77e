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

// A run ended early: the same number for every cause, the text says which.
static RunOutcome RunEndedBy(const char* cause)
{
    return {qint32(provider_errors::kCancelled),
            QStringLiteral("The run was ended before the statement finished: %1.").arg(QLatin1String(cause))};
}

RunOutcome RunStoppedByUser() { return RunEndedBy("the user pressed Stop"); }

RunOutcome RunEndedByDesignerClose() { return RunEndedBy("the designer was closed"); }

RunOutcome RunEndedByControlEnd() { return RunEndedBy("the control was deleted"); }

}  // namespace tvl
