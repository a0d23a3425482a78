// Axis scaling: nice numbers, limits, multipliers, automatic ranges and the x window.
#include <gtest/gtest.h>

#include <algorithm>

#include "plot/axis_scaling.h"
#include "plot/catalogue.h"
#include "plot/plot_log.h"
#include "plot/plot_select.h"
#include "plot_test_support.h"

namespace quellon {
namespace {

using testing_support::TestSession;

TEST(PlotLog10, IsLnOverLn10WithReplacements) {
    double thousand = 1000;
    EXPECT_LT(log10(thousand), 3.0);  // a hair below: the multipliers depend on it
    EXPECT_DOUBLE_EQ(log10(thousand), std::log(1000.0) / std::log(10.0));
    double zero = 0;
    EXPECT_DOUBLE_EQ(log10(zero), std::log(1E-38) / std::log(10.0));
    EXPECT_EQ(zero, 1E-38);  // written through
    double negative = -100;
    log10(negative);
    EXPECT_EQ(negative, 100);
}

TEST(RoundOff, NiceMantissasUpAndDown) {
    struct Case {
        float x;
        bool up;
        float expected;
    } cases[] = {
        {3.2f, true, 5},
        {3.2f, false, 3},
        {-3.2f, true, -3},
        {-3.2f, false, -5},
        {2.02f, true, 3},
        {1.98f, false, 1.5f},
        {250, true, 300},
        {7.5f, true, 7.5f},
        {0.0042f, true, 0.005f},
        {-0.004f, false, -0.005f},
        {12, true, 15},
        {12, false, 10},
        // log10(1000) is a hair below 3: the mantissa reads 10 of the decade below.
        {1000, false, 750},
        {1000, true, 1000},
        // A mantissa of exactly 1 rounded away from zero: 7.5 of the decade below.
        {1, false, 0.75f},
        {-1, true, -0.75f},
    };
    for (const auto& c : cases) {
        float x = c.x;
        EXPECT_FLOAT_EQ(RoundOff(x, c.up), c.expected) << c.x << (c.up ? " up" : " down");
    }
    float zero = 0;
    EXPECT_FLOAT_EQ(RoundOff(zero, true), 1.5E-30f);  // the single 1E-30 is a hair above 1E-30
    EXPECT_EQ(zero, 1E-30f);                          // written back to the caller
}

TEST(Limit, BoundsAndWidensEqualEnds) {
    struct Case {
        float max, min, emax, emin;
    } cases[] = {
        {2, 2, 2.02f, 1.98f},   {1E13f, -1E13f, 1E12f, -1E12f},
        {1E-13f, 0, 1E-12f, 0}, {-1E-14f, -5, -1E-12f, -5},
        {0, 0, 0, 0},           {5, 1, 5, 1},
    };
    for (const auto& c : cases) {
        float mx = c.max, mn = c.min;
        Limit(mx, mn);
        EXPECT_FLOAT_EQ(mx, c.emax) << c.max << " " << c.min;
        EXPECT_FLOAT_EQ(mn, c.emin) << c.max << " " << c.min;
    }
}

TEST(AdjustMag, AnchorsWideRangesAndChoosesMultiplier) {
    struct Case {
        float max, min, emax, emin, emult;
    } cases[] = {
        {3, 1.5f, 3, 1.5f, 1},         // same decade: kept
        {300, 0.005f, 300, 0, 1},      // a decade or more below, same sign: anchored at 0
        {300, -0.005f, 300, -100, 1},  // opposite signs: symmetric decade
        {-0.005f, -300, 0, -300, 1},   // the mirror case
        {0.003f, -50, 10, -50, 1},     // max made symmetric in decade
        {5E-6f, 0, 5E-6f, 0, 1E-6f},
        {7500, 5000, 7500, 5000, 1000},
        {1000, 750, 1000, 750, 1},                         // log10(1000) a hair below 3: no "K"
        {1.5E-13f, 1.2E-13f, 1.5E-13f, 1.2E-13f, 1E-12f},  // kept to the prefixes that exist
    };
    for (const auto& c : cases) {
        float mx = c.max, mn = c.min, mult = 0;
        AdjustMag(mx, mn, mult);
        EXPECT_FLOAT_EQ(mx, c.emax) << c.max << " " << c.min;
        EXPECT_FLOAT_EQ(mn, c.emin) << c.max << " " << c.min;
        EXPECT_FLOAT_EQ(mult, c.emult) << c.max << " " << c.min;
    }
}

TEST(EngrScale, PrefixByPowerOfThousand) {
    EXPECT_EQ(EngrScale(1E-12f), "p");
    EXPECT_EQ(EngrScale(1E-9f), "n");
    EXPECT_EQ(EngrScale(1E-6f), "u");
    EXPECT_EQ(EngrScale(1E-3f), "m");
    EXPECT_EQ(EngrScale(1), "");
    EXPECT_EQ(EngrScale(1E3f), "K");
    EXPECT_EQ(EngrScale(1E6f), "M");
    EXPECT_EQ(EngrScale(1E9f), "G");
    EXPECT_EQ(EngrScale(1E12f), "T");
    EXPECT_EQ(EngrScale(1E15f), "?");
}

// Fills PlotData(0..count-1) with y1 values and a y2 function.
void Fill(Session& s, std::initializer_list<double> y1, double y2 = 0) {
    int i = 0;
    for (double v : y1) s.plot.PlotData[i++] = {v, y2};
}

TEST(AutoRange, RangesOfTypicalData) {
    TestSession t;
    auto& p = t.s.plot;

    Fill(t.s, {2, 2, 2, 2});
    AutoRange(t.s, 0, 3, p.PlotData);
    EXPECT_FLOAT_EQ(p.Y1Max, 3);
    EXPECT_FLOAT_EQ(p.Y1Min, 1.5f);
    EXPECT_FLOAT_EQ(p.Y1Engr, 1);

    Fill(t.s, {0.004, 100, 250});
    AutoRange(t.s, 0, 2, p.PlotData);
    EXPECT_FLOAT_EQ(p.Y1Max, 300);
    EXPECT_FLOAT_EQ(p.Y1Min, 0);
    EXPECT_FLOAT_EQ(p.Y1Engr, 1);

    Fill(t.s, {-0.004, 100, 250});
    AutoRange(t.s, 0, 2, p.PlotData);
    EXPECT_FLOAT_EQ(p.Y1Max, 300);
    EXPECT_FLOAT_EQ(p.Y1Min, -100);

    Fill(t.s, {2e-3, 4e-3, 1e-3});
    AutoRange(t.s, 0, 2, p.PlotData);
    EXPECT_FLOAT_EQ(p.Y1Max, 5e-3f);
    EXPECT_FLOAT_EQ(p.Y1Min, 1e-3f);  // the single 1E-3 is a hair above the table value 1
    EXPECT_FLOAT_EQ(p.Y1Engr, 1e-3f);
}

TEST(AutoRange, ATraceZeroEverywhereGetsZeroToOne) {
    // The phase of a real load, or a trace that is not drawn: no absurd multiplier, no "?".
    TestSession t;
    auto& p = t.s.plot;
    Fill(t.s, {1.5e6, 1.5e6, 1.5e6}, 0.0);
    AutoRange(t.s, 0, 2, p.PlotData);
    EXPECT_FLOAT_EQ(p.Y2Max, 1);
    EXPECT_FLOAT_EQ(p.Y2Min, 0);
    EXPECT_FLOAT_EQ(p.Y2Engr, 1);
    EXPECT_EQ(EngrScale(p.Y2Engr), "");
    EXPECT_FLOAT_EQ(p.Y1Engr, 1e6f);
}

TEST(LogAutoRange, MultiplesOfFiveDecibels) {
    TestSession t;
    auto& p = t.s.plot;
    Fill(t.s, {-3.2, -20, -47}, -10);
    LogAutoRange(t.s, 0, 2, p.PlotData);
    EXPECT_FLOAT_EQ(p.Y1Max, 0);
    EXPECT_FLOAT_EQ(p.Y1Min, -50);
    EXPECT_FLOAT_EQ(p.Y1Engr, 1);
    // Equal data: Limit widens -10 to -10.1 / -9.9, both ends land on -10, the minimum drops by 5.
    Fill(t.s, {-10, -10, -10}, 0);
    LogAutoRange(t.s, 0, 2, p.PlotData);
    EXPECT_FLOAT_EQ(p.Y1Max, -10);
    EXPECT_FLOAT_EQ(p.Y1Min, -15);
    EXPECT_FLOAT_EQ(p.Y2Max, 5);
    EXPECT_FLOAT_EQ(p.Y2Min, 0);
}

TEST(GetAmplScale, AutoscaleWindowIsTheCentralPercentage) {
    TestSession t;
    auto& p = t.s.plot;
    p.PlotNo = 13;
    p.PlotTypeListIndex = 0;
    p.PlotFirst = 0;
    p.PlotLast = 100;
    for (int i = 0; i <= 100; ++i) p.PlotData[i] = {1.0, 0};
    p.PlotData[5] = {40.0, 0};  // outside the central half
    p.AmplWindowPct = 100;
    GetAmplScale(t.s, p.PlotData, kTrue);
    EXPECT_FLOAT_EQ(p.Y1Max, 50);
    p.AmplWindowPct = 50;
    GetAmplScale(t.s, p.PlotData, kTrue);
    EXPECT_FLOAT_EQ(p.Y1Max, 1.5f);
    EXPECT_FLOAT_EQ(p.Y1Min, 0);  // "Linear": anchored at zero
    EXPECT_FLOAT_EQ(p.Y2Max, 180);
    EXPECT_EQ(p.Y1MaxText, "1.5");
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(GetAmplScale, ManualRangesKeptTextsRefreshed) {
    TestSession t;
    auto& p = t.s.plot;
    p.PlotNo = 14;
    p.Y1Max = 2500;
    p.Y1Min = 500;
    p.Y1Engr = 1000;
    GetAmplScale(t.s, p.PlotData, kFalse);
    EXPECT_FLOAT_EQ(p.Y1Max, 2500);
    EXPECT_EQ(p.Y1MaxText, "2.5");
    EXPECT_EQ(p.Y1MinText, "0.5");
    EXPECT_EQ(p.Y1Prefix, "K");
}

TEST(GetAmplScale, PerPlotRules) {
    TestSession t;
    auto& p = t.s.plot;
    p.PlotFirst = 0;
    p.PlotLast = 3;
    Fill(t.s, {0.8, -0.3, 0.1, 0.2}, 0.5);
    // Impulse response as "Waveform": symmetric about zero, right axis follows the left.
    p.PlotNo = 16;
    p.PlotTypeListIndex = 0;
    GetAmplScale(t.s, p.PlotData, kTrue);
    EXPECT_FLOAT_EQ(p.Y1Max, 1);
    EXPECT_FLOAT_EQ(p.Y1Min, -1);
    EXPECT_FLOAT_EQ(p.Y2Max, p.Y1Max);
    EXPECT_FLOAT_EQ(p.Y2Min, p.Y1Min);
    // Impedance "Log Z, Theta": y1 range LogRange below its maximum, phase +/-90.
    p.PlotNo = 11;
    p.PlotTypeListIndex = 4;
    p.LogScale = kTrue;
    p.LogRange = 60;
    Fill(t.s, {20, 35, 42, 30}, 0.001);
    GetAmplScale(t.s, p.PlotData, kTrue);
    EXPECT_FLOAT_EQ(p.Y1Max, 45);
    EXPECT_FLOAT_EQ(p.Y1Min, -15);
    EXPECT_FLOAT_EQ(p.Y2Max, 90);
    EXPECT_FLOAT_EQ(p.Y2Min, -90);
    EXPECT_EQ(p.Y2MaxText, "90.0");  // a nearly-zero phase does not change the right multiplier
    EXPECT_EQ(p.Y2Prefix, "");
    // Insertion loss "Log": the loss axis is anchored at its minimum.
    p.PlotNo = 32;
    p.PlotTypeListIndex = 1;
    GetAmplScale(t.s, p.PlotData, kTrue);
    EXPECT_FLOAT_EQ(p.Y1Min, 20);
    EXPECT_FLOAT_EQ(p.Y1Max, 80);
}

// A grid from 0 Hz stores the element's impedance there as -j 1E30 ohm (a capacitance's limit). The
// autoscale leaves that point out: the design plots with the axes of the same design started at
// its first non-zero grid frequency, in every form of every frequency plot.
TEST(GetAmplScale, GridFromZeroHertzScalesLikeItsFirstNonZeroFrequency) {
    testing_support::DesignShape shape;
    shape.freqLow = 0;
    shape.freqPoints = 120;
    TestSession fromZero(shape);
    ASSERT_LT(fromZero.s.design.ZinElecIm[0], -1e29);  // the impedance of a capacitance at 0 Hz

    // The same responses from the first non-zero grid frequency: the grid less its first point.
    TestSession fromFirst(shape);
    Design& d = fromFirst.s.design;
    d.FreqLow = fromZero.s.design.FreqAt(1);
    d.NumFreqPoints = shape.freqPoints - 1;
    std::vector<FreqArray*> arrays = {&d.ZinElecRe,   &d.ZinElecIm,   &d.ZinAcRe,    &d.ZinAcIm,
                                      &d.EffTx,       &d.EffRx,       &d.TxTFRe,     &d.TxTFIm,
                                      &d.RxTFRe,      &d.RxTFIm,      &d.TwoWayTFRe, &d.TwoWayTFIm,
                                      &d.LoadFrontRe, &d.LoadFrontIm, &d.LoadBackRe, &d.LoadBackIm};
    for (auto& slot : d.VelDispData) arrays.push_back(&slot);
    for (FreqArray* a : arrays) std::rotate(a->begin(), a->begin() + 1, a->end());
    SampleRate(fromFirst.s);

    for (float window : {100.0f, 50.0f}) {
        for (const PlotInfo& info : PlotCatalogue()) {
            if (IsTimePlot(info.number)) continue;  // the time plots transform the whole grid
            for (TestSession* t : {&fromZero, &fromFirst}) {
                t->s.plot.AmplWindowPct = window;
                int16_t n = info.number;
                ASSERT_TRUE(PlotSelect(t->s, n));
            }
            for (int e = 0; e < static_cast<int>(fromZero.s.plot.PlotTypeList.size()); ++e) {
                ASSERT_TRUE(PlotTypeChosen(fromZero.s, e));
                ASSERT_TRUE(PlotTypeChosen(fromFirst.s, e));
                const PlotState& a = fromZero.s.plot;
                const PlotState& b = fromFirst.s.plot;
                const std::string at = "plot " + std::to_string(info.number) + " form " + std::to_string(e) +
                                       " window " + std::to_string(window);
                EXPECT_EQ(a.Y1Max, b.Y1Max) << at;
                EXPECT_EQ(a.Y1Min, b.Y1Min) << at;
                EXPECT_EQ(a.Y1Engr, b.Y1Engr) << at;
                if (IsTrue(a.SecondTrace)) {
                    EXPECT_EQ(a.Y2Max, b.Y2Max) << at;
                    EXPECT_EQ(a.Y2Min, b.Y2Min) << at;
                    EXPECT_EQ(a.Y2Engr, b.Y2Engr) << at;
                }
            }
        }
    }
    EXPECT_TRUE(fromZero.host.boxes.empty());
    EXPECT_TRUE(fromFirst.host.boxes.empty());
}

TEST(GetPlotFreqTimeScale, AutomaticWindows) {
    TestSession t;  // 1..10 MHz, 450 steps, 2048 time points: 40.96 MHz sample rate
    auto& p = t.s.plot;
    p.PlotNo = 14;
    GetPlotFreqTimeScale(t.s);
    EXPECT_EQ(p.PlotFirst, 0);
    EXPECT_EQ(p.PlotLast, 450);
    EXPECT_FLOAT_EQ(p.FStart, 1e6f);
    EXPECT_FLOAT_EQ(p.FStop, 10e6f);

    p.PlotNo = 16;
    p.TimeWindowPct = 50;
    GetPlotFreqTimeScale(t.s);
    EXPECT_EQ(p.PlotLast, 1024);
    EXPECT_DOUBLE_EQ(p.TStop, 1024 / t.s.sig.SampleFreq);
    EXPECT_EQ(p.TimeUnitName, "usec");
    EXPECT_DOUBLE_EQ(p.TimeUnitScale, 1e-6);
    EXPECT_EQ(p.TStopText, "25.0");

    // A settings file with a window percentage out of range still gives a window of some points.
    p.TimeWindowPct = 0;
    GetPlotFreqTimeScale(t.s);
    EXPECT_GE(p.PlotLast, 1);
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(GetAmplLabels, NamesUnitsAndPhaseRule) {
    TestSession t;
    auto& p = t.s.plot;
    struct Case {
        int plot, entry, phaseMode;
        const char *ln, *lu, *rn, *ru;
    } cases[] = {
        {11, 3, 0, "G", "Siemens", "B", "Siemens"},
        {21, 1, 0, "Y", "Rayls^-1", "Theta", "Degrees"},
        {24, 1, 2, "Vo/Pi", "dB V/MPa", "Delay", "sec"},
        {14, 0, 1, "Po/Vi", "Pa/V", "Theta", "Degrees"},
        {16, 0, 0, " Po/Vi", "Pa/V", "", ""},
        {27, 4, 0, "Vo/Pi", "V/MPa", "|Wfm|", "V/MPa"},
        {34, 8, 0, "Vo/Vi", "dB", "Vo/Vi", "dB"},
        {33, 3, 0, " Vo/Vi", "V/V", "Im Wfm", "V/V"},
    };
    for (const auto& c : cases) {
        p.PlotTypeListIndex = c.entry;
        p.PhaseMode = static_cast<int16_t>(c.phaseMode);
        GetAmplLabels(t.s, c.plot);
        EXPECT_EQ(p.LeftName, c.ln) << c.plot << "/" << c.entry;
        EXPECT_EQ(p.LeftUnit, c.lu) << c.plot << "/" << c.entry;
        EXPECT_EQ(p.RightName, c.rn) << c.plot << "/" << c.entry;
        EXPECT_EQ(p.RightUnit, c.ru) << c.plot << "/" << c.entry;
    }
    EXPECT_EQ(p.PeakUnit, "V/V");
    // Efficiency plots leave the right labels as they were (the trace is not drawn).
    p.PlotTypeListIndex = 1;
    GetAmplLabels(t.s, 13);
    EXPECT_EQ(p.LeftUnit, "dB");
    EXPECT_EQ(p.RightName, "Im Wfm");
}

}  // namespace
}  // namespace quellon
