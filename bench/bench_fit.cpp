// The fit of five piezoelectric constants (kt, permittivity, both loss tangents, velocity) to 2000
// measured points, beside one evaluation of the model's electrical impedance at those points and
// one full engine run over the same grid.
#include <benchmark/benchmark.h>

#include <cmath>
#include <complex>
#include <memory>
#include <random>

#include "calc/response_engine.h"
#include "measure/piezo_fit.h"

using namespace quellon;

namespace {

// A PZT plate, 1 mm, 1 cm^2, with a quarter-wave matching layer, water in front and a light
// backing; 2000 points from 0.8 to 3.6 MHz.
std::unique_ptr<Design> Truth() {
    // Builds the reference design whose calculated impedance, with noise added, serves as the
    // measurement.
    auto d = std::make_unique<Design>();
    d->NumPiezoLayers = 1;
    PiezoMaterial& m = d->PZMatl[1];
    m.Name = "PZT";
    m.LongVel = 4600;
    m.ShearVel = 2300;
    m.Density = 7500;
    m.DielConst = 1470;
    m.Coupling = 0.51;
    m.TanDe = 0.02;
    m.TanDm = 0.015;
    d->PiezoThick[1] = 1e-3;
    d->PiezoPolarity[1] = 1;
    d->ElementArea = 1e-4;
    // Slot 0 of the face and back arrays is set alongside the layer slots.
    d->FaceArea[0] = d->BackArea[0] = 1.0;
    d->FaceThick[0] = d->BackThick[0] = 0.5e-3;
    d->NumFaceLayers = 1;
    d->FaceMatl[1].Name = "match";
    d->FaceMatl[1].LongVel = 2800;
    d->FaceMatl[1].Density = 2000;
    // A quarter wavelength at 2 MHz for velocity 2800: 2800 / 8e6 = 0.35e-3, i.e. 0.35 mm.
    d->FaceThick[1] = 2800 / (4 * 2.0e6);
    d->FaceArea[1] = 1.0;
    d->FreqLow = 0.8e6;
    d->FreqHigh = 3.6e6;
    // The points run from index 0 to NumFreqPoints inclusive, so 1999 gives 2000 points.
    d->NumFreqPoints = 1999;
    d->XmtrZ = d->RcvrZ = 50;
    for (int i = 0; i < kFreqCap; ++i) {
        d->LoadFrontRe[i] = 1.5e6;
        d->LoadBackRe[i] = 4e6;
    }
    return d;
}

struct Problem {
    std::unique_ptr<Design> start;
    measure::MeasuredImpedance measured;
    measure::FitSetup setup;
};

const Problem& TheProblem() {
    // The problem is built once on the first call by the lambda, and then shared by every
    // benchmark.
    static const Problem p = [] {
        Problem p;
        auto d = Truth();
        calc::CalcDesignResponses(*d, "now");
        std::mt19937 rng(7);
        // Each component of the complex factor has standard deviation 0.01/√2, so the
        // perturbation's total rms is 0.01, about 1 % of |Z|.
        std::normal_distribution<double> noise(0.0, 0.01 / std::sqrt(2.0));
        for (int i = 0; i <= d->NumFreqPoints; ++i) {
            const std::complex<double> z =
                std::complex<double>{d->ZinElecRe[i], d->ZinElecIm[i]} * std::complex<double>{1 + noise(rng), noise(rng)};
            // Point i sits at FreqLow + i·2.8e6/1999. Index 0 gives 0.8 MHz, index 1999 gives 3.6
            // MHz, and the step is about 1400.7 Hz.
            p.measured.freqHz.push_back(d->FreqLow + i * (d->FreqHigh - d->FreqLow) / d->NumFreqPoints);
            p.measured.re.push_back(z.real());
            p.measured.im.push_back(z.imag());
        }
        // The starting guess copies the truth and then moves each fitted constant by 20 %.
        // Coupling goes 0.51→0.612, DielConst 1470→1176, TanDe 0.02→0.024, TanDm 0.015→0.012 and
        // LongVel 4600→5520.
        p.start = std::make_unique<Design>(*d);
        PiezoMaterial& m = p.start->PZMatl[1];
        m.Coupling *= 1.2;
        m.DielConst *= 0.8;
        m.TanDe *= 1.2;
        m.TanDm *= 0.8;
        m.LongVel *= 1.2;
        using measure::FitParam;
        p.setup.params = {FitParam::Coupling, FitParam::DielConst, FitParam::TanDe, FitParam::TanDm, FitParam::LongVel};
        return p;
    }();
    return p;
}

void BM_FitFiveConstants2000Points(benchmark::State& state) {
    const Problem& p = TheProblem();
    // Only the last fit's iteration count survives the loop and is reported as the counter.
    int iterations = 0;
    for (auto _ : state) {
        const measure::FitResult r = measure::FitPiezoConstants(*p.start, p.measured, p.setup);
        if (!r.converged) state.SkipWithError("the fit did not converge");
        iterations = r.iterations;
        benchmark::DoNotOptimize(r.values.data());
    }
    state.counters["solver_iterations"] = iterations;
}
BENCHMARK(BM_FitFiveConstants2000Points)->Unit(benchmark::kMillisecond);

void BM_ModelImpedance2000Points(benchmark::State& state) {
    const Problem& p = TheProblem();
    for (auto _ : state) {
        // Evaluates the electrical impedance of the starting design at exactly the measured
        // frequencies. This is the cost that each fit evaluation compares against.
        auto z = measure::ModelImpedance(*p.start, p.measured.freqHz);
        benchmark::DoNotOptimize(z.data());
    }
}
BENCHMARK(BM_ModelImpedance2000Points)->Unit(benchmark::kMicrosecond);

void BM_EngineEveryResponse2000Points(benchmark::State& state) {
    const Problem& p = TheProblem();
    calc::ResponseSet out;
    for (auto _ : state) {
        // The full engine runs on the same 2000-point grid as the starting design, giving every
        // response rather than just the impedance.
        calc::CalcResponses(*p.start, out);
        benchmark::DoNotOptimize(out.ZinElecRe.data());
    }
}
BENCHMARK(BM_EngineEveryResponse2000Points)->Unit(benchmark::kMicrosecond);

}  // namespace
