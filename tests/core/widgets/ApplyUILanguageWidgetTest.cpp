/*
 * Tests ApplyUILanguage, which reads language rows from the file named in the shared declarations
 * and applies captions, tool tips, the UI font and right-to-left reading order to a window's
 * controls, matched by form object name, control name and index. The fixture writes each test's
 * rows into a temporary directory. Designer builds a window holding tab strips, labels, a frame, a
 * menu action, buttons and indexed control arrays, and registers it as the designer instance. That
 * registration lets SetExecuteButtonToolTip reach its run button.
 */
#include "core/DesignerGlobalDeclarations.h"
#include "core/LanguageFile.h"
#include "core/DesignerInstance.h"
#include "core/widgets/ApplyUILanguage.h"
#include "core/widgets/DesignerWindow.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/RightToLeft.h"
#include "platform/ui/TabStrip.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace tvl;

namespace {

// No control starts with this family, so finding it on a control shows the language font was set
// there.
const QString kFont = QStringLiteral("Language Test Font");

// Index is text, and an empty index means the row names no control-array element. Type defaults to
// Control; the tests show a Font row sets only the font and a Message row changes nothing on a
// control.
LanguageRow control(const QString& form, const QString& name, const QString& index, const QString& caption,
                    const QString& localCaption, const QString& tip = {}, const QString& localTip = {},
                    const QString& type = QStringLiteral("Control"))
{
    LanguageRow r;
    r.Type = type;
    r.Form = form;
    r.Control_Name = name;
    r.Index = index;
    r.Caption_English = caption;
    r.Caption_Local = localCaption;
    r.ToolTip_English = tip;
    r.ToolTip_Local = localTip;
    return r;
}

// A small designer window with the kinds of controls the language file reaches.
struct Designer {
    // Owns the window; every control below is a Qt child of it and is destroyed with it.
    std::unique_ptr<QWidget> w = std::make_unique<QWidget>();
    ui::TabStrip* tabs;
    ui::TabStrip* sqlTabs;
    QLabel* label;
    QLabel* queryName;
    QGroupBox* frame;
    QAction* menuItem;
    QPushButton* exit;
    QList<QRadioButton*> options;
    QList<ui::CommandButton*> run;

