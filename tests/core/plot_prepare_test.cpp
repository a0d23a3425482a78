// Preparation steps: magnitude and phase, unwrapping and delay, attenuation, power ratios,
// insertion loss and reflection coefficients.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "plot/plot_select.h"
#include "plot/preparation.h"
#include "plot_test_support.h"
#include "util/checked_math.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

// The error number a step raises, 0 when it raises none.
int ErrorOf(const std::function<void()>& step) {
    try {
        step();
    } catch (const QuellonError& e) {
        return e.number;
    }
    return 0;
}

// The preparation steps raise instead of passing on a value that is not a finite number.
TEST(CheckedMath, RaisesInsteadOfNonFiniteResults) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char* what;
        std::function<void()> step;
        int error;
    } cases[] = {
        {"1 / 0", [] { CheckedDiv(1, 0); }, kErrDivZero},
        {"0 / 0", [] { CheckedDiv(0, 0); }, kErrOverflow},
        {"1E300 / 1E-300", [] { CheckedDiv(1e300, 1e-300); }, kErrOverflow},
        {"6 / 3", [] { EXPECT_EQ(CheckedDiv(6, 3), 2); }, 0},
        {"0 ^ -1", [] { CheckedPow(0, -1); }, kErrInvalidCall},
        {"-8 ^ 0.5", [] { CheckedPow(-8, 0.5); }, kErrInvalidCall},
        {"10 ^ 400", [] { CheckedPow(10, 400); }, kErrOverflow},
        {"-8 ^ 2", [] { EXPECT_EQ(CheckedPow(-8, 2), 64); }, 0},
        {"infinity", [inf] { Checked(inf); }, kErrOverflow},
        {"1E39 in single precision", [] { CheckedSingle(1e39); }, kErrOverflow},
        {"-1E38 in single precision", [] { EXPECT_EQ(CheckedSingle(-1e38), -1e38f); }, 0},
        {"3E9 in 32 bits", [] { CheckedLong(3e9); }, kErrOverflow},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.step), c.error) << c.what;
    EXPECT_EQ(Sgn(-0.5), -1);
    EXPECT_EQ(Sgn(0.0), 0);
    EXPECT_EQ(Sgn(std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(PolarConvert, MagnitudeAndPhaseInDegrees) {
    TestSession t;
    struct Case {
        double re, im, mag, deg;
    } cases[] = {
        {1, 0, 1, 0},
        {-1, 0, 1, 0},  // a negative real value gets phase 0
        {0, 1, 1, 90},
        {0, -2, 2, -90},
        {0, 0, 0, 0},
        {-1, 1, std::sqrt(2.0), 135},
        {-1, -1, std::sqrt(2.0), -135},
        {3, 4, 5, 53.13010235415598},
    };
    std::vector<Cpx> src, dst(8);
    for (const auto& c : cases) src.push_back({c.re, c.im});
    PolarConvert(t.s, 7, src, dst, 0);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(dst[i].re, cases[i].mag, 1e-12) << i;
        EXPECT_NEAR(dst[i].im, cases[i].deg, 1e-9) << i;
    }
    // An offset reads further along the source.
    std::vector<Cpx> out(2);
    PolarConvert(t.s, 1, src, out, 6);
    EXPECT_NEAR(out[0].im, -135, 1e-9);
    EXPECT_NEAR(out[1].re, 5, 1e-12);
}

// A session whose WorkData phases are set directly (4 frequency points unless given).
void SetPhases(TestSession& t, std::initializer_list<double> phases) {
    int i = 0;
    for (double ph : phases) t.s.plot.WorkData[i++] = {1.0, ph};
    t.s.design.NumFreqPoints = i - 1;
}

TEST(PhaseDelay, UnwrapsAgainstTheLinearPrediction) {
    TestSession t;
    t.s.plot.PhaseMode = 1;
    // +170 to -175 is a wrap: 360 is added, never subtracted.
    SetPhases(t, {150, 160, 170, -175, -165});
    PhaseDelay(t.s);
    const double expected[] = {150, 160, 170, 185, 195};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(t.s.plot.WorkData[i].im, expected[i]) << i;

    // A steep slope: the step from 80 to -100 is only -180 against the previous point, but -360
    // against the prediction 260.
    SetPhases(t, {-100, 80, -100});
    PhaseDelay(t.s);
    EXPECT_DOUBLE_EQ(t.s.plot.WorkData[2].im, 260);
    // Point 0 is extrapolated from points 1 and 2.
    EXPECT_DOUBLE_EQ(t.s.plot.WorkData[0].im, 2 * 80.0 - 260);

    t.s.plot.PhaseMode = 0;
    SetPhases(t, {150, 160, 170, -175});
    PhaseDelay(t.s);
    EXPECT_DOUBLE_EQ(t.s.plot.WorkData[3].im, -175);
}

TEST(PhaseDelay, DelayOfALinearPhaseAndItsEdges) {
    DesignShape sh;  // 1..10 MHz, 450 steps
    TestSession t(sh);
    auto& w = t.s.plot.WorkData;
    const int n = sh.freqPoints;
    const double tau = 1.25e-6;
    for (int i = 0; i <= n; ++i) {
        const double f = t.s.design.FreqAt(i);
        w[i] = {1, std::remainder(-360 * f * tau, 360.0)};  // wrapped into +/-180
    }
    t.s.plot.PhaseMode = 2;
    PhaseDelay(t.s);
    for (int i = 0; i <= n; ++i) EXPECT_NEAR(w[i].im, tau, tau * 1e-9) << i;

    // A rising phase is a negative delay, shown as 0.
    for (int i = 0; i <= n; ++i) w[i] = {1, std::remainder(360 * t.s.design.FreqAt(i) * tau, 360.0)};
    PhaseDelay(t.s);
    for (int i = 0; i <= n; ++i) EXPECT_EQ(w[i].im, 0) << i;

    // A quadratic phase has a linear delay; the ends are extrapolated from their neighbours.
    for (int i = 0; i <= n; ++i) w[i] = {1, -1e-3 * i * i};
    PhaseDelay(t.s);
    const double df = (sh.freqHigh - sh.freqLow) / n;
    for (int i : {2, 200, n - 1, n}) EXPECT_NEAR(w[i].im, 2e-3 * i / (360 * df), 1e-20) << i;
    EXPECT_NEAR(w[0].im, 2 * w[1].im - w[2].im, 1e-20);
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(PhaseDelay, ZeroBandIsDivisionByZero) {
    TestSession t;
    t.s.design.FreqHigh = t.s.design.FreqLow;
    t.s.plot.PhaseMode = 2;
    SetPhases(t, {10, 20, 30, 40});
    PhaseDelay(t.s);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].title, "ERROR in PhaseDelay of PLOTIT");
    EXPECT_EQ(t.host.boxes[0].text, "Error: 11. Division by zero");
    EXPECT_DOUBLE_EQ(t.s.plot.WorkData[2].im, 30);  // unwrapped, not overwritten
}

