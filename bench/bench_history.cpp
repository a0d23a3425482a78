// Undo and redo of one step at the largest design, beside a redraw of the same plot, and the
// memory a hundred steps hold.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "calc/response_engine.h"
#include "calc/sample_designs.h"
#include "model/design_file.h"
#include "model/history.h"
#include "model/loads.h"
#include "model/piezo_constants.h"
#include "model/session.h"
#include "plot/core_hooks.h"
#include "signal/excitation.h"
#include "signal/sample_rate.h"
#include "util/host.h"

#ifdef QUELLON_WITH_QT
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "ui/live_recalc.h"
#include "ui/main_window.h"
#endif

namespace {

using namespace quellon;

// The tuned 2.25 MHz burst sample on 16000 frequency points and 65536 time points.
void MakeLargest(Session& s) {
    InstallCoreHooks(s);
    calc::BuildTunedCableBurst(s);
    Design& d = s.design;
    d.NumFreqPoints = kMaxFreqPoints;
    d.NumTimePoints = kWfmCap;
    if (!CmplxLoad(s) || !PiezoConstants(s) || !PiezoLayers(s) || !SampleRate(s)) std::abort();
    if (!CopyExciteToTemp(s)) std::abort();
    s.sig.TempSource = 1;
    if (!CalcExciteWfm(s) || !ScaleToUnitPeak(s)) std::abort();
    d.ExciteLastIndex = s.sig.TempLastIndex;
    for (int i = 0; i < kWfmCap; ++i) d.ExciteWfm[i] = i <= d.ExciteLastIndex ? s.sig.ExciteTemp[i] : 0.0;
    calc::CalcDesignResponses(d, "benchmark");
}

// One edit as an input dialog's OK makes it: the rear layer 1 % thicker, derived values, responses.
void ThickerAndCalculate(Session& s, int k) {
    s.design.PiezoThick[1] *= (k % 2) ? 1.01 : 1 / 1.005;
    if (!PiezoConstants(s) || !PiezoLayers(s)) std::abort();
    calc::CalcDesignResponses(s.design, "step " + std::to_string(k));
}

bool Recalc(Design& d) {
    calc::CalcDesignResponses(d, d.CalcDateTime);
    return true;
}

// The history alone: one step undone and redone per two iterations. range(0): 1 the responses are
// held, 0 they are calculated again (beyond the budget).
void BM_HistoryUndoRedoLargest(benchmark::State& state) {
    ScriptedHost host;
    auto s = std::make_unique<Session>(host);
    MakeLargest(*s);
    History h;
    h.Reset(s->design, ResponseOrigin::Calculated);
    if (state.range(0) == 0) h.SetCalculatedBudget(0);
    ThickerAndCalculate(*s, 1);
    h.Commit(s->design, "Piezoelectric Layers", ResponseOrigin::Calculated);
    bool undo = true;
    for (auto _ : state) {
        if (!(undo ? h.Undo(s->design, Recalc) : h.Redo(s->design, Recalc))) std::abort();
        undo = !undo;
    }
}
BENCHMARK(BM_HistoryUndoRedoLargest)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// A hundred steps (each an edit that recalculates every response) at the largest design: the bytes
// the steps and the baseline hold, as counted by the history and as the allocator sees them.
// range(0): the budget for calculated responses in MB (the default 16, or 1024 to keep them all).
void BM_HistoryHundredStepsMemory(benchmark::State& state) {
    for (auto _ : state) {
        ScriptedHost host;
        auto s = std::make_unique<Session>(host);
        MakeLargest(*s);
        const size_t heapBefore = mallinfo2().uordblks;
        auto h = std::make_unique<History>();
        h->SetCalculatedBudget(static_cast<size_t>(state.range(0)) << 20);
        h->Reset(s->design, ResponseOrigin::Stored);
        for (int k = 1; k <= 100; ++k) {
            ThickerAndCalculate(*s, k);
            h->Commit(s->design, "Piezoelectric Layers", ResponseOrigin::Calculated);
        }
        const size_t heapAfter = mallinfo2().uordblks;
        state.counters["steps_MB"] = static_cast<double>(h->StepBytes()) / (1 << 20);
        state.counters["baseline_MB"] = static_cast<double>(h->BaselineBytes()) / (1 << 20);
        state.counters["heap_MB"] = static_cast<double>(heapAfter - heapBefore) / (1 << 20);
    }
}
BENCHMARK(BM_HistoryHundredStepsMemory)->Arg(16)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

#ifdef QUELLON_WITH_QT

QApplication& App() {
    static int argc = 1;
    static char name[] = "quellon_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);
        static QApplication app(argc, argv);
    }
    return *static_cast<QApplication*>(QApplication::instance());
}

const std::string& LargestPath() {
    static QTemporaryDir dir;
    static std::string path;
    if (path.empty()) {
        ScriptedHost host;
        Session s(host);
        MakeLargest(s);
        path = QDir(dir.path()).filePath("largest.dat").toStdString();
        if (!WriteDesignFile(s, path)) std::abort();
    }
    return path;
}

// The window over the largest design showing plot `plotNo`, with one committed step.
struct LargestWindow {
    ScriptedHost host;
    Session s{host};
    std::unique_ptr<ui::MainWindow> w;
    explicit LargestWindow(int plotNo) {
        App();
        s.ProgramFolder = QUELLON_PROGRAM_DIR;
        s.SettingsPath = std::string(QUELLON_PROGRAM_DIR) + "/PZSETUP";  // read, never written here
        s.plot.WriteSettingsOnChange = false;
        w = std::make_unique<ui::MainWindow>(s);
        w->Load();
        w->resize(1000, 700);
        w->show();
        w->OpenPath(LargestPath());
        w->ShowPlot(plotNo);
        QApplication::processEvents();
        ThickerAndCalculate(s, 1);
        w->live().CalculateResponses();
        w->CommitStep("Piezoelectric Layers");
    }
};

// Edit > Undo or Redo of that step in the window (history, derived values, plot selected and drawn).
void BM_WindowUndoRedoLargest(benchmark::State& state) {
    LargestWindow lw(static_cast<int>(state.range(0)));
    bool undo = true;
    for (auto _ : state) {
        if (undo)
            lw.w->Undo();
        else
            lw.w->Redo();
        undo = !undo;
    }
    if (!lw.host.boxes.empty()) state.SkipWithError(("unexpected box: " + lw.host.boxes[0].text).c_str());
}
BENCHMARK(BM_WindowUndoRedoLargest)->Arg(11)->Arg(34)->Unit(benchmark::kMillisecond);

// The yardstick: the same plot selected and drawn again (a View command).
void BM_WindowRedrawLargest(benchmark::State& state) {
    LargestWindow lw(static_cast<int>(state.range(0)));
    for (auto _ : state) lw.w->ShowPlot(static_cast<int>(state.range(0)));
}
BENCHMARK(BM_WindowRedrawLargest)->Arg(11)->Arg(34)->Unit(benchmark::kMillisecond);

#endif

}  // namespace
