// Plot data conversions: impedance forms, linear and decibel scales, waveform forms, the flags the
// statistics panel reads, and the draw hook.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "plot/axis_scaling.h"
#include "plot/conversions.h"
#include "plot/plot_select.h"
#include "plot_test_support.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

// Selects plot number plot, then picks entry of its plot-type list. It returns false if PlotSelect
// fails.
bool Show(TestSession& t, int plot, int entry) {
    t.s.plot.PlotNo = static_cast<int16_t>(plot);
    if (!PlotSelect(t.s)) return false;
    return PlotTypeChosen(t.s, entry);
}

// The three points are 30 - 40j (magnitude 50), an exact zero, and -3 + 4j, whose negative
// resistance exercises the phase quadrant fix.
TEST(ReImConvert, FormsOfAnImpedance) {
    TestSession t;
    auto& d = t.s.design;
    d.ZinElecRe[1] = 30;
    d.ZinElecIm[1] = -40;
    d.ZinElecRe[2] = 0;  // a zero impedance
    d.ZinElecIm[2] = 0;
    d.ZinElecRe[3] = -3;
    d.ZinElecIm[3] = 4;
    auto& pd = t.s.plot.PlotData;
    // The degree factor uses pi to 14 decimals.
    const double deg = 180 / 3.14159265358979;

    ASSERT_TRUE(Show(t, 11, 0));  // Z, Theta
    EXPECT_DOUBLE_EQ(pd[1].re, 50);
    EXPECT_DOUBLE_EQ(pd[1].im, deg * std::atan(-40.0 / 30));
    EXPECT_DOUBLE_EQ(pd[3].im, deg * std::atan(4.0 / -3) - 180);  // R < 0: minus sgn(X) 180
    ASSERT_TRUE(PlotTypeChosen(t.s, 1));  // Y, Theta: the zero impedance is capped, not infinite
    EXPECT_DOUBLE_EQ(pd[1].re, 1.0 / 50);
    EXPECT_DOUBLE_EQ(pd[1].im, -deg * std::atan(-40.0 / 30));
    EXPECT_DOUBLE_EQ(pd[2].re, 1E38);
    ASSERT_TRUE(PlotTypeChosen(t.s, 2));  // R + jX
    EXPECT_EQ(pd[1].re, 30);
    EXPECT_EQ(pd[1].im, -40);
    ASSERT_TRUE(PlotTypeChosen(t.s, 3));  // G + jB
    // G + jB is the conjugate over |Z|^2: (30 + 40j) / 2500. A zero impedance gives G = 0 rather
    // than an error.
    EXPECT_DOUBLE_EQ(pd[1].re, 30.0 / 2500);
    EXPECT_DOUBLE_EQ(pd[1].im, 40.0 / 2500);
    EXPECT_DOUBLE_EQ(pd[2].re, 0);
    ASSERT_TRUE(PlotTypeChosen(t.s, 4));  // Log Z: a zero gives 20 log10(1E-38)
    EXPECT_NEAR(pd[1].re, 20 * std::log10(50.0), 1e-12);
    // 20 x log10(1E-38) = 20 x -38 = -760.
    EXPECT_NEAR(pd[2].re, -760, 1e-9);
    // Impedance plots are logarithmic but show neither centre-frequency and bandwidth nor
    // attenuation statistics.
    EXPECT_TRUE(IsTrue(t.s.plot.LogScale));
    EXPECT_FALSE(IsTrue(t.s.plot.ShowCFBW));
    EXPECT_FALSE(IsTrue(t.s.plot.ShowAtten));
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(LinLogConvert, DecibelsStatisticsAndFlags) {
    TestSession t;
    auto& d = t.s.design;
    auto& p = t.s.plot;
    d.EffTx[4] = 0;
    ASSERT_TRUE(Show(t, 13, 1));  // efficiency in dB: factor 10
    // A zero efficiency is floored at 1E-38: 10 x -38 = -380.
    EXPECT_NEAR(p.PlotData[4].re, -380, 1e-9);
    EXPECT_NEAR(p.PlotData[10].re, 10 * std::log10(d.EffTx[10]), 1e-12);
    EXPECT_TRUE(IsTrue(p.ShowCFBW));
    EXPECT_TRUE(IsTrue(p.ShowAtten));
    EXPECT_FALSE(IsTrue(p.ShowPulseWidth));
    // Row 3 of the table is the -3 dB level for a power quantity (factor 10) and -6 dB for the
    // transmit transfer function (factor 20).
    EXPECT_EQ(p.CFBWTable[3][0], "-3");
    EXPECT_EQ(p.StatData[10], d.EffTx[10]);  // linear magnitudes, never decibels

    d.TxTFRe[4] = d.TxTFIm[4] = 0;
    ASSERT_TRUE(Show(t, 14, 1));
    EXPECT_NEAR(p.PlotData[4].re, -760, 1e-9);
    EXPECT_EQ(p.CFBWTable[3][0], "-6");

    // Reflection coefficients have no statistics.
    ASSERT_TRUE(Show(t, 12, 0));
    EXPECT_FALSE(IsTrue(p.ShowCFBW));
    EXPECT_FALSE(IsTrue(p.ShowAtten));

    // Insertion loss: the statistics see the transfer magnitude 1 / (0.25 / m) = 4 m.
    ASSERT_TRUE(Show(t, 32, 0));
    const double m = std::hypot(d.TwoWayTFRe[20], d.TwoWayTFIm[20]);
    EXPECT_NEAR(p.StatData[20], 4 * m, 1e-12 * m);
    EXPECT_NEAR(p.PlotData[20].re, 0.25 / m, 1e-9 / m);
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(WfmConvert, WaveformFormsSpectrumAndPulseWidth) {
    TestSession t;  // 450 frequency points, 2048 time points
    auto& p = t.s.plot;
    auto& g = t.s.sig;
    ASSERT_TRUE(Show(t, 16, 0));
    // Entry 0 of plot 16 plots the impulse real part unchanged, as one trace with pulse-width
    // statistics.
    EXPECT_EQ(p.PlotData[100].re, g.ImpulseRe[100]);
    EXPECT_FALSE(IsTrue(p.SecondTrace));
    EXPECT_TRUE(IsTrue(p.ShowPulseWidth));
    EXPECT_FALSE(IsTrue(p.ShowCFBW));
    EXPECT_EQ(p.PeakText.substr(0, 10), "Pk Ampl = ");

    ASSERT_TRUE(PlotTypeChosen(t.s, 5));  // Log Envelope & |Wfm|
    // The envelope is the magnitude of the complex impulse, and the second trace is 20 log10 of
    // the absolute real part.
    const double env = std::hypot(g.ImpulseRe[100], g.ImpulseIm[100]);
    EXPECT_NEAR(p.PlotData[100].re, 20 * std::log10(env), 1e-9);
    EXPECT_NEAR(p.PlotData[100].im, 20 * std::log10(std::fabs(g.ImpulseRe[100])), 1e-9);
    EXPECT_EQ(p.StatData[100], env);  // pulse width on the linear envelope
    EXPECT_TRUE(IsTrue(p.SecondTrace));

    ASSERT_TRUE(PlotTypeChosen(t.s, 6));  // Waveform & Spectrum
    EXPECT_TRUE(IsTrue(p.HasSpectrum));
    EXPECT_TRUE(IsTrue(p.ShowCFBW));
    // The spectrum in the imaginary parts is the dB magnitude of WorkData. Indices past the last
    // frequency point (451 to 2047) are filled with -500 while the waveform stays in the real
    // parts.
    EXPECT_NEAR(p.PlotData[200].im, 20 * std::log10(std::hypot(p.WorkData[200].re, p.WorkData[200].im)),
                1e-9);
    EXPECT_EQ(p.PlotData[451].im, -500);  // beyond the last frequency point
    EXPECT_EQ(p.PlotData[2047].im, -500);
    EXPECT_EQ(p.PlotData[100].re, g.ImpulseRe[100]);
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(WfmConvert, ExcitationResponseFillsThreePanels) {
    TestSession t;
    auto& p = t.s.plot;
    auto& g = t.s.sig;
    ASSERT_TRUE(Show(t, 17, 1));
    // Each of the three panels holds a magnitude: impulse, excitation (real part from the design's
    // ExciteWfm) and excitation response.
    EXPECT_DOUBLE_EQ(p.ImpulseData[50].re, std::hypot(g.ImpulseRe[50], g.ImpulseIm[50]));
    EXPECT_DOUBLE_EQ(p.ExciteData[3].re, std::hypot(t.s.design.ExciteWfm[3], g.ExciteIm[3]));
    EXPECT_DOUBLE_EQ(p.PlotData[80].re, std::hypot(g.ExcRespRe[80], g.ExcRespIm[80]));
    EXPECT_GT(p.ImpulsePeak, 0);
    // The impulse peak is kept apart from the response peak. The caption puts it on a new line
    // after CR LF, the one-line text after a space.
    EXPECT_NE(p.ImpulsePeak, p.PeakAmpl);
    EXPECT_NE(p.PeakCaption.find("\r\nImpulse = "), std::string::npos);
    EXPECT_NE(p.PeakText.find(" Impulse = "), std::string::npos);

    ASSERT_TRUE(PlotTypeChosen(t.s, 8));  // spectra: each panel its own, statistics from the response
    EXPECT_EQ(p.ImpulseData[10].im, g.ImpulseSpecDb[10]);
    EXPECT_EQ(p.ExciteData[10].im, g.ExciteSpecDb[10]);
    EXPECT_EQ(p.PlotData[10].im, g.ExcRespSpecDb[10]);
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(LimitPdata, BoundsMagnitudesKeepsZeros) {
    TestSession t;
    t.s.design.NumFreqPoints = 3;
    auto& pd = t.s.plot.PlotData;
    // Magnitudes above 1E38 (infinities included) clamp to 1E38 and nonzero ones below 1E-38 rise
    // to 1E-38, each keeping its sign. Exact zeros stay 0, and only points 0 to NumFreqPoints are
    // touched.
    pd[0] = {1e39, -1e39};
    pd[1] = {1e-39, -1e-40};
    pd[2] = {0, std::numeric_limits<double>::infinity()};
    pd[3] = {-std::numeric_limits<double>::infinity(), 5};
    LimitPdata(t.s);
    EXPECT_EQ(pd[0].re, 1E38);
    EXPECT_EQ(pd[0].im, -1E38);
    EXPECT_EQ(pd[1].re, 1E-38);
    EXPECT_EQ(pd[1].im, -1E-38);
    EXPECT_EQ(pd[2].re, 0);
    EXPECT_EQ(pd[2].im, 1E38);
    EXPECT_EQ(pd[3].re, -1E38);
    EXPECT_EQ(pd[3].im, 5);
}

TEST(PrepareAxes, PeakTextsOfWaveformPlots) {
    TestSession t;
    auto& p = t.s.plot;
    p.PlotNo = 16;
    p.PlotTypeListIndex = 0;
    p.PeakAmpl = 0.5f;
    PrepareAxes(t.s);
    // 20 log10(0.5) = -6.02 dB, with unit Pa/V for plot 16 and V/V for plot 34.
    EXPECT_EQ(p.PeakText, "Pk Ampl = -6.02 dB re 1 Pa/V");
    EXPECT_EQ(p.PeakCaption, p.PeakText);
    p.PlotNo = 34;
    p.PeakAmpl = 0.1f;
    p.ImpulsePeak = 2;
    PrepareAxes(t.s);
    // 0.1 gives -20.00 dB and ImpulsePeak 2 gives +6.02 dB, on two lines in the caption and one
    // line in the text.
    EXPECT_EQ(p.PeakCaption, "Pk Ampl = -20.00 dB re 1 V/V\r\nImpulse = 6.02 dB re 1 V/V");
    EXPECT_EQ(p.PeakText, "Pk Ampl = -20.00 dB re 1 V/V Impulse = 6.02 dB re 1 V/V");
    // Frequency plots leave the caption alone.
    p.PlotNo = 14;
    PrepareAxes(t.s);
    // PeakText keeps the waveform text from before.
    EXPECT_EQ(p.PeakText, "Pk Ampl = -20.00 dB re 1 V/V Impulse = 6.02 dB re 1 V/V");
}

TEST(PlotConvertDataType, DrawsThroughTheHookOnceScalesAreReady) {
    TestSession t;
    int draws = 0;
    std::string labelAtDraw;
    // The hook records how often it runs and which left label is already set when it does.
    t.s.hooks.DrawPlot = [&](Session& s) {
        ++draws;
        labelAtDraw = s.plot.LeftName;
    };
    ASSERT_TRUE(Show(t, 24, 0));
    // The labels and units are in place before each draw.
    EXPECT_EQ(draws, 2);  // PlotSelect's entry, then the chosen one
    EXPECT_EQ(labelAtDraw, "Vo/Pi");
    EXPECT_EQ(t.s.plot.LeftUnit, "V/MPa");
}

}  // namespace
}  // namespace quellon
