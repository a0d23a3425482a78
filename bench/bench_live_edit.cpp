// One edit in an input dialog to the drawn plot (the live preview: a copy of the design with the
// edit, the response engine on a worker thread, the plot selected and drawn), at a typical design
// and at the largest, beside the response engine alone on the same designs.
#include <benchmark/benchmark.h>

#ifdef QUELLON_WITH_QT
#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdlib>
#include <string>

#include "calc/response_engine.h"
#include "calc/sample_designs.h"
#include "model/design_file.h"
#include "model/loads.h"
#include "model/piezo_constants.h"
#include "model/session.h"
#include "plot/core_hooks.h"
#include "signal/excitation.h"
#include "signal/sample_rate.h"
#include "ui/input_dialog.h"
#include "ui/live_recalc.h"
#include "ui/main_window.h"
#include "util/host.h"

namespace {

using namespace quellon;

QApplication& App() {
    static int argc = 1;
    static char name[] = "quellon_bench";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QStandardPaths::setTestModeEnabled(true);  // the live-recalculation preference stays default
        static QApplication app(argc, argv);
    }
    return *static_cast<QApplication*>(QApplication::instance());
}

// Typical: the 5 MHz imaging sample on 1000 frequency points and 4096 time points. Largest: the
// tuned 2.25 MHz burst sample on 16000 frequency points and 65536 time points.
void MakeDesign(Session& s, bool largest) {
    InstallCoreHooks(s);
    if (largest)
        calc::BuildTunedCableBurst(s);
    else
        calc::BuildImaging5MHz(s);
    Design& d = s.design;
    d.NumFreqPoints = largest ? kMaxFreqPoints : 1000;
    d.NumTimePoints = largest ? kWfmCap : 4096;
    if (!CmplxLoad(s) || !PiezoConstants(s) || !PiezoLayers(s)) std::abort();
    if (!SampleRate(s)) std::abort();
    if (largest) {
        if (!CopyExciteToTemp(s)) std::abort();
        s.sig.TempSource = 1;
        if (!CalcExciteWfm(s) || !ScaleToUnitPeak(s)) std::abort();
        d.ExciteLastIndex = s.sig.TempLastIndex;
        for (int i = 0; i < kWfmCap; ++i) d.ExciteWfm[i] = i <= d.ExciteLastIndex ? s.sig.ExciteTemp[i] : 0.0;
    }
    calc::CalcDesignResponses(d, "benchmark");
}

const std::string& DesignPath(bool largest) {
    static QTemporaryDir dir;
    static std::string paths[2];
    std::string& path = paths[largest ? 1 : 0];
    if (path.empty()) {
        ScriptedHost host;
        Session s(host);
        MakeDesign(s, largest);
        path = QDir(dir.path()).filePath(largest ? "largest.dat" : "typical.dat").toStdString();
        if (!WriteDesignFile(s, path)) std::abort();
    }
    return path;
}

// An input dialog whose every edit makes the rear piezoelectric layer a little thicker or thinner.
class ThicknessEdit : public ui::InputDialog {
public:
    ThicknessEdit(Session& s, QWidget* parent) : InputDialog(s, parent), thick_(s.design.PiezoThick[1]) {}
    void ApplyTo(Design& d) const override { d.PiezoThick[1] = thick_; }
    void Edit() {
        thick_ *= (++edits_ % 2) ? 1.01 : 1 / 1.01;
        emit workingCopyChanged();
    }

private:
    double thick_;
    int edits_ = 0;
};

// range(0): 0 typical, 1 largest; range(1): the plot drawn.
void BM_LiveEditToDrawnPlot(benchmark::State& state) {
    App();
    ScriptedHost host;
    Session s(host);
    s.ProgramFolder = QUELLON_PROGRAM_DIR;
    s.SettingsPath = std::string(QUELLON_PROGRAM_DIR) + "/PZSETUP";  // read, never written here
    s.plot.WriteSettingsOnChange = false;
    ui::MainWindow w(s);
    w.Load();
    w.resize(1000, 700);
    w.show();
    w.OpenPath(DesignPath(state.range(0) != 0));
    s.plot.PlotNo = static_cast<int16_t>(state.range(1));
    w.ShowPlot(s.plot.PlotNo);
    QApplication::processEvents();
    w.live().SetAfterEachChange(true);

    ThicknessEdit dlg(s, &w);
    QTimer::singleShot(0, &dlg, [&] {
        ui::LiveRecalc& live = w.live();
        for (auto _ : state) {
            const int shown = live.PreviewsShown();
            dlg.Edit();
            while (!(live.Idle() && live.PreviewsShown() > shown))
                QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        dlg.reject();
    });
    w.live().RunInputDialog(dlg);
    if (!host.boxes.empty()) state.SkipWithError(("unexpected box: " + host.boxes[0].text).c_str());
}

// The response engine alone on the same designs.
void BM_LiveEditEngineAlone(benchmark::State& state) {
    ScriptedHost host;
    Session s(host);
    MakeDesign(s, state.range(0) != 0);
    calc::ResponseSet out;
    for (auto _ : state) {
        calc::CalcResponses(s.design, out);
        benchmark::DoNotOptimize(out.ZinElecRe.data());
    }
}

}  // namespace

// Plot 11: electrical input impedance; plot 34: pulse-echo excitation response (inverse transform
// and convolution over the time record, three panels).
BENCHMARK(BM_LiveEditToDrawnPlot)
    ->Args({0, 11})
    ->Args({0, 34})
    ->Args({1, 11})
    ->Args({1, 34})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_LiveEditEngineAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

#endif  // QUELLON_WITH_QT
