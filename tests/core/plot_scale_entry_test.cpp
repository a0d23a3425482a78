// The rules of the frequency scale, time points and plot scale dialogs, and Fit to Response.
#include <gtest/gtest.h>

#include <cmath>

#include "model/design_validity.h"
#include "plot/fit_response.h"
#include "plot/scale_entry.h"
#include "plot_test_support.h"
#include "util/error.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

// Each case feeds one typed text to both checks. A null whileTyping means FreqFieldOnChange must
// return no replacement, so the half-typed text stays in the box. onLeaving is what the box must
// show once focus leaves. For example, Points "20000" is cut to "16000" at once, but "1" is only
// raised to "2" on leaving.
TEST(FreqEntryFields, ClampWhileTypingAndOnLeaving) {
    struct Case {
        FreqField field;
        const char* typed;
        const char* whileTyping;  // nullptr: the text stays
        const char* onLeaving;
    } cases[] = {
        {FreqField::Start, "-2", "0.000", "0.000"},
        {FreqField::Start, "-", nullptr, "0.000"},
        {FreqField::Stop, "2.25", nullptr, "2.250"},
        {FreqField::Stop, "abc", nullptr, "0.000"},
        {FreqField::Points, "20000", "16000", "16000"},
        {FreqField::Points, "1", nullptr, "2"},  // typing 1000 passes through 1
        {FreqField::Points, "-5", nullptr, "5"},
        {FreqField::Points, "12.7", nullptr, "12"},
        {FreqField::Points, "", nullptr, "2"},
        {FreqField::DesignFreq, "0", nullptr, "0.001"},  // typing 0.5 passes through 0
        {FreqField::DesignFreq, "4", nullptr, "4.000"},
    };
    for (const Case& c : cases) {
        auto now = FreqFieldOnChange(c.field, c.typed);
        // value_or turns a missing replacement into readable failure text instead of an empty
        // optional being compared.
        if (c.whileTyping)
            EXPECT_EQ(now.value_or("(stays)"), c.whileTyping) << c.typed;
        else
            EXPECT_FALSE(now.has_value()) << c.typed;
        EXPECT_EQ(FreqFieldOnLeave(c.field, c.typed), c.onLeaving) << c.typed;
    }
    // A unit change keeps the frequency in hertz.
    EXPECT_EQ(FreqTextInUnit("2.250", 1E6, 1E3), "2250.000");
    // The expected text is value × old scale ÷ new scale, to three decimals: 2250 × 1E3 ÷ 1E9 =
    // 0.00225, shown as 0.002.
    EXPECT_EQ(FreqTextInUnit("2250", 1E3, 1E9), "0.002");
}

// The texts are passed as typed. The design frequency defaults to 5 and the unit to MHz with scale
// 1E6, so each case names only what differs. The braces follow the declaration order of
// FreqEntry's fields.
FreqEntry Entry(const char* start, const char* stop, const char* points, const char* des = "5",
                const char* unit = "MHz", double scale = 1E6) {
    return FreqEntry{unit, scale, start, stop, points, des};
}