TEST(AttenCalc, OneAndTwoPassesDisabledAndZeroReference) {
    TestSession t;  // 1..10 MHz, AttenFreq 1 MHz, L 5 cm, A 0.5 dB/cm, n 1.1
    auto& d = t.s.design;
    auto& w = t.s.plot.WorkData;
    auto reset = [&] {
        for (int i = 0; i <= d.NumFreqPoints; ++i) w[i] = {2, -1};
    };
    reset();
    AttenCalc(t.s, 20, 1);
    EXPECT_DOUBLE_EQ(w[0].re, 2);  // with AttenEnable off nothing changes
    d.AttenEnable = kTrue;
    AttenCalc(t.s, 20, 1);
    const double dbAt1MHz = 5 * 0.5;
    EXPECT_NEAR(w[0].re, 2 * std::pow(10.0, -dbAt1MHz / 20), 1e-12);
    EXPECT_NEAR(w[0].im, -std::pow(10.0, -dbAt1MHz / 20), 1e-12);
    const double f = d.FreqAt(450), dbTop = std::pow(f / 1e6, 1.1f) * 2.5;
    EXPECT_NEAR(w[450].re, 2 * std::pow(10.0, -dbTop / 20), 1e-12);
    reset();
    AttenCalc(t.s, 10, 2);  // two passes of a power quantity: 10^(-2 dB / 10)
    EXPECT_NEAR(w[0].re, 2 * std::pow(10.0, -2 * dbAt1MHz / 10), 1e-12);
    EXPECT_TRUE(t.host.boxes.empty());

    reset();
    d.AttenFreq = 0;
    AttenCalc(t.s, 20, 1);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].title, "ERROR in AttenCalc of PLOTIT");
    EXPECT_EQ(t.host.boxes[0].text, "Error: 11. Division by zero");
    EXPECT_EQ(w[0].re, 2);
}

