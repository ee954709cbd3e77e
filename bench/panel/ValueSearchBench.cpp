// Prints, for fields of a table of 1,000,000 rows (tools/sampledb --large-rows), the time from a
// press of the value search button to the filled value list, beside the same SELECT DISTINCT run
// alone through the data layer in this process (goal: at most 1.3x + 50 ms), and the time from a
// press of Stop during such a search to the window at rest (goal: under 100 ms).
#include "bench/BenchFigures.h"
#include "control/Tarvellv3.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "designer/panel/FieldValues.h"
#include "designer/panel/QueryPanel.h"
#include "designer/panel/ValueSearch.h"
#include "designer/window/DesignerWindowHooks.h"
#include "designer/window/frmDesigner.h"
#include "platform/data/Connection.h"
#include "platform/ui/ComboBox.h"
#include "platform/ui/CommandButton.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"
#include "platform/ui/TabStrip.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tvl;
using namespace tvlbench;

namespace {

// Reports the failure on stderr under the benchmark's name and ends the process with status 1, so
// no figure is printed from a half-prepared window.
[[noreturn]] void die(const char* what)
{
    std::fprintf(stderr, "bench_value_search: %s\n", what);
    std::exit(1);
}

// Selects the first entry whose text equals text exactly; returns false when no entry matches or
// when setting the index does not succeed, and every caller turns false into die.
bool pick(ui::ListBox* list, const QString& text)
{
    for (int i = 0; i < list->ListCount(); ++i)
        if (list->List(i) == text) return list->setListIndex(i).isOk();
    return false;
}

// Elapsed time in milliseconds at nanosecond resolution, e.g. 1,234,567 ns gives 1.234567 ms.
double ms(const QElapsedTimer& t) { return t.nsecsElapsed() / 1e6; }

// The statement alone: opened through the data layer on a connection of its own, every row read.
double alone(const QString& path, const QString& sql, long* rows)
{
    // A connection apart from the designer's, so the reference runs the statement with nothing the
    // designer has opened.
    ConnectionPtr c = Connection::create();
    if (!c->Open(QStringLiteral("Provider=SQLite;Data Source=") + path).isOk()) die("cannot open the database");
    c->SetCommandTimeout(600);
    // The clock starts after the open, so only the statement and the reading of its rows are
    // timed.
    QElapsedTimer t;
    t.start();
    RecordsetPtr rs = Recordset::create();
    // With a client cursor the rows are read during Open, so the time includes fetching them and
    // RecordCount gives the count the designer's list is checked against.
    rs->SetCursorLocation(adUseClient);
    if (!rs->Open(sql, c, adOpenForwardOnly, adLockReadOnly, adCmdText).isOk()) die("the statement failed");
    *rows = rs->RecordCount();
    return ms(t);
}

}  // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform so the window can be built without a display; a
    // platform already set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString path = QStringLiteral(TVL_LARGE_DB);
    // A first argument not starting with '-' is taken as the database path; otherwise the path
    // built in as TVL_LARGE_DB is used.
    if (argc > 1 && argv[1][0] != '-') path = QString::fromLocal8Bit(argv[1]);
    if (!QFileInfo::exists(path)) die("no database (build the large_db target)");

    resetDesignerGlobalDeclarations();
    window::InstallDesignerWindowHooks();
    // The scripted message box stands in for real ones while the guard lives, so no box waits for
    // a click during the run.
    ui::ScriptedMessageBox messages;
    ui::ServiceOverride<ui::MessageBoxService> messagesGuard{messages};
    auto ctl = std::make_unique<control::Tarvellv3>();
    ctl->InitProperties();
    clsMakeConnection::NewQueryArgs args;
    args.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + path;
    args.AutoPopulateTableCollection = true;
    args.TableQualifier = clsMakeConnection::tqNone;
    if (!G().gMakeConnection->tryNewQuery(args).isOk()) die("cannot bind the designer");
    ctl->TVLShowTarvell();
    window::frmDesigner* f = window::LoadedDesigner();
    if (!f) die("no designer");
    window::DesignerUi& ui = f->ui();
    // BigTable is moved into the query, tab 2 adds its two fields, and tab 3 holds the criteria
    // with the value search.
    if (!pick(ui.lstPMWTableSelection, QStringLiteral("BigTable"))) die("no BigTable");
    ui.cmdPMWTableRight->click();
    (void)ui.TabDesigner->setTab(2);
    for (const char* field : {"BigTable.Name", "BigTable.Quantity"}) {
        if (!pick(ui.lstPMWFieldFrom, QString::fromLatin1(field))) die("no field");
        ui.cmdPMWFieldRight->click();
    }
    (void)ui.TabDesigner->setTab(3);
    panel::ValueSearch& search = f->panel().valueSearch();

    // Selects the field line and the = operator, the state in which the value search button fills
    // the value lists.
    auto choose = [&](const char* line) {
        if (!pick(ui.lstSelectedFields, QString::fromLatin1(line)) || !pick(ui.lstOperands, QStringLiteral("=")))
            die("cannot choose the field");
    };
    // Empties both value lists and lets pending events run, so each press starts from empty lists
    // and the count check sees only that press's values.
    auto clearLists = [&] {
        ui.cmbAvailableValues1->Clear();
        ui.cmbAvailableValues2->Clear();
        QCoreApplication::processEvents();
    };

    std::printf("value search over %s (1,000,000 rows)\n", qPrintable(QFileInfo(path).fileName()));
    for (const char* line : {"Name", "Quantity"}) {
        choose(line);
        clearLists();
        ui.cmdFieldValues->click();  // warms the file cache and the statement
        // Read after the warming press, so the reference runs the same SQL the button ran.
        const QString sql = search.fieldValues()->statement();
        // Each figure keeps the best of three; the start of 1e18 makes the first run always lower.
        double press = 1e18, reference = 1e18;
        long rows = 0;
        // Reference and press alternate so both see the same machine load.
        for (int i = 0; i < 3; ++i) {
            reference = std::min(reference, alone(path, sql, &rows));
            clearLists();
            QElapsedTimer t;
            t.start();
            // The time is read when click returns; the count check below shows the list is
            // complete by then.
            ui.cmdFieldValues->click();
            press = std::min(press, ms(t));
            if (ui.cmbAvailableValues1->ListCount() != rows) die("the list does not hold every value");
        }
        // For example, a reference of 400 ms gives a goal of 1.3 × 400 + 50 = 570 ms.
        const double goal = 1.3 * reference + 50;
        std::printf("  %-8s %6ld values: press to filled list %.0f ms, SELECT DISTINCT alone %.0f ms, ratio %.2f "
                    "(goal: at most 1.3x + 50 ms = %.0f ms: %s)\n",
                    line, rows, press, reference, press / reference, goal, press <= goal ? "met" : "NOT met");
    }

    // Stop, pressed once the search has run for a while, to the window at rest.
    choose("Name");
    std::vector<double> latencies;
    for (int i = 0; i < 7; ++i) {
        clearLists();
        QElapsedTimer sincePress, sinceStop;
        bool stopped = false;
        // The 1 ms poll fires while the search runs inside click; it presses Stop once the button
        // is enabled and 100 + 20·i ms have passed, i.e. 100 to 220 ms over the seven runs.
        QTimer poll;
        poll.setInterval(1);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (stopped || !ui.cmdStopValueSearch->isEnabled() || sincePress.elapsed() < 100 + 20 * i) return;
            stopped = true;
            sinceStop.start();
            ui.cmdStopValueSearch->click();
        });
        poll.start();
        sincePress.start();
        // Returns when the search ends, whether by Stop or by finishing.
        ui.cmdFieldValues->click();
        poll.stop();
        // If the search finished before the delay, there is no stop latency to record.
        if (!stopped) die("the search ended before Stop");
        latencies.push_back(ms(sinceStop));
        // At rest means the value search button shown again and the search no longer running.
        if (ui.cmdFieldValues->isHidden() || search.running()) die("not at rest after Stop");
    }
    std::printf("  Stop to rest: median %.1f ms, worst %.1f ms of %zu (goal: under 100 ms: %s)\n", median(latencies),
                *std::max_element(latencies.begin(), latencies.end()), latencies.size(),
                *std::max_element(latencies.begin(), latencies.end()) < 100 ? "met" : "NOT met");

    // Silent unload closes without questions; the deferred deletes are then run so the window's
    // objects go while QApplication still exists.
    G().gSilentUnload = true;
    f->Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
