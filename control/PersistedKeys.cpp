/*
 * Holds the single table of the control's persisted settings. Each row gives the setting's bag key
 * name, its kind, the member of Tarvellv3Settings it fills, its default and, for some whole
 * numbers, the range a value must fall in. Small builders keep each row short and fix how each
 * kind's default is stored. persistedKeys() exposes the table in its order, and PersistedRange()
 * looks up one key's range by name, which the TVL_HOST_RANGED setters use so that a host's set and
 * a bag read hold a value to the same range.
 */
#include "control/PersistedKeys.h"

#include "core/HelpFile.h"

#include <array>

namespace tvl::control {

namespace {

using component::PropertyKind;
using S = Tarvellv3Settings;

// A Boolean's default is stored as the number 1 or 0, not as a bool QVariant, so TVLFormVisible's
// true becomes QVariant(1).
PersistedKey boolean(const char* name, bool S::*m, bool def)
{
    return {name, PropertyKind::Boolean, m, QVariant(def ? 1 : 0)};
}
// Only whole-number keys can carry a range; when none is given it stays nullopt, and
// PersistedRange then reports none for that key.
PersistedKey longKey(const char* name, qint32 S::*m, qint32 def, std::optional<WholeRange> range = std::nullopt)
{
    return {name, PropertyKind::Long, m, QVariant(def), range};
}
PersistedKey text(const char* name, QString S::*m, const QString& def)
{
    return {name, PropertyKind::String, m, QVariant(def)};
}
// A font key has no default value: its QVariant is left invalid.
PersistedKey font(const char* name, QFont S::*m) { return {name, PropertyKind::Font, m, QVariant()}; }

// The size matches the 56 rows listed; more rows than the size would not compile.
const std::array<PersistedKey, 56>& table()
{
    // Built once, on the first call, as a function-local static, so DefaultHelpFileLocation() runs
    // then and its result stays the default afterwards; rows keep this order, which
    // persistedKeys() exposes.
    static const std::array<PersistedKey, 56> keys = {
        boolean("TVLFormVisible", &S::TVLFormVisible, true),
        longKey("TVLFormLeft", &S::TVLFormLeft, 2295),
        longKey("TVLFormTop", &S::TVLFormTop, 1440),
        text("TVLConnectionString", &S::TVLConnectionString, QString()),
        text("TVLCommandType", &S::TVLCommandType, QString()),
        longKey("TVLCommandTimeout", &S::TVLCommandTimeout, 60, kNotNegative),
        text("TVLTableString", &S::TVLTableString, QString()),
        longKey("ConnectionTimeout", &S::ConnectionTimeout, 60, kNotNegative),
        boolean("TVLAllowTableSelection", &S::TVLAllowTableSelection, true),
        boolean("TVLAllowJoinCreation", &S::TVLAllowJoinCreation, true),
        boolean("TVLAllowFieldSelection", &S::TVLAllowFieldSelection, true),
        boolean("TVLShowQueryResults", &S::TVLShowQueryResults, true),
        boolean("TVLAllowValueSearch", &S::TVLAllowValueSearch, true),
        boolean("TVLCreateQueryRecordset", &S::TVLCreateQueryRecordset, true),
        PersistedKey{"TVLRunTimeControlIcon", PropertyKind::Picture, &S::TVLRunTimeControlIcon, QVariant()},
        text("TVLRunTimeControlCaption", &S::TVLRunTimeControlCaption, QStringLiteral(" Tarvell V3")),
        font("TVLLabelFont", &S::TVLLabelFont),
        boolean("TVLAllowGroupByOption", &S::TVLAllowGroupByOption, true),
        boolean("TVLAllowOrderByOption", &S::TVLAllowOrderByOption, true),
        boolean("TVLAllowCalcFieldOption", &S::TVLAllowCalcFieldOption, true),
        boolean("TVLAllowAndOrOverride", &S::TVLAllowAndOrOverride, false),
        boolean("TVLEnableDataExportButton", &S::TVLEnableDataExportButton, true),
        boolean("TVLAllowSaveDeleteQuery", &S::TVLAllowSaveDeleteQuery, true),
        boolean("TVLAllowSQLReset", &S::TVLAllowSQLReset, true),
        boolean("TVLAllowCreateView", &S::TVLAllowCreateView, false),
        boolean("TVLModalForm", &S::TVLModalForm, false),
        text("TVLDateFormat", &S::TVLDateFormat, QStringLiteral("yyyy-mm-dd h:mm:ss am/pm")),
        boolean("TVLDisableDefaultExportToExcel", &S::TVLDisableDefaultExportToExcel, false),
        text("TVLDateDelimeter", &S::TVLDateDelimeter, QStringLiteral("'")),
        text("TVLLikeOperator", &S::TVLLikeOperator, QStringLiteral("%")),
        longKey("TVLJoinTypesSupported", &S::TVLJoinTypesSupported, 1),
        text("TVLLeftFieldorTableSpaceChr", &S::TVLLeftFieldorTableSpaceChr, QStringLiteral("[")),
        text("TVLRightFieldorTableSpaceChr", &S::TVLRightFieldorTableSpaceChr, QStringLiteral("]")),
        text("TVLDataExportBtnCaption", &S::TVLDataExportBtnCaption, QStringLiteral("Export Query Results to Excel")),
        text("TVLHelpFileLocation", &S::TVLHelpFileLocation, DefaultHelpFileLocation()),
        boolean("TVLEnableUserHelp", &S::TVLEnableUserHelp, true),
        boolean("TVLAllowOpenSavedQuery", &S::TVLAllowOpenSavedQuery, true),
        boolean("TVLAllowManualSQLEdit", &S::TVLAllowManualSQLEdit, true),
        boolean("TVLAllowDistinct", &S::TVLAllowDistinct, true),
        text("TVLTableSchema", &S::TVLTableSchema, QString()),
        text("TVLCatalog", &S::TVLCatalog, QString()),
        longKey("TVLTableQualifier", &S::TVLTableQualifier, 0, kEnumOfThree),
        longKey("TVLChkSchema", &S::TVLChkSchema, 0, kZeroOrOne),
        longKey("TVLChkCatalog", &S::TVLChkCatalog, 0, kZeroOrOne),
        boolean("TVLMinWindowOnQueryExecution", &S::TVLMinWindowOnQueryExecution, false),
        boolean("TVLSQLWindowVisible", &S::TVLSQLWindowVisible, true),
        boolean("TVLOverrideQuerySaveDelete", &S::TVLOverrideQuerySaveDelete, false),
        boolean("TVLPromptUserSave", &S::TVLPromptUserSave, true),
        boolean("TVLShowQueryProgress", &S::TVLShowQueryProgress, true),
        boolean("TVLHideMessages", &S::TVLHideMessages, false),
        font("TVLUIFont", &S::TVLUIFont),
        boolean("TVLUITextRightToLeft", &S::TVLUITextRightToLeft, false),
        text("TVLLanguageDatFileLocation", &S::TVLLanguageDatFileLocation, QString()),
        boolean("TVLUseAliasTablesAndFields", &S::TVLUseAliasTablesAndFields, false),
        longKey("TVLCriteriaValueMaxRecords", &S::TVLCriteriaValueMaxRecords, 0, kNotNegative),
        boolean("TVLCriteriaValueSortAsc", &S::TVLCriteriaValueSortAsc, true),
    };
    return keys;
}

}  // namespace

// A view of the static table, which stays valid for the rest of the program's run.
std::span<const PersistedKey> persistedKeys() { return table(); }

// A linear search by exact, case-sensitive name that returns the first matching row's range. That
// range is nullopt for a key built without one, and an unknown name also gives nullopt, so a
// caller cannot tell the two apart; "TVLTableQualifier" gives 0 to 2, "TVLFormTop" none.
std::optional<WholeRange> PersistedRange(const char* name)
{
    for (const PersistedKey& key : table())
        if (qstrcmp(key.name, name) == 0) return key.range;
    return std::nullopt;
}

}  // namespace tvl::control
