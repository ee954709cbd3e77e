#pragma once
// The real designer window (offscreen) opened by a control in bound mode on a SQLite file, as the
// benchmarks of a query run use it; the process's CPU time to set beside a wall time is
// BenchFigures.h's.
#include "bench/BenchFigures.h"
#include "control/Tarvellv3.h"
#include "control/clsMakeConnection.h"
#include "core/DesignerGlobalDeclarations.h"
#include "designer/window/DesignerWindowHooks.h"
#include "designer/window/frmDesigner.h"
#include "platform/ui/TabStrip.h"

#include <QApplication>
#include <QDir>
#include <QSharedPointer>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>

namespace tvlbench {

// The application of a benchmark with widgets, offscreen unless the caller chose a platform, and
// its work folder: the first argument (the default when there is none), made when missing.
struct OffscreenUnlessChosen {
    OffscreenUnlessChosen()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    }
};

struct WidgetBenchApp : OffscreenUnlessChosen {
    QApplication app;
    QString dir;

    WidgetBenchApp(int& argc, char** argv, const char* fallback = "/tmp/tvl-bench-run")
        : app(argc, argv), dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromLatin1(fallback))
    {
        QDir().mkpath(dir);
    }
};

struct Designer {
    std::unique_ptr<tvl::control::Tarvellv3> control;
    tvl::window::frmDesigner* form = nullptr;
    long executed = 0;
    // The host's handler of QueryExecuted, beside the count kept here; the default keeps nothing.
    std::function<void(QString* sql, QSharedPointer<QObject> results)> onExecuted;
};

// A control with its default settings, a handler of QueryExecuted that counts the runs (and
// calls onExecuted), connected as args say; nothing is shown yet.
inline void makeControl(Designer& d, const tvl::clsMakeConnection::NewQueryArgs& args)
{
    tvl::window::InstallDesignerWindowHooks();
    if (!d.control) {
        d.control = std::make_unique<tvl::control::Tarvellv3>();
        QMetaObject::invokeMethod(d.control.get(), "InitProperties");
        QObject::connect(
            d.control.get(), &tvl::control::Tarvellv3::QueryExecuted, d.control.get(),
            [&d](qint32*, QString*, QString* sql, QSharedPointer<QObject> results) {
                ++d.executed;
                if (d.onExecuted) d.onExecuted(sql, std::move(results));
            },
            Qt::DirectConnection);
    }
    if (tvl::Status st = tvl::G().gMakeConnection->tryNewQuery(args); st.failed()) {
        std::fprintf(stderr, "NewQuery: %s\n", qPrintable(st.description()));
        std::exit(1);
    }
}

// The same, connected to the SQLite database file.
inline void makeControl(Designer& d, const QString& db)
{
    tvl::clsMakeConnection::NewQueryArgs args;
    args.ConnectionString = QStringLiteral("Provider=SQLite;Data Source=") + db;
    args.AutoPopulateTableCollection = true;
    args.CommandTimeout = 600;
    makeControl(d, args);
}

// The designer of a control made by makeControl, on its Build Query tab.
inline void showDesigner(Designer& d)
{
    d.control->TVLShowTarvell();
    d.form = tvl::window::LoadedDesigner();
    if (!d.form) {
        std::fprintf(stderr, "the designer did not open\n");
        std::exit(1);
    }
    d.form->ui().TabDesigner->setTab(3);
    QApplication::processEvents();
}

// The designer on the database, on its Build Query tab.
inline void openDesigner(Designer& d, const QString& db)
{
    makeControl(d, db);
    showDesigner(d);
}

// The designer closed by its host, without the save question; the window is deleted and the
// event loop has run once.
inline void closeDesigner(Designer& d)
{
    d.control->TVLCloseTarvell(false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    d.form = nullptr;
}

}  // namespace tvlbench
