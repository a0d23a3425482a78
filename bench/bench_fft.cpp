// Transforms beside an FFTW plan measured in the same run, and the time responses at the largest
// sizes (16000 frequency points, 65536 time points).
#include <cstdlib>
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/session.h"
#include "signal/convolve.h"
#include "signal/fft.h"
#include "signal/sample_rate.h"
#include "signal/waveform.h"
#include "util/host.h"

using namespace quellon;

namespace {

void FillRandom(std::vector<double>& re, std::vector<double>& im, int n) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int i = 0; i < n; ++i) {
        re[i] = u(rng);
        im[i] = u(rng);
    }
}

// One transform per iteration. The transform runs on its own output each time, which keeps the
// magnitudes bounded (forward then inverse alternately would too, but would mix two costs).
void BM_FFT(benchmark::State& state, int16_t inverse) {
    const int n = static_cast<int>(state.range(0));
    std::vector<double> re(n), im(n), re0(n), im0(n);
    FillRandom(re0, im0, n);
    for (auto _ : state) {
        state.PauseTiming();
        re = re0;
        im = im0;
        state.ResumeTiming();
        FFTTransform(re, im, n, inverse);
        benchmark::DoNotOptimize(re.data());
        benchmark::DoNotOptimize(im.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// FFTW on interleaved complex arrays, planned once with FFTW_ESTIMATE, input refreshed as above.
void BM_FFTW(benchmark::State& state, int sign) {
    const int n = static_cast<int>(state.range(0));
    fftw_complex* in = fftw_alloc_complex(n);
    fftw_complex* out = fftw_alloc_complex(n);
    fftw_plan plan = fftw_plan_dft_1d(n, in, out, sign, FFTW_ESTIMATE);
    std::vector<double> re0(n), im0(n);
    FillRandom(re0, im0, n);
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < n; ++i) {
            in[i][0] = re0[i];
            in[i][1] = im0[i];
        }
        state.ResumeTiming();
        fftw_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
    state.SetItemsProcessed(state.iterations() * n);
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int n = 256; n <= 65536; n *= 2) b->Arg(n);
    b->Unit(benchmark::kMicrosecond);
}

BENCHMARK_CAPTURE(BM_FFT, Forward, int16_t{0})->Apply(Sizes);
BENCHMARK_CAPTURE(BM_FFT, Inverse, int16_t{1})->Apply(Sizes);
BENCHMARK_CAPTURE(BM_FFTW, Forward, FFTW_FORWARD)->Apply(Sizes);
BENCHMARK_CAPTURE(BM_FFTW, Inverse, FFTW_BACKWARD)->Apply(Sizes);

// A design at the largest sizes: a smooth band-pass transfer function over 1..10 MHz.
void PrepareLargest(Session& s) {
    Design& d = s.design;
    d.FreqLow = 1e6;
    d.FreqHigh = 10e6;
    d.NumFreqPoints = 16000;
    d.NumTimePoints = 65536;
    d.FreqUnitScale = 1e6;
    d.FreqUnitName = "MHz";
    d.ExciteType = 1;
    d.GenWaveType = 1;
    d.GenFreq = 5e6;
    d.GenCycles = 3;
    d.GenPoints = 4096;
    d.ExciteLastIndex = 4096;
    if (!SampleRate(s)) std::abort();
    for (int k = 0; k <= d.NumFreqPoints; ++k) {
        const double f = d.FreqAt(k), x = (f - 5e6) / 2e6;
        s.plot.WorkData[k] = {std::exp(-x * x) * std::cos(f * 1e-6), -std::exp(-x * x) * std::sin(f * 1e-6)};
    }
    for (int i = 0; i <= 4096; ++i) d.ExciteWfm[i] = std::sin(i * 0.3) * std::exp(-i * 0.01);
}

void BM_Waveform(benchmark::State& state) {
    ScriptedHost host;
    Session s(host);
    PrepareLargest(s);
    for (auto _ : state) Waveform(s);
    if (!host.boxes.empty()) state.SkipWithError(host.boxes[0].title.c_str());
}
BENCHMARK(BM_Waveform)->Unit(benchmark::kMicrosecond);

void BM_WaveformConvolve(benchmark::State& state) {
    ScriptedHost host;
    Session s(host);
    PrepareLargest(s);
    for (auto _ : state) {
        Waveform(s);
        Convolve(s);
    }
    if (!host.boxes.empty()) state.SkipWithError(host.boxes[0].title.c_str());
}
BENCHMARK(BM_WaveformConvolve)->Unit(benchmark::kMicrosecond);

}  // namespace
