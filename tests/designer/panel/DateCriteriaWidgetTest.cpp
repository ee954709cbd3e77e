// Date criteria on the sample database as a new user gives them (the Build Query panel, a typed
// criteria cell, the keypad) under the date patterns a user meets: the control's default, the
// demonstration's design value and the one its connection dialog sets. The sample's SQLite
// compares dates as ISO 8601 text, so every pattern gives the same ISO literal and the rows that
// sqlite3 gives for it.
#include "tests/designer/panel/DateCriteria.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/support/DatabaseChecks.h"

#include "platform/data/Connection.h"
#include "platform/ui/RichTextBox.h"
#include "tests/support/StringPrinting.h"

#include <tuple>

using namespace tvl;
using tvltest::DateEntry;

namespace {

QString q(const char* s) { return QString::fromUtf8(s); }

// nullptr: the control's default, as a new control has it.
const char* const kPatterns[] = {nullptr, "dd/mm/yyyy h:mm:ss am/pm", "mm/dd/yyyy h:mm:ss am/pm"};

using Param = std::tuple<int, DateEntry>;

class DateCriteria : public tvltest::DesignerHost, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        ctl->InitProperties();
        if (const char* pattern = kPatterns[std::get<0>(GetParam())]) set("TVLDateFormat", q(pattern));
        connectBound();
        f = show();
        ASSERT_NE(f, nullptr);
        tvltest::chooseTables(*f, {q("Orders")});
        tvltest::chooseFields(f->ui(), {q("Orders.OrderID"), q("Orders.OrderDate")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        db = Connection::create();
        ASSERT_TRUE(db->Open(q("Provider=SQLite;Data Source=") + tvltest::sampleDatabasePath()).isOk());
    }

    window::frmDesigner* f = nullptr;
    ConnectionPtr db;
};

TEST_P(DateCriteria, GiveTheRowsOfTheIsoLiteral)
{
    for (const tvltest::DateCriterion& c : tvltest::kDateCriteria) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(
            tvltest::enterDateCriterion(*f, std::get<1>(GetParam()), c, q("OrderDate"), q("Orders.OrderDate")));
        const QString sql = f->ui().txtSQL->text();
        EXPECT_TRUE(sql.contains(q("WHERE (Orders.OrderDate ") + q(c.dateTime) + q(")"))) << sql.toStdString();
        EXPECT_EQ(tvltest::countOf(db, q("SELECT COUNT(*) FROM (") + sql + q(")")), c.rows) << sql.toStdString();
    }
}

std::string caseName(const ::testing::TestParamInfo<Param>& info)
{
    const char* patterns[] = {"ControlDefault", "DemoDesign", "DemoDialog"};
    return std::string(patterns[std::get<0>(info.param)]) + tvltest::dateEntryName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Patterns, DateCriteria,
                         ::testing::Combine(::testing::Range(0, 3),
                                            ::testing::Values(DateEntry::Panel, DateEntry::TypedCell,
                                                              DateEntry::Keypad)),
                         caseName);

}  // namespace
