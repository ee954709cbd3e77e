// The demonstration program's memory around large results, as its user meets it: the host window
// (its control loaded by class name, as the program loads it) opens the designer in bound mode on
// 1,000,000 rows x 10 mixed columns of SQLite, the whole table is chosen and run twice from the
// designer's Execute button, and the designer is closed. Resident memory above the open
// designer's before any run, beside the CSV text of the same rows, CPU beside wall:
//  - each run's peak and the memory after it, while the host window's grid shows its results
//    (goal: the second run's peak at most 1.1 times the first's; the host lets the previous
//    results go when it hears BeforeQueryExecution);
//  - after closing the designer, with the host's grid still showing the last results (they stay
//    shown until the next query), and once the host has let them go as its Exit does (the grid
//    unbound and TVLCloseTarvell called with no designer open, which releases the control's event
//    bridge and the results no host shows) (goal: within 32 MB of the open designer before any run).
// The reference, in the same run: the host keeping its results until the next ones come (its
// handler of BeforeQueryExecution disconnected), as it did before it let them go.
// Run: bench_demo_memory [work folder]   (default /tmp/tvl-bench-run; the database is made on first use)
#include "bench/BenchFigures.h"
#include "bench/LargeTable.h"
#include "demo/DemoProgram.h"
#include "demo/ResultsGrid.h"
#include "demo/frmDemo.h"
#include "platform/ui/ControlArray.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListView>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <vector>

using namespace tvl;
using namespace tvl::demo;
using namespace tvlbench;

namespace {

double rssMb() { return double(statusKb("VmRSS:")) / 1024.0; }

// The event loop run until what is queued and deleted later has been done (the designer's window
// is deleted later, and the heap trimmed after it).
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
}

struct Run {
    double peakMb = 0, afterMb = 0;  // above the open designer before any run
    double wallMs = 0, cpuMs = 0;
};

struct Cycle {
    Run one, two;
    double shownMb = 0;     // the designer closed, the host's grid showing the last results
    double releasedMb = 0;  // and once the host has let them go
    bool rowsRight = false;
};

template <class T>
T* named(QWidget* root, const char* name, int index = -1)
{
    return ui::findControl<T>(root, QString::fromLatin1(name), index);
}

bool click(QWidget* designer, const char* name, int index = -1)
{
    auto* button = named<QAbstractButton>(designer, name, index);
    if (!button || !button->isEnabled()) return false;
    button->click();
    return true;
}

bool chooseTab(QWidget* designer, int tab)
{
    QWidget* strip = named<QWidget>(designer, "TabDesigner");
    auto* bar = strip ? strip->findChild<QTabBar*>() : nullptr;
    if (!bar) return false;
    bar->setCurrentIndex(tab);
    return bar->currentIndex() == tab;
}

// The table chosen with every field, on the Build Query tab, as its user does.
bool chooseWholeTable(QWidget* designer, const QString& table)
{
    auto* list = named<QListView>(designer, "lstPMWTableSelection");
    if (!list) return false;
    QAbstractItemModel* model = list->model();
    const QModelIndexList found = model->match(model->index(0, 0), Qt::DisplayRole, table, 1, Qt::MatchExactly);
    if (found.isEmpty()) return false;
    list->selectionModel()->setCurrentIndex(found.front(), QItemSelectionModel::ClearAndSelect);
    return click(designer, "cmdPMWTableRight") && chooseTab(designer, 2) && click(designer, "cmdPMWFieldRightAll") &&
           chooseTab(designer, 3);
}

// One press of Execute, measured from before it to after its results are shown.
Run execute(QWidget* designer, double openMb)
{
    Run r;
    (void)chooseTab(designer, 3);
    QApplication::processEvents();
    resetPeakMemory();
    const double cpu0 = processCpuMs();
    QElapsedTimer clock;
    clock.start();
    if (!click(designer, "cmdRunQuery", 0)) std::fprintf(stderr, "Execute could not be pressed\n");
    QApplication::processEvents();
    r.wallMs = double(clock.nsecsElapsed()) / 1e6;
    r.cpuMs = processCpuMs() - cpu0;
    r.peakMb = double(statusKb("VmHWM:")) / 1024.0 - openMb;
    r.afterMb = rssMb() - openMb;
    return r;
}

