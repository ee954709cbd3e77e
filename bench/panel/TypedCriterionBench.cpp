// The typed-cell check (NormaliseTypedCriterion) and the clause writer's reading of a stored cell
// (InsertFieldBeforeOperators) on long criteria: 10 MB of backslashes, of letters, of digits
// after "= ", and an IN list of 1,000,000 items on a numeric column and on a text column (where
// every item is written anew as a text), on SQLite's reading and on an engine of unknown rules
// (read under every engine's). Beside each, the lexer alone over the same text under the
// engine's reading, in the same run: the goal is that each check grows with its input as the
// lexer does, within a small multiple of it. Wall time and the thread's CPU time are printed, the
// median of the repetitions.
// Run: build/bin/bench_typed_criterion [repetitions] [megabytes, 10 by default: the list holds
// 100,000 items a megabyte]
#include "bench/BenchFigures.h"
#include "core/CriterionReading.h"
#include "designer/panel/rules/TypedCriterion.h"
#include "designer/sqlgen/CriteriaText.h"
#include "platform/data/DataTypes.h"
#include "platform/data/DialectLexer.h"

#include <QElapsedTimer>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <functional>

using namespace tvl;

namespace {

struct Figures {
    double wallMs;
    double cpuMs;
};

Figures measure(int repetitions, const std::function<void()>& work)
{
    std::vector<double> wall, cpu;
    for (int r = 0; r < repetitions; ++r) {
        QElapsedTimer t;
        const double cpu0 = tvlbench::threadCpuMs();
        t.start();
        work();
        wall.push_back(double(t.nsecsElapsed()) / 1e6);
        cpu.push_back(tvlbench::threadCpuMs() - cpu0);
    }
    return {tvlbench::median(wall), tvlbench::median(cpu)};
}

QString inList(int items)
{
    QString s = QStringLiteral("IN (");
    s.reserve(items * 8);
    for (int i = 0; i < items; ++i) {
        if (i) s += QStringLiteral(", ");
        s += QString::number(i);
    }
    return s + u')';
}

}  // namespace

int main(int argc, char** argv)
{
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const int megabytes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
    const qsizetype kSize = qsizetype(megabytes) * 1000 * 1000;
    const struct {
        const char* name;
        QString text;
    } inputs[] = {
        {"backslashes", QString(kSize, QLatin1Char('\\'))},
        {"letters", QString(kSize, QLatin1Char('x'))},
        {"= and digits", QStringLiteral("= ") + QString(kSize, QLatin1Char('7'))},
        {"IN list", inList(megabytes * 100 * 1000)},
        {"IN list, text column", inList(megabytes * 100 * 1000)},
    };
    const struct {
        const char* name;
        SqlEngine engine;
    } engines[] = {{"SQLite", SqlEngine::SQLite}, {"unknown engine", SqlEngine::Other}};
    std::printf("%d MB; IN list of %d items\n", megabytes, megabytes * 100 * 1000);
    std::printf("%-28s %-15s %12s %12s %12s %12s %12s %12s %8s\n", "input", "reading", "check wall", "check CPU",
                "writer wall", "writer CPU", "lexer wall", "lexer CPU", "ratio");
    for (const auto& e : engines) {
        panel::ConditionSettings settings;
        settings.engine = e.engine;
        const CriterionSyntax syntax = settings.syntax();
        const CriterionReader reader(syntax);
        for (const auto& in : inputs) {
            const Figures lexer = measure(repetitions, [&] { (void)dialect::lex(in.text, syntax.rules()); });
            const Figures check =
                measure(repetitions, [&] { (void)panel::NormaliseTypedCriterion(in.text, settings, adInteger); });
            const Figures writer = measure(repetitions, [&] {
                (void)sqlgen::InsertFieldBeforeOperators(in.text, QStringLiteral("t.n"), reader, adInteger);
            });
            std::printf("%-28s %-15s %10.0f ms %10.0f ms %10.0f ms %10.0f ms %10.0f ms %10.0f ms %7.1fx\n", in.name,
                        e.name, check.wallMs, check.cpuMs, writer.wallMs, writer.cpuMs, lexer.wallMs, lexer.cpuMs,
                        check.cpuMs / std::max(lexer.cpuMs, 0.001));
        }
    }
    return 0;
}
