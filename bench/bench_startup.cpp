// Desktop start-up: the program's process to an idle window (and to a drawn plot of the largest
// design) beside a bare Qt Widgets window, and the same steps inside one process.
#include <benchmark/benchmark.h>

#ifdef QUELLON_WITH_QT
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "calc/response_engine.h"
#include "calc/sample_designs.h"
#include "model/design_file.h"
#include "model/loads.h"
#include "model/piezo_constants.h"
#include "model/session.h"
#include "plot/core_hooks.h"
#include "signal/excitation.h"
#include "signal/sample_rate.h"
#include "ui/main_window.h"
#include "util/host.h"

extern char** environ;

namespace {

QApplication& App() {
    static int argc = 1;
    static char name[] = "quellon_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static QApplication app(argc, argv);
    }
    return *static_cast<QApplication*>(QApplication::instance());
}

// The tuned 2.25 MHz sample with a 3-cycle burst, on the largest grid: 16000 frequency points and
// a 65536-point time record, its responses calculated for that grid.
void MakeLargestDesign(quellon::Session& s) {
    using namespace quellon;
    InstallCoreHooks(s);
    calc::BuildTunedCableBurst(s);
    Design& d = s.design;
    d.DesignTitle = "Largest design: " + d.DesignTitle;
    d.NumFreqPoints = kMaxFreqPoints;
    d.NumTimePoints = kWfmCap;
    if (!CmplxLoad(s) || !PiezoConstants(s) || !PiezoLayers(s)) std::abort();
    if (!SampleRate(s) || !CopyExciteToTemp(s)) std::abort();
    s.sig.TempSource = 1;
    if (!CalcExciteWfm(s) || !ScaleToUnitPeak(s)) std::abort();
    d.ExciteLastIndex = s.sig.TempLastIndex;
    d.GenPoints = d.ExciteLastIndex;
    for (int i = 0; i < kWfmCap; ++i) d.ExciteWfm[i] = i <= d.ExciteLastIndex ? s.sig.ExciteTemp[i] : 0.0;
    calc::CalcDesignResponses(d, "benchmark");
}

// The largest design the program handles: 16000 frequency points and a 65536-point time record,
// with every stored response filled, written once into a temporary folder.
const std::string& LargestDesign() {
    static QTemporaryDir dir;
    static std::string path;
    if (path.empty()) {
        quellon::ScriptedHost host;
        quellon::Session s(host);
        MakeLargestDesign(s);
        path = QDir(dir.path()).filePath("largest.dat").toStdString();
        if (!quellon::WriteDesignFile(s, path)) std::abort();
    }
    return path;
}

int Spawn(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

const std::string kProgram = std::string(QUELLON_PROGRAM_DIR) + "/quellon";

void RunProcess(benchmark::State& state, std::vector<std::string> args) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    args.insert(args.begin(), kProgram);
    for (auto _ : state)
        if (Spawn(args) != 0) state.SkipWithError("the program did not end cleanly");
}

// A bare Qt Widgets program: an empty window shown, the event loop run once, exit.
void BM_ProcessBareQtWindow(benchmark::State& state) { RunProcess(state, {"--empty-window"}); }
// Quellon to an idle main window (without the one-second splash).
void BM_ProcessStartupToIdle(benchmark::State& state) { RunProcess(state, {"--no-splash", "--quit-when-idle"}); }
// Quellon to the largest design's plot drawn.
void BM_ProcessStartupOpenLargest(benchmark::State& state) {
    RunProcess(state, {"--no-splash", "--quit-when-idle", LargestDesign()});
}

// In one process: making, loading and showing the main window.
void BM_WindowToIdle(benchmark::State& state) {
    App();
    quellon::ScriptedHost host;
    for (auto _ : state) {
        quellon::Session s(host);
        s.ProgramFolder = QUELLON_PROGRAM_DIR;
        s.SettingsPath = std::string(QUELLON_PROGRAM_DIR) + "/PZSETUP";
        quellon::ui::MainWindow w(s);
        w.Load();
        w.show();
        QApplication::processEvents();
    }
}

// In one process: opening the largest design to its plot drawn in the window.
void BM_WindowOpenLargest(benchmark::State& state) {
    App();
    quellon::ScriptedHost host;
    quellon::Session s(host);
    s.ProgramFolder = QUELLON_PROGRAM_DIR;
    s.SettingsPath = std::string(QUELLON_PROGRAM_DIR) + "/PZSETUP";  // read, never written here
    s.plot.WriteSettingsOnChange = false;
    quellon::ui::MainWindow w(s);
    s.plot.PlotNo = static_cast<int16_t>(state.range(0));
    w.Load();
    w.show();
    QApplication::processEvents();
    const std::string& path = LargestDesign();
    for (auto _ : state) {
        s.MainWindowTitle.clear();  // a fresh open, not a revert of the design shown
        w.OpenPath(path);
        QApplication::processEvents();
    }
    if (!host.boxes.empty()) state.SkipWithError(("unexpected box: " + host.boxes[0].text).c_str());
}

}  // namespace

// Wall time of whole processes (the CPU column is the benchmark's own, not the child's).
BENCHMARK(BM_ProcessBareQtWindow)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_ProcessStartupToIdle)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
BENCHMARK(BM_ProcessStartupOpenLargest)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(15);
BENCHMARK(BM_WindowToIdle)->Unit(benchmark::kMillisecond)->UseRealTime();
// Plot 14 (a transfer function over 16001 points) and plot 34 (the pulse-echo excitation response:
// inverse transform and convolution over 65536 points, three panels).
BENCHMARK(BM_WindowOpenLargest)->Arg(14)->Arg(34)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif  // QUELLON_WITH_QT
