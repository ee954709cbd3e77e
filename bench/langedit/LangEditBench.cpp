// Open, view switch and save of a language file with 10,000 rows through the editor's window, as a
// translator meets them (goal: each under 200 ms). Each open and each save is followed by the data
// layer's own read or write of the same rows (the reference, "reference_ms"); "x_reference" is the
// ratio, which shows what the window adds (binding, filter, sort, columns, the view again).
// Run: QT_QPA_PLATFORM=offscreen build/bin/bench_langedit
#include "bench/WidgetBenchMain.h"
#include "langedit/LanguageViews.h"
#include "langedit/frmUIlang.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/OptionButton.h"
#include "platform/ui/Services.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

using namespace tvl;
using namespace tvl::langedit;

namespace {

constexpr int kRows = 10'000;

// A language file of kRows rows of every kind, half of them translated.
const QString& languageFile()
{
    static QTemporaryDir dir;
    static QString path;
    if (!path.isEmpty()) return path;
    path = dir.filePath(QStringLiteral("TVLv3_UI.dat"));
    static const char* names[] = {
        "Index",           "Form",          "Control_Name",  "Form_Name",   "UI_Item",      "Caption_English",
        "ToolTip_English", "Caption_Local", "ToolTip_Local", "Procedure",   "Message_Item", "Title_English",
        "P1_English",      "P2_English",    "P3_English",    "Title_Local", "P1_Local",     "P2_Local",
        "P3_Local",        "Type"};
    RecordsetPtr rs = Recordset::create();
    for (const char* n : names) (void)rs->AppendField(QString::fromLatin1(n), adVarChar);
    (void)rs->OpenEmpty();
    Recordset::RowWriter w(*rs);
    for (int i = 0; i < kRows; ++i) {
        const int kind = i % 20;  // 8 Control, 1 Join, 10 Message, 1 Font in every 20
        const QString type = kind < 8 ? "Control" : kind == 8 ? "Join" : kind < 19 ? "Message" : "Font";
        const bool local = i % 2 == 0;
        w.setText(1, QStringLiteral("frmWindow%1").arg(i % 37));
        w.setText(3, QStringLiteral("Window %1").arg((i * 7919) % 37));
        w.setText(19, type);
        if (type == QLatin1String("Message")) {
            w.setText(9, QStringLiteral("Procedure%1").arg(i));
            w.setText(10, QStringLiteral("Message %1 of the window").arg((i * 104729) % kRows));
            w.setText(11, QStringLiteral("Title %1").arg(i));
            w.setText(12, QStringLiteral("The first part of message %1, long enough to wrap in its cell.").arg(i));
            w.setText(13, QStringLiteral("Second part %1.").arg(i));
            if (local) w.setText(15, QStringLiteral("Titel %1").arg(i));
        } else {
            w.setText(0, QString::number(i % 5));
            w.setText(2, QStringLiteral("cmdControl%1").arg(i));
            w.setText(4, QStringLiteral("Item %1 - Button").arg((i * 104729) % kRows));
            w.setText(5, QStringLiteral("Caption %1").arg(i));
            w.setText(6, QStringLiteral("The tool tip of control %1").arg(i));
            if (local) w.setText(7, QStringLiteral("Beschriftung %1").arg(i));
        }
        (void)w.endRow();
    }
    rs->MarkOpen(true);
    (void)rs->Save(path);
    return path;
}

using Clock = std::chrono::steady_clock;
double msSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The data layer's own read of the file, the reference of an open.
double referenceOpenMs()
{
    const auto start = Clock::now();
    RecordsetPtr rs = Recordset::create();
    benchmark::DoNotOptimize(rs->OpenFile(languageFile(), adOpenDynamic, adLockOptimistic).isOk());
    return msSince(start);
}

// The data layer's own write of the rows, the reference of a save.
double referenceSaveMs(const Recordset& rs, const QString& target)
{
    const auto start = Clock::now();
    benchmark::DoNotOptimize(rs.Save(target).isOk());
    return msSince(start);
}

// The window, shown offscreen, with scripted dialogs; every box is answered by its default button.
struct Editor {
    ui::ScriptedMessageBox msg;
    ui::ServiceOverride<ui::MessageBoxService> msgGuard{msg};
    ui::ScriptedFileDialog files;
    ui::ServiceOverride<ui::FileDialogService> filesGuard{files};
    std::unique_ptr<frmUIlang> form;

    Editor()
    {
        files.cancel();
        form = std::make_unique<frmUIlang>();
        form->Form_Load();
        form->show();
        QCoreApplication::processEvents();
    }
    void open()
    {
        files.answer(languageFile());
        form->cmdOpenDat_Click();
    }
};

// The reference runs interleaved with the measured step, so both meet the same load.
void report(benchmark::State& state, double totalMs, double referenceTotalMs)
{
    state.counters["ms"] = totalMs / double(state.iterations());
    state.counters["goal_ms"] = 200;
    if (referenceTotalMs > 0) {
        state.counters["reference_ms"] = referenceTotalMs / double(state.iterations());
        state.counters["x_reference"] = totalMs / referenceTotalMs;
    }
}

// Open: the file read into an editable recordset, bound to the grid and shown in the "UI Text"
// view, filtered and sorted, the window repainted.
void BM_Open(benchmark::State& state)
{
    Editor e;
    double total = 0, reference = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        e.open();
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        reference += referenceOpenMs();
    }
    report(state, total, reference);
    state.counters["file_rows"] = kRows;
    state.counters["rows_shown"] = double(e.form->document().rsUILanguage->RecordCount());
}

// A view switch: filter and sort the 10,000 rows and set the grid's columns.
void BM_View(benchmark::State& state)
{
    const int view = int(state.range(0));
    Editor e;
    e.open();
    double total = 0;
    for (auto _ : state) {
        e.form->ui().optUIMsg[size_t(1 - view)]->setValue(true);  // from the other view
        const auto start = Clock::now();
        e.form->ui().optUIMsg[size_t(view)]->setValue(true);
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
    }
    report(state, total, 0);
    state.counters["rows_shown"] = double(e.form->document().rsUILanguage->RecordCount());
}

// Save: every row written to a temporary file renamed into place, then the view applied again.
void BM_Save(benchmark::State& state)
{
    static QTemporaryDir dir;
    const QString copy = dir.filePath(QStringLiteral("copy.dat"));
    QFile::remove(copy);
    QFile::copy(languageFile(), copy);
    Editor e;
    e.files.answer(copy);
    e.form->cmdOpenDat_Click();
    const QString target = dir.filePath(QStringLiteral("reference.dat"));
    double total = 0, reference = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        e.form->cmdSave_Click();
        const double ms = msSince(start);
        state.SetIterationTime(ms / 1000.0);
        total += ms;
        reference += referenceSaveMs(*e.form->document().rsUILanguage, target);
    }
    report(state, total, reference);
}

}  // namespace

BENCHMARK(BM_Open)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_View)->Arg(kUITextView)->Arg(kMessagesView)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) { return tvlbench::runWidgetBenchmarks(argc, argv); }
