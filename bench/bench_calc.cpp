// The response engine on the largest design (16000 points, two piezoelectric layers, ten face and
// ten back layers, twenty network rows) beside reading that same design from disk in the same run.
#include <cstdlib>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "calc/response_engine.h"
#include "calc/transducer_model.h"
#include "model/design_file.h"
#include "model/loads.h"
#include "model/piezo_constants.h"
#include "model/session.h"
#include "util/host.h"

using namespace quellon;

namespace {

// Builds one stack layer from density rho, longitudinal velocity v, loss and loss exponent. The
// shear velocity is always half of v, and LossFreq is fixed at 5 for every layer.
AcousticMaterial Layer(double rho, double v, float loss, float exp) {
    AcousticMaterial m;
    m.Name = "layer";
    m.LongVel = v;
    m.ShearVel = v / 2;
    m.Density = rho;
    m.Loss = loss;
    m.LossFreq = 5;
    m.LossExp = exp;
    return m;
}

// Every capacity used: lossy layers with the non-integer loss exponents of polymers (the costly
// loss law), a network with every kind of row and a cable. Dispersion data fill every slot but are
// switched off; BM_CalcLargestDesignDispersion switches them on.
void BuildLargest(Session& s) {
    Design& d = s.design;
    // Resetting to a default Design first means every field not set below takes its default,
    // whatever the session held before.
    d = Design();
    d.DesignTitle = "Largest design";
    d.FreqLow = 0.01e6;
    d.FreqHigh = 40.01e6;
    d.NumFreqPoints = kMaxFreqPoints;
    d.NumTimePoints = 65536;
    d.FreqUnitScale = 1e6f;
    d.FreqUnitName = "MHz";
    d.DesignFreq = 5e6;
    d.NumPiezoLayers = 2;
    d.PiezoConnect = 1;
    d.PiezoConnectName = "Series";
    // The piezoelectric arrays are used from index 1, so the two identical layers fill slots 1 and
    // 2.
    for (int i = 1; i <= 2; ++i) {
        PiezoMaterial& m = d.PZMatl[i];
        m.Name = "PZT-5H";
        m.LongVel = 4600;
        m.ShearVel = 1750;
        m.Density = 7500;
        m.DielConst = 1470;
        m.Coupling = 0.51;
        m.TanDe = 0.02;
        m.TanDm = 0.015;
        d.PiezoThick[i] = 0.23e-3;
        d.PiezoPolarity[i] = 1;
    }
    d.ElementArea = 2.8e-5;
    d.ElementSizeText = "6 mm disk";
    d.ElementShape = 1;
    d.ElementDim1 = 6;
    d.NumFaceLayers = d.NumBackLayers = kMaxStackLayers;
    for (int k = 1; k <= kMaxStackLayers; ++k) {
        // Each layer gets distinct values. Face layer 1 is density 1600, velocity 2250, loss 4;
        // face layer 10 is 2500, 2700, 13; back layer 1 is 3050, 2140, 21.
        d.FaceMatl[k] = Layer(1500 + 100 * k, 2200 + 50 * k, 3.0f + k, 1.1f);
        d.BackMatl[k] = Layer(3000 + 50 * k, 2100 + 40 * k, 20.0f + k, 1.3f);
        d.FaceThick[k] = 0.1e-3;
        d.BackThick[k] = 0.5e-3;
        d.FaceArea[k] = d.BackArea[k] = 1.0;
    }
    d.ZLoadFront = 1.48e6;
    d.ZLoadBack = 413;
    d.ZFrontFile = d.ZBackFile = "blank";
    d.ZFrontComment = d.ZBackComment = "none";
    d.VelDispPiezo = d.VelDispFace = d.VelDispBack = kFalse;
    for (int slot = 0; slot < kDispSlots; ++slot) {
        d.VelDispFile[slot] = d.VelDispComment[slot] = "blank";
        // The factors rise slowly from 1.0 by 1e-7 per point, so every slot holds data even though
        // dispersion is off.
        for (int i = 0; i < kFreqCap; ++i) d.VelDispData[slot][i] = 1.0 + 1e-7 * i;
    }
    d.XmtrZ = d.RcvrZ = 50;
    // Inner lists shorter than five entries are padded with zeros by aggregate initialization, so
    // each row carries only its leading values.
    const double rows[kNetRows][5] = {{7, 50, 2, 50, 10},
                                      {1, 2},
                                      {2, 2000},
                                      {3, 1e-6},
                                      {4, 40e-6},
                                      {5, 2e-9},
                                      {6, 10e-12},
                                      {8, 1, 2},
                                      {9, 0.1e-6, 5000, 100e-6, 5e-12},
                                      {10, 1000, 50e-6, 1e-12},
                                      {11, 1, 0.1e-6, 1e-12},
                                      {12, 1, 0.1e-6, 1e-12},
                                      {13, 1, 0.1e-6, 1e-9, 1e-12},
                                      {14, 5000, 100e-6, 1e-12},
                                      {15, 5000, 100e-6, 1e-12},
                                      {16, 5000, 100e-6, 1e-12},
                                      {3, 0.5e-6},
                                      {6, 5e-12},
                                      {8, 2, 1},
                                      {1, 1}};
    // The table is 0-based but ElNet is filled from row 1, so table row r lands in ElNet[r + 1].
    for (int r = 0; r < kNetRows; ++r)
        for (int c = 0; c < 5; ++c) d.ElNet[r + 1][c] = rows[r][c];
    for (int i = 0; i < kFreqCap; ++i) {
        d.ZFrontRe[i] = d.ZBackRe[i] = 1.0;
        d.ZFrontIm[i] = d.ZBackIm[i] = 0.0;
    }
    // The short-circuit runs the three setup steps in this order and stops at the first failure.
    // Any failure aborts the whole run rather than timing a half-built design.
    if (!CmplxLoad(s) || !PiezoConstants(s) || !PiezoLayers(s)) std::abort();
    // The responses are calculated here so that the design written to disk already carries them.
    calc::CalcDesignResponses(d, "benchmark");
}

// Writes the largest design to a temporary file once, and deletes the file when the object is
// destroyed.
struct LargestFile {
    std::string path;
    LargestFile() {
        path = (std::filesystem::temp_directory_path() / "quellon_bench_largest.dat").string();
        ScriptedHost host;
        host.answers.push_back(Answer::Yes);  // replace a file left by an earlier run
        auto s = std::make_unique<Session>(host);
        BuildLargest(*s);
        if (!WriteDesignFile(*s, path)) std::abort();
    }
    ~LargestFile() { std::remove(path.c_str()); }
};

const LargestFile& File() {
    // As a function-local static, the file is built on the first call and removed at program exit.
    static LargestFile f;
    return f;
}

void BM_ReadLargestDesign(benchmark::State& state) {
    // File() is called before the timed loop, so building and writing the design on first use is
    // never measured.
    const std::string& path = File().path;
    ScriptedHost host;
    auto s = std::make_unique<Session>(host);
    // The same session is read into on every iteration. Passing the result to DoNotOptimize keeps
    // the read from being discarded.
    for (auto _ : state) benchmark::DoNotOptimize(ReadDesignFile(*s, path));
}
BENCHMARK(BM_ReadLargestDesign)->Unit(benchmark::kMillisecond);

void BM_CalcLargestDesign(benchmark::State& state) {
    ScriptedHost host;
    auto s = std::make_unique<Session>(host);
    // The design is read once outside the loop, so only the engine is timed. The ResponseSet is
    // declared outside the loop and reused by every iteration.
    if (!ReadDesignFile(*s, File().path)) std::abort();
    calc::ResponseSet out;
    for (auto _ : state) {
        calc::CalcResponses(s->design, out);
        benchmark::DoNotOptimize(out.TwoWayTFRe.data());
    }
}
BENCHMARK(BM_CalcLargestDesign)->Unit(benchmark::kMillisecond);

// The worst case: dispersion on in every stack, so no layer's phase can be advanced from the
// previous point.
void BM_CalcLargestDesignDispersion(benchmark::State& state) {
    ScriptedHost host;
    auto s = std::make_unique<Session>(host);
    if (!ReadDesignFile(*s, File().path)) std::abort();
    Design& d = s->design;
    // Only the in-memory copy changes; the file on disk keeps dispersion off for the other
    // benchmarks.
    d.VelDispPiezo = d.VelDispFace = d.VelDispBack = kTrue;
    calc::ResponseSet out;
    for (auto _ : state) {
        calc::CalcResponses(d, out);
        benchmark::DoNotOptimize(out.TwoWayTFRe.data());
    }
}
BENCHMARK(BM_CalcLargestDesignDispersion)->Unit(benchmark::kMillisecond);

}  // namespace
