#pragma once
// The designer bound to a copy of the sample database for action statements: Orders chosen with
// two output fields and the criterion ShipCountry = 'Switzerland' (ten orders), the host's
// TableCreated logged beside the run's events, the action targets set through their controls,
// and the scratch pad opened and typed into.
#include "RunFixture.h"
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/targets/TargetsUser.h"
#include "tests/support/DatabaseChecks.h"

#include "core/TranslateAliasSQL.h"
#include "designer/run/ScratchPad.h"
#include "designer/sqlgen/SqlGenerator.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/TextBox.h"

#include <string>
#include <tuple>

namespace tvltest {

inline QString q(const char* s) { return QString::fromUtf8(s); }

// The answers a built action statement is run with: Yes and No to its question, and a criterion
// that leaves its preview without rows (no question then). A case table's tests run each case
// with each answer and are named by both ("UpdateNoRows").
enum class Answer { Yes, No, NoRows };
using AnsweredCase = std::tuple<int, Answer>;
template <class Case, size_t N>
auto answeredCases(const Case (&)[N])
{
    return ::testing::Combine(::testing::Range(0, int(N)), ::testing::Values(Answer::Yes, Answer::No, Answer::NoRows));
}
template <class Case, size_t N>
auto answeredCaseName(const Case (&cases)[N])
{
    return [&cases](const ::testing::TestParamInfo<AnsweredCase>& info) {
        const char* answers[] = {"Yes", "No", "NoRows"};
        return std::string(cases[std::get<0>(info.param)].name) + answers[int(std::get<1>(info.param))];
    };
}

class ActionHost : public RunHost {
protected:
    void SetUp() override
    {
        RunHost::SetUp();
        QObject::connect(
            ctl.get(), &tvl::control::Tarvellv3::TableCreated, ctl.get(),
            [this](QString* name) { events << q("TableCreated(%1)").arg(*name); }, Qt::DirectConnection);
        ctl->InitProperties();
        db = tvl::Connection::create();
        ASSERT_TRUE(db->Open(q("Provider=SQLite;Data Source=") + copy.path).isOk());
    }

public:
    // Bound to the copy (maxRecords as the host's NewQuery gives it), Orders chosen, the
    // criterion on ShipCountry committed through the panel.
    void showOrders(const char* country = "Switzerland", long maxRecords = 0)
    {
        ASSERT_NO_FATAL_FAILURE(connectBound(copy.path, maxRecords));
        f = show();
        ASSERT_NE(f, nullptr);
        chooseTables(*f, {q("Orders")});
        chooseFields(f->ui(), {q("Orders.OrderID"), q("Orders.Amount")});
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
        PanelUser user(f->ui());
        ASSERT_TRUE(user.criterion(q("ShipCountry"), q("="), q(country)));
        events.clear();
    }

    tvl::window::DesignerUi& ui() { return f->ui(); }
    void choose(tvl::StatementKind kind) { ui().optSQLCom[size_t(tvl::indexOf(kind))]->setValue(true); }

    // The targets of each kind, set through their controls as a user sets them.
    void setUpdateValue(const char* column, const char* value)
    {
        choose(tvl::StatementKind::Update);
        ASSERT_TRUE(TargetsUser(ui()).setValue(q(column), q(value)));
        ASSERT_TRUE(ui().TabSQLUpdate->setTab(0));
    }
    void chooseDeleteTable(const char* table)
    {
        choose(tvl::StatementKind::Delete);
        // The target is Orders, or Orders.* under the date delimiter "#".
        const QString name = ui().cmbDelTable->findText(q(table)) >= 0 ? q(table) : q(table) + q(".*");
        ASSERT_TRUE(pick(ui().cmbDelTable, name));
    }
    void appendTo(const char* table, const QStringList& targets)
    {
        choose(tvl::StatementKind::Append);
        ASSERT_TRUE(pick(ui().cmbAppendTable, q(table)));
        ASSERT_TRUE(ui().TabAppend->setTab(1));
        for (int c = 0; c < targets.size(); ++c) {
            pressCellButton(*ui().dgrAppend, 0, c);
            ASSERT_TRUE(pick(ui().lstAppendFields, targets[c]));
        }
        ASSERT_TRUE(ui().TabAppend->setTab(0));
    }
    void commitMakeTable(const QString& name)
    {
        choose(tvl::StatementKind::MakeTable);
        ASSERT_TRUE(TargetsUser(ui()).makeTable(name));
    }

    // The pad opened and the statement typed into it.
    void typeIntoPad(const QString& sql)
    {
        f->scratchPad().cmdEditSQL_Click(0);
        ui().txtSQLScratchPad->setText(sql);
    }

    long count(const char* sql) { return countOf(db, q(sql)); }
    bool tableExists(const char* name)
    {
        return countOf(db, q("SELECT COUNT(*) FROM sqlite_master WHERE name = '%1'").arg(q(name))) == 1;
    }
    static QString oneLine(QString text) { return text.replace(q("\r\n"), q(" ")); }
    // What the host receives for a built statement: its box's text in database names, on one line.
    QString reported(tvl::StatementKind kind)
    {
        return oneLine(tvl::TranslateAliasSQL(tvl::G(), tvl::window::statementBox(ui(), kind)->text(), kind));
    }

    SampleCopy copy = copySampleDatabase();
    tvl::ConnectionPtr db;
    tvl::window::frmDesigner* f = nullptr;
};

}  // namespace tvltest