// The need the test checks is consistent with 2 × stop × points ÷ (stop − start). For 0 to 20 MHz
// with 1000 points that is 2000, so a 1024 record grows to 2048 and 4096 is kept. Reversed ends
// are stored in order, and a start of 0 is stored as 1E-5 Hz.
TEST(FreqEntryOk, StoresWhatTheBoxesHold) {
    struct Case {
        FreqEntry e;
        int32_t timeBefore;
        double low, high;
        int32_t points, timeAfter;
        bool stopRaised;
    } cases[] = {
        {Entry("10", "5", "450"), 2048, 5E6, 10E6, 450, 2048, false},
        {Entry("0", "20", "1000"), 1024, 1E-5, 20E6, 1000, 2048, false},  // need 2000
        {Entry("0", "20", "1000"), 4096, 1E-5, 20E6, 1000, 4096, false},  // already enough
        {Entry("1", "2", "1000"), 1024, 1E6, 2E6, 1000, 4096, false},     // need 4000
        {Entry("1000", "2000", "400", "5000", "kHz", 1E3), 2048, 1E6, 2E6, 400, 2048, false},
        // 16000 points from 10 to 11 MHz need 352000 samples: the stop is raised until 65536 hold
        // the grid: 10 / (1 - 32000 / 65536) = 19.542 MHz, up to the next thousandth and one more.
        {Entry("10", "11", "16000"), 2048, 10E6, 19.543E6, 16000, 65536, true},
    };
    for (const Case& c : cases) {
        // A fresh session per case keeps one case's stored values from reaching the next.
        TestSession t;
        Design& d = t.s.design;
        d.NumTimePoints = c.timeBefore;
        const FreqEntryOutcome out = ApplyFreqEntry(d, c.e);
        // The tolerance is relative to the expected value, so the 1E-5 Hz start is checked as
        // tightly as the MHz ends.
        EXPECT_NEAR(d.FreqLow, c.low, 1E-9 * c.low) << c.e.start << " " << c.e.stop;
        EXPECT_NEAR(d.FreqHigh, c.high, 1E-9 * c.high) << c.e.start << " " << c.e.stop;
        EXPECT_EQ(d.NumFreqPoints, c.points);
        EXPECT_EQ(d.NumTimePoints, c.timeAfter) << c.e.start << " " << c.e.stop;
        EXPECT_EQ(out.stopRaised, c.stopRaised);
        EXPECT_EQ(d.FreqUnitName, c.e.unitName);
        // DesignProblem yields text that is empty for a valid design; it is streamed so a failure
        // shows the reason.
        EXPECT_TRUE(DesignProblem(d).empty()) << DesignProblem(d);
        // The record never aliases the grid.
        EXPECT_GE(d.NumTimePoints, AliasNeed(d.FreqLow, d.FreqHigh, d.NumFreqPoints));
        if (out.stopRaised) {
            // The message lines end in \r\n, and the new stop is given to three decimals in the
            // unit of the entry.
            EXPECT_EQ(StopRaisedText(d),
                      "Current frequency values will result in aliasing of the time waveform.\r\n"
                      "To eliminate the aliasing, the stop frequency has been increased to: \r\n"
                      "Stop frequency = 19.543 MHz");
        }
    }
}

TEST(FreqEntryOk, DesignFrequencyScalesThePiezoLayers) {
    // The test expects each piezo layer's thickness to scale by old ÷ new design frequency: 2 MHz
    // to 4 MHz halves every layer.
    TestSession t({.piezoLayers = 2});
    Design& d = t.s.design;
    d.DesignFreq = 2E6;
    const double thick1 = d.PiezoThick[1], thick2 = d.PiezoThick[2];
    // The cast discards the outcome, which this test does not inspect.
    static_cast<void>(ApplyFreqEntry(d, Entry("1", "10", "450", "4")));
    EXPECT_DOUBLE_EQ(d.DesignFreq, 4E6);
    EXPECT_DOUBLE_EQ(d.PiezoThick[1], thick1 / 2);
    EXPECT_DOUBLE_EQ(d.PiezoThick[2], thick2 / 2);
    // A stored design frequency of 0 gives no ratio: the thickness stays.
    d.DesignFreq = 0;
    // The expected thickness is still half the original, carried over from the first apply, since
    // no ratio is taken from 0.
    static_cast<void>(ApplyFreqEntry(d, Entry("1", "10", "450", "3")));
    EXPECT_DOUBLE_EQ(d.DesignFreq, 3E6);
    EXPECT_DOUBLE_EQ(d.PiezoThick[1], thick1 / 2);
}

