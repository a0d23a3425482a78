// The grid lines and axis values option on the recording surface: the 1-2-5 steps, their texts,
// nothing drawn while the option is off, lines and values on every panel and every kind of surface;
// and the excitation dialog's preview drawn by the same renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <vector>

#include "render_fixture.h"

namespace quellon {
namespace {

using render_test::Fixture;

TEST(RenderGrid, NiceStepsInsideTheSpan) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double lo, hi;
        int intervals;
        std::vector<double> want;
    };
    const Case cases[] = {
        {0, 10, 8, {2, 4, 6, 8}},
        {1, 5, 8, {1.5, 2, 2.5, 3, 3.5, 4, 4.5}},
        {5, 1, 8, {1.5, 2, 2.5, 3, 3.5, 4, 4.5}},  // either order
        {-1, 1, 4, {-0.5, 0, 0.5}},
        {-180, 180, 8, {-150, -100, -50, 0, 50, 100, 150}},
        {-1.25, 1.25, 4, {-1, 0, 1}},
        {0, 0.004, 4, {0.001, 0.002, 0.003}},
        {-70, 0, 8, {-60, -50, -40, -30, -20, -10}},
        {3, 3, 8, {}},
        {nan, 1, 8, {}},
        {0, std::numeric_limits<double>::infinity(), 8, {}},
        {0, 1e300, 8, {2e299, 4e299, 6e299, 8e299}},
    };
    for (const Case& c : cases) {
        const std::vector<double> got = GridValues(c.lo, c.hi, c.intervals);
        ASSERT_EQ(c.want.size(), got.size()) << c.lo << " " << c.hi;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(c.want[i], got[i], std::fabs(c.want[i]) * 1e-12) << c.lo;
    }
}

