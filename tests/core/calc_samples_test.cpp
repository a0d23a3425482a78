// The shipped sample designs: each committed file is what the sample's builder and the engine make
// now, and each behaves like the transducer it stands for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "calc/response_engine.h"
#include "calc/sample_designs.h"
#include "model/design_file.h"
#include "model/session.h"
#include "util/host.h"

namespace quellon {
namespace {

constexpr double kPi = 3.14159265358979323846;

std::string SamplePath(const std::string& name) {
    return std::string(QUELLON_SOURCE_DIR) + "/data/DATA/" + name;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

std::vector<const FreqArray*> Responses(const Design& d) {
    return {&d.ZinElecRe, &d.ZinElecIm, &d.ZinAcRe, &d.ZinAcIm, &d.EffTx,      &d.EffRx,
            &d.TxTFRe,    &d.TxTFIm,    &d.RxTFRe,  &d.RxTFIm,  &d.TwoWayTFRe, &d.TwoWayTFIm};
}

// Reading a committed sample and calculating it again gives its stored responses.
TEST(CalcSamples, CommittedResponsesAreWhatTheEngineCalculates) {
    for (const auto& sample : calc::SampleDesigns()) {
        SCOPED_TRACE(sample.fileName);
        ScriptedHost host;
        host.failOnUnexpected = true;
        auto s = std::make_unique<Session>(host);
        ASSERT_TRUE(ReadDesignFile(*s, SamplePath(sample.fileName)));
        const Design& d = s->design;
        EXPECT_FALSE(d.CalcDateTime.empty());
        calc::ResponseSet fresh;
        calc::CalcResponses(d, fresh);
        const Design* stored = &d;
        const auto want = Responses(*stored);
        const std::vector<const FreqArray*> got = {&fresh.ZinElecRe, &fresh.ZinElecIm,  &fresh.ZinAcRe,
                                                   &fresh.ZinAcIm,   &fresh.EffTx,      &fresh.EffRx,
                                                   &fresh.TxTFRe,    &fresh.TxTFIm,     &fresh.RxTFRe,
                                                   &fresh.RxTFIm,    &fresh.TwoWayTFRe, &fresh.TwoWayTFIm};
        for (size_t a = 0; a < want.size(); ++a) {
            double scale = 0;
            for (int i = 0; i <= d.NumFreqPoints; ++i) scale = std::max(scale, std::fabs((*want[a])[i]));
            for (int i = 0; i <= d.NumFreqPoints; ++i)
                ASSERT_NEAR((*got[a])[i], (*want[a])[i], 1e-10 * scale) << "array " << a << " point " << i;
        }
    }
}

// Building a sample in code gives the committed file exactly: every input, the excitation samples,
// and (through the test above, to a tolerance that allows another compiler's last digit) the
// responses.
TEST(CalcSamples, CommittedFilesAreWhatTheBuildersMake) {
    for (const auto& sample : calc::SampleDesigns()) {
        SCOPED_TRACE(sample.fileName);
        ScriptedHost host;
        host.failOnUnexpected = true;
        auto committed = std::make_unique<Session>(host);
        ASSERT_TRUE(ReadDesignFile(*committed, SamplePath(sample.fileName)));
        auto built = std::make_unique<Session>(host);
        sample.build(*built);
        EXPECT_TRUE(host.boxes.empty());
        built->design.CalcDateTime = committed->design.CalcDateTime;
        const auto from = Responses(committed->design);
        const auto to = Responses(built->design);
        for (size_t a = 0; a < from.size(); ++a) *const_cast<FreqArray*>(to[a]) = *from[a];
        std::string text;
        ASSERT_TRUE(FormatDesignFile(*built, text));
        EXPECT_TRUE(text == Slurp(SamplePath(sample.fileName)))
            << "regenerate with: quellon-cli calc --samples data/DATA --yes";
    }
}

// Each sample behaves like the transducer it is named after: a pulse-echo response centred within
// 10 % of its design frequency, a -6 dB bandwidth of at least 30 %, an insertion loss better than
// -15 dB, an efficiency below 1.
TEST(CalcSamples, EachSampleIsARealisticTransducer) {
    for (const auto& sample : calc::SampleDesigns()) {
        SCOPED_TRACE(sample.fileName);
        ScriptedHost host;
        auto s = std::make_unique<Session>(host);
        sample.build(*s);
        const Design& d = s->design;
        auto mag = [&](int i) { return std::hypot(d.TwoWayTFRe[i], d.TwoWayTFIm[i]); };
        int peak = 0;
        for (int i = 0; i <= d.NumFreqPoints; ++i)
            if (mag(i) > mag(peak)) peak = i;
        int lo = peak, hi = peak;
        while (lo > 0 && mag(lo) > mag(peak) / 2) --lo;
        while (hi < d.NumFreqPoints && mag(hi) > mag(peak) / 2) ++hi;
        ASSERT_GT(lo, 0);
        ASSERT_LT(hi, d.NumFreqPoints);
        const double fc = (d.FreqAt(lo) + d.FreqAt(hi)) / 2;
        EXPECT_NEAR(fc / d.DesignFreq, 1.0, 0.1);
        EXPECT_GT((d.FreqAt(hi) - d.FreqAt(lo)) / fc, 0.3);
        EXPECT_GT(20 * std::log10(mag(peak) / 0.25), -15.0);
        for (int i = 0; i <= d.NumFreqPoints; ++i) {
            ASSERT_LT(d.EffTx[i], 1.0);
            ASSERT_LT(d.EffRx[i], 1.0);
            ASSERT_GE(d.ZinElecRe[i], 0.0);
        }
        // The time record resolves the band.
        EXPECT_GE((d.FreqHigh - d.FreqLow) * d.NumTimePoints / d.NumFreqPoints, 2 * d.FreqHigh);
    }
}

const calc::SampleDesign& Sample(const std::string& fileName) {
    for (const auto& sample : calc::SampleDesigns())
        if (sample.fileName == fileName) return sample;
    throw std::runtime_error("no sample " + fileName);
}

// The envelope of the pulse-echo impulse response, |sum over the grid of H(f) e^(j 2 pi f t)|, at
// the record's sample times t = n / (NumTimePoints x step).
std::vector<double> PulseEchoEnvelope(const Design& d) {
    const double step = (d.FreqHigh - d.FreqLow) / d.NumFreqPoints;
    const double dt = 1.0 / (d.NumTimePoints * step);
    std::vector<double> env(static_cast<size_t>(d.NumTimePoints));
    for (int n = 0; n < d.NumTimePoints; ++n) {
        const double t = n * dt;
        const std::complex<double> turn = std::polar(1.0, 2 * kPi * step * t);
        std::complex<double> e = std::polar(1.0, 2 * kPi * d.FreqLow * t), sum = 0;
        for (int k = 0; k <= d.NumFreqPoints; ++k) {
            sum += std::complex<double>(d.TwoWayTFRe[k], d.TwoWayTFIm[k]) * e;
            e *= turn;
        }
        env[static_cast<size_t>(n)] = std::abs(sum);
    }
    return env;
}

// Every element is wide enough for the one-dimensional thickness-mode model: its smallest lateral
// dimension is at least ten times the thickness of the piezoelectric stack.
TEST(CalcSamples, EveryElementIsWideEnoughForTheThicknessMode) {
    for (const auto& sample : calc::SampleDesigns()) {
        SCOPED_TRACE(sample.fileName);
        ScriptedHost host;
        auto s = std::make_unique<Session>(host);
        sample.build(*s);
        const Design& d = s->design;
        double thick = 0;
        for (int i = 1; i <= d.NumPiezoLayers; ++i) thick += d.PiezoThick[i];
        // disk: the diameter; rectangle: the shorter side (mm)
        const double width = d.ElementShape == 1 ? d.ElementDim1 : std::min(d.ElementDim1, d.ElementDim2);
        ASSERT_EQ(d.ElementShape == 1 || d.ElementShape == 3, true);
        EXPECT_GE(width * 1e-3, 10 * thick) << width << " mm wide, " << thick * 1e3 << " mm thick";
    }
}

// The imaging element's backing block is thick and lossy enough that its echo (the pulse that
// crosses the block, meets the air behind it and comes back) stays below the 60 dB a log-envelope
// plot shows by default: nothing above -60 dB from half the block's round trip after the main
// pulse to the end of the second round trip.
TEST(CalcSamples, NoBackingEchoShowsInTheImagingPulse) {
    ScriptedHost host;
    auto s = std::make_unique<Session>(host);
    Sample("Imaging 5MHz.dat").build(*s);
    const Design& d = s->design;
    ASSERT_GE(d.NumBackLayers, 1);
    ASSERT_LT(d.ZLoadBack, 1000.0);  // air behind the block: the echo would come back whole
    double roundTrip = 0;
    for (int k = 1; k <= d.NumBackLayers; ++k) roundTrip += 2 * d.BackThick[k] / d.BackMatl[k].LongVel;
    const std::vector<double> env = PulseEchoEnvelope(d);
    const double dt = d.NumFreqPoints / ((d.FreqHigh - d.FreqLow) * d.NumTimePoints);
    ASSERT_LT(2.5 * roundTrip, 0.9 * d.NumTimePoints * dt);  // the record holds two round trips
    size_t peak = 0;
    for (size_t n = 0; n < env.size(); ++n)
        if (env[n] > env[peak]) peak = n;
    double worst = 0;
    for (double t = 0.5 * roundTrip; t <= 2.5 * roundTrip; t += dt) {
        const size_t n = (peak + static_cast<size_t>(std::lround(t / dt))) % env.size();
        worst = std::max(worst, env[n]);
    }
    EXPECT_LT(20 * std::log10(worst / env[peak]), -60.0);
}

// The tuned sample's series inductor is the E12 stock value nearest (on the logarithmic scale the
// series is spaced on) to L = 1 / (w0^2 C0), C0 the element's clamped capacitance, w0 = 2 pi Fd.
TEST(CalcSamples, TuningInductorIsTheNearestStockValue) {
    ScriptedHost host;
    auto s = std::make_unique<Session>(host);
    Sample("Tuned cable burst 2.25MHz.dat").build(*s);
    const Design& d = s->design;
    const PiezoMaterial& m = d.PZMatl[1];
    ASSERT_EQ(d.NumPiezoLayers, 1);
    const double c0 = m.DielConst * 8.85e-12 * d.ElementArea / d.PiezoThick[1];
    const double w0 = 2 * kPi * d.DesignFreq;
    const double ideal = 1.0 / (w0 * w0 * c0);
    const double e12[] = {1.0, 1.2, 1.5, 1.8, 2.2, 2.7, 3.3, 3.9, 4.7, 5.6, 6.8, 8.2};
    double best = 0;
    for (int decade = -9; decade <= -3; ++decade)
        for (double v : e12) {
            const double l = v * std::pow(10.0, decade);
            if (best == 0 || std::fabs(std::log(l / ideal)) < std::fabs(std::log(best / ideal))) best = l;
        }
    // the row next to the element (the last one) is the series inductor
    int last = 0;
    while (last < kNetRows && d.ElNet[last + 1][0] != 0) ++last;
    ASSERT_GE(last, 1);
    EXPECT_EQ(d.ElNet[last][0], 3.0);
    EXPECT_NEAR(d.ElNet[last][1], best, 1e-9 * best) << "ideal " << ideal;
}

// The contact probe couples to the part through a thin liquid couplant film (no shear velocity,
// under a tenth of a wavelength at the design frequency) over a hard wear plate.
TEST(CalcSamples, ContactProbeHasAWearPlateAndCouplant) {
    ScriptedHost host;
    auto s = std::make_unique<Session>(host);
    Sample("Contact 1MHz steel.dat").build(*s);
    const Design& d = s->design;
    ASSERT_GE(d.NumFaceLayers, 2);
    const AcousticMaterial& couplant = d.FaceMatl[d.NumFaceLayers];
    const AcousticMaterial& wear = d.FaceMatl[d.NumFaceLayers - 1];
    EXPECT_EQ(couplant.ShearVel, 0.0);
    EXPECT_LT(d.FaceThick[d.NumFaceLayers], 0.1 * couplant.LongVel / d.DesignFreq);
    EXPECT_GT(wear.ShearVel, 0.0);
    EXPECT_GT(wear.Density * wear.LongVel, 20e6);  // a ceramic or metal plate, not a polymer
    EXPECT_GT(d.ZLoadFront, 30e6);                 // on a metal
}

}  // namespace
}  // namespace quellon
