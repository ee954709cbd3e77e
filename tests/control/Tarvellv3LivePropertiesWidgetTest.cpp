// Live properties while a designer window is loaded on the thread, and after it is gone.
#include "control/Tarvellv3.h"
#include "core/DesignerGlobalDeclarations.h"
#include "core/DesignerInstance.h"
#include "platform/component/FilePropertyBag.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>
#include <memory>

using tvl::G;
using tvl::control::Tarvellv3;

namespace {

// Stands in for the designer window the control opens: the control's show registers it, and it
// installs the hooks the live properties use, acting on its own export button, frame and tab
// strip.
struct FakeDesigner {
    explicit FakeDesigner(Tarvellv3& control)
    {
        window = std::make_unique<QWidget>();
        window->setObjectName(QStringLiteral("frmDesigner"));
        frame = new QFrame(window.get());
        frame->setObjectName(QStringLiteral("fraExcel"));
        button = new QPushButton(QStringLiteral("Export Query Results to Excel"), frame);
        button->setObjectName(QStringLiteral("cmdExcel"));
        tabs = new tvl::ui::TabStrip(window.get());
        tabs->setObjectName(QStringLiteral("TabDesigner"));
        for (int i = 0; i < 6; ++i) tabs->addTab(new QWidget, QString::number(i));
        window->move(100, 80);
        tvl::DesignerHooks h;
        h.show = [this](bool) {
            window->show();
            tvl::RegisterDesignerInstance(window.get());
        };
        h.exportButtonVisible = [this] { return !button->isHidden(); };
        h.setExportButtonVisible = [this](bool v) {
            button->setVisible(v);
            frame->setVisible(v);
        };
        h.exportButtonCaption = [this] { return button->text(); };
        h.setExportButtonCaption = [this](const QString& c) { button->setText(c); };
        h.setResultsTabVisible = [this](bool v) { tabs->setTabVisible(4, v); };
        tvl::SetDesignerHooks(std::move(h));
        control.TVLShowTarvell();
    }
    ~FakeDesigner()
    {
        tvl::SetDesignerHooks({});
        tvl::UnregisterDesignerInstance(window.get());
    }
    std::unique_ptr<QWidget> window;
    QFrame* frame;
    QPushButton* button;
    tvl::ui::TabStrip* tabs;
};

class LiveProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        tvl::resetDesignerGlobalDeclarations();
        control.InitProperties();
    }
    Tarvellv3 control;
};

}  // namespace

TEST_F(LiveProperties, WithoutADesignerTheyAreStored)
{
    EXPECT_EQ(tvl::DesignerInstance(), nullptr);
    QWidget notTopLevel;
    QWidget inner(&notTopLevel);
    inner.setObjectName(QStringLiteral("frmDesigner"));
    EXPECT_EQ(tvl::DesignerInstance(), nullptr);
    control.TVLFormSetFocus();  // nothing to focus: no error
    control.setProperty("TVLFormTop", 600);
    EXPECT_EQ(control.property("TVLFormTop").toInt(), 600);
}

