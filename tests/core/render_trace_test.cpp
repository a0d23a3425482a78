// Traces on the recording surface: clipping at the frame with the crossing points, traces wholly
// outside, gaps, and the second trace's range, colour and style.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "render_fixture.h"
#include "util/error.h"

namespace quellon {
namespace {

using render_test::Fixture;

std::vector<Cpx> Values(std::initializer_list<double> y1) {
    std::vector<Cpx> v;
    for (double y : y1) v.push_back({y, 0});
    return v;
}

struct Seg {
    double x1, y1, x2, y2;
};

std::vector<Seg> Segments(const RecordingSurface& r) {
    std::vector<Seg> out;
    for (const auto& l : r.lines) out.push_back({l.a.x, l.a.y, l.b.x, l.b.y});
    return out;
}

void ExpectSegments(const RecordingSurface& r, const std::vector<Seg>& want) {
    auto got = Segments(r);
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i].x1, want[i].x1, 1e-12) << "segment " << i;
        EXPECT_NEAR(got[i].y1, want[i].y1, 1e-12) << "segment " << i;
        EXPECT_NEAR(got[i].x2, want[i].x2, 1e-12) << "segment " << i;
        EXPECT_NEAR(got[i].y2, want[i].y2, 1e-12) << "segment " << i;
    }
}

TEST(RenderTrace, LeavingTheTopAndComingBackStopsAndResumesAtTheFrame) {
    RecordingSurface r(SurfaceKind::Picture);
    r.Scale(-2, 11, 12, -2);
    // Six points over x = 0..10 (two x units apart); scaled 1:1 onto 0..10.
    ClippedTraceOn(r, Values({5, 8, 12, 14, 9, 5}), 0, 5, false, 0, 10);
    // 8 -> 12 crosses y = 10 a quarter of the way back from the new point: x = (2 - 0.5) / 0.5.
    // 14 -> 9 crosses y = 10 a fifth of the way back from the new point: x = (4 - 0.2) / 0.5.
    ExpectSegments(r, {{0, 5, 2, 8}, {2, 8, 3, 10}, {7.6, 10, 8, 9}, {8, 9, 10, 5}});
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_EQ(r.lines[0].run, r.lines[1].run);
    EXPECT_NE(r.lines[1].run, r.lines[2].run) << "the pen lifts while the trace is outside";
}

TEST(RenderTrace, LeavingTheBottomUsesTheLowerEdge) {
    RecordingSurface r(SurfaceKind::Picture);
    r.Scale(-2, 11, 12, -2);
    // Range -10..10: value 0 is y 5; -20 is y -5.
    ClippedTraceOn(r, Values({0, -20, -20, 0}), 0, 3, false, -10, 10);
    const double xs = 3 / 10.0;
    ExpectSegments(r, {{0, 5, (1 - (-5.0 - 0) / (-5.0 - 5)) / xs, 0}, {(3 - 5.0 / 10) / xs, 0, 10, 5}});
}

TEST(RenderTrace, NothingIsDrawnForATraceWhollyOutside) {
    for (double level : {10.5, 1e30, -0.01, -1e38}) {
        RecordingSurface r(SurfaceKind::Picture);
        r.Scale(-2, 11, 12, -2);
        ClippedTraceOn(r, Values({level, level * 2, level, level * 3}), 0, 3, false, 0, 10);
        EXPECT_TRUE(r.lines.empty()) << level;
    }
}

TEST(RenderTrace, EdgesAreInsideAndAJumpAcrossTheWholeFrameShowsItsInsidePart) {
    RecordingSurface r(SurfaceKind::Picture);
    r.Scale(-2, 11, 12, -2);
    // Exactly on the frame counts as inside.
    ClippedTraceOn(r, Values({10, 0, 5}), 0, 2, false, 0, 10);
    ExpectSegments(r, {{0, 10, 5, 0}, {5, 0, 10, 5}});
    // 12 -> -2 goes straight across the frame between two points outside it.
    r.Reset();
    ClippedTraceOn(r, Values({5, 12, -2, 5}), 0, 3, false, 0, 10);
    const double xs = 0.3;
    ExpectSegments(r, {{0, 5, (1 - 2.0 / 7) / xs, 10},
                       {(2 - (-2.0 - 10) / (-14.0)) / xs, 10, (2 - (-2.0) / (-14.0)) / xs, 0},
                       {(3 - 5.0 / 7) / xs, 0, 10, 5}});
}

