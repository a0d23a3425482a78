// Writing and reading the largest design the file format allows (16000 frequency points, two piezo
// layers, 10 face and 10 back layers, all 22 dispersion slots, 65536 excitation samples), beside a
// bare std::from_chars loop over the same file measured in the same run.
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

#include "model/design_file.h"
#include "model/file_utils.h"
#include "model/session.h"
#include "util/host.h"

using namespace quellon;

namespace {

// Full-precision values, as the response engine produces them (16 or 17 significant digits).
void FillLargest(Design& d) {
    std::mt19937_64 rng(3);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    d.CalcDateTime = "03/14/2024 10:15:00";
    d.DesignTitle = "Largest design";
    d.FreqLow = 1e5, d.FreqHigh = 2e7, d.FreqUnitScale = 1e6f, d.FreqUnitName = "MHz";
    d.DesignFreq = 5e6, d.DesignFreqTag = "";
    d.NumPiezoLayers = 2, d.PiezoConnect = 2, d.PiezoConnectName = "Parallel";
    for (int k = 1; k <= 2; ++k) {
        d.PZMatl[k] = {"PZT-5H", 4560, 1750, 7500, 1470, 0.505, 0.02, 0.0125, "Maker", "Datasheet"};
        d.PiezoThick[k] = 2.3e-4;
        d.PiezoPolarity[k] = 1;
    }
    d.ElementArea = 1.267e-4, d.ElementSizeText = "12.7 mm disk", d.ElementShape = 1, d.ElementDim1 = 12.7;
    d.NumFreqPoints = kMaxFreqPoints, d.NumTimePoints = 65536;
    d.XmtrZ = 50, d.RcvrZ = 1e6, d.ZLoadFront = 1.5e6, d.ZLoadBack = 3e6;
    d.NumFaceLayers = 10, d.NumBackLayers = 10;
    for (int k = 1; k <= 10; ++k) {
        d.FaceMatl[k] = {"Epoxy", 2500, 1100, 1180, 3.5f, 5, 1.1f, "Vendor", "C5H8O2", "cast", "measured"};
        d.BackMatl[k] = d.FaceMatl[k];
        d.FaceThick[k] = 1.2e-4 * k, d.BackThick[k] = 2e-3 * k, d.FaceArea[k] = 1, d.BackArea[k] = 1;
    }
    d.ZFrontComplex = kTrue, d.ZFrontFile = "/loads/water.lac", d.ZFrontComment = "water";
    d.ZBackComplex = kTrue, d.ZBackFile = "/loads/tungsten.lac", d.ZBackComment = "backing";
    std::vector<double>* arrays[] = {&d.ZFrontRe,  &d.ZFrontIm,  &d.ZBackRe,    &d.ZBackIm,
                                     &d.ZinElecRe, &d.ZinElecIm, &d.ZinAcRe,    &d.ZinAcIm,
                                     &d.EffTx,     &d.EffRx,     &d.TxTFRe,     &d.TxTFIm,
                                     &d.RxTFRe,    &d.RxTFIm,    &d.TwoWayTFRe, &d.TwoWayTFIm};
    for (auto* a : arrays)
        for (int i = 0; i <= kMaxFreqPoints; ++i) (*a)[i] = u(rng) * std::pow(10.0, int(rng() % 12) - 6);
    for (int s = 0; s < kDispSlots; ++s) {
        d.VelDispFile[s] = "/dispersion/layer" + std::to_string(s) + ".vdd";
        d.VelDispComment[s] = "measured dispersion";
        for (int i = 0; i <= kMaxFreqPoints; ++i) d.VelDispData[s][i] = 1.0 + 0.01 * u(rng);
    }
    d.AttenEnable = kTrue, d.AttenLength = 10, d.AttenRate = 0.0022f, d.AttenFreq = 1e6f, d.AttenExp = 2;
    d.ElNet[1] = {1, 1e-6, 0, 0, 0, 0};
    d.ExciteType = 2, d.GenWaveType = 1, d.GenFreq = 5e6f, d.GenCycles = 3, d.GenPoints = kWfmCap - 1;
    d.ExciteFile = "/excite/long.xct", d.ExciteComment = "long record";
    d.ExciteLastIndex = kWfmCap - 1;
    for (int i = 0; i < kWfmCap; ++i) d.ExciteWfm[i] = std::sin(i * 0.01) + 1e-3 * u(rng);
}

struct Fixture {
    ScriptedHost host;
    std::unique_ptr<Session> session;
    std::string text;
    std::string dir;
    Fixture() {
        session = std::make_unique<Session>(host);
        FillLargest(session->design);
        if (!FormatDesignFile(*session, text)) std::abort();
        dir = (std::filesystem::temp_directory_path() / ("quellon-bench-" + std::to_string(::getpid())))
                  .string();
        std::filesystem::create_directories(dir);
        ReplaceFileContents(dir + "/largest.dat", text);
    }
    ~Fixture() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

Fixture& Shared() {
    static Fixture f;
    return f;
}

void SetBytes(benchmark::State& state, size_t bytes) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
}

// The whole file as text in memory (the writer without the disk).
void BM_DesignFile_Format(benchmark::State& state) {
    Fixture& f = Shared();
    std::string out;
    for (auto _ : state) {
        if (!FormatDesignFile(*f.session, out)) state.SkipWithError("format failed");
        benchmark::DoNotOptimize(out.data());
    }
    SetBytes(state, f.text.size());
}
BENCHMARK(BM_DesignFile_Format)->Unit(benchmark::kMillisecond);

// Save As to a new file: format, temporary file, flush to disk, rename.
void BM_DesignFile_Write(benchmark::State& state) {
    Fixture& f = Shared();
    const std::string path = f.dir + "/written.dat";
    for (auto _ : state) {
        std::filesystem::remove(path);
        if (!WriteDesignFile(*f.session, path)) state.SkipWithError("write failed");
    }
    SetBytes(state, f.text.size());
}
BENCHMARK(BM_DesignFile_Write)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the items of a file already in memory, with the updates after a read.
void BM_DesignFile_ReadBytes(benchmark::State& state) {
    Fixture& f = Shared();
    ScriptedHost host;
    Session s(host);
    for (auto _ : state) {
        if (!ReadDesignBytes(s, f.text)) state.SkipWithError("read failed");
    }
    SetBytes(state, f.text.size());
}
BENCHMARK(BM_DesignFile_ReadBytes)->Unit(benchmark::kMillisecond);

// File Open: the file from disk (page cache) and the items.
void BM_DesignFile_Read(benchmark::State& state) {
    Fixture& f = Shared();
    ScriptedHost host;
    Session s(host);
    const std::string path = f.dir + "/largest.dat";
    for (auto _ : state) {
        if (!ReadDesignFile(s, path)) state.SkipWithError("read failed");
    }
    SetBytes(state, f.text.size());
}
BENCHMARK(BM_DesignFile_Read)->Unit(benchmark::kMillisecond);

// The yardstick: a bare std::from_chars loop over the same text, converting every number it meets
// and stepping over everything else one character at a time.
void BM_DesignFile_FromCharsLoop(benchmark::State& state) {
    Fixture& f = Shared();
    const char* begin = f.text.data();
    const char* end = begin + f.text.size();
    for (auto _ : state) {
        double sum = 0;
        size_t count = 0;
        for (const char* p = begin; p < end;) {
            char c = *p;
            if ((c >= '0' && c <= '9') || c == '-' || c == '.') {
                double v;
                auto r = std::from_chars(p, end, v);
                if (r.ec == std::errc()) {
                    sum += v;
                    ++count;
                    p = r.ptr;
                    continue;
                }
            }
            ++p;
        }
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(count);
    }
    SetBytes(state, f.text.size());
}
BENCHMARK(BM_DesignFile_FromCharsLoop)->Unit(benchmark::kMillisecond);

}  // namespace