TEST(FreqEntryOk, ANewGridClearsTheResponsesOfTheOldOne) {
    TestSession t;
    Design& d = t.s.design;
    // The session must start with computed responses, or the clearing checks below would pass
    // without proving anything.
    ASSERT_NE(d.TxTFRe[10], 0);
    // The unit alone changes no grid: the responses stay.
    FreqEntryOutcome out = ApplyFreqEntry(d, Entry("1000", "10000", "450", "5000", "kHz", 1E3));
    EXPECT_FALSE(out.gridChanged);
    EXPECT_NE(d.TxTFRe[10], 0);
    // Going from 450 to 500 points moves the grid, so the stored responses belong to the old
    // frequencies.
    out = ApplyFreqEntry(d, Entry("1", "10", "500"));
    EXPECT_TRUE(out.gridChanged);
    // A maximum of 0 is taken as cleared; the check rules out positive values only.
    for (const FreqArray* a : {&d.ZinElecRe, &d.TxTFRe, &d.TwoWayTFIm, &d.EffRx})
        EXPECT_EQ(*std::max_element(a->begin(), a->end()), 0.0);
    // The front load is refilled with ZLoadFront on the new grid rather than zeroed.
    EXPECT_EQ(d.LoadFrontRe[250], d.ZLoadFront);
}

TEST(FreqEntryOk, ValuesThatMakeNoGridChangeNothing) {
    TestSession t;
    const Design before = t.s.design;
    for (auto e : {Entry("5", "5", "450"), Entry("7.5", "7.5", "20")}) {
        // Each case works on its own copy, so a partly applied entry could not leak into the next
        // case.
        Design d = before;
        try {
            static_cast<void>(ApplyFreqEntry(d, e));
            // Reached only when ApplyFreqEntry returns instead of throwing.
            ADD_FAILURE() << "no error for " << e.start << " to " << e.stop;
        } catch (const QuellonError& err) {
            EXPECT_EQ(err.number, kErrInvalidCall);
            EXPECT_EQ(err.description, "the upper frequency limit must be above the lower one");
        }
        // Unchanged values show the check runs before anything is stored.
        EXPECT_EQ(d.FreqLow, before.FreqLow);
        EXPECT_EQ(d.NumFreqPoints, before.NumFreqPoints);
    }
}

// A size is enabled exactly when it is at least the smallest listed size that holds the alias
// need. For 1 to 2 MHz with 1000 points, 2 × 2E6 × 1000 ÷ 1E6 = 4000, so 4096 is the first
// enabled.
TEST(TimeEntry, OnlySizesThatHoldTheGridMayBeChosen) {
    struct Case {
        double low, high;
        int32_t points;
        int32_t smallestEnabled;
    } cases[] = {
        {1E6, 2E6, 1000, 4096},      // need 4000
        {0, 20E6, 1000, 2048},       // need 2000
        {1E6, 10E6, 100, 256},       // need 222
        {10E6, 11E6, 16000, 65536},  // need 352000: the largest record stays choosable
    };
    for (const Case& c : cases) {
        Design d;
        d.FreqLow = c.low;
        d.FreqHigh = c.high;
        d.NumFreqPoints = c.points;
        for (int32_t n : TimeRecord::kSizes)
            EXPECT_EQ(TimeSizeEnabled(d, n), n >= c.smallestEnabled) << c.points << " points, size " << n;
    }
    // TimeOptionIndex gives a size's position in kSizes (256 first, 65536 ninth) and -1 for a size
    // not listed.
    EXPECT_EQ(TimeOptionIndex(256), 0);
    EXPECT_EQ(TimeOptionIndex(65536), 8);
    EXPECT_EQ(TimeOptionIndex(1000), -1);
}

TEST(TimeEntry, RelatedParameters) {
    TestSession t;  // 1 to 10 MHz, 450 points
    // The sample rate is record length × grid step: 2048 × (9 MHz ÷ 450) = 40.96 MHz. tMax is 2047
    // samples ÷ 40.96 MHz = 49.976 usec.
    const TimeParameters p = TimeRelatedParameters(t.s, 2048);
    EXPECT_EQ(p.startFreq, "Start frequency 1.0 MHz");
    EXPECT_EQ(p.stopFreq, "Stop frequency 10.0 MHz");
    EXPECT_EQ(p.sampleRate, "Waveform sample rate 40.96 MHz");
    EXPECT_EQ(p.tMax, "Max. time window 49.976 usec");
}

