#pragma once
// A host around the designer for value searches: the host's SearchFieldValueCriteria answered by
// a scripted handler, the value lists and the window's resting state read back, and a way to act
// while a search waits or fills (press Stop, press the search button again, close the designer).
#include "tests/designer/panel/PanelHelpers.h"
#include "tests/designer/window/DesignerFixture.h"
#include "tests/designer/window/WhileWaiting.h"

#include "core/bridge/clsValueCollection.h"
#include "core/widgets/DesignerStatus.h"
#include "designer/panel/QueryPanel.h"
#include "designer/panel/ValueSearch.h"
#include "designer/panel/rules/ValueSearchRules.h"
#include "platform/data/Connection.h"
#include "designer/run/ActiveWork.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"
#include "tests/support/StringPrinting.h"

#include <QGroupBox>
#include <QPointer>
#include <functional>

inline void PrintTo(const QStringList& l, std::ostream* os)
{
    *os << '[' << l.join(QStringLiteral(" | ")).toStdString() << ']';
}

namespace tvltest {

inline QString u(const char* s) { return QString::fromUtf8(s); }

// The first column of a statement's rows as a pick puts them into the value box, on a column of
// unknown type of the engine.
inline QStringList listedValues(const tvl::ConnectionPtr& c, const QString& sql,
                                tvl::SqlEngine engine = tvl::SqlEngine::SQLite)
{
    tvl::Result<tvl::RecordsetPtr> rs = c->ExecuteQuery(sql);
    if (!rs) return {u("<") + rs.status().description() + u(">")};
    tvl::ValueSettings settings;
    settings.engine = engine;
    QStringList out;
    for (tvl::Status s = rs.value()->MoveFirst(); s && !rs.value()->EOF(); s = rs.value()->MoveNext()) {
        const auto entry = tvl::panel::ValueListEntryOf(rs.value()->Value(0), 0, settings);
        out << (entry ? entry->text : u("<not offered>"));
    }
    return out;
}

// What the host was asked.
struct HostAsked {
    QString table;
    QString field;
};

class ValueSearchHost : public DesignerHost {
protected:
    void SetUp() override
    {
        DesignerHost::SetUp();
        QObject::connect(
            ctl.get(), &tvl::control::Tarvellv3::SearchFieldValueCriteria, ctl.get(),
            [this](const QString& table, QString* field, tvl::clsValueCollection** values) {
                asked.push_back({table, *field});
                if (onSearch) onSearch(field, values);
            },
            Qt::DirectConnection);
    }

    // The designer with the given tables and output fields, on the Build Query tab, a field of the
    // Query Fields list and an operator chosen.
    void open(const QStringList& tables, const QStringList& fields)
    {
        f = show();
        ASSERT_NE(f, nullptr);
        chooseTables(*f, tables);
        chooseFields(f->ui(), fields);
        ASSERT_TRUE(f->ui().TabDesigner->setTab(3));
    }
    ::testing::AssertionResult choose(const QString& line, const QString& op = u("="))
    {
        PanelUser user(ui());
        if (auto r = user.field(line); !r) return r;
        return user.op(op);
    }

    tvl::window::DesignerUi& ui() { return f->ui(); }
    tvl::panel::ValueSearch& search() { return f->panel().valueSearch(); }
    void press()
    {
        ASSERT_TRUE(ui().cmdFieldValues->isEnabled());
        QTest::mouseClick(ui().cmdFieldValues, Qt::LeftButton);
    }
    QStringList list(int which) const
    {
        return entries(which == 1 ? f->ui().cmbAvailableValues1 : f->ui().cmbAvailableValues2);
    }
    QString status() const { return f->ui().stbTVL->PanelText(1); }
    bool stopShown() const { return f->ui().cmdFieldValues->isHidden() && f->ui().cmdStopValueSearch->isEnabled(); }

    // The window after a search, whichever path it took.
    ::testing::AssertionResult atRest()
    {
        tvl::window::DesignerUi& u = ui();
        QStringList wrong;
        if (status() != QStringLiteral(" Ready ..")) wrong << QStringLiteral("status '%1'").arg(status());
        if (u.cmdFieldValues->isHidden()) wrong << QStringLiteral("search button hidden");
        if (u.cmdStopValueSearch->isEnabled()) wrong << QStringLiteral("stop button enabled");
        if (!u.fraProgress->isHidden() || !u.prgbTVL->isHidden()) wrong << QStringLiteral("progress shown");
        if (tvl::ui::mousePointer() != tvl::ui::vbDefault) wrong << QStringLiteral("hourglass");
        if (!u.cmdRunQuery[0]->isEnabled()) wrong << QStringLiteral("Execute disabled");
        if (!u.TabSQL->isEnabled()) wrong << QStringLiteral("SQL tabs disabled");
        if (!u.TabDesigner->TabEnabled(2) || !u.fraQueryOptions->isEnabled() || !u.lstSelectedFields->isEnabled() ||
            !u.lstOperands->isEnabled())
            wrong << QStringLiteral("designer disabled");
        if (search().running() || tvl::run::ActiveWork::isRunning()) wrong << QStringLiteral("still running");
        if (wrong.isEmpty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong.join(QStringLiteral(", ")).toStdString();
    }

    // Presses the search button and, while the search runs, does `then` once `when` holds
    // (WhileWaiting.h; Stop when it never does).
    bool pressAndWhileRunning(const std::function<bool()>& when, const std::function<void()>& then)
    {
        tvl::window::frmDesigner* form = f;
        return whileWaiting(
            f, [&] { QTest::mouseClick(ui().cmdFieldValues, Qt::LeftButton); }, when, then,
            [form] { form->panel().valueSearch().cmdStopValueSearch_Click(); });
    }

    // The designer closed during a search: unloaded once the search returned, without a message,
    // and destroyed.
    ::testing::AssertionResult closedAndGone(const QPointer<tvl::window::frmDesigner>& form)
    {
        QStringList wrong;
        if (tvl::IsDesignerLoaded()) wrong << QStringLiteral("still loaded");
        if (tvl::run::ActiveWork::isRunning()) wrong << QStringLiteral("still running");
        if (!msg.asked().empty()) wrong << QStringLiteral("a message: ") + msg.asked().back().prompt;
        flushDeletes();
        if (!form.isNull()) wrong << QStringLiteral("window not destroyed");
        f = nullptr;
        if (wrong.isEmpty()) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << wrong.join(QStringLiteral(", ")).toStdString();
    }

    tvl::window::frmDesigner* f = nullptr;
    std::vector<HostAsked> asked;
    std::function<void(QString* field, tvl::clsValueCollection** values)> onSearch;
};

}  // namespace tvltest
