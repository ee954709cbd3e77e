// Renders the designer on the sample database into the folder named by TVL_SCREENSHOT_DIR
// (skipped without it): one picture per main tab with two joins made and a criterion in the
// criteria grid, the criteria grid itself, the expanded SQL window, the GROUP BY question, and a
// sheet of every picture button with its tool tip. A look at the layout, not a check of it.
#include "DesignerFixture.h"
#include "SqlWindowHelpers.h"

#include "designer/panel/QueryPanel.h"
#include "designer/window/MainTabs.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/TabStrip.h"

#include <QDir>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>

using namespace tvl;
using tvltest::DesignerHost;

namespace {

// Every picture button of the window in rows: its face as the window shows it, its picture at
// 24 and 48 pixels, greyed at 24, then its name and tool tip.
QImage pictureButtonSheet(const QList<ui::CommandButton*>& buttons)
{
    constexpr int kRow = 56, kWidth = 760;
    QImage sheet(kWidth, kRow * int(buttons.size()) + 8, QImage::Format_ARGB32);
    sheet.fill(Qt::white);
    QPainter p(&sheet);
    int y = 4;
    for (ui::CommandButton* b : buttons) {
        const QSize size = b->size().isEmpty() ? QSize(40, 30) : b->size();
        QPixmap face(size);
        b->render(&face);
        p.drawPixmap(8, y + (kRow - size.height()) / 2, face);
        p.drawPixmap(110, y + 16, b->icon().pixmap(24));
        p.drawPixmap(150, y + 4, b->icon().pixmap(48));
        p.drawPixmap(210, y + 16, b->icon().pixmap(24, QIcon::Disabled));
        const QVariant index = b->property("Index");
        const QString name =
            b->objectName() + (index.isValid() ? QStringLiteral("(%1)").arg(index.toInt()) : QString());
        p.drawText(QRect(250, y, kWidth - 250, kRow), Qt::AlignVCenter,
                   name + QStringLiteral("  \"") + b->toolTip() + '"');
        y += kRow;
    }
    return sheet;
}

}  // namespace

TEST_F(DesignerHost, ScreenshotOfEveryMainTab)
{
    const QString dir = tvltest::screenshotFolder();
    if (dir.isEmpty()) GTEST_SKIP() << "TVL_SCREENSHOT_DIR not set";
    auto save = [&](QWidget* w, const QString& name) { tvltest::saveScreenshot(w, dir, name); };
    ctl->setTVLJoinTypesSupported(control::Tarvellv3::jtInnerOuterAndFullOuterJoin);
    connectBound();
    window::frmDesigner* f = show();
    ASSERT_NE(f, nullptr);
    window::DesignerUi& ui = f->ui();
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseTables(ui, {"Customers", "Orders", "Employees"}));
    ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, "Customers", "Orders", ">="));
    ASSERT_NO_FATAL_FAILURE(tvltest::join(ui, "Orders", "Employees", "="));
    ASSERT_NO_FATAL_FAILURE(tvltest::chooseFields(
        ui, {"Customers.CompanyName", "Customers.ContactName", "Orders.OrderDate", "Employees.LastName"}));
    ui.TabDesigner->setTab(3);

    // A criterion in the grid.
    ui.TabSQL->setTab(5);
    const RecordsetPtr where = G().rsWhere();
    ASSERT_TRUE(where->AddNew().isOk());
    ASSERT_TRUE(where->SetValue(1, QStringLiteral("LIKE 'Maria%'")).isOk());
    ASSERT_TRUE(where->Update().isOk());
    f->panel().BindCriteriaGrid();
    save(f, QStringLiteral("designer-criteria-grid"));
    save(ui.dgrSQL, QStringLiteral("criteria-grid"));
    ui.TabSQL->setTab(0);

    RecordsetPtr results = Recordset::create();
    ASSERT_TRUE(results->Open(QStringLiteral("SELECT * FROM Customers"), G().gConnection()).isOk());
    G().rsQueryResults = results;
    (void)ui.dgrQueryResults->setDataSource(results);
    ui.txtSQLErrors->setText(QStringLiteral("Query executed successfully."));
    ui.cmdExcel->setEnabled(true);

    for (int tab = 0; tab <= 4; ++tab) {
        ui.TabDesigner->setTab(tab);
        save(f, QStringLiteral("designer-tab%1").arg(tab));
    }
    ui.TabDesigner->setTab(1);
    ui.dgrJoins->split(0)->horizontalScrollBar()->setValue(ui.dgrJoins->split(0)->horizontalScrollBar()->maximum());
    save(f, QStringLiteral("designer-tab1-scrolled"));
    ui.TabDesigner->setTab(3);
    f->mainTabs().cmdExpand_Click(0);
    save(f, QStringLiteral("designer-tab3-expanded"));
    // The question a GROUP BY commit asks, as its box shows it.
    const std::unique_ptr<QMessageBox> question =
        ui::MakeMessageBox({QStringLiteral("Do you want to include COUNT(ProductID) as an Output Field ?"),
                            ui::vbYesNo | ui::vbQuestion, G().gRunTimeControlCaption, f});
    question->show();
    save(question.get(), QStringLiteral("group-output-question"));
    question->hide();

    QList<ui::CommandButton*> buttons;
    for (ui::CommandButton* b : f->findChildren<ui::CommandButton*>())
        if (!b->icon().isNull()) buttons << b;
    constexpr int kPerSheet = 14;
    for (int i = 0; i * kPerSheet < buttons.size(); ++i)
        ASSERT_TRUE(pictureButtonSheet(buttons.mid(i * kPerSheet, kPerSheet))
                        .save(QDir(dir).filePath(QStringLiteral("picture-buttons-%1.png").arg(i + 1))));
}