TEST(PlotScaleOk, ClampsSnapsAndWidens) {
    struct Case {
        const char* what;
        int16_t plot;
        bool amplAuto, timeAuto, freqAuto;
        PlotScaleEntry e;
        std::function<void(const PlotState&)> check;
    };
    // Starts from one set of accepted texts and lets a case change only the fields it tests.
    auto entry = [](auto f) {
        PlotScaleEntry e{"1", "0", "1", "0", "60", "100", "1", "10", "0", "10", "15"};
        f(e);
        return e;
    };
    // The time texts are in usec, so a case's samples are usec × rate: 3 → 122.88 → 123, 8 →
    // 327.68 → 328.
    const double rate = 9E6 * 2048 / 450;  // sample rate of the test design
    const Case cases[] = {
        {"equal manual ends", 11, false, true, true, entry([](auto& e) { e.leftMax = e.leftMin = "5"; }),
         [](const PlotState& p) {
             // Equal manual ends of 5 are widened by raising the top to 6, not by lowering the
             // bottom.
             EXPECT_FLOAT_EQ(p.Y1Max, 6);
             EXPECT_FLOAT_EQ(p.Y1Min, 5);
         }},
        {"log range low", 14, true, true, true, entry([](auto& e) { e.logRange = "0.5"; }),
         [](const PlotState& p) { EXPECT_EQ(p.LogRange, 1); }},
        {"log range high", 14, true, true, true, entry([](auto& e) { e.logRange = "-500"; }),
         [](const PlotState& p) { EXPECT_EQ(p.LogRange, 200); }},
        {"span low", 11, true, true, true, entry([](auto& e) { e.amplWindow = "2"; }),
         [](const PlotState& p) { EXPECT_EQ(p.AmplWindowPct, 5); }},
        {"span high", 11, true, true, true, entry([](auto& e) { e.amplWindow = "150"; }),
         [](const PlotState& p) { EXPECT_EQ(p.AmplWindowPct, 100); }},
        {"time pct", 16, true, true, true, entry([](auto& e) { e.timeWindowPct = "150"; }),
         [](const PlotState& p) { EXPECT_FLOAT_EQ(p.TimeWindowPct, 99.5f); }},
        {"reversed time window", 16, true, false, true, entry([](auto& e) {
             // The ends are given reversed; the expected window is 123 to 328, in order.
             e.timeLower = "8";
             e.timeUpper = "3";
         }),
         [rate](const PlotState& p) {
             EXPECT_EQ(p.PlotFirst, 123);
             EXPECT_EQ(p.PlotLast, 328);
             EXPECT_DOUBLE_EQ(p.TStart, 123 / rate);
             EXPECT_DOUBLE_EQ(p.TStop, 328 / rate);
         }},
        {"time window of no samples", 16, true, false, true,
         entry([](auto& e) { e.timeLower = e.timeUpper = "3"; }),
         [](const PlotState& p) {
             // Both ends land on sample 123, so the last is pushed one sample on to keep a window.
             EXPECT_EQ(p.PlotFirst, 123);
             EXPECT_EQ(p.PlotLast, 124);
         }},
        {"frequency start below the grid", 11, true, true, false, entry([](auto& e) {
             // The grid runs from 1 MHz in 20 kHz steps.
             e.freqLower = "0.5";
             e.freqUpper = "5.015";
         }),
         [](const PlotState& p) {
             // 0.5 MHz is below the grid and snaps to point 0, at 1 MHz. 5.015 MHz is point
             // 200.75, which goes to 201, at 1 + 201 × 0.02 = 5.02 MHz.
             EXPECT_EQ(p.PlotFirst, 0);
             EXPECT_EQ(p.PlotLast, 201);
             EXPECT_FLOAT_EQ(p.FStart, 1E6f);
             EXPECT_FLOAT_EQ(p.FStop, 5.02E6f);
         }},
        {"frequency window of no points", 11, true, true, false, entry([](auto& e) {
             e.freqLower = "3";
             e.freqUpper = "3.005";
         }),
         [](const PlotState& p) {
             // 3.005 MHz is point 100.25, the same point as 3 MHz, so the last is widened to 101.
             EXPECT_EQ(p.PlotFirst, 100);
             EXPECT_EQ(p.PlotLast, 101);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestSession t;
        PlotState& p = t.s.plot;
        p.PlotNo = c.plot;
        p.AmplAuto = ToFlag(c.amplAuto);
        p.TimeAuto = ToFlag(c.timeAuto);
        p.FreqAuto = ToFlag(c.freqAuto);
        // Only plot 14 is drawn on a log scale here, the plot the log range cases use.
        p.LogScale = ToFlag(c.plot == 14);
        p.TimeUnitName = "usec";
        p.TimeUnitScale = 1E-6;
        // ApplyPlotScaleEntry writes into t.s.plot, which the check reads through the reference p.
        ApplyPlotScaleEntry(t.s, c.e);
        c.check(p);
    }
}

TEST(FitToResponse, FramesTheEnvelopeDownToTheLogRange) {
    // Silence, a rise at 100, the peak at 110, then a decay of 1 dB per sample.
    std::vector<double> env(1024, 0.0);
    // The rise is 0.1 at 100 to 1.0 at 109. The decay's 40 dB point, amplitude 0.01, is 40 samples
    // after 110. The frame is 100 to 150, widened by 5 on each side to 95 and 155.
    for (int i = 100; i < 110; ++i) env[i] = (i - 99) / 10.0;
    for (int i = 110; i < 1024; ++i) env[i] = std::pow(10.0, -(i - 110) / 20.0);
    // 40 dB: the rise crosses 0.01 at 100, the decay at 150; margin a tenth of 50.
    SampleWindow w = FitWindow(env, 1024, 40);
    EXPECT_EQ(w.first, 95);
    EXPECT_EQ(w.last, 155);
    // The wrap-around of a causal response at the record's end is not framed.
    env[1020] = 0.5;
    w = FitWindow(env, 1024, 40);
    EXPECT_EQ(w.last, 155);
    // Silence frames the whole record; a lone peak is at least one step wide.
    EXPECT_EQ(FitWindow(std::vector<double>(64, 0.0), 64, 60).last, 63);
    std::vector<double> spike(64, 0.0);
    spike[0] = 1;
    w = FitWindow(spike, 64, 60);
    EXPECT_EQ(w.first, 0);
    EXPECT_EQ(w.last, 2);
}

TEST(FitToResponse, SetsAManualTimeWindowOnTimePlotsOnly) {
    TestSession t;
    Session& s = t.s;
    s.plot.PlotNo = 11;
    // Plot 11 is a frequency plot, so nothing is fitted and TimeAuto keeps its value.
    EXPECT_FALSE(FitTimeWindowToResponse(s));
    EXPECT_TRUE(IsTrue(s.plot.TimeAuto));
    s.plot.PlotNo = 16;
    for (int i = 0; i < 2048; ++i) {
        // The impulse is zero up to sample 20, then decays by a factor e every 10 samples.
        s.sig.ImpulseRe[i] = i >= 20 ? std::exp(-(i - 20) / 10.0) : 0;
        s.sig.ImpulseIm[i] = 0;
    }
    ASSERT_TRUE(FitTimeWindowToResponse(s));
    EXPECT_FALSE(IsTrue(s.plot.TimeAuto));
    EXPECT_EQ(s.plot.PlotFirst, 14);  // 20 minus a tenth of the span
    // 60 dB below the peak after 10 ln(1000) = 69 samples: at 89, plus the margin.
    EXPECT_EQ(s.plot.PlotLast, 89 + 6);
    // TStop is derived from PlotLast in seconds through the sample frequency, so the two stay in
    // step.
    EXPECT_DOUBLE_EQ(s.plot.TStop, s.plot.PlotLast / s.sig.SampleFreq);
}

}  // namespace
}  // namespace quellon
