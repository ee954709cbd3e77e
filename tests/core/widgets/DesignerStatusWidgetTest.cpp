/*
 * Builds a bare window shaped like the designer and checks how the status bar text and the
 * enabling of the designer's controls behave against it. Designer makes a widget named frmDesigner
 * that owns a named status bar, a five-tab strip, two frames and a two-button cmdExpand array,
 * registers it as the designer instance and hands its controls over; its destructor unregisters
 * it. Each test resets the global declarations before and after, so G().rsJoins and the
 * registration never carry over between tests.
 */
#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "core/widgets/DesignerStatus.h"
#include "core/widgets/DesignerWindow.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"

#include <QGroupBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

using namespace tvl;

namespace {

// All controls are children of w, so the unique_ptr deleting w deletes them too.
struct Designer {
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    ui::StatusBar* status = new ui::StatusBar(w.get());
    ui::TabStrip* tabs = new ui::TabStrip(w.get());
    QGroupBox* values = new QGroupBox(w.get());
    QGroupBox* other = new QGroupBox(w.get());
    QPushButton* expand[2] = {new QPushButton(w.get()), new QPushButton(w.get())};

    Designer()
    {
        w->setObjectName("frmDesigner");
        RegisterDesignerInstance(w.get());
        ui::setControlName(status, "stbTVL");
        status->addPanel(0, "Status");
        ui::setControlName(tabs, "TabDesigner");
        for (int i = 0; i < 5; ++i) tabs->addTab(new QWidget, QString::number(i));
        ui::setControlName(values, "fraValues");
        ui::setControlName(other, "fraQueryOptions");
        ui::setControlName(expand[0], "cmdExpand", 0);
        ui::setControlName(expand[1], "cmdExpand", 1);
        w->show();
        SetDesignerControls(w.get(), {.stbTVL = status, .TabDesigner = tabs, .cmdExpand = {expand[0], expand[1]}});
    }
    // Unregistering here is what makes SetStatusText fail again once the Designer goes out of
    // scope.
    ~Designer() { UnregisterDesignerInstance(w.get()); }
};

class DesignerStatusTest : public ::testing::Test {
protected:
    void SetUp() override { resetDesignerGlobalDeclarations(); }
    void TearDown() override { resetDesignerGlobalDeclarations(); }
};

TEST_F(DesignerStatusTest, StatusTextNeedsTheDesigner)
{
    // No designer has been registered yet, so there is nowhere to put the text.
    EXPECT_TRUE(SetStatusText("Ready ..").failed());
    Designer d;
    ASSERT_TRUE(SetStatusText("Ready ..").isOk());
    // The text is read back from panel 1 with one space put before it.
    EXPECT_EQ(d.status->PanelText(1), " Ready ..");
    EXPECT_FALSE(StatusShowsBusyState());
    // Only the upper-case executing text switches the busy state on, and StatusShows then matches
    // the execute key's English text but not the values key's.
    ASSERT_TRUE(SetStatusText("EXECUTING QUERY - 3 s").isOk());
    EXPECT_TRUE(StatusShowsBusyState());
    EXPECT_TRUE(StatusShows("ExecuteQuery_Status", "Executing Query"));
    EXPECT_FALSE(StatusShows("Values_Status", "Retrieving Values"));
}

TEST_F(DesignerStatusTest, EnableDesignerUILeavesTab3TheNamedFrameAndJoinlessTab1)
{
    Designer d;
    // Tab 1 is switched off first so that the enabling below can be seen to leave it off.
    d.tabs->setTabEnabled(1, false);
    // The frame passed here is the only frame that stays enabled, and tab 3 is the only tab that
    // does.
    EnableDesignerUI(false, d.values);
    EXPECT_FALSE(d.expand[0]->isEnabled());
    EXPECT_FALSE(d.expand[1]->isEnabled());
    EXPECT_FALSE(d.tabs->TabEnabled(0));
    EXPECT_FALSE(d.tabs->TabEnabled(1));
    EXPECT_FALSE(d.tabs->TabEnabled(2));
    EXPECT_TRUE(d.tabs->TabEnabled(3));
    EXPECT_FALSE(d.tabs->TabEnabled(4));
    EXPECT_TRUE(d.values->isEnabled());
    EXPECT_FALSE(d.other->isEnabled());

    EnableDesignerUI(true);
    EXPECT_FALSE(d.tabs->TabEnabled(1));  // no join: left as it was
    EXPECT_TRUE(d.tabs->TabEnabled(0));
    EXPECT_TRUE(d.other->isEnabled());

    // A joins recordset with one row ("Orders") is what lets enabling switch tab 1 back on.
    RecordsetPtr joins = Recordset::create();
    ASSERT_TRUE(joins->AppendField("TableFrom", adVarChar, 100).isOk());
    ASSERT_TRUE(joins->Open().isOk());
    ASSERT_TRUE(joins->AddNew().isOk());
    ASSERT_TRUE(joins->SetValue(0, "Orders").isOk());
    ASSERT_TRUE(joins->Update().isOk());
    G().rsJoins = joins;
    EnableDesignerUI(true);
    EXPECT_TRUE(d.tabs->TabEnabled(1));
}

}  // namespace
