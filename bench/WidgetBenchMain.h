#pragma once
// The main of a benchmark that needs widgets: a QApplication (offscreen unless the caller chose
// a platform) around Google Benchmark's run.
#include <QApplication>

#include <benchmark/benchmark.h>

namespace tvlbench {

inline int runWidgetBenchmarks(int argc, char** argv)
{
    // Widgets need a platform; a benchmark run by hand or over ssh has no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

}  // namespace tvlbench
