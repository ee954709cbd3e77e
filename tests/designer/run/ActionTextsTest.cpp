// The boxes of an action statement's run where the widget tests cannot reach them: a failure
// without a description still says what failed, a statement of the pad that is none of the four
// kinds gets the run's own words, a MAKE TABLE whose table is not known names none.
#include "designer/run/rules/ActionTexts.h"

#include <gtest/gtest.h>

using namespace tvl;
using namespace tvl::run;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

TEST(ActionTexts, AFailureIsNeverReportedWithAnEmptyText)
{
    EXPECT_EQ(FailureDescription(-2147217900, q("no such table: t")), q("no such table: t"));
    const QString fallback = FailureDescription(-2147217900, QString());
    EXPECT_FALSE(fallback.isEmpty());
    EXPECT_TRUE(fallback.contains(q("-2147217900"))) << fallback.toStdString();
    EXPECT_EQ(ActionErrorText(ActionQueryKind::akUpdate, fallback), q("[UPDATE] SQL Error: ") + fallback);
}

TEST(ActionTexts, BoxesOfAStatementWithoutAKindOrATable)
{
    EXPECT_EQ(ActionErrorText(std::nullopt, q("near x")), q("SQL Error: near x"));
    EXPECT_EQ(ActionErrorTitle(std::nullopt), q("SQL Error"));
    EXPECT_EQ(ActionSuccessTitle(std::nullopt), q("SQL Scratch Pad"));
    EXPECT_EQ(ActionSuccessText(ActionQueryKind::akMakeTable, 4, QString(), QString()),
              q("4 record(s) have been successfully appended to the new table."));
    EXPECT_EQ(ActionSuccessText(ActionQueryKind::akDropTable, 0, QString(), q("Orders")),
              q("'Orders' has been successfully dropped."));
    EXPECT_EQ(TranslationKindOf(ActionQueryKind::akDropTable), StatementKind::MakeTable);
}

}  // namespace
