/*
 * Builds one GeneratorSettings value from the shared declarations, copying each setting across and
 * taking the quote characters and engine through QuoteChars::of.
 */
#include "designer/sqlgen/GeneratorSettings.h"

#include "core/DesignerGlobalDeclarations.h"

namespace tvl::sqlgen {

GeneratorSettings GeneratorSettings::fromGlobals(const DesignerGlobalDeclarations& g)
{
    GeneratorSettings s;
    s.dateDelimiter = g.gDateDelimeter;
    // Replaces the format the struct declares by default with the declared one.
    s.dateFormat = g.gDateFormat;
    s.quotes = QuoteChars::of(g);
    s.allowTableSelection = g.gAllowTableSelection;
    s.allowFieldSelection = g.gAllowFieldSelection;
    s.allowGroupByOption = g.gAllowGroupByOption;
    s.allowOrderByOption = g.gAllowOrderByOption;
    s.allowValueSearch = g.gAllowValueSearch;
    s.qualifiedTableNames = g.gQualifiedTableNames;
    return s;
}

}  // namespace tvl::sqlgen
