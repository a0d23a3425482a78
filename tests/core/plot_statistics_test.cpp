// Plot statistics: level crossings, centre frequency and bandwidth, pulse width and peak.
#include <gtest/gtest.h>

#include "plot/statistics.h"
#include "plot_test_support.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

TEST(CrossLevel, OutermostCrossingsInterpolated) {
    struct Case {
        std::vector<double> data;
        double level;
        float low, high;
    } cases[] = {
        {{0, 1, 3, 1, 0}, 2, 1.5f, 2.5f},  // symmetric peak, level midway: midpoints
        {{5, 1, 0, 0}, 2, 0, 0},           // first point above: no interpolation
        {{0, 0, 1, 5}, 2, 3, 3},           // last point above: no interpolation
        {{0, 4, 0, 4, 0}, 2, 0.5f, 3.5f},  // two lobes: from the first to the last
        {{0, 0, 0}, 1, 2, 0},              // never above: low = last, high = first
        {{0, 1.00000001, 0}, 1, 2, 0},     // compared in single precision: not above
    };
    for (const auto& c : cases) {
        float low = -1, high = -1;
        CrossLevel(c.data, 0, static_cast<int32_t>(c.data.size()) - 1, c.level, low, high);
        EXPECT_FLOAT_EQ(low, c.low) << c.data.size() << " level " << c.level;
        EXPECT_FLOAT_EQ(high, c.high) << c.data.size() << " level " << c.level;
    }
}

TEST(ArrayMaxMin, StrictExtremes) {
    std::vector<double> v = {3, -2, 7, 7, -2};
    double mx, mn;
    ArrayMaxMin(v, 0, 4, mx, mn);
    EXPECT_EQ(mx, 7);
    EXPECT_EQ(mn, -2);
    ArrayMaxMin(v, 3, 2, mx, mn);  // empty range: the start values
    EXPECT_EQ(mx, -1E100);
    EXPECT_EQ(mn, 1E100);
}

// 0..100 Hz in 1 Hz steps shown in Hz.
DesignShape Hertz() {
    DesignShape sh;
    sh.freqLow = 0;
    sh.freqHigh = 100;
    sh.freqPoints = 100;
    sh.timePoints = 256;
    sh.freqUnitScale = 1;
    sh.freqUnitName = "Hz";
    return sh;
}

TEST(CFBWCalc, LevelsCentreBandwidthAndFormats) {
    TestSession t(Hertz());
    auto& tab = t.s.plot.CFBWTable;
    std::vector<double> data(101, 0.0);
    for (int i = 40; i <= 51; ++i) data[i] = 1.0;  // crossings 39.5 and 51.5: fL + fH = 91
    CFBWCalc(t.s, data, 20);
    EXPECT_EQ(tab[2][0], "dB");
    EXPECT_EQ(tab[2][1], "Hz");
    EXPECT_EQ(tab[2][3], "% CF");
    EXPECT_EQ(tab[3][0], "-6");
    EXPECT_EQ(tab[4][0], "-20");
    EXPECT_EQ(tab[5][0], "-40");
    EXPECT_EQ(tab[3][1], "45.500");
    EXPECT_EQ(tab[3][2], "12.000");
    EXPECT_EQ(tab[3][3], "26.37");
    EXPECT_EQ(tab[0][1], "Center");  // the title rows are the grid's

    for (auto& v : data) v = 0;
    for (int i = 50; i <= 61; ++i) data[i] = 1.0;  // fL + fH = 111
    CFBWCalc(t.s, data, 10);
    EXPECT_EQ(tab[3][0], "-3");
    EXPECT_EQ(tab[4][0], "-10");
    EXPECT_EQ(tab[5][0], "-20");
    EXPECT_EQ(tab[3][1], "55.50");
    EXPECT_EQ(tab[3][2], "12.00");
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(CFBWCalc, NoCrossingLeavesTheRowBlank) {
    // A response that is zero everywhere has no centre frequency: no negative bandwidths.
    TestSession t(Hertz());
    auto& tab = t.s.plot.CFBWTable;
    tab[3][1] = "stale";
    std::vector<double> data(101, 0.0);
    CFBWCalc(t.s, data, 20);
    for (int r = 3; r <= 5; ++r) {
        EXPECT_FALSE(tab[r][0].empty());
        for (int c = 1; c <= 3; ++c) EXPECT_EQ(tab[r][c], "") << r << "," << c;
    }
}

TEST(CFBWCalc, CentreAtZeroFrequencyIsOverflow) {
    // Only point 0 (0 Hz) above the levels: fL + fH = 0 and the percentage divides 0 by 0.
    TestSession t(Hertz());
    std::vector<double> data(101, 0.0);
    data[0] = 1;
    CFBWCalc(t.s, data, 20);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].title, "ERROR in CFBWCalc of PLOTIT");
    EXPECT_EQ(t.host.boxes[0].text, "Error: 6. Overflow");
    EXPECT_EQ(t.s.plot.CFBWTable[3][1], "");
}

TEST(PulseWidthCalc, FirstHalfOnlyPeakFromWholeRecord) {
    DesignShape sh;
    sh.freqPoints = 100;
    sh.freqLow = 0;
    sh.freqHigh = 100e6;  // 1 MHz steps, 256 samples: 256 MHz sample rate
    sh.timePoints = 256;
    TestSession t(sh);
    auto& p = t.s.plot;
    p.TimeUnitName = "usec";
    p.TimeUnitScale = 1e-6;
    std::vector<double> data(256, 0.0);
    for (int i = 20; i <= 27; ++i) data[i] = 1.0;     // 0.5 crossings at 19.5 and 27.5: 8 samples
    for (int i = 200; i <= 240; ++i) data[i] = -2.0;  // in the second half: peak only
    PulseWidthCalc(t.s, data);
    EXPECT_FLOAT_EQ(p.PeakAmpl, 2);  // the largest excursion is negative
    EXPECT_EQ(p.PulseWidthTable[1][0], "dB");
    EXPECT_EQ(p.PulseWidthTable[1][1], "usec");
    EXPECT_EQ(p.PulseWidthTable[2][0], "-6");
    // Level 1.0 (half of 2): nothing above it in the first half.
    EXPECT_EQ(p.PulseWidthTable[2][1], "");
    // Level 0.2: crossings 19.2 and 27.8 samples, 8.6 samples = 0.0336 us.
    EXPECT_EQ(p.PulseWidthTable[3][1], "0.034");
    EXPECT_EQ(p.PulseWidthTable[4][0], "-40");
    EXPECT_TRUE(t.host.boxes.empty());
}

}  // namespace
}  // namespace quellon
