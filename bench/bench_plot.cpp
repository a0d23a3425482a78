// Plot pipeline: a full select-and-convert of every plot at the largest sizes (16000 frequency
// points, 65536 time points), as a View command or a form choice runs it.
#include <benchmark/benchmark.h>

#include "../tests/core/plot_test_support.h"
#include "plot/catalogue.h"
#include "plot/plot_select.h"
#include "report/graph_data.h"
#include "report/statistics_text.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

DesignShape Largest() {
    DesignShape sh;
    sh.freqPoints = 16000;
    sh.timePoints = 65536;
    sh.faceLayers = 10;
    sh.backLayers = 10;
    sh.piezoLayers = 2;
    sh.complexLoads = true;
    sh.dispersion = true;
    sh.exciteType = 1;
    sh.atten = true;
    return sh;
}

TestSession& Shared() {
    static TestSession t(Largest());
    return t;
}

// PlotSelect of plot n with its list entry e remembered: copy, preparation, transforms, the
// conversion, statistics and axis scaling (no drawing hook).
void BM_PlotSelect(benchmark::State& state) {
    TestSession& t = Shared();
    const int n = static_cast<int>(state.range(0));
    const int e = static_cast<int>(state.range(1));
    t.s.plot.PhaseMode = static_cast<int16_t>(state.range(2));
    if (HasRememberedListIndex(n)) t.s.plot.PlotListIndex[n] = static_cast<int16_t>(e);
    if (n == 51) t.s.plot.FaceDispSel = static_cast<int16_t>(e + 1);
    if (n == 53) t.s.plot.BackDispSel = static_cast<int16_t>(e + 12);
    for (auto _ : state) {
        t.s.plot.PlotNo = static_cast<int16_t>(n);
        if (!PlotSelect(t.s)) state.SkipWithError("PlotSelect failed");
        benchmark::DoNotOptimize(t.s.plot.PlotData.data());
    }
    if (!t.host.boxes.empty()) state.SkipWithError(t.host.boxes.front().title.c_str());
}

void PlotArgs(benchmark::internal::Benchmark* b) {
    for (const PlotInfo& p : PlotCatalogue()) {
        b->Args({p.number, 0, 0});
        if (p.listKind == ListKind::ImpedanceForms) b->Args({p.number, 5, 0});  // Log Y, Theta
        if (p.listKind == ListKind::Scale) b->Args({p.number, 1, 0});  // Log
        if (p.delay) b->Args({p.number, 1, 2});          // Log with the delay trace
        if (p.listKind == ListKind::WaveformForms) b->Args({p.number, 8, 0});  // Log Envel & Spectrum
    }
    b->ArgNames({"plot", "form", "phase"});
}
BENCHMARK(BM_PlotSelect)->Apply(PlotArgs)->Unit(benchmark::kMillisecond);

// Choosing another form of the plot showing (no transform): what a click in the list costs.
void BM_FormChange(benchmark::State& state) {
    TestSession& t = Shared();
    const int n = static_cast<int>(state.range(0));
    t.s.plot.PhaseMode = 0;
    t.s.plot.PlotNo = static_cast<int16_t>(n);
    PlotSelect(t.s);
    const int entries = static_cast<int>(t.s.plot.PlotTypeList.size());
    int e = 0;
    for (auto _ : state) {
        e = (e + 1) % entries;
        PlotTypeChosen(t.s, e);
        benchmark::DoNotOptimize(t.s.plot.PlotData.data());
    }
}
BENCHMARK(BM_FormChange)->Arg(14)->Arg(17)->Arg(34)->Unit(benchmark::kMillisecond);

// The exports of the largest time plot (65536 lines).
void BM_GraphDataClipboard(benchmark::State& state) {
    TestSession& t = Shared();
    t.s.plot.PlotNo = 33;
    t.s.plot.PlotListIndex[33] = 3;
    PlotSelect(t.s);
    for (auto _ : state) benchmark::DoNotOptimize(GraphDataToClipboard(t.s).text);
}
BENCHMARK(BM_GraphDataClipboard)->Unit(benchmark::kMillisecond);

void BM_GraphDataFileText(benchmark::State& state) {
    TestSession& t = Shared();
    t.s.plot.PlotNo = 33;
    t.s.plot.PlotListIndex[33] = 3;
    PlotSelect(t.s);
    for (auto _ : state) benchmark::DoNotOptimize(GraphDataFileText(t.s));
}
BENCHMARK(BM_GraphDataFileText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quellon