TEST(RenderTrace, NotANumberLiftsThePenAndSinglePointsOrFlatRangesDrawNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    RecordingSurface r(SurfaceKind::Picture);
    r.Scale(-2, 11, 12, -2);
    ClippedTraceOn(r, Values({1, 2, nan, 3, 4}), 0, 4, false, 0, 10);
    ExpectSegments(r, {{0, 1, 2.5, 2}, {7.5, 3, 10, 4}});
    for (const auto& l : r.lines)
        for (double v : {l.a.x, l.a.y, l.b.x, l.b.y}) EXPECT_TRUE(std::isfinite(v));

    RecordingSurface r2(SurfaceKind::Picture);
    ClippedTraceOn(r2, Values({1, 2}), 1, 1, false, 0, 10);
    ClippedTraceOn(r2, Values({1, 2}), 0, 1, false, 3, 3);
    EXPECT_TRUE(r2.lines.empty());
    EXPECT_THROW(ClippedTraceOn(r2, Values({1, 2}), 0, 2, false, 0, 10), QuellonError);
}

TEST(RenderTrace, WithinTheFrameEveryPointIsOneSegmentEnd) {
    RecordingSurface r(SurfaceKind::Picture);
    r.Scale(-2, 11, 12, -2);
    std::vector<Cpx> v(1001);
    for (int i = 0; i <= 1000; ++i) v[i] = {std::sin(i * 0.05), 0};
    ClippedTraceOn(r, v, 200, 700, false, -1, 1);
    ASSERT_EQ(r.lines.size(), 500u);
    EXPECT_DOUBLE_EQ(r.lines.front().a.x, 0);
    EXPECT_DOUBLE_EQ(r.lines.back().b.x, 10);
    EXPECT_NEAR(r.lines[99].b.y, 10 * (std::sin(300 * 0.05) + 1) / 2, 1e-12);
}

// The spectrum of a waveform-and-spectrum plot runs over the frequency points while the waveform
// runs over the time window; the second trace is blue, solid on the picture, dotted on paper.
TEST(RenderTrace, SecondTraceRangeColourAndStyleBySurface) {
    for (SurfaceKind kind : {SurfaceKind::Picture, SurfaceKind::Preview, SurfaceKind::Printer}) {
        Fixture f;
        f.TimePlot(16, 6, 512, 400, 100);
        f.Manual(-1, 1, -100, 0);
        for (int i = 0; i <= 100; ++i) f.s->plot.PlotData[i].im = -50;
        RecordingSurface r(kind);
        EXPECT_TRUE(PlotGraphOn(*f.s, r));
        ASSERT_TRUE(f.host.boxes.empty()) << f.host.boxes[0].title << ": " << f.host.boxes[0].text;
        std::vector<RecordingSurface::LineRec> black, blue;
        for (const auto& l : r.lines) {
            if (l.run < 0) continue;  // frame and ticks
            (l.pen.colour == kBlue ? blue : black).push_back(l);
        }
        ASSERT_EQ(black.size(), 400u);
        ASSERT_EQ(blue.size(), 100u);
        EXPECT_NEAR(black[0].b.x, 10.0 / 400, 1e-12);
        EXPECT_NEAR(blue[0].b.x, 10.0 / 100, 1e-12);
        EXPECT_NEAR(blue.back().b.x, 10, 1e-12);
        EXPECT_NEAR(blue[0].a.y, 5, 1e-12);
        const LineStyle want = kind == SurfaceKind::Printer ? LineStyle::Dotted : LineStyle::Solid;
        for (const auto& l : blue) EXPECT_EQ(l.pen.style, want);
        for (const auto& l : black) EXPECT_EQ(l.pen.style, LineStyle::Solid);
        EXPECT_EQ(r.DrawStyle(), LineStyle::Solid);
        EXPECT_EQ(r.ForeColor(), kBlack);
        EXPECT_EQ(r.clears, kind == SurfaceKind::Printer ? 0 : 1);
    }
}

TEST(RenderTrace, NoSecondTraceWhenThePlotHasNone) {
    Fixture f;
    f.FrequencyPlot(13);
    f.s->plot.SecondTrace = kFalse;
    RecordingSurface r(SurfaceKind::Picture);
    EXPECT_TRUE(PlotGraphOn(*f.s, r));
    for (const auto& l : r.lines) EXPECT_EQ(l.pen.colour, kBlack);
    EXPECT_EQ(r.FindText(f.s->plot.Y2MaxText == "" ? "\x01" : f.s->plot.Y2MaxText), nullptr);
}

}  // namespace
}  // namespace quellon
