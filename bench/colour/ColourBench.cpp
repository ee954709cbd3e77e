// Colouring time for long statements: the runs alone, and the runs applied to a statement box
// (hidden, as the SELECT box is while it is rebuilt, and shown), each beside setting the same text
// uncoloured in the same box, timed in the same loop. Goal: colouring 32 KB in the statement box
// takes at most twice the uncoloured set (x_uncoloured <= 2).
// BM_SetText is Qt's own cost of replacing the text in a new box, for comparison.
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_colour
#include "bench/WidgetBenchMain.h"
#include "designer/colour/Highlight.h"
#include "designer/colour/rules/KeywordRuns.h"
#include "platform/ui/RichTextBox.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace tvl::colour;

namespace {

// A SELECT statement of about `size` characters, dense with keywords, one line per ~80 characters
// (the box's worst case: many runs and many line breaks).
QString makeStatement(int size)
{
    static const char* body[] = {
        "Orders.OrderDate AS DateFrom, Sum(Orders.Freight) AS Total, Count(Orders.OrderID) AS N,",
        "Customers.City LIKE 'B%' AND Orders.Freight BETWEEN 1 AND 5 OR Orders.ShipName IS NULL",
        "INNER JOIN Customers ON Orders.CustomerID = Customers.CustomerID",
        "(Sum(Orders.Freight)>Avg(Orders.Freight)) AND Orders.Region IS NOT NULL",
    };
    QString text = QStringLiteral("SELECT Orders.OrderID,\r\n");
    for (int i = 0; text.size() < size - 64; ++i) text += QLatin1String(body[i % 4]) + QLatin1String("\r\n");
    text += QStringLiteral("FROM Orders\r\nORDER BY Orders.OrderDate DESC");
    return text;
}

void BM_Runs(benchmark::State& state)
{
    const QString text = makeStatement(int(state.range(0)));
    std::size_t runs = 0;
    for (auto _ : state) {
        const Colouring c = colourStatement(text, StatementKind::Select);
        runs = c.runs.size();
        benchmark::DoNotOptimize(runs);
    }
    state.counters["chars"] = double(text.size());
    state.counters["runs"] = double(runs);
}

// Colouring a box whose text was just replaced, as the statement rebuild does. The replacement
// is not part of the benchmark's time; it is timed apart as the reference ("uncoloured_ms"), and
// "x_uncoloured" is the colouring's time over it.
void colourFreshText(benchmark::State& state, bool shown)
{
    const QString text = makeStatement(int(state.range(0)));
    tvl::ui::RichTextBox box;
    box.resize(800, 400);
    if (shown) {
        box.show();
        QApplication::processEvents();
    }
    qint64 setNs = 0, colourNs = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        t.start();
        box.setText(text);
        setNs += t.nsecsElapsed();
        state.ResumeTiming();
        t.start();
        HighlightSelectSQL(box);
        colourNs += t.nsecsElapsed();
    }
    const double n = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["chars"] = double(text.size());
    state.counters["uncoloured_ms"] = double(setNs) / 1e6 / n;
    state.counters["x_uncoloured"] = setNs > 0 ? double(colourNs) / double(setNs) : 0;
    state.SetLabel("goal: x_uncoloured <= 2");
}

void BM_ColourHiddenBox(benchmark::State& state) { colourFreshText(state, false); }
void BM_ColourShownBox(benchmark::State& state) { colourFreshText(state, true); }

// The same text coloured again (the SELECT box after a tab switch).
void BM_Recolour(benchmark::State& state)
{
    const QString text = makeStatement(int(state.range(0)));
    tvl::ui::RichTextBox box;
    box.setText(text);
    HighlightSelectSQL(box);
    for (auto _ : state) HighlightSelectSQL(box);
}

void BM_SetText(benchmark::State& state)
{
    const QString text = makeStatement(int(state.range(0)));
    tvl::ui::RichTextBox box;
    for (auto _ : state) box.setText(text);
}

BENCHMARK(BM_Runs)->Arg(4 * 1024)->Arg(32 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourHiddenBox)->Arg(4 * 1024)->Arg(32 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ColourShownBox)->Arg(4 * 1024)->Arg(32 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Recolour)->Arg(4 * 1024)->Arg(32 * 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetText)->Arg(4 * 1024)->Arg(32 * 1024)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return tvlbench::runWidgetBenchmarks(argc, argv); }
