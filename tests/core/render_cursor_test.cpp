// The cursor: readout texts in both number forms with the second value, time and frequency; the
// readout's place; the XOR line; switching off around a redraw; ClearCursor; the drawing hook.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {
namespace {

using render_test::Fixture;

TEST(RenderCursor, ReadoutTextsOfAFrequencyPlot) {
    // Each case gives the two values at the cursor, the left scale's multiplier and prefix,
    // whether a second value is shown, and the expected value text. The right scale always has
    // multiplier 1 and no prefix.
    struct Case {
        double y1, y2;
        float engr1;
        std::string prefix1;
        bool second;
        std::string yText;
    };
    // In the first case 0.012345 divided by the multiplier 1e-3 gives 12.345 with the prefix m.
    // The exponent cases keep the raw value and drop the prefix. A second value follows after " /
    // " with its own unit.
    const Case cases[] = {
        {0.012345, 45.6, 1e-3f, "m", true, "12.345 mPa/V / 45.6 Degrees"},
        {1234.5, 0, 1, "", false, "1.235E+03 Pa/V"},  // 1000 or more: exponent form, no prefix
        {0.005, 0, 1, "", false, "5.000E-03 Pa/V"},   // 0.01 or less: exponent form
        {0.01, 0, 1, "", false, "1.000E-02 Pa/V"},
        {-999.5, 0, 1, "", false, "-999.5 Pa/V"},
        {2e6, 0, 1e3f, "K", false, "2.000E+06 Pa/V"},  // the raw value, not in the multiplier
        {0.5, -1234.5, 1, "", true, "0.5 Pa/V / -1.235E+03 Degrees"},
    };
    for (const Case& c : cases) {
        // A fresh fixture per case, so no unit, prefix or cursor state carries over from the case
        // before.
        Fixture f;
        f.FrequencyPlot(14, 100);
        PlotState& p = f.s->plot;
        p.LeftUnit = "Pa/V";
        p.RightUnit = "Degrees";
        p.Y1Engr = c.engr1;
        p.Y1Prefix = c.prefix1;
        p.Y2Engr = 1;
        p.Y2Prefix = "";
        p.SecondTrace = ToFlag(c.second);
        // The readout reads the data entry at the cursor index, so the case values go into entry
        // 25.
        p.PlotData[25] = {c.y1, c.y2};
        f.s->render.CursorIndex = 25;
        std::string y, x;
        CursorTexts(*f.s, true, y, x);
        EXPECT_EQ(y, c.yText);
        // The expected 2 MHz is 1 + 25 × (5 − 1) / 100 MHz, formatted with the same pattern the
        // readout uses.
        EXPECT_EQ(x, " at " + Format(2.0, "##0.##0") + " MHz") << "index 25 of 0..100 over 1..5 MHz";
        // With the flag false both texts come back empty.
        CursorTexts(*f.s, false, y, x);
        EXPECT_EQ(y + x, "");
    }
}

TEST(RenderCursor, ReadoutTextsOfTimePlots) {
    Fixture f;
    // List index 3 turns the second trace on in the fixture but not the spectrum, so the imaginary
    // part is read as the second value.
    f.TimePlot(16, 3);  // Re & Im: a second value
    PlotState& p = f.s->plot;
    p.LeftUnit = p.RightUnit = "Pa/V";
    p.Y1Prefix = p.Y2Prefix = "m";
    p.Y1Engr = p.Y2Engr = 1e-3f;
    p.PlotData[250] = {0.25, -0.125};
    f.s->render.CursorIndex = 250;  // 2.5 us at 100 MHz
    std::string y, x;
    CursorTexts(*f.s, true, y, x);
    EXPECT_EQ(x, " at " + Format(2.5, "##0.##0") + " usec");
    // Both members use the multiplier 1e-3, so 0.25 reads 250.0 mPa/V and −0.125 reads −125.0
    // mPa/V, and both carry the shared unit.
    EXPECT_EQ(y, "250.0 mPa/V / -125.0 mPa/V");

    // With a spectrum the second member is not at the cursor's time: no second value.
    f.TimePlot(16, 6);
    p.LeftUnit = "Pa/V";
    p.Y1Prefix = "";
    // TimePlot resets Y1Engr to 1 through Manual, so 0.25 is shown unscaled; the −40 in the second
    // member is not shown because this plot has a spectrum.
    p.PlotData[250] = {0.25, -40};
    CursorTexts(*f.s, true, y, x);
    EXPECT_EQ(y, "0.25 Pa/V");
}

TEST(RenderCursor, ReadoutIsCentredBelowTheAxisAfterTheBlankLine) {
    Fixture f;
    f.FrequencyPlot(14, 100);
    f.s->plot.LeftUnit = "Pa/V";
    // The 102 blanks are drawn before the readout to wipe whatever readout stood there before.
    f.s->plot.CursorBlank = std::string(102, ' ');
    f.s->render.CursorIndex = 50;
    RecordingSurface r(SurfaceKind::Picture);
    // The same window as the single plot on a picture: frame 0..10 with margins, and y growing
    // upwards.
    r.Scale(-2, 11, 12, -2);
    CursorPrint(*f.s, r, true);
    ASSERT_EQ(r.texts.size(), 2u);
    // Font 8 on the recording surface; the window's y span is 11 − (−2) = 13 (negative, since y
    // grows upwards) and its x span is 14.
    const double h = 1.5 * 8 * -13 / 425.0;  // the fake metric's signed line height in this window
    const double charW = 0.5 * 8 * 14 / 609.0;
    EXPECT_EQ(r.texts[0].text, std::string(102, ' '));
    // The 102 blanks are centred on the frame's middle, x = 5, so they start 51 character widths
    // to its left.
    EXPECT_NEAR(r.texts[0].at.x, 5 - 51 * charW, 1e-9);
    // Both rows stand 1.75 line heights below the axis; h is negative, so the y is below 0.
    EXPECT_NEAR(r.texts[0].at.y, 1.75 * h, 1e-9);
    const std::string& t = r.texts[1].text;
    EXPECT_NE(t.find(" at "), std::string::npos);
    EXPECT_NEAR(r.texts[1].at.x, 5 - t.size() * charW / 2, 1e-9);
    EXPECT_NEAR(r.texts[1].at.y, 1.75 * h, 1e-9);

    // Erasing a spectrum plot's readout brings its frequency row back, without the title.
    f.TimePlot(16, 6);
    // The title and a y value text are set only to show that erasing does not redraw them.
    f.s->plot.PlotTitle = "Transmit Impulse Response - P(Pascals)/V(Tx)";
    f.s->plot.Y1MaxText = "0.999";
    r.Reset();
    // The flag false erases: the readout row is drawn empty and the frequency name row is put
    // back.
    CursorPrint(*f.s, r, false);
    EXPECT_EQ(r.texts[1].text, "");
    EXPECT_NE(r.FindText("Frequency in MHz"), nullptr);
    EXPECT_EQ(r.FindText(f.s->plot.PlotTitle), nullptr);
    EXPECT_EQ(r.FindText("0.999"), nullptr);
}

TEST(RenderCursor, ShowMoveHideDrawTheXorLineAndKeepTheState) {
    Fixture f;
    f.FrequencyPlot(14, 100);
    RecordingSurface r(SurfaceKind::Picture);
    f.s->render.Picture = &r;
    // Drawing the graph first sets the coordinate window that cursor indices are mapped into.
    EXPECT_TRUE(PlotGraphOn(*f.s, r));
    // Reset drops the graph's recordings, so only the cursor's own lines are counted below.
    r.Reset();
    RenderState& c = f.s->render;

    // Index 50 of the window 0..100 maps to x = 5 in the 0..10 frame.
    CursorShow(*f.s, r, 50);
    EXPECT_EQ(c.CursorOn, kTrue);
    EXPECT_DOUBLE_EQ(c.CursorX, 5);
    ASSERT_EQ(r.lines.size(), 1u);
    const auto& l = r.lines[0];
    // In XOR mode, drawing the same line twice removes it, which is how the cursor erases itself.
    EXPECT_EQ(l.pen.mode, DrawMode::Xor);
    EXPECT_EQ(l.pen.style, LineStyle::Dotted);
    EXPECT_EQ(l.pen.colour, kCyan);
    EXPECT_DOUBLE_EQ(l.a.x, 5);
    EXPECT_DOUBLE_EQ(l.a.y, 0);
    EXPECT_DOUBLE_EQ(l.b.x, 5);
    EXPECT_DOUBLE_EQ(l.b.y, 10);
    EXPECT_EQ(r.GetDrawMode(), DrawMode::Copy) << "the pen is back to copy mode";

    // A move draws the old line again to erase it, then the new one at 75 / 100 × 10 = 7.5.
    CursorMove(*f.s, r, 75);
    ASSERT_EQ(r.lines.size(), 3u);
    EXPECT_DOUBLE_EQ(r.lines[1].a.x, 5) << "the old line goes first";
    EXPECT_DOUBLE_EQ(r.lines[2].a.x, 7.5);
    EXPECT_EQ(c.CursorIndex, 75);

    // Hiding draws the line at 7.5 once more and blanks the readout text.
    CursorHide(*f.s, r);
    ASSERT_EQ(r.lines.size(), 4u);
    EXPECT_DOUBLE_EQ(r.lines[3].a.x, 7.5);
    EXPECT_EQ(c.CursorOn, kFalse);
    EXPECT_EQ(r.texts.back().text, "");

    // Index 101 lies past PlotLast 100.
    EXPECT_THROW(CursorShow(*f.s, r, 101), QuellonError);
    // With PlotFirst and PlotLast both 0 the window has zero width, so mapping an index divides by
    // zero.
    f.s->plot.PlotLast = 0;
    try {
        CursorShow(*f.s, r, 0);
        ADD_FAILURE() << "a window of one point has no cursor position";
    } catch (const QuellonError& e) {
        EXPECT_EQ(e.number, kErrDivZero);
    }
}

// A redraw takes the cursor off the drawing it is on before the picture is cleared, through the
// window when one is connected: the line never stays behind on the new drawing.
TEST(RenderCursor, RedrawSwitchesTheCursorOffFirst) {
    // Runs without a window hook and with one that hides the cursor when asked, as a window would.
    for (bool window : {false, true}) {
        Fixture f;
        f.FrequencyPlot(14, 100);
        RecordingSurface r(SurfaceKind::Picture);
        f.s->render.Picture = &r;
        std::vector<WindowRequest> requests;
        if (window)
            f.s->hooks.Window = [&](Session& s, WindowRequest w) {
                requests.push_back(w);
                if (w == WindowRequest::CursorOff) CursorHide(s, *s.render.Picture);
            };
        EXPECT_TRUE(PlotGraphOn(*f.s, r));
        // Index 20 gives x = 2, the line the redraw must erase.
        CursorShow(*f.s, r, 20);
        r.Reset();
        EXPECT_TRUE(PlotGraphOn(*f.s, r));
        EXPECT_EQ(f.s->render.CursorOn, kFalse);
        int xorLines = 0;
        for (const auto& l : r.lines) xorLines += l.pen.mode == DrawMode::Xor;
        // Exactly one XOR line: the old cursor being erased. The redraw draws no new cursor.
        EXPECT_EQ(xorLines, 1);
        EXPECT_EQ(r.lines[0].pen.mode, DrawMode::Xor) << "erased before anything else is drawn";
        EXPECT_DOUBLE_EQ(r.lines[0].a.x, 2);
        if (window) {
            ASSERT_GE(requests.size(), 2u);
            // The redraw asks for a statistics refresh before anything else.
            EXPECT_EQ(requests[0], WindowRequest::RefreshStatistics);
            EXPECT_NE(std::find(requests.begin(), requests.end(), WindowRequest::CursorOff), requests.end());
        }
        // No message box was raised on either path.
        EXPECT_TRUE(f.host.boxes.empty());
    }
}

TEST(RenderCursor, ClearCursorEnablesTheButtonAndSwitchesOff) {
    Fixture f;
    f.TimePlot(16, 6);
    RecordingSurface r(SurfaceKind::Picture);
    f.s->render.Picture = &r;
    std::vector<WindowRequest> requests;
    // This hook only records requests and never hides the cursor itself.
    f.s->hooks.Window = [&](Session&, WindowRequest w) { requests.push_back(w); };
    EXPECT_TRUE(PlotGraphOn(*f.s, r));
    // A time plot with a spectrum, so switching off must bring back the frequency row.
    CursorShow(*f.s, r, 100);
    requests.clear();
    r.Reset();
    ClearCursor(*f.s);
    ASSERT_GE(requests.size(), 2u);
    EXPECT_EQ(requests[0], WindowRequest::EnableCursorButton);
    EXPECT_EQ(requests[1], WindowRequest::CursorOff);
    EXPECT_EQ(f.s->render.CursorOn, kFalse) << "switched off here when the window did not";
    EXPECT_NE(r.FindText("Frequency in MHz"), nullptr) << "the spectrum's x labels come back";
}

TEST(RenderCursor, TheDrawingHookDrawsOnTheSessionsPicture) {
    Fixture f;
    f.FrequencyPlot(14, 100);
    // InstallRenderer is what sets the DrawPlot hook checked below.
    InstallRenderer(*f.s);
    ASSERT_TRUE(static_cast<bool>(f.s->hooks.DrawPlot));
    f.s->hooks.DrawPlot(*f.s);  // no picture: nothing happens
    RecordingSurface r(SurfaceKind::Picture);
    f.s->render.Picture = &r;
    f.s->hooks.DrawPlot(*f.s);
    // One clear shows the hook redrew the whole picture.
    EXPECT_EQ(r.clears, 1);
    // The 101 points alone give 100 trace segments, so more lines means the frame and ticks were
    // drawn as well.
    EXPECT_GT(r.lines.size(), 100u);
}

}  // namespace
}  // namespace quellon
