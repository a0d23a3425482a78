// Sweeps: designs per second on one core and on every core at 1000 frequency points, beside the
// response engine's own time per design on the same design.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "batch/sweep_file.h"
#include "batch/sweep_run.h"
#include "calc/response_engine.h"
#include "model/loads.h"
#include "model/piezo_constants.h"
#include "util/host.h"

using namespace quellon;

namespace {

AcousticMaterial Layer(const char* name, double rho, double v, float loss) {
    AcousticMaterial m;
    m.Name = name;
    m.LongVel = v;
    m.ShearVel = v / 2;
    m.Density = rho;
    m.Loss = loss;
    m.LossFreq = 5;
    m.LossExp = 1.3f;
    return m;
}

// A 5 MHz imaging element as a designer sweeps it: PZT behind two lossy matching layers, a lossy
// backing block, water in front, a series tuning inductor; 1000 frequency points, 2048 time points.
std::unique_ptr<Design> SweepBase() {
    auto d = std::make_unique<Design>();
    d->FreqLow = 0.1e6;
    d->FreqHigh = 12.1e6;
    d->NumFreqPoints = 1000;
    d->NumTimePoints = 2048;
    d->FreqUnitScale = 1e6f;
    d->FreqUnitName = "MHz";
    d->DesignFreq = 5e6;
    d->NumPiezoLayers = 1;
    d->PiezoConnectName = "None";
    PiezoMaterial& p = d->PZMatl[1];
    p.Name = "PZT";
    p.LongVel = 4600;
    p.ShearVel = 1750;
    p.Density = 7500;
    p.DielConst = 1470;
    p.Coupling = 0.51;
    p.TanDe = 0.02;
    p.TanDm = 0.015;
    d->PiezoThick[1] = 0.46e-3;
    d->PiezoPolarity[1] = 1;
    d->ElementArea = 28e-6;
    d->NumFaceLayers = 2;
    d->FaceMatl[1] = Layer("alumina epoxy", 2800, 2900, 6);
    d->FaceMatl[2] = Layer("epoxy", 1150, 2500, 8);
    d->FaceThick[1] = 145e-6;
    d->FaceThick[2] = 125e-6;
    d->NumBackLayers = 1;
    d->BackMatl[1] = Layer("tungsten epoxy", 5500, 1400, 30);
    d->BackThick[1] = 5e-3;
    d->FaceArea.fill(1.0);
    d->BackArea.fill(1.0);
    d->ZLoadFront = 1.48e6;
    d->ZLoadBack = 400;
    d->ZFrontFile = d->ZBackFile = "blank";
    d->ZFrontComment = d->ZBackComment = "none";
    for (int i = 0; i < kFreqCap; ++i) d->ZFrontRe[i] = d->ZBackRe[i] = 1.0;
    for (int k = 0; k < kDispSlots; ++k) d->VelDispData[k].assign(kFreqCap, 1.0);
    d->XmtrZ = 50;
    d->RcvrZ = 50;
    d->ElNet[1] = {3, 1.2e-6, 0, 0, 0, 0};  // series L
    ScriptedHost host;
    if (!CmplxLoad(host, *d) || !PiezoConstants(host, *d) || !PiezoLayers(host, *d)) std::abort();
    return d;
}

batch::SweepDescription Sweep(int designs, bool pulse) {
    std::string json = R"({"base": "b.dat", "inputs": [
        {"name": "face[1].thickness_wl", "from": 0.2, "to": 0.3, "steps": )" + std::to_string(designs / 10) + R"(},
        {"name": "network[1].value", "from": 0.5e-6, "to": 2e-6, "steps": 10, "scale": "log"}])";
    if (!pulse) json += R"(, "figures": ["centre_frequency_hz", "bandwidth_6db_percent", "bandwidth_20db_percent",
        "insertion_loss_db", "tx_sensitivity_pa_per_v", "impedance_re_ohm", "impedance_im_ohm"])";
    return batch::ParseSweepDescription(json + "}", "");
}

// The engine alone: one design's responses.
void BM_EngineDesign1000(benchmark::State& state) {
    auto d = SweepBase();
    calc::ResponseSet r;
    for (auto _ : state) {
        calc::CalcResponses(*d, r);
        benchmark::DoNotOptimize(r.TwoWayTFRe.data());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineDesign1000)->Unit(benchmark::kMillisecond);

// One sweep row on one thread: inputs written, engine, every figure (with the pulse length when
// range(0) is 1), the CSV text.
void BM_SweepRow1000(benchmark::State& state) {
    const auto base = SweepBase();
    const batch::SweepDescription s = Sweep(100, state.range(0) != 0);
    auto work = std::make_unique<Design>(*base);
    batch::FigureCalculator calc;
    std::vector<double> values;
    uint64_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(batch::CalculateRow(s, k, *work, calc, values));
        k = (k + 1) % s.DesignCount();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SweepRow1000)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A whole run of 2000 designs (every figure) into a file, on range(0) threads.
void BM_SweepRun1000(benchmark::State& state) {
    const auto base = SweepBase();
    const batch::SweepDescription s = Sweep(2000, true);
    const std::string out =
        (std::filesystem::temp_directory_path() / ("quellon-bench-sweep-" + std::to_string(::getpid()) + ".csv")).string();
    batch::RunOptions o;
    o.output = out;
    o.threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::filesystem::remove(out);
        batch::RunSweep(s, *base, o);
    }
    std::filesystem::remove(out);
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(s.DesignCount()));
}
// Wall-clock rate (items/s) and, in the CPU column, the CPU time of every thread of the process.
BENCHMARK(BM_SweepRun1000)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