    // Indexed names make control arrays optQuery 0 to 2 and cmdRunQuery 0 to 1. TabDesigner
    // captions begin with a blank, which the tests show is kept when a caption is applied; TabSQL
    // captions have none.
    Designer()
    {
        w->setObjectName("frmDesigner");
        w->setWindowTitle("Designer");
        auto* layout = new QVBoxLayout(w.get());
        tabs = new ui::TabStrip(w.get());
        ui::setControlName(tabs, "TabDesigner");
        for (const char* c : {" Select Tables", " Build Joins", " Select Fields", " Build Query", " Query Results"})
            tabs->addTab(new QWidget, c);
        sqlTabs = new ui::TabStrip(w.get());
        ui::setControlName(sqlTabs, "TabSQL");
        for (const char* c : {"SELECT", "UPDATE"}) sqlTabs->addTab(new QWidget, c);
        label = new QLabel("Label", w.get());
        ui::setControlName(label, "lblX");
        queryName = new QLabel("[q]", w.get());
        ui::setControlName(queryName, "lblQueryName");
        frame = new QGroupBox("Frame", w.get());
        ui::setControlName(frame, "fraA");
        menuItem = new QAction("Sort Ascending", w.get());
        ui::setControlName(menuItem, "mnuSortAsc");
        exit = new QPushButton(w.get());
        ui::setControlName(exit, "cmdExit");
        exit->setToolTip("Exit");
        for (int i = 0; i < 3; ++i) {
            options << new QRadioButton(QString("opt%1").arg(i), w.get());
            ui::setControlName(options.back(), "optQuery", i);
        }
        for (int i = 0; i < 2; ++i) {
            run << new ui::CommandButton(QString(), w.get());
            ui::setControlName(run.back(), "cmdRunQuery", i);
        }
        for (QWidget* c : {static_cast<QWidget*>(tabs), static_cast<QWidget*>(sqlTabs), static_cast<QWidget*>(label),
                           static_cast<QWidget*>(queryName), static_cast<QWidget*>(frame), static_cast<QWidget*>(exit)})
            layout->addWidget(c);
        w->show();
        RegisterDesignerInstance(w.get());
        // Hands over run button 0 and the query name label, the two controls
        // SetExecuteButtonToolTip and the query name font check go through; run button 1 is never
        // handed over.
        SetDesignerControls(w.get(), {.cmdRunQuery0 = run[0], .lblQueryName = queryName});
    }
    // The destructor body runs before the members are destroyed, so the window is unregistered
    // while it still exists.
    ~Designer() { UnregisterDesignerInstance(w.get()); }
};

class ApplyUILanguageTest : public ::testing::Test {
protected:
    // Turns on the language file, points it into the temporary directory and sets a font and
    // right-to-left order, so each test can see them applied.
    void SetUp() override
    {
        resetDesignerGlobalDeclarations();
        G().gUseUILanguage = true;
        G().gLanguageDatFileLocation = dir.filePath("TVLv3_UI.dat");
        G().gUIFont.setFamily(kFont);
        G().gUITextRightToLeft = true;
    }
    void TearDown() override { resetDesignerGlobalDeclarations(); }
    // A failing ASSERT here returns only from this helper; the calling test carries on.
    void write(const std::vector<LanguageRow>& rows)
    {
        ASSERT_TRUE(WriteLanguageFile(G().gLanguageDatFileLocation, rows).isOk());
    }
    QTemporaryDir dir;
};

TEST_F(ApplyUILanguageTest, CaptionsToolTipsFontsAndReadingOrder)
{
    write({
        control("frmDesigner", "TabDesigner", "1", "Build Joins", ""),
        control("frmDesigner", "TabDesigner", "2", "", "", "", "Felder wählen"),
        control("frmDesigner", "TabSQL", "1", "UPDATE", "AKTUALISIEREN"),
        control("frmDesigner", "optQuery", "1", "GROUP", "GRUPPE"),
        control("frmDesigner", "mnuSortAsc", "", "Sort Ascending", "Aufsteigend", "tip", "Tipp"),
        control("frmDesigner", "cmdExit", "", "ignored", "ignored", "", "", "Font"),
        control("frmDesigner", "cmdExit", "", "", "", "Exit", "Beenden"),
        control("frmDesigner", "fraA", "", "", ""),  // both captions empty: left alone
        control("frmDesigner", "lblMissing", "", "Nobody", "Niemand"),
        control("frmDesigner", "Form", "", "Designer", "Entwurf"),
        control("frmOther", "lblX", "", "Other", "Andere"),
        control("frmDesigner", "lblX", "", "Label", "Etikett", "", "", "Message"),
    });
    Designer d;
    // An empty text as the form index counts as no index.
    EXPECT_TRUE(ApplyUILanguage(d.w.get(), QString()));

    // The local caption is empty, so the English caption applies, with the tab's leading blank.
    EXPECT_EQ(d.tabs->TabCaption(1), " Build Joins");    // English, with the blank in front
    EXPECT_EQ(d.tabs->TabCaption(2), " Select Fields");  // a tool tip row changes no caption
    EXPECT_EQ(d.tabs->toolTip(), QString::fromUtf8("Felder wählen"));
    EXPECT_EQ(d.tabs->font().family(), kFont);
    EXPECT_EQ(d.sqlTabs->TabCaption(1), "AKTUALISIEREN");  // no blank on TabSQL
    EXPECT_EQ(d.options[1]->text(), "GRUPPE");
    EXPECT_EQ(d.options[1]->font().family(), kFont);
    EXPECT_EQ(d.options[0]->text(), "opt0");
    EXPECT_EQ(d.menuItem->text(), "Aufsteigend");
    EXPECT_NE(d.menuItem->toolTip(), "Tipp");  // menus take captions only
    EXPECT_NE(d.menuItem->toolTip(), "tip");
    EXPECT_EQ(d.exit->text(), "");  // a Font row sets nothing but the font
    EXPECT_EQ(d.exit->toolTip(), "Beenden");
    EXPECT_EQ(d.exit->font().family(), kFont);
    EXPECT_EQ(d.frame->title(), "Frame");
    EXPECT_EQ(d.w->windowTitle(), "Entwurf");
    EXPECT_EQ(d.label->text(), "Label");  // rows of other windows and kinds ignored

    // Right-to-left order and the query name font reach controls that have no row in the file.
    EXPECT_TRUE(ui::rightToLeft(d.label));
    EXPECT_TRUE(ui::rightToLeft(d.frame));
    EXPECT_EQ(d.queryName->font().family(), kFont);
}

TEST_F(ApplyUILanguageTest, WithoutAFileOnlyReadingOrderAndTheQueryNameFont)
{
    write({control("frmDesigner", "lblX", "", "Label", "Etikett")});
    // With the file turned off, its rows are not applied, but reading order and the query name
    // font still are.
    G().gUseUILanguage = false;  // no designer loaded yet: the file is not used
    Designer d;
    ApplyUILanguage(d.w.get());
    EXPECT_EQ(d.label->text(), "Label");
    EXPECT_TRUE(ui::rightToLeft(d.label));
    EXPECT_TRUE(ui::rightToLeft(d.frame));
    EXPECT_EQ(d.queryName->font().family(), kFont);

    // A language file that does not exist still applies reading order, here turning right-to-left
    // off again.
    G().gUITextRightToLeft = false;
    G().gUseUILanguage = true;
    G().gLanguageDatFileLocation = dir.filePath("absent.dat");
    ApplyUILanguage(d.w.get());
    EXPECT_FALSE(ui::rightToLeft(d.label));
}

TEST_F(ApplyUILanguageTest, IndexedFormCaptionsFollowTheMode)
{
    // Form rows indexed 0 and 1: the form index passed in chooses which title row applies.
    write({control("frmFieldOrder", "Form", "0", "Group Fields", ""),
           control("frmFieldOrder", "Form", "1", "Order Fields", "Sortierung")});
    struct Case {
        const char* what;
        QVariant formIndex;
        const char* title;
    };
    // The index matches whether it is passed as an int or as text; an index with no row, no index
    // at all, or empty text leave the title as set.
    const Case cases[] = {
        {"Order mode", 1, "Sortierung"},
        {"Group mode as text", QString("0"), "Group Fields"},
        {"Calc mode: no row", 2, " Fields"},
        {"no index: indexed rows never apply", QVariant(), " Fields"},
        {"empty text counts as no index", QString(), " Fields"},
    };
    for (const Case& c : cases) {
        // A fresh dialog for each case, so one case's title cannot carry into the next.
        QWidget dialog;
        dialog.setObjectName("frmFieldOrder");
        dialog.setWindowTitle(" Fields");
        ApplyUILanguage(&dialog, c.formIndex);
        EXPECT_EQ(dialog.windowTitle(), c.title) << c.what;
    }
}

TEST_F(ApplyUILanguageTest, ExecuteButtonToolTips)
{
    LanguageRow statement = control("frmDesigner", "cmdRunQuery", "0", "", "", "Execute Query SQL", "");
    // Both rows name Execute_Query_Button; their indexes, 0 and 6, are what
    // SetExecuteButtonToolTip selects by.
    statement.UI_Item = "Execute_Query_Button";
    LanguageRow pad = control("frmDesigner", "cmdRunQuery", "6", "", "", "Execute Scratch SQL", "Notizblock ausführen");
    pad.UI_Item = "Execute_Query_Button";
    write({statement, pad});
    Designer d;
    ApplyUILanguage(d.w.get(), QString());
    // The index-0 row has no local tip, so its English tip is used.
    EXPECT_EQ(d.run[0]->toolTip(), "Execute Query SQL");  // indexed row, no FormIndex: element 0
    // Applies the row whose index is 6 to run button 0; an index with no row leaves the tip as it
    // was.
    SetExecuteButtonToolTip(6);
    EXPECT_EQ(d.run[0]->toolTip(), QString::fromUtf8("Notizblock ausführen"));
    SetExecuteButtonToolTip(3);  // no row: unchanged
    EXPECT_EQ(d.run[0]->toolTip(), QString::fromUtf8("Notizblock ausführen"));
    SetExecuteButtonToolTip(0);
    EXPECT_EQ(d.run[0]->toolTip(), "Execute Query SQL");
    EXPECT_TRUE(d.run[1]->toolTip().isEmpty());
}

}  // namespace