TEST(PlotSelectPreparation, PowerRatiosInsertionLossAndReflection) {
    TestSession t;
    auto& d = t.s.design;
    auto& w = t.s.plot.WorkData;
    d.FaceArea[d.NumFaceLayers] = 0.5;

    // Transmit power ratio with a zero front load at point 5: the 1E-50 floor keeps it finite.
    d.LoadFrontRe[5] = 0;
    d.LoadFrontIm[5] = 0;
    int16_t n = 15;
    ASSERT_TRUE(PlotSelect(t.s, n));
    const double k = d.ElementArea * 0.5 * 4 * d.XmtrZ;
    const double m2 = d.TxTFRe[7] * d.TxTFRe[7] + d.TxTFIm[7] * d.TxTFIm[7];
    EXPECT_NEAR(w[7].re, m2 * k * d.LoadFrontRe[7] / (d.LoadFrontRe[7] * d.LoadFrontRe[7]), 1e-15 * m2);
    EXPECT_EQ(w[5].re, 0);
    EXPECT_EQ(w[7].im, 0);

    // Receive power ratio.
    n = 25;
    ASSERT_TRUE(PlotSelect(t.s, n));
    const double kr = 4E-12 / (0.5 * d.ElementArea * d.RcvrZ);
    const double r2 = d.RxTFRe[9] * d.RxTFRe[9] + d.RxTFIm[9] * d.RxTFIm[9];
    EXPECT_NEAR(w[9].re, r2 * kr * d.LoadFrontRe[9], 1e-12 * r2 * kr * d.LoadFrontRe[9]);

    // Insertion loss: 0.25 / magnitude, a zero magnitude floored at 1E-100.
    d.TwoWayTFRe[3] = d.TwoWayTFIm[3] = 0;
    n = 32;
    ASSERT_TRUE(PlotSelect(t.s, n));
    EXPECT_DOUBLE_EQ(w[3].re, 0.25E100);
    EXPECT_NEAR(w[4].re, 0.25 / std::hypot(d.TwoWayTFRe[4], d.TwoWayTFIm[4]), 1e-9 * w[4].re);

    // Electrical reflection coefficient.
    d.ZinElecRe[2] = 150;
    d.ZinElecIm[2] = 0;
    n = 12;
    ASSERT_TRUE(PlotSelect(t.s, n));
    EXPECT_DOUBLE_EQ(w[2].re, 0.5);
    for (const auto& b : t.host.boxes) ADD_FAILURE() << b.title << ": " << b.text;
    t.host.boxes.clear();

    // Z = -XmtrZ makes the denominator zero: an error report, nothing selected.
    d.ZinElecRe[2] = -50;
    const std::string titleBefore = t.s.plot.PlotTitle;
    n = 12;
    EXPECT_FALSE(PlotSelect(t.s, n));
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].title, "ERROR in PlotSelect of PLOTIT");
    EXPECT_EQ(t.host.boxes[0].text, "Error: 6. Overflow");
    for (int i = 0; i <= d.NumFreqPoints; ++i) ASSERT_TRUE(std::isfinite(t.s.plot.PlotData[i].re));
}

TEST(PlotSelectPreparation, AttenuationAppliedPerPlot) {
    DesignShape sh;
    sh.atten = true;
    TestSession t(sh);
    auto& d = t.s.design;
    const double g1 = std::pow(10.0, -2.5 / 20);  // 5 cm x 0.5 dB/cm at Fo = FreqLow
    int16_t n = 31;                               // two-way: two passes
    ASSERT_TRUE(PlotSelect(t.s, n));
    EXPECT_NEAR(t.s.plot.WorkData[0].re, std::hypot(d.TwoWayTFRe[0], d.TwoWayTFIm[0]) * g1 * g1, 1e-15);
    n = 13;  // efficiency: a power quantity, factor 10
    ASSERT_TRUE(PlotSelect(t.s, n));
    EXPECT_NEAR(t.s.plot.WorkData[0].re, d.EffTx[0] * std::pow(10.0, -2.5 / 10), 1e-15);
    n = 11;  // impedance: no attenuation
    ASSERT_TRUE(PlotSelect(t.s, n));
    EXPECT_EQ(t.s.plot.WorkData[0].re, d.ZinElecRe[0]);
}

}  // namespace
}  // namespace quellon