TEST_F(LiveProperties, ADesignerTakesTheValuesInsteadOfTheStoredOnes)
{
    control.setProperty("TVLFormTop", 1500);
    control.setProperty("TVLEnableDataExportButton", true);
    G().gEnableDataExportButton = true;
    {
        FakeDesigner designer(control);
        ASSERT_EQ(tvl::DesignerInstance(), designer.window.get());
        QSignalSpy spy(&control, &Tarvellv3::PropertyChanged);
        tvl::component::FilePropertyBag saved;
        control.WriteProperties(saved);  // nothing left to save

        control.setProperty("TVLFormTop", 3000);
        EXPECT_EQ(designer.window->pos().y(), tvl::ui::twipsToPixelsY(3000, designer.window.get()));
        EXPECT_EQ(control.property("TVLFormTop").toInt(),
                  tvl::ui::pixelsToTwipsY(designer.window->pos().y(), designer.window.get()));
        control.setProperty("TVLFormLeft", 1200);
        EXPECT_EQ(designer.window->pos().x(), tvl::ui::twipsToPixelsX(1200, designer.window.get()));

        control.setProperty("TVLEnableDataExportButton", false);
        EXPECT_TRUE(designer.button->isHidden());
        EXPECT_TRUE(designer.frame->isHidden());
        EXPECT_FALSE(control.property("TVLEnableDataExportButton").toBool());
        EXPECT_TRUE(G().gEnableDataExportButton);

        control.setProperty("TVLDataExportBtnCaption", QStringLiteral("Save rows"));
        EXPECT_EQ(designer.button->text(), QStringLiteral("Save rows"));
        EXPECT_EQ(control.property("TVLDataExportBtnCaption").toString(), QStringLiteral("Save rows"));

        control.setProperty("TVLDisableDefaultExportToExcel", true);
        EXPECT_TRUE(G().gDisableDefaultExportToExcel);
        control.setProperty("TVLMinWindowOnQueryExecution", true);
        EXPECT_TRUE(G().gMinWindowOnQueryExecution);
        EXPECT_TRUE(control.property("TVLMinWindowOnQueryExecution").toBool());

        control.setProperty("TVLFormVisible", false);
        EXPECT_FALSE(designer.window->isVisible());
        EXPECT_FALSE(control.property("TVLFormVisible").toBool());
        control.TVLFormSetFocus();  // a hidden window: ignored

        // Each set that changed what the host reads is heard once; the stored values did not
        // change, so there is nothing new to save.
        QStringList heard;
        for (const QList<QVariant>& signal : spy) heard << signal.at(0).toString();
        EXPECT_EQ(heard,
                  (QStringList{"TVLFormTop", "TVLFormLeft", "TVLEnableDataExportButton", "TVLDataExportBtnCaption",
                               "TVLDisableDefaultExportToExcel", "TVLMinWindowOnQueryExecution", "TVLFormVisible"}));
        EXPECT_FALSE(control.PropertiesChanged());
    }
    // Gone: the stored values come back.
    EXPECT_EQ(control.property("TVLFormTop").toInt(), 1500);
    EXPECT_EQ(control.property("TVLFormLeft").toInt(), 2295);
    EXPECT_TRUE(control.property("TVLEnableDataExportButton").toBool());
    EXPECT_EQ(control.property("TVLDataExportBtnCaption").toString(), QStringLiteral("Export Query Results to Excel"));
    EXPECT_FALSE(control.property("TVLDisableDefaultExportToExcel").toBool());
    EXPECT_TRUE(control.property("TVLFormVisible").toBool());
}

TEST_F(LiveProperties, ResultsAndTheResultsRecordsetWhileADesignerIsLoaded)
{
    struct Step {
        const char* name;
        bool value;
        bool gCreate, gShow;  // afterwards
    };
    FakeDesigner designer(control);
    G().gCreateQueryRecordset = true;
    G().gShowQueryResults = true;
    const Step steps[] = {
        {"TVLShowQueryResults", false, true, false},
        {"TVLCreateQueryRecordset", false, false, false},
        {"TVLShowQueryResults", true, false, false},    // refused: no results recordset
        {"TVLCreateQueryRecordset", true, true, true},  // the stored value is True: results on
    };
    int n = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(n++);
        control.setProperty(s.name, s.value);
        EXPECT_EQ(G().gCreateQueryRecordset, s.gCreate);
        EXPECT_EQ(G().gShowQueryResults, s.gShow);
        EXPECT_EQ(control.property("TVLShowQueryResults").toBool(), s.gShow);
        // Only the results recordset setting shows or hides the results tab.
        if (QLatin1String(s.name) == QLatin1String("TVLCreateQueryRecordset"))
            EXPECT_EQ(designer.tabs->TabVisible(4), s.gShow);
    }
    EXPECT_TRUE(control.settings().TVLShowQueryResults);  // stored value untouched

    // With the stored value False, switching the recordset back on leaves results as they were.
    designer.window.reset();
    control.setProperty("TVLCreateQueryRecordset", false);
    FakeDesigner again(control);
    G().gShowQueryResults = false;
    control.setProperty("TVLCreateQueryRecordset", true);
    EXPECT_TRUE(G().gCreateQueryRecordset);
    EXPECT_FALSE(G().gShowQueryResults);
    EXPECT_FALSE(again.tabs->TabVisible(4));
}

// A designer another control opened is that control's: this one's properties keep their values
// without acting on it or on the shared state it reads.
TEST_F(LiveProperties, AnotherControlsDesignerIsLeftAlone)
{
    Tarvellv3 opener;
    opener.InitProperties();
    FakeDesigner designer(opener);
    G().gFormVisible = true;
    control.setProperty("TVLFormVisible", false);
    control.setProperty("TVLFormTop", 3000);
    control.setProperty("TVLEnableDataExportButton", false);
    control.setProperty("TVLPromptUserSave", false);
    EXPECT_TRUE(designer.window->isVisible());
    EXPECT_FALSE(designer.button->isHidden());
    EXPECT_TRUE(G().gFormVisible);
    EXPECT_TRUE(G().gPromptUserSave);
    EXPECT_FALSE(control.property("TVLFormVisible").toBool());
    EXPECT_EQ(control.property("TVLFormTop").toInt(), 3000);
    EXPECT_FALSE(control.property("TVLEnableDataExportButton").toBool());
    EXPECT_TRUE(opener.property("TVLFormVisible").toBool());
}
