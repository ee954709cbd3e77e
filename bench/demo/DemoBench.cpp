// The demonstration program's two waits a user meets first, each figure beside its goal:
//  - start to a shown start window: from the process's start (the kernel's record of it) and from
//    main() to the start window's first paint (goal: under 1 s);
//  - opening the designer from the host window in bound mode on a database of 5,000 tables of 20
//    columns: the steps after the connection dialog (the connection maker connects and reads the
//    tables, the designer loads) until the designer's first paint (goal: under 2 s), against the
//    same on the 13 tables of the sample database.
// The control library is loaded by class name, as the program loads it, through a registry file
// of the run's own. Run: bench_demo [work folder]   (default /tmp/tvl-bench-demo)
#include "bench/BenchFigures.h"
#include "demo/DemoProgram.h"
#include "demo/rules/DemoSettings.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <cstdio>
#include <unistd.h>
#include <vector>

using namespace tvl;
using namespace tvl::demo;
using namespace tvlbench;

namespace {

// How long this process has been running, in milliseconds, from /proc.
double processAgeMs()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    QFile uptime(QStringLiteral("/proc/uptime"));
    if (!stat.open(QIODevice::ReadOnly) || !uptime.open(QIODevice::ReadOnly)) return -1;
    const QByteArray s = stat.readAll();
    // Field 22 (start time in clock ticks since boot) counted after the command's closing bracket.
    const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20) return -1;
    const double started = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    const double now = uptime.readAll().split(' ').value(0).toDouble();
    return (now - started) * 1000.0;
}

// Notes the first paint of a window named `name` (any window of that name, also a later one).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QString name) : name_(std::move(name)) { qApp->installEventFilter(this); }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    void arm(const QElapsedTimer* clock, std::function<void()> then = {})
    {
        clock_ = clock;
        painted_ = -1;
        then_ = std::move(then);
    }
    double painted() const { return painted_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (clock_ && painted_ < 0 && e->type() == QEvent::Paint && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (w->window()->objectName() == name_) {
                painted_ = 0;
                // The paint runs right after this filter; the zero timer fires once it is done.
                QTimer::singleShot(0, this, [this] {
                    painted_ = clock_->nsecsElapsed() / 1e6;
                    if (then_) then_();
                });
            }
        }
        return false;
    }

private:
    QString name_;
    const QElapsedTimer* clock_ = nullptr;
    double painted_ = -1;
    std::function<void()> then_;
};

bool makeManyTables(const QString& path, int tables)
{
    if (QFileInfo::exists(path)) return true;
    QProcess p;
    p.start(QStringLiteral(TVL_BINARY_DIR "/bin/tvl_sampledb"),
            {QStringLiteral("--many-tables"), QString::number(tables), path});
    return p.waitForFinished(600000) && p.exitCode() == 0;
}

// The bound query's steps after the dialog, until the designer's first paint; then the designer
// is closed again (the host's close question answered No).
double openDesigner(frmDemo& host, DemoContext& context, const QString& database, FirstPaint& paint)
{
    context.connection.gConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + database;
    context.connection.gConnectTimeout = 60;
    context.connection.gCommandTimeout = 60;
    context.connection.gTableTypes = 2;
    context.connection.gRemoveSystemTables = true;
    context.connection.gTableQualifier = 1;
    QElapsedTimer clock;
    paint.arm(&clock,
              [&host] { QMetaObject::invokeMethod(host.TVLv3Example(), "TVLCloseTarvell", Q_ARG(bool, false)); });
    clock.start();
    const Status s = host.StartBoundQuery();
    if (!s.isOk()) std::printf("  failed: %s\n", qPrintable(s.description()));
    return paint.painted();
}

}  // namespace

int main(int argc, char** argv)
{
    QElapsedTimer sinceMain;
    sinceMain.start();
    const double ageAtMain = processAgeMs();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString work = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/tvl-bench-demo");
    QDir().mkpath(work);
    qputenv("TVL_REGISTRY_FILE", QDir(work).filePath(QStringLiteral("registry.ini")).toUtf8());

    // ---- start to a shown start window ----
    FirstPaint startPaint(QStringLiteral("frmTVLv3Main"));
    startPaint.arm(&sinceMain);
    DemoProgram program(QCoreApplication::applicationDirPath(), QDir(work).filePath(QStringLiteral("none.ini")));
    program.Start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (startPaint.painted() > 0) loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    const double fromMain = startPaint.painted();
    std::printf("start window shown: %.1f ms from main(), %.1f ms from the process's start (goal: under 1000 ms)\n",
                fromMain, ageAtMain < 0 ? -1 : ageAtMain + fromMain);

    // ---- the designer on 5,000 tables ----
    const QString many = QDir(work).filePath(QStringLiteral("many-tables-5000.db"));
    if (!makeManyTables(many, 5000)) {
        std::printf("the 5,000-table database could not be made\n");
        return 1;
    }
    ui::ScriptedMessageBox answers;  // the host's close question: No, and any other the default
    ui::ServiceOverride<ui::MessageBoxService> guard(answers);
    QElapsedTimer load;
    load.start();
    frmDemo host(program.context());
    if (!host.hasControl()) {
        std::printf("the control could not be loaded: %s\n", qPrintable(host.loadError()));
        return 1;
    }
    std::printf("host window with its control (the library loaded by name): %.1f ms\n", load.nsecsElapsed() / 1e6);
    host.show();
    FirstPaint designerPaint(QStringLiteral("frmDesigner"));
    const QString sample = SampleDatabasePath(program.context().settings.InstallFolder);
    for (const auto& [label, database] :
         {std::pair{"sample database, 13 tables", sample}, std::pair{"5,000 tables", many}}) {
        std::vector<double> runs;
        for (int i = 0; i < 5; ++i) {
            answers.answer(ui::vbNo);
            runs.push_back(openDesigner(host, program.context(), database, designerPaint));
        }
        std::printf("designer shown in bound mode, %s: median %.1f ms of %zu (first %.1f ms)%s\n", label, median(runs),
                    runs.size(), runs.front(), database == many ? " (goal: under 2000 ms)" : "");
    }
    return 0;
}
