/*
 * Supplies what a newly made control is expected to report, for tests that check each property.
 * Tests walk the name/value pairs from controlDefaults and compare what the control reports with
 * sameValue, whose rule depends on the expected value's type.
 */
#pragma once
// Expected settings of a new control, shared by the control's tests.
#include <QFont>
#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

namespace tvltest {

// Every read/write or read-only property of the control with its value on a new instance
// (fonts and the picture are checked separately). Order is the interface's.
inline const std::vector<std::pair<const char*, QVariant>>& controlDefaults()
{
    // Built once on the first call and returned by reference, so every caller reads the same
    // table. TVL_BINARY_DIR must expand to a string literal, because it is joined to the path
    // after it inside QStringLiteral.
    static const std::vector<std::pair<const char*, QVariant>> d = {
        {"TVLConnectionString", QString()},
        {"TVLCommandType", QString()},
        {"TVLCommandTimeout", 60},
        {"TVLTableString", QString()},
        {"ConnectionTimeout", 60},
        {"TVLAllowTableSelection", true},
        {"TVLAllowJoinCreation", true},
        {"TVLAllowFieldSelection", true},
        {"TVLShowQueryResults", true},
        {"TVLAllowValueSearch", true},
        {"TVLCreateQueryRecordset", true},
        {"TVLRunTimeControlCaption", QStringLiteral(" Tarvell V3")},
        {"TVLAllowGroupByOption", true},
        {"TVLAllowOrderByOption", true},
        {"TVLAllowCalcFieldOption", true},
        {"TVLEnableDataExportButton", true},
        {"TVLAllowSaveDeleteQuery", true},
        {"TVLAllowSQLReset", true},
        {"TVLActiveConnectionString", QString()},
        {"TVLModalForm", false},
        {"TVLDateFormat", QStringLiteral("yyyy-mm-dd h:mm:ss am/pm")},
        {"TVLDisableDefaultExportToExcel", false},
        {"TVLDateDelimeter", QStringLiteral("'")},
        {"TVLLikeOperator", QStringLiteral("%")},
        {"TVLJoinTypesSupported", 1},
        {"TVLLeftFieldorTableSpaceChr", QStringLiteral("[")},
        {"TVLRightFieldorTableSpaceChr", QStringLiteral("]")},
        {"TVLDataExportBtnCaption", QStringLiteral("Export Query Results to Excel")},
        {"TVLHelpFileLocation", QStringLiteral(TVL_BINARY_DIR "/share/doc/TVLv3/html/index.html")},
        {"TVLEnableUserHelp", true},
        {"TVLAllowOpenSavedQuery", true},
        {"TVLAllowManualSQLEdit", true},
        {"TVLAllowDistinct", true},
        {"TVLTableSchema", QString()},
        {"TVLCatalog", QString()},
        {"TVLTableQualifier", 0},
        {"TVLChkSchema", 0},
        {"TVLChkCatalog", 0},
        {"TVLMinWindowOnQueryExecution", false},
        {"TVLFormTop", 1440},
        {"TVLFormLeft", 2295},
        {"TVLFormVisible", true},
        {"TVLSQLWindowVisible", true},
        {"TVLOverrideQuerySaveDelete", false},
        {"TVLPromptUserSave", true},
        {"TVLShowQueryProgress", true},
        {"TVLUITextRightToLeft", false},
        {"TVLLanguageDatFileLocation", QString()},
        {"TVLUseAliasTablesAndFields", false},
        {"TVLCriteriaValueMaxRecords", 0},
        {"TVLCriteriaValueSortAsc", true},
    };
    return d;
}

// Compares a property's value with an expected plain value (bool, int or text); enumerations
// compare by number.
inline bool sameValue(const QVariant& actual, const QVariant& expected)
{
    // Picks the rule by the expected value's type: the int literals in the table are Int, true and
    // false are Bool, and texts fall to the default.
    switch (expected.typeId()) {
    // Needs a real Bool: an actual int 1 fails against an expected true.
    case QMetaType::Bool: return actual.typeId() == QMetaType::Bool && actual.toBool() == expected.toBool();
    case QMetaType::Int: {
        bool ok = false;
        const int n = actual.toInt(&ok);
        // toInt yields 0 when it fails, so a value accepted only by canConvert matches an expected
        // 0 and nothing else.
        return (ok || actual.canConvert<int>()) && n == expected.toInt();
    }
    // Needs equal text and a QString on both sides. An expected empty QString therefore fails
    // against an invalid QVariant, even though both convert to the same empty text.
    default: return actual.toString() == expected.toString() && actual.typeId() == QMetaType::QString;
    }
}

}  // namespace tvltest