// A bound query on the database opened from the host window; inside the modal designer the whole
// table is run twice and the designer closed by its host.
Cycle measure(frmDemo& host, DemoContext& context, const QString& db, long rows)
{
    context.connection.gConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + db;
    context.connection.gCommandTimeout = 600;
    Cycle c;
    double openMb = 0;
    bool ran = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* designer = QApplication::activeModalWidget();
        if (ran || !designer || designer->objectName() != QLatin1String("frmDesigner")) return;
        ran = true;
        poll.stop();
        if (!chooseWholeTable(designer, QStringLiteral("big"))) std::fprintf(stderr, "the table was not chosen\n");
        settle();
        openMb = rssMb();
        c.one = execute(designer, openMb);
        c.two = execute(designer, openMb);
        QMetaObject::invokeMethod(host.TVLv3Example(), "TVLCloseTarvell", Q_ARG(bool, false));
    });
    poll.start(10);
    if (const Status s = host.StartBoundQuery(); !s.isOk())
        std::fprintf(stderr, "the designer did not open: %s\n", qPrintable(s.description()));
    settle();
    const QAbstractItemModel* shown = host.dgrDemo->view()->model();
    c.rowsRight = shown->rowCount() == rows && shown->index(rows - 1, 0).data().toLongLong() == rows;
    c.shownMb = rssMb() - openMb;
    host.dgrDemo->unbind();
    QMetaObject::invokeMethod(host.TVLv3Example(), "TVLCloseTarvell", Q_ARG(bool, false));
    settle();
    c.releasedMb = rssMb() - openMb;
    return c;
}

void print(const Cycle& c, double csvMb)
{
    for (const auto& [name, r] : {std::pair{"first run ", c.one}, std::pair{"second run", c.two}})
        std::printf("    %s: %.0f ms (CPU %.0f ms); peak %+.0f MB (%.2fx the CSV), after it %+.0f MB (%.2fx)\n", name,
                    r.wallMs, r.cpuMs, r.peakMb, r.peakMb / csvMb, r.afterMb, r.afterMb / csvMb);
    std::printf("    second run's peak %.2fx the first's (goal <= 1.1)\n", c.two.peakMb / c.one.peakMb);
    std::printf("    designer closed: %+.0f MB with the host's grid showing the last results%s, %+.0f MB once the host "
                "let them go (goal <= 32 MB)\n",
                c.shownMb, c.rowsRight ? "" : " (WRONG ROWS SHOWN)", c.releasedMb);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tvl-bench-run");
    QDir().mkpath(dir);
    qputenv("TVL_REGISTRY_FILE", QDir(dir).filePath(QStringLiteral("registry.ini")).toUtf8());
    const QString db = largeDatabase(dir);
    const double csvMb =
        double(csvBytes(db, QStringLiteral("SELECT * FROM big"), dir + QStringLiteral("/large.csv"))) / 1048576.0;
    std::printf("1,000,000 rows x 10 columns, CSV of the rows %.0f MB; memory is resident memory above the open "
                "designer's before any run\n",
                csvMb);

    DemoProgram program(QCoreApplication::applicationDirPath(), QDir(dir).filePath(QStringLiteral("none.ini")));
    ui::ScriptedMessageBox answers;  // no box is expected; any would take its default
    ui::ServiceOverride<ui::MessageBoxService> guard(answers);
    frmDemo host(program.context());
    if (!host.hasControl()) {
        std::printf("the control could not be loaded: %s\n", qPrintable(host.loadError()));
        return 1;
    }
    host.show();
    settle();

    std::vector<double> ratios, released, referenceRatios;
    for (int cycle = 1; cycle <= 4; ++cycle) {
        // Even cycles: the reference, the host keeping its results until the next ones come. The
        // first cycle is the program as shipped, measured from the first designer before any run.
        const bool reference = cycle % 2 == 0;
        if (reference)
            QObject::disconnect(host.TVLv3Example(), SIGNAL(BeforeQueryExecution()), &host,
                                SLOT(TVLv3Example_BeforeQueryExecution()));
        else
            QObject::connect(host.TVLv3Example(), SIGNAL(BeforeQueryExecution()), &host,
                             SLOT(TVLv3Example_BeforeQueryExecution()), Qt::UniqueConnection);
        const Cycle c = measure(host, program.context(), db, 1000000);
        std::printf("cycle %d, %s:\n", cycle,
                    reference ? "reference: the host keeps its results until the next ones come"
                              : "the host lets its results go at BeforeQueryExecution");
        print(c, csvMb);
        (reference ? referenceRatios : ratios).push_back(c.two.peakMb / c.one.peakMb);
        if (!reference) released.push_back(c.releasedMb);
    }
    std::printf("Median: second run's peak %.2fx the first's (goal <= 1.1; reference %.2fx); designer closed and the "
                "results let go by the host %+.0f MB on the open designer before any run (goal <= 32 MB)\n",
                median(ratios), median(referenceRatios), median(released));
    return 0;
}
