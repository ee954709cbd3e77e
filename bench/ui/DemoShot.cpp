// Paints a small window made of the user-interface wrappers into a PNG (first argument), so the
// look of the controls can be checked without a display.
#include "platform/ui/CheckBox.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/RichTextBox.h"
#include "platform/ui/StatusBar.h"
#include "platform/ui/TabStrip.h"
#include "platform/ui/Twips.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

using namespace tvl;
using namespace tvl::ui;

int main(int argc, char** argv)
{
    // Offscreen rendering is chosen only when QT_QPA_PLATFORM is unset, so a platform the caller
    // picked still wins; it has to be set before QApplication is built, because the platform
    // plugin is loaded then.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("ui-demo.png");

    QWidget window;
    window.setWindowTitle("Query Designer");
    auto* top = new QVBoxLayout(&window);

    auto* tabs = new TabStrip;
    setControlName(tabs, "TabSQL");
    top->addWidget(tabs, 1);

    // Statement page: the rich text box with coloured keywords.
    auto* sql = new RichTextBox;
    setControlName(sql, "txtSQL");
    // The lines end in \r\n, and the positions that indexOf finds below count those two
    // characters.
    const QString text = "SELECT Customers.City, Count(Orders.OrderID) AS CountOfOrders\r\n"
                         "FROM Customers INNER JOIN Orders ON Customers.CustomerID = Orders.CustomerID\r\n"
                         "WHERE Orders.Freight > 10\r\nGROUP BY Customers.City";
    sql->setText(text);
    for (const char* kw : {"SELECT", "FROM", "INNER JOIN", "ON", "WHERE", "GROUP BY", "AS"}) {
        // Each search restarts one character past the last hit, so every occurrence is coloured.
        // Matching is by case-sensitive substring, so a keyword inside a longer upper-case word
        // would be coloured too.
        for (int at = text.indexOf(QLatin1String(kw)); at >= 0; at = text.indexOf(QLatin1String(kw), at + 1))
            sql->colour(at, int(strlen(kw)), Qt::blue);
    }
    // The length of 5 covers "Count" only, so the opening parenthesis keeps the default colour.
    sql->colour(text.indexOf("Count("), 5, Qt::darkMagenta);
    tabs->addTab(sql, "SELECT");
    tabs->addTab(new QWidget, "UPDATE");
    tabs->addTab(new QWidget, "DELETE");

    // Criteria page: the grid over a small recordset, with a cell button.
    RecordsetPtr rs = Recordset::create();
    (void)rs->AppendField("Customers.City", adVarChar, 30);
    (void)rs->AppendField("Orders.Freight", adVarChar, 30);
    (void)rs->Open();
    // Each pair fills the two criteria cells of one row. An empty second text skips SetValue, so
    // that cell stays unset: three rows, with column 1 empty in the second.
    for (auto [a, b] : {std::pair{"= 'Berlin'", "> 10"}, std::pair{"LIKE 'B%'", ""}, std::pair{"", "< 100"}}) {
        (void)rs->AddNew();
        (void)rs->SetValue(0, QString::fromLatin1(a));
        if (*b) (void)rs->SetValue(1, QString::fromLatin1(b));
        (void)rs->Update();
    }
    auto* grid = new DataGrid;
    setControlName(grid, "dgrCriteria");
    (void)grid->setDataSource(rs);
    grid->setAllowAddNew(true);
    grid->setColumnWidth(0, 2400);
    grid->setColumnWidth(1, 2400);
    grid->setColumnButton(1, true);
    grid->setCurrentCell(0, 1);
    tabs->addTab(grid, "Criteria");
    // Hiding tabs 1 and 2 leaves SELECT and Criteria visible. Criteria keeps index 3, which
    // setTab(3) relies on further down.
    tabs->setTabVisible(1, false);
    tabs->setTabVisible(2, false);

    auto* row = new QHBoxLayout;
    top->addLayout(row);
    auto* fields = new ListBox;
    setControlName(fields, "lstSelectedFields");
    fields->AddItems({"Customers.City", "Orders.OrderID", "Orders.Freight"});
    (void)fields->setListIndex(1);
    // The height is given as 900 twips and converted to pixels for this widget's vertical scale.
    fields->setFixedHeight(twipsToPixelsY(900, fields));
    row->addWidget(fields);

    auto* kinds = new QGroupBox("Statement");
    auto* kindLayout = new QGridLayout(kinds);
    const char* names[] = {"SELECT", "UPDATE", "DELETE", "APPEND", "MAKE TABLE"};
    for (int i = 0; i < 5; ++i) {
        auto* opt = new OptionButton(names[i]);
        setControlName(opt, "optSQLCom", i);
        // Row i / 3 and column i % 3 put the five buttons in two rows, three then two. For
        // example, i = 4 lands in row 1, column 1.
        kindLayout->addWidget(opt, i / 3, i % 3);
    }
    // The buttons are found again by name and index; index 0 is the SELECT button.
    findControl<OptionButton>(kinds, "optSQLCom", 0)->setValue(true);
    row->addWidget(kinds);

    auto* side = new QVBoxLayout;
    row->addLayout(side);
    auto* table = new ComboBox;
    setControlName(table, "cmbAppendTable");
    table->setLocked(true);
    table->setSorted(true);
    table->AddItems({"", "Orders", "Customers", "Employees"});
    (void)table->setListIndex(1);
    side->addWidget(table);
    auto* distinct = new CheckBox("  Distinct :");
    setControlName(distinct, "chkDistinct");
    distinct->setValue(vbChecked);
    side->addWidget(distinct);
    auto* buttons = new QHBoxLayout;
    side->addLayout(buttons);
    for (int i = 0; i < 2; ++i) {
        // Both buttons share one name, with index 0 for Execute and 1 for Stop.
        auto* b = new CommandButton(i ? "Stop" : "Execute");
        setControlName(b, "cmdRunQuery", i);
        buttons->addWidget(b);
    }

    auto* progress = new ProgressBar;
    setControlName(progress, "prgbTVL");
    (void)progress->setValue(40);
    top->addWidget(progress);
    auto* status = new StatusBar;
    setControlName(status, "stbTVL");
    status->addPanel(0, " Executing Query");
    status->addPanel(2400, "Rows: 3");
    top->addWidget(status);

    window.resize(760, 440);
    window.show();
    // Pending layout and paint events are processed first, so that grab() captures the finished
    // window.
    QApplication::processEvents();
    const bool saved = window.grab().save(out);
    // The comma operator runs these in order: switch to the Criteria tab, let it lay out and
    // paint, then grab.
    QPixmap criteria = (tabs->setTab(3), QApplication::processEvents(), window.grab());
    // If the output name has no ".png", the second path equals the first and its image replaces
    // it.
    const QString second = QString(out).replace(".png", "-grid.png");
    // The second image is saved only after the first save succeeds, and the exit code is 0 only
    // when both succeed.
    return saved && criteria.save(second) ? 0 : 1;
}
