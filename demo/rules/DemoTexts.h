#pragma once
// Fixed texts and values of the demonstration program's windows: captions, the texts of its
// questions and failures, the option items of the host window, the calculated-field functions and
// the unbound sample catalog it hands the control.
#include <array>

namespace tvl::demo {

// ---- host window frmDemo ----
inline constexpr const char* kDemoCaption = " Tarvell v3.0  [Demo Application]";
inline constexpr const char* kBoundCaption = " Tarvell v3.0  [New Query - Bound]";
inline constexpr const char* kUnboundCaption = " Tarvell v3.0  [New Query - Unbound]";
inline constexpr const char* kOpenCaption = " Tarvell v3.0  [Open Query]";
inline constexpr const char* kDesignDateFormat = "dd/mm/yyyy h:mm:ss am/pm";

// One menu item per Boolean property of the control, in menu order.
struct OptionItem {
    const char* name;  // objectName of the menu item
    const char* caption;
    const char* property;  // the control's property it switches
};
inline constexpr std::array<OptionItem, 14> kOptionItems{{
    {"mnuShowSQL", "Show SQL Window", "TVLSQLWindowVisible"},
    {"mnuCalc", "Create Calc Fields", "TVLAllowCalcFieldOption"},
    {"mnuDistinct", "Add Distinct", "TVLAllowDistinct"},
    {"mnuFields", "Select Fields", "TVLAllowFieldSelection"},
    {"mnuGroups", "Create Groups", "TVLAllowGroupByOption"},
    {"mnuJoins", "Create Joins", "TVLAllowJoinCreation"},
    {"mnuEditSQL", "Edit SQL", "TVLAllowManualSQLEdit"},
    {"mnuOpenQueries", "Open Queries", "TVLAllowOpenSavedQuery"},
    {"mnuOrders", "Change Order", "TVLAllowOrderByOption"},
    {"mnuSaveDelete", "Save/Delete Queries", "TVLAllowSaveDeleteQuery"},
    {"mnuReset", "Reset SQL", "TVLAllowSQLReset"},
    {"mnuTables", "Select Tables", "TVLAllowTableSelection"},
    {"mnuSearch", "Search Field Values", "TVLAllowValueSearch"},
    {"mnuResults", "Show Results", "TVLShowQueryResults"},
}};

// Offered to the calculated-field editor in every mode, in this order.
inline constexpr std::array<const char*, 5> kCalcFunctions{{"LEFT()", "RIGHT()", "DAY()", "MONTH()", "YEAR()"}};

// The unbound sample catalog: two tables of one schema and catalog, their fields without types.
inline constexpr const char* kSampleSchema = "dbo";
inline constexpr const char* kSampleCatalog = "Northwind";
struct SampleField {
    const char* table;
    const char* field;
};
inline constexpr std::array<const char*, 2> kSampleTables{{"Orders", "Order Details"}};
inline constexpr std::array<SampleField, 10> kSampleFields{{
    {"Orders", "OrderID"},
    {"Orders", "Freight"},
    {"Orders", "OrderDate"},
    {"Orders", "ShipName"},
    {"Orders", "ShipCountry"},
    {"Order Details", "OrderID"},
    {"Order Details", "Discount"},
    {"Order Details", "ProductID"},
    {"Order Details", "Quantity"},
    {"Order Details", "UnitPrice"},
}};

// The status bar's text while no saved query has failed to open.
inline constexpr const char* kStatusText = "TVL v3.0 Demo";

// Questions and failures.
inline constexpr const char* kCloseTvlPrompt = "Query Executed !\r\nDo you want to close TVL ?";
inline constexpr const char* kCloseTvlTitle = "Close TVL";
inline constexpr const char* kCancelClosePrompt =
    "The Query has not been executed.\r\nDo you wish to Cancel closing the Query ?";
inline constexpr const char* kCancelCloseTitle = "Closing Query";
inline constexpr const char* kQueryExecutionErrorTitle = "Query Execution Error";
inline constexpr const char* kUnboundErrorTitle = "Unbound Error";
inline constexpr const char* kOpenQueryErrorTitle = "Open Query Error";
inline constexpr const char* kNewQueryErrorTitle = "New Query Error";
inline constexpr const char* kExitErrorTitle = "Exit App Error";
inline constexpr const char* kHelpErrorTitle = "Open Help file Error";
inline constexpr const char* kControlLoadErrorTitle = "Control Load Error";
inline constexpr const char* kSamplePageErrorTitle = "Open Sample Page Error";
inline constexpr const char* kWebPageErrorTitle = "Open Web Page Error";

// ---- connection properties dialog frmNewQuery ----
inline constexpr const char* kNewQueryCaption = " Database Connection Properties";
inline constexpr std::array<const char*, 3> kTableTypesItems{{"Both", "Tables", "Views"}};
inline constexpr std::array<const char*, 3> kQualifierItems{{"Catalog and Schema", "Schema Only", "None"}};
inline constexpr std::array<const char*, 3> kJoinTypesItems{
    {"0 - jtInnerOuterAndFullOuterJoin", "1 - jtInnerAndOuterJoin", "2 - jtInnerJoinOnly"}};
// The design-time texts of the five database property boxes, in box order, and the properties
// the OK step writes them to.
inline constexpr std::array<const char*, 5> kPropertyDefaults{{"mm/dd/yyyy h:mm:ss am/pm", "'", "%", "[", "]"}};
inline constexpr std::array<const char*, 5> kPropertyNames{{"TVLDateFormat", "TVLDateDelimeter", "TVLLikeOperator",
                                                            "TVLLeftFieldorTableSpaceChr",
                                                            "TVLRightFieldorTableSpaceChr"}};

// ---- start window and sample-code viewer ----
inline constexpr const char* kStartCaption = " Tarvell v3.0 Demo App";
inline constexpr const char* kViewerCaption = " TVL v3.0 Sample Code";

}  // namespace tvl::demo
