// The measured impedance over the electrical impedance plot: the same conversion as the model in
// every form, drawn in the second colour inside the frame with a legend naming both, and extra
// export columns only while a measurement is loaded.
#include <gtest/gtest.h>

#include <cmath>

#include "plot/overlay.h"
#include "plot/plot_graph.h"
#include "plot/plot_select.h"
#include "plot/recording_surface.h"
#include "plot_test_support.h"
#include "report/graph_data.h"

namespace quellon {
namespace {

using testing_support::TestSession;

// Plot number of the electrical impedance plot, used both as PlotNo and as the index into
// PlotListIndex that holds that plot's form.
constexpr int kElectricalImpedance = 11;

// Splits at every separator and keeps empty fields, so there is always one field more than
// separators: "a,,b" gives "a", "", "b", and a line without the separator is one field.
std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t pos; (pos = line.find(sep, start)) != std::string::npos; start = pos + 1)
        out.push_back(line.substr(start, pos - start));
    out.push_back(line.substr(start));
    return out;
}

// Cuts text into lines that compare the same for LF and CRLF endings: "a\r\nb\r\n" gives "a" and
// "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out = Split(text, '\n');
    for (auto& l : out)
        if (!l.empty() && l.back() == '\r') l.pop_back();
    // Only the one empty element left by a final newline is dropped; blank lines inside the text
    // stay.
    if (!out.empty() && out.back().empty()) out.pop_back();
    return out;
}

// The model's own impedance at the grid points up to lastIndex, as a measurement.
void MeasureModel(Session& s, int lastIndex) {
    ImpedanceTrace& m = s.plot.Measured;
    // Reset first so points from an earlier call do not remain ahead of the new ones.
    m = {};
    m.name = "probe.s1p";
    // Inclusive bound gives lastIndex + 1 points, taken at FreqAt so they fall exactly on the
    // design's grid; lastIndex = NumFreqPoints gives the whole grid.
    for (int i = 0; i <= lastIndex; ++i) {
        m.freqHz.push_back(s.design.FreqAt(i));
        m.re.push_back(s.design.ZinElecRe[i]);
        m.im.push_back(s.design.ZinElecIm[i]);
    }
}

// With the model as its own measurement, the overlay must equal the model's PlotData in all six
// forms, and other plots must get no overlay.
TEST(MeasuredOverlay, FollowsTheModelInEveryFormOfTheImpedancePlotOnly) {
    TestSession t;
    MeasureModel(t.s, t.s.design.NumFreqPoints);
    for (int form = 0; form < 6; ++form) {
        SCOPED_TRACE(form);
        t.s.plot.PlotListIndex[kElectricalImpedance] = static_cast<int16_t>(form);
        t.s.plot.PlotNo = kElectricalImpedance;
        ASSERT_TRUE(PlotSelect(t.s));
        ASSERT_EQ(t.s.plot.Overlays.size(), 1u);
        const OverlayTrace& o = t.s.plot.Overlays[0];
        EXPECT_EQ(o.name, "probe.s1p");
        ASSERT_EQ(o.pairs.size(), static_cast<size_t>(t.s.design.NumFreqPoints) + 1);
        for (int i = 0; i <= t.s.design.NumFreqPoints; i += 7) {
            const Cpx model = t.s.plot.PlotData[i];
            // Exact equality holds because the measured values go through the same conversion as
            // the model's.
            EXPECT_DOUBLE_EQ(o.pairs[i].re, model.re) << i;
            EXPECT_DOUBLE_EQ(o.pairs[i].im, model.im) << i;
            // onGrid is the overlay put on the plot's grid; the tolerance is 1e-9 relative plus a
            // small absolute floor, so values near zero need not match exactly.
            EXPECT_NEAR(o.onGrid[i].re, model.re, 1e-9 * std::fabs(model.re) + 1e-12) << i;
            EXPECT_NEAR(o.onGrid[i].im, model.im, 1e-9 * std::fabs(model.im) + 1e-9) << i;
        }
    }
    // The measurement stays loaded, so PlotSelect itself must drop the overlay when another plot
    // is chosen.
    for (int other : {12, 14, 21}) {
        t.s.plot.PlotNo = static_cast<int16_t>(other);
        ASSERT_TRUE(PlotSelect(t.s));
        EXPECT_TRUE(t.s.plot.Overlays.empty()) << other;
    }
}

