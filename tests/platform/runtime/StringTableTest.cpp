/*
 * Checks that the string table gives each listed id's text character for character and holds no
 * ids beyond this list, and that ids it lacks give empty text.
 */
#include "platform/runtime/StringTable.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Every id the designer and its dialogs look up, with its text.
const std::map<int, const char*> kExpected = {
    {112, "Options"},
    {134, "'Double-Click' list item to select it"},
    {135, "Function Types"},
    {136, "Fields"},
    {137, "Operators"},
    {142, "Criteria"},
    {143, "Clear"},
    {144, "Show in Query Results"},
    {145, "Calculated Field Alias:"},
    {147, "Build Field Value Criteria"},
    {148, "Fields"},
    {149, "Order"},
    {151, "Alias :"},
    {152, "1: All records from right and left Tables that match."},
    {153, "2: All records from left table and only those records from the right Table that match"},
    {154, "3: All records from right table and only those records from the left Table that match."},
    {155, "Join Properties"},
    {159, "Do you want to include"},
    {160, " as an Output Field ?"},
    {161, "Please confirm that you wish to delete Query:"},
    {163, "Value Search not possible."},
    {164, "Selected Field is a Calculated or Group Field."},
    {165, "Value Search"},
    {175, "Alias already exists."},
    {176, "All Alias must be unique."},
    {177, "Are you sure you want to Delete selected Field ?"},
    {193, "Only 1 Table can be selected at a time."},
    {194, "Please de-select selected Table first."},
    {196, "Value search not possible."},
    {197, "Selected Field is a Calculated or Grouped Field"},
    {203, "Are you sure you want to reset the Query? Resetting the Query will remove everything other than selected "
          "fields and created joins."},
    {205, "No SELECT fields specified."},
    {206, "Unable to execute the SQL."},
    {208, "One of 3 issues has occurred. (1) The Query has been cancelled by the user. (2) An invalid Connection has "
          "been passed. (3) an unsupported SQL command has been executed."},
    {211, "You have chosen to close"},
    {212, "Do you want to Save the Query before closing ?"},
    {230, "&Cancel"},
    {231, "&OK"},
    {238, "Edit WHERE Criteria"},
    {239, "Edit GROUP Fields"},
    {240, "Edit ORDER Fields"},
    {241, "Edit Calculated Fields"},
    {242, "Search for Field Values"},
    {243, "Add Criteria"},
    {244, "Delete Field"},
    {245, "Create a Calculated Field"},
    {246, "The text is too long."},
    {247, "At most %1 characters are allowed."},
};

// Every listed id must load its exact text. The size check then fails if the table gains an id
// this list does not hold.
TEST(StringTable, HoldsEveryTextExactly)
{
    for (const auto& [id, text] : kExpected) EXPECT_EQ(tvl::LoadResString(id).toStdString(), text) << id;
    EXPECT_EQ(tvl::ResStringIds().size(), qsizetype(kExpected.size()));
}

TEST(StringTable, AbsentIdsGiveEmptyText)
{
    // Ids below the first entry (100, 101), gaps between entries (150 between 149 and 151, 232
    // after 231), zero, a negative id and one far above all give empty text rather than failing.
    for (int id : {0, -1, 100, 101, 150, 232, 999}) EXPECT_TRUE(tvl::LoadResString(id).isEmpty()) << id;
}

}  // namespace
