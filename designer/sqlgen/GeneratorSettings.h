#pragma once
// The settings the SQL generator reads, as one value. Each entry point of the generator reads
// them from the shared state once and passes them to the procedures that need them, so a
// procedure's signature shows which settings it depends on.
#include "core/CriterionReading.h"
#include "core/SqlNames.h"

#include <QString>

namespace tvl {
class DesignerGlobalDeclarations;
}

namespace tvl::sqlgen {

struct GeneratorSettings {
    QString dateDelimiter;                                            // gDateDelimeter
    QString dateFormat = QStringLiteral("yyyy-mm-dd h:mm:ss am/pm");  // gDateFormat: how dates are read
    QuoteChars quotes;                 // gLeft/RightFieldorTableSpaceChr, the connection's engine
    bool allowTableSelection = false;  // gAllowTableSelection
    bool allowFieldSelection = false;  // gAllowFieldSelection
    bool allowGroupByOption = false;   // gAllowGroupByOption
    bool allowOrderByOption = false;   // gAllowOrderByOption
    bool allowValueSearch = false;     // gAllowValueSearch
    bool qualifiedTableNames = false;  // gQualifiedTableNames: the catalog's tables are dotted names
    static GeneratorSettings fromGlobals(const DesignerGlobalDeclarations& g);
    // How criteria are read for the connection's engine (CriterionReading.h).
    CriterionSyntax criterionSyntax() const { return {quotes.engine, dateDelimiter, dateFormat}; }
};

}  // namespace tvl::sqlgen