TEST(MeasuredOverlay, DrawsInsideTheFrameWithALegendNamingBoth) {
    TestSession t;
    t.s.plot.PlotNo = kElectricalImpedance;
    RecordingSurface without(SurfaceKind::Picture);
    ASSERT_TRUE(PlotSelect(t.s));
    ASSERT_TRUE(PlotGraphOn(t.s, without));

    MeasureModel(t.s, t.s.design.NumFreqPoints / 2);
    ASSERT_TRUE(PlotSelect(t.s));
    RecordingSurface with(SurfaceKind::Picture);
    ASSERT_TRUE(PlotGraphOn(t.s, with));
    // Only lines with run >= 0 are counted and bounds-checked.
    int first = 0, second = 0;
    for (const auto& l : with.lines) {
        if (l.pen.colour == kOverlayColour && l.run >= 0) ++first;
        if (l.pen.colour == kOverlaySecondColour && l.run >= 0) ++second;
        if (l.run >= 0 && (l.pen.colour == kOverlayColour || l.pen.colour == kOverlaySecondColour))
            for (const PointD& q : {l.a, l.b}) {
                EXPECT_GE(q.x, -1e-9);
                EXPECT_LE(q.x, 5 + 1e-9);  // the measurement covers the lower half of the window
                EXPECT_GE(q.y, -1e-9);
                EXPECT_LE(q.y, 10 + 1e-9);
            }
    }
    EXPECT_GT(first, 100);
    EXPECT_GT(second, 100);
    EXPECT_NE(with.FindText("Model"), nullptr);
    EXPECT_NE(with.FindText("probe.s1p"), nullptr);
    EXPECT_EQ(without.FindText("Model"), nullptr);
    for (const auto& l : without.lines) EXPECT_NE(l.pen.colour, kOverlayColour);
    // The model's own drawing is the same with and without the overlay.
    ASSERT_LE(without.lines.size(), with.lines.size());
    for (size_t i = 0; i < without.lines.size(); ++i) EXPECT_EQ(with.lines[i].a, without.lines[i].a) << i;
}

TEST(MeasuredOverlay, ExportsGainColumnsOnlyWhileAMeasurementIsLoaded) {
    TestSession t;
    t.s.plot.PlotNo = kElectricalImpedance;
    ASSERT_TRUE(PlotSelect(t.s));
    const std::string fileBefore = GraphDataFileText(t.s);
    const std::string clipBefore = GraphDataToClipboard(t.s).text;

    const int half = t.s.design.NumFreqPoints / 2;
    MeasureModel(t.s, half);
    ASSERT_TRUE(PlotSelect(t.s));
    const auto file = Lines(GraphDataFileText(t.s));
    const auto clip = Lines(GraphDataToClipboard(t.s).text);
    ASSERT_EQ(file.size(), 6u + t.s.design.NumFreqPoints);
    EXPECT_EQ(file[4], "\"Frequency\",\"Z\",\"Theta\",\"probe.s1p Z\",\"probe.s1p Theta\"");
    EXPECT_EQ(Split(file[5], ',').size(), 5u);
    EXPECT_EQ(Split(clip[3], '\t'),
              (std::vector<std::string>{"Frequency", "Z", "Theta", "probe.s1p Z", "probe.s1p Theta"}));
    for (int i : {0, 17, half}) {
        const auto f = Split(file[6 + i], ',');
        ASSERT_EQ(f.size(), 5u);
        EXPECT_EQ(f[3], f[1]) << i;  // the measurement is the model here
        EXPECT_EQ(f[4], f[2]) << i;
        const auto c = Split(clip[5 + i], '\t');
        ASSERT_EQ(c.size(), 5u);
        EXPECT_EQ(c[3], c[1]) << i;
    }
    // Past the measured band the cells are empty.
    const auto past = Split(file[6 + half + 1], ',');
    // Past the last measured point, the file writes an empty quoted cell and the clipboard an
    // empty field.
    EXPECT_EQ(past[3], "\"\"");
    EXPECT_EQ(past[4], "\"\"");
    EXPECT_EQ(Split(clip[5 + half + 1], '\t')[3], "");

    // Unloading the measurement must bring both exports back, byte for byte, to the texts taken
    // before one was loaded.
    t.s.plot.Measured = {};
    ASSERT_TRUE(PlotSelect(t.s));
    EXPECT_EQ(GraphDataFileText(t.s), fileBefore);
    EXPECT_EQ(GraphDataToClipboard(t.s).text, clipBefore);
}

}  // namespace
}  // namespace quellon