TEST(RenderGrid, ValueTextsHaveTheDecimalsOfTheirStep) {
    struct Case {
        double value, step;
        const char* text;
    };
    const Case cases[] = {
        {150, 50, "150"}, {2.5, 0.5, "2.5"}, {0.002, 0.001, "0.002"}, {-1e-17, 0.5, "0.0"},
        {-0.5, 0.5, "-0.5"}, {40, 20, "40"}, {1.5, 0, "2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.text, GridValueText(c.value, c.step)) << c.value;
}

int GridLineCount(const RecordingSurface& r, int window) {
    int n = 0;
    for (const auto& l : r.lines)
        if (l.pen.colour == kGridColour && (window < 0 || l.window == window)) ++n;
    return n;
}

TEST(RenderGrid, OffByDefaultSoThePictureIsUnchanged) {
    Fixture f;
    f.FrequencyPlot();
    RecordingSurface off(SurfaceKind::Picture);
    EXPECT_TRUE(PlotGraphOn(*f.s, off));
    EXPECT_EQ(0, GridLineCount(off, -1));
    EXPECT_TRUE(f.host.boxes.empty());
}

TEST(RenderGrid, FrequencyPlotLinesAndValuesOnEveryKindOfSurface) {
    for (SurfaceKind kind : {SurfaceKind::Picture, SurfaceKind::Preview, SurfaceKind::Printer}) {
        Fixture f;
        f.FrequencyPlot();
        f.s->render.GridLines = true;
        RecordingSurface r(kind);
        EXPECT_TRUE(PlotGraphOn(*f.s, r));
        ASSERT_TRUE(f.host.boxes.empty());
        // x: 1..5 MHz at 0.5 steps; y: 0..10 at 2.
        std::set<double> vertical, horizontal;
        for (const auto& l : r.lines) {
            if (l.pen.colour != kGridColour) continue;
            EXPECT_EQ(LineStyle::Solid, l.pen.style);
            if (l.a.x == l.b.x) {
                EXPECT_DOUBLE_EQ(0, l.a.y);
                EXPECT_DOUBLE_EQ(10, l.b.y);
                vertical.insert(std::round(l.a.x * 1000) / 1000);
            } else {
                EXPECT_DOUBLE_EQ(0, l.a.x);
                EXPECT_DOUBLE_EQ(10, l.b.x);
                horizontal.insert(std::round(l.a.y * 1000) / 1000);
            }
        }
        EXPECT_EQ((std::set<double>{1.25, 2.5, 3.75, 5, 6.25, 7.5, 8.75}), vertical);
        EXPECT_EQ((std::set<double>{2, 4, 6, 8}), horizontal);
        // The values stand inside the frame, clear of the end values outside it.
        for (const char* t : {"2.0", "3.0", "4.0", "2", "4", "6", "8"}) {
            const auto* rec = r.FindText(t);
            ASSERT_NE(rec, nullptr) << t;
            EXPECT_GT(rec->at.x, 0) << t;
            EXPECT_LT(rec->at.x + r.TextWidth(t), 10) << t;
            EXPECT_GT(rec->at.y, 0) << t;
            EXPECT_LE(rec->at.y, 10) << t;
        }
        // The traces are drawn after the grid, so they lie on top of it.
        size_t lastGrid = 0, firstTrace = r.lines.size();
        for (size_t i = 0; i < r.lines.size(); ++i) {
            if (r.lines[i].pen.colour == kGridColour) lastGrid = i;
            if (r.lines[i].run >= 0) firstTrace = std::min(firstTrace, i);
        }
        EXPECT_LT(lastGrid, firstTrace);
    }
}

TEST(RenderGrid, EveryPanelOfTheExcitationLayoutHasItsGrid) {
    Fixture f;
    f.TimePlot(17, 0);
    f.s->render.GridLines = true;
    RecordingSurface r(SurfaceKind::Picture);
    EXPECT_TRUE(PlotGraphOn(*f.s, r));
    std::set<int> windows;
    for (const auto& l : r.lines)
        if (l.pen.colour == kGridColour) windows.insert(l.window);
    EXPECT_EQ(3u, windows.size()) << "impulse, excitation and response panels";
    // The time axis runs 0..4 usec: values at whole microseconds in the big panel.
    EXPECT_NE(nullptr, r.FindText("1.0"));
}

TEST(RenderGrid, ExcitationPreviewThroughTheRenderer) {
    std::vector<double> w(100, 0.0);
    w[1] = 1, w[2] = -0.5, w[3] = 2;  // 2 is beyond the preview's window: held at its edge
    RecordingSurface r(SurfaceKind::Picture, 360, 140);
    ExcitePreviewOn(r, w, 4);
    ASSERT_FALSE(r.windows.empty());
    EXPECT_DOUBLE_EQ(0, r.windows.back().x1);
    EXPECT_DOUBLE_EQ(1.05, r.windows.back().y1);
    EXPECT_DOUBLE_EQ(4, r.windows.back().x2);
    EXPECT_DOUBLE_EQ(-1.05, r.windows.back().y2);
    EXPECT_EQ(1, r.clears);
    ASSERT_EQ(5u, r.lines.size());  // (0,0) to samples 0..4
    EXPECT_EQ((PointD{0, 0}), r.lines[0].a);
    EXPECT_EQ((PointD{1, 1}), r.lines[1].b);
    EXPECT_EQ((PointD{2, -0.5}), r.lines[2].b);
    EXPECT_EQ((PointD{3, 1.05}), r.lines[3].b);
    EXPECT_EQ(kBlack, r.lines[0].pen.colour);

    // Nothing to draw: only the clearing.
    for (int32_t last : {-1, 0, 100}) {
        RecordingSurface blank(SurfaceKind::Picture, 360, 140);
        ExcitePreviewOn(blank, w, last);
        EXPECT_EQ(1, blank.clears) << last;
        EXPECT_TRUE(blank.lines.empty()) << last;
    }
}

}  // namespace
}  // namespace quellon