namespace quellon {
namespace {

// Another design's response is converted to this session's plot and form at the other design's
// grid, then put on this session's grid by AddOverlay.
TEST(ComparedDesignOverlay, AnyFrequencyPlotInItsFormAtTheOtherGrid) {
    testing_support::TestSession t;
    // The other design: the same responses on a coarser grid, its electrical impedance doubled.
    testing_support::DesignShape coarse;
    // 90 intervals give 91 points; this session's grid has 451 points over the same band, so one
    // coarse step spans five fine steps.
    coarse.freqPoints = 90;
    testing_support::TestSession o(coarse);
    for (int i = 0; i <= 90; ++i) {
        o.s.design.ZinElecRe[i] *= 2;
        o.s.design.ZinElecIm[i] *= 2;
    }
    struct Case {
        int plot;
        int form;
    };
    for (const Case c : {Case{11, 0}, Case{11, 4}, Case{14, 1}, Case{21, 0}}) {
        SCOPED_TRACE(c.plot);
        t.s.plot.PlotListIndex[c.plot] = static_cast<int16_t>(c.form);
        o.s.plot.PlotListIndex[c.plot] = static_cast<int16_t>(c.form);
        t.s.plot.PlotNo = o.s.plot.PlotNo = static_cast<int16_t>(c.plot);
        ASSERT_TRUE(PlotSelect(t.s));
        ASSERT_TRUE(PlotSelect(o.s));
        const OverlayTrace ov = DesignOverlay(t.s, o.s.design, "other.dat");
        ASSERT_EQ(ov.pairs.size(), 91u);
        for (int i = 0; i <= 90; i += 9) {
            EXPECT_DOUBLE_EQ(ov.xHz[i], o.s.design.FreqAt(i));
            EXPECT_DOUBLE_EQ(ov.pairs[i].re, o.s.plot.PlotData[i].re) << i;
            EXPECT_DOUBLE_EQ(ov.pairs[i].im, o.s.plot.PlotData[i].im) << i;
        }
        // Coarse point 45 and fine point 225 are the same frequency, since 45 * 5 = 225.
        if (c.plot == 11 && c.form == 0)  // |Z| doubled, phase kept
            EXPECT_NEAR(ov.pairs[45].re, 2 * t.s.plot.PlotData[225].re, 1e-9 * ov.pairs[45].re);
        t.s.plot.Overlays.clear();
        AddOverlay(t.s, ov);
        ASSERT_EQ(t.s.plot.Overlays.size(), 1u);
        const auto& grid = t.s.plot.Overlays[0].onGrid;
        ASSERT_EQ(grid.size(), 451u);
        EXPECT_DOUBLE_EQ(grid[0].re, ov.pairs[0].re);
        EXPECT_NEAR(grid[450].re, ov.pairs[90].re, 1e-12 * std::fabs(ov.pairs[90].re) + 1e-12);
        EXPECT_DOUBLE_EQ(grid[5].re, ov.pairs[1].re);  // on its own point
        // Fine point 2 lies 2 / 5 = 0.4 of the way from coarse point 0 to coarse point 1, so
        // linear interpolation gives that share of the step.
        EXPECT_NEAR(grid[2].re, ov.pairs[0].re + 0.4 * (ov.pairs[1].re - ov.pairs[0].re),
                    1e-9 * std::fabs(ov.pairs[0].re) + 1e-12);  // 40 % of the way to the next
    }
    t.s.plot.PlotNo = 16;  // a time plot takes no comparison
    EXPECT_TRUE(DesignOverlay(t.s, o.s.design, "other.dat").pairs.empty());
    t.s.plot.Overlays.clear();
    AddOverlay(t.s, DesignOverlay(t.s, o.s.design, "other.dat"));
    EXPECT_TRUE(t.s.plot.Overlays.empty());
}

}  // namespace
}  // namespace quellon
