// Layout on the recording surface: coordinate windows of the single and three-panel plots on the
// three kinds of surface, label and value texts with their positions, fonts, the excitation panel's
// headroom, the peak texts, and the requests made to the window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render_fixture.h"
#include "util/format.h"

namespace quellon {
namespace {

using render_test::Fixture;
using Window = RecordingSurface::Window;

// Windows are compared as x1, y1, x2, y2, in the order passed to Scale; y1 is the top edge here.
void ExpectWindow(const Window& got, const Window& want) {
    EXPECT_DOUBLE_EQ(got.x1, want.x1);
    EXPECT_DOUBLE_EQ(got.y1, want.y1);
    EXPECT_DOUBLE_EQ(got.x2, want.x2);
    EXPECT_DOUBLE_EQ(got.y2, want.y2);
}

// The text recorded as centred on x (top-left corner at x - width / 2).
void ExpectCentred(const RecordingSurface& r, const std::string& text, double x, double y) {
    const auto* t = r.FindText(text);
    ASSERT_NE(t, nullptr) << "'" << text << "' not drawn";
    const Window& w = r.windows[t->window];
    // Text width is characters × per-point width × font size, converted from device pixels to the
    // span of the text's own window.
    const double width =
        text.size() * RecordingSurface::kCharWidthPerPoint * t->fontSize * (w.x2 - w.x1) / r.DeviceWidth();
    // Recorded positions are top-left corners, so a centred text starts half its width left of the
    // centre.
    EXPECT_NEAR(t->at.x, x - width / 2, 1e-9) << text;
    EXPECT_NEAR(t->at.y, y, 1e-9) << text;
}

// Text width in the window of the text.
double TextWidth(const RecordingSurface& r, const RecordingSurface::TextRec& t) {
    // Same conversion as in ExpectCentred, so widths match the renderer's metrics.
    const Window& w = r.windows[t.window];
    return t.text.size() * RecordingSurface::kCharWidthPerPoint * t.fontSize * (w.x2 - w.x1) /
           r.DeviceWidth();
}

// Signed text height in the window of the text.
double TextHeight(const RecordingSurface& r, const RecordingSurface::TextRec& t) {
    const Window& w = r.windows[t.window];
    // The result is negative when y2 < y1, as in every window of these plots.
    return RecordingSurface::kLineHeightPerPoint * t.fontSize * (w.y2 - w.y1) / r.DeviceHeight();
}

TEST(RenderLayout, CoordinateWindowsOfTheThreeKindsOfSurface) {
    struct Case {
        SurfaceKind kind;
        Window single, impulse, excite, response;
    };
    // On each kind of surface the impulse and excitation windows share a y range, so their frames
    // stand at the same height, while the response window has a y range of its own.
    const Case cases[] = {
        {SurfaceKind::Picture,
         {-2, 11, 12, -2},
         {-4.17, 12.5, 25, -20},
         {-15, 12.5, 14.17, -20},
         {-2, 20.37, 12, -3.7}},
        {SurfaceKind::Preview,
         {-2.35, 12.65, 12.35, -15.65},
         {-4.9, 16.63, 25.73, -54.13},
         {-15.73, 16.63, 14.9, -54.13},
         {-2.35, 23.43, 12.35, -28.98}},
        {SurfaceKind::Printer,
         {-2, 11.5, 12, -14.5},
         {-4.17, 13.75, 25, -51.25},
         {-15, 13.75, 14.17, -51.25},
         {-2, 21.3, 12, -26.85}},
    };
    // Each kind gets a fresh fixture. The single plot is drawn first and the same session is then
    // switched to the three-panel layout.
    for (const Case& c : cases) {
        Fixture f;
        f.FrequencyPlot(14);
        RecordingSurface single(c.kind);
        EXPECT_TRUE(PlotGraphOn(*f.s, single));
        ASSERT_EQ(single.windows.size(), 1u);
        ExpectWindow(single.windows[0], c.single);

        // Plot 17 with list index 0 is the impulse, excitation and response layout.
        f.TimePlot(17, 0);
        RecordingSurface three(c.kind);
        EXPECT_TRUE(PlotGraphOn(*f.s, three));
        ASSERT_EQ(three.windows.size(), 3u) << "impulse, excitation, response in this order";
        ExpectWindow(three.windows[0], c.impulse);
        ExpectWindow(three.windows[1], c.excite);
        ExpectWindow(three.windows[2], c.response);
        EXPECT_TRUE(f.host.boxes.empty());

        // Each panel has its frame 0..10 and nine ticks on every side.
        for (int w = 0; w < 3; ++w) {
            int frameAndTicks = 0;
            for (const auto& l : three.lines)
                if (l.window == w && l.run < 0) ++frameAndTicks;
            EXPECT_EQ(frameAndTicks, 4 + 36);
        }
    }
}

TEST(RenderLayout, TitleStandsAboveTheSingleAndTheResponsePanelOnly) {
    Fixture f;
    f.TimePlot(17, 0);
    f.s->plot.PlotTitle = "Transmit Excitation Response - P(Pascals)/V(Tx)";
    RecordingSurface r(SurfaceKind::Picture);
    EXPECT_TRUE(PlotGraphOn(*f.s, r));
    auto titles = r.TextsEqual(f.s->plot.PlotTitle);
    ASSERT_EQ(titles.size(), 1u);
    // Window 2 is the response panel, so the title is drawn once and only there.
    EXPECT_EQ(titles[0].window, 2);
    // 19.91 lies just under the response window's top edge of 20.37.
    ExpectCentred(r, f.s->plot.PlotTitle, 5, 19.91);

    f.FrequencyPlot(14);
    f.s->plot.PlotTitle = "Transmit Transfer Function - P(Pascals)/V(Tx)";
    RecordingSurface r1(SurfaceKind::Picture);
    EXPECT_TRUE(PlotGraphOn(*f.s, r1));
    // In the single window, whose top is 11, the title stands at 10.75.
    ExpectCentred(r1, f.s->plot.PlotTitle, 5, 10.75);
}

TEST(RenderLayout, LabelAndValueTextsOfAFrequencyPlot) {
    Fixture f;
    f.FrequencyPlot(14);
    // A 0..0.03 range with the multiplier 1e-3 gives value texts in millis.
    f.Manual(0, 0.03f, -180, 180);
    f.s->plot.Y1Engr = 1e-3f;
    RecordingSurface r(SurfaceKind::Picture);
    EXPECT_TRUE(PlotGraphOn(*f.s, r));
    ASSERT_TRUE(f.host.boxes.empty());
    const PlotState& p = f.s->plot;
    // 0.03 / 1e-3 = 30 with the prefix m; the drawing fills these texts and names in PlotState.
    EXPECT_EQ(p.Y1MaxText, Format(30, "##0.##0"));
    EXPECT_EQ(p.Y1Prefix, "m");
    EXPECT_EQ(p.LeftName, "Po/Vi");
    EXPECT_EQ(p.RightName, "Theta");

    const auto* y1max = r.FindText(p.Y1MaxText);
    ASSERT_NE(y1max, nullptr);
    // Half a text height, used to centre the values vertically on the frame's top (10) and bottom
    // (0) lines.
    const double h = TextHeight(r, *y1max) / 2;
    EXPECT_LT(h, 0) << "text heights are negative in a window whose y grows upwards";
    // Left values centre on x = −1, right values on x = 11, one unit outside the frame.
    ExpectCentred(r, p.Y1MaxText, -1, 10 + h);
    ExpectCentred(r, p.Y1MinText, -1, h);
    ExpectCentred(r, p.Y2MaxText, 11, 10 + h);
    ExpectCentred(r, p.Y2MinText, 11, h);
    // Names stand at 6.3 and units at 4.3 beside the frame; the left unit carries the prefix.
    ExpectCentred(r, "Po/Vi", -1, 6.3);
    ExpectCentred(r, "mPa/V", -1, 4.3);
    ExpectCentred(r, "Theta", 11, 6.3);
    ExpectCentred(r, "Degrees", 11, 4.3);
    // The x axis name and its end values share the row 0.2 units below the frame.
    ExpectCentred(r, "Frequency in MHz", 5, -0.2);
    ExpectCentred(r, "1.0", 0, -0.2);
    ExpectCentred(r, "5.0", 10, -0.2);
    // The erasers go first, so that they never cover a name.
    const auto first = [&](const std::string& t) {
        return std::find_if(r.texts.begin(), r.texts.end(), [&](auto& x) { return x.text == t; }) -
               r.texts.begin();
    };
    // Five blank strings of five spaces are drawn before any name, so a name is never covered.
    auto blanks = r.TextsEqual("     ");
    ASSERT_EQ(blanks.size(), 5u);
    EXPECT_LT(first("     "), first("Po/Vi"));
    // The erasers' top-left corners are at −1.8 on the left and 10.2 on the right, at the rows of
    // the name and the unit.
    EXPECT_DOUBLE_EQ(blanks[0].at.x, -1.8);
    EXPECT_DOUBLE_EQ(blanks[0].at.y, 6.3);
    EXPECT_DOUBLE_EQ(blanks[1].at.y, 4.3);
    EXPECT_DOUBLE_EQ(blanks[2].at.x, 10.2);
}

TEST(RenderLayout, TimePlotWithSpectrumHasASecondRowOfXLabels) {
    for (SurfaceKind kind : {SurfaceKind::Picture, SurfaceKind::Printer}) {
        for (bool cursorOn : {false, true}) {
            Fixture f;
            // List index 7 gives a time plot with a spectrum, so a frequency row stands below the
            // time row.
            f.TimePlot(16, 7);
            // The cursor is switched on only for the printer; on the picture it stays off.
            f.s->render.CursorOn = ToFlag(cursorOn && kind == SurfaceKind::Printer);
            RecordingSurface r(kind);
            EXPECT_TRUE(PlotGraphOn(*f.s, r));
            ExpectCentred(r, "Time in usec", 5, -0.2);
            ExpectCentred(r, "0.0", 0, -0.2);
            ExpectCentred(r, "4.0", 10, -0.2);
            const auto* fstop = r.FindText("10.0");
            ASSERT_NE(fstop, nullptr);
            // The frequency row stands 1.75 text heights below the axis; heights are negative
            // here.
            const double y = 1.75 * TextHeight(r, *fstop);
            ExpectCentred(r, "10.0", 10, y);
            // Only a printed plot with the cursor on leaves the frequency name out; the frequency
            // end values still appear.
            const bool omitted = kind == SurfaceKind::Printer && cursorOn;
            EXPECT_EQ(r.FindText("Frequency in MHz") == nullptr, omitted);
            if (!omitted) ExpectCentred(r, "Frequency in MHz", 5, y);
        }
    }
}

// On a tall picture the first row's fixed 0.2 units outgrow 1.75 text heights; the second row
// then stands just below the first instead of overlapping it.
TEST(RenderLayout, SecondRowNeverOverlapsTheFirstOnTallPictures) {
    // 425 px is the picture's usual height; the taller ones shrink the text height in window
    // units.
    for (double height : {425.0, 800.0, 1600.0}) {
        Fixture f;
        f.TimePlot(16, 6);
        RecordingSurface r(SurfaceKind::Picture, 609, height);
        EXPECT_TRUE(PlotGraphOn(*f.s, r));
        const auto* first = r.FindText("Time in usec");
        const auto* second = r.FindText("Frequency in MHz");
        ASSERT_TRUE(first && second);
        const double h = TextHeight(r, *first);
        // The second row is never above the first row's top plus one text height.
        EXPECT_LE(second->at.y, first->at.y + h) << height;
        // The second row is never above 1.75 heights either, whichever of the two limits is lower.
        EXPECT_LE(second->at.y, 1.75 * h + 1e-12) << height;
        if (height == 425.0) {
            EXPECT_DOUBLE_EQ(second->at.y, 1.75 * h) << "the picture at its design size keeps 1.75 heights";
        }
    }
}

TEST(RenderLayout, FontSizeByKindOfSurface) {
    struct Case {
        SurfaceKind kind;
        double heightPx;
        double want;
    };
    // The preview: floor(height in twips x 4 / 6735 + 0.5); 800 px at 96 dpi are 12000 twips.
    const Case cases[] = {{SurfaceKind::Picture, 425, 8},
                          {SurfaceKind::Printer, 6600, 10},
                          {SurfaceKind::Preview, 800, 7},
                          {SurfaceKind::Preview, 1200, 11}};
    // 1200 px are 18000 twips, and 18000 × 4 / 6735 + 0.5 floors to 11; 12000 twips floor to 7 the
    // same way.
    for (const Case& c : cases) {
        Fixture f;
        f.FrequencyPlot(14);
        RecordingSurface r(c.kind, 600, c.heightPx);
        EXPECT_TRUE(PlotGraphOn(*f.s, r));
        ASSERT_FALSE(r.texts.empty());
        // Every text on a surface uses the one font size.
        for (const auto& t : r.texts) EXPECT_EQ(t.fontSize, c.want) << t.text;
    }
}

TEST(RenderLayout, NormalisedExcitationGetsHeadroomAndTheManualResponseScaleSurvives) {
    Fixture f;
    f.TimePlot(17, 0);
    // The excitation is normalised: single peaks of +1 and −1.
    for (int i = 0; i < 512; ++i) f.s->plot.ExciteData[i] = {i == 20 ? 1.0 : (i == 30 ? -1.0 : 0.0), 0};
    f.Manual(-0.3f, 0.3f, -0.3f, 0.3f);  // the response panel's manual scale
    RecordingSurface r(SurfaceKind::Picture);
    EXPECT_TRUE(PlotGraphOn(*f.s, r));
    ASSERT_TRUE(f.host.boxes.empty());

    // The excitation panel (window 1): value labels at x = 12.08 read 1.25 and -1.25.
    const std::string top = Format(1.25, "##0.##0"), bottom = Format(-1.25, "##0.##0");
    const auto* t = r.FindText(top);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->window, 1);
    // The excitation panel's range is −1.25..1.25, and its end values centre on x = 12.08.
    const double h = TextHeight(r, *t) / 2;
    ExpectCentred(r, top, 12.08, 10 + h);
    ExpectCentred(r, bottom, 12.08, h);
    // The peak of 1 is drawn at 9 of 10, not at the frame.
    double peak = 0;
    for (const auto& l : r.lines)
        if (l.window == 1 && l.run >= 0) peak = std::max({peak, l.a.y, l.b.y});
    // On −1.25..1.25 the peak 1 maps to (1 + 1.25) / 2.5 × 10 = 9.
    EXPECT_NEAR(peak, 9, 1e-9);

    // The response panel keeps the manual range although the panels above scale automatically.
    EXPECT_FLOAT_EQ(f.s->plot.Y1Max, 0.3f);
    EXPECT_FLOAT_EQ(f.s->plot.Y1Min, -0.3f);
    EXPECT_EQ(f.s->plot.AmplAuto, kFalse);
}

TEST(RenderLayout, ExcitationPanelNamesItsUnitAndTheExcitation) {
    struct Case {
        int plotNo;
        int16_t exciteType;
        std::string file;
        std::string unit, description;
    };
    // Type 1 names the generator frequency, 2.25 MHz. Type 2 names the excitation file without its
    // folder, whether the path uses backslashes or slashes.
    const Case cases[] = {
        {17, 1, "", "Volts", Format(2.25, "0.000 ") + "MHz"},
        {27, 2, "C:\\Quellon\\EXCITE\\burst.xct", "MPa", "burst.xct"},
        {34, 2, "/home/me/excite/pulse.xct", "Volts", "pulse.xct"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.TimePlot(c.plotNo, 0);
        f.s->design.ExciteType = c.exciteType;
        f.s->design.GenFreq = 2.25e6f;
        f.s->design.ExciteFile = c.file;
        RecordingSurface r(SurfaceKind::Picture);
        EXPECT_TRUE(PlotGraphOn(*f.s, r));
        const auto* unit = r.FindText(c.unit);
        ASSERT_NE(unit, nullptr) << c.unit;
        // The unit centres on x = 12.08, halfway up the frame.
        ExpectCentred(r, c.unit, 12.08, 5 + TextHeight(r, *unit) / 2);
        const auto* d = r.FindText(c.description);
        ASSERT_NE(d, nullptr) << c.description;
        EXPECT_EQ(d->window, 1);
        EXPECT_NEAR(d->at.x + TextWidth(r, *d), 9.8, 1e-9) << "right-aligned at 9.8";
        // The description's top edge is at 9.8, inside the panel's top.
        EXPECT_DOUBLE_EQ(d->at.y, 9.8);
    }
}

TEST(RenderLayout, PeakTextsAndTheWindowRequests) {
    struct Case {
        int plotNo;
        float peak, impulse;
        std::string text, caption;
    };
    // 20·log10(0.5) gives −6.02 dB and 20·log10(0.1) gives −20 dB; an impulse peak of 1 gives 0
    // dB. The text joins the parts with a space, the caption with CRLF.
    const Case cases[] = {
        {16, 0.5f, 0, "Pk Ampl = -6.02 dB re 1 Pa/V", "Pk Ampl = -6.02 dB re 1 Pa/V"},
        {34, 0.1f, 1.0f, "Pk Ampl = -20.00 dB re 1 V/V Impulse = 0.00 dB re 1 V/V",
         "Pk Ampl = -20.00 dB re 1 V/V\r\nImpulse = 0.00 dB re 1 V/V"},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.TimePlot(c.plotNo, 0);
        f.s->plot.PeakAmpl = c.peak;
        f.s->plot.ImpulsePeak = c.impulse;
        std::vector<WindowRequest> requests;
        f.s->hooks.Window = [&](Session&, WindowRequest w) { requests.push_back(w); };
        RecordingSurface r(SurfaceKind::Picture);
        EXPECT_TRUE(PlotGraphOn(*f.s, r));
        EXPECT_EQ(f.s->plot.PeakText, c.text);
        EXPECT_EQ(f.s->plot.PeakCaption, c.caption);
        ASSERT_FALSE(requests.empty());
        // A picture drawing first asks for a statistics refresh and last for the peak caption.
        EXPECT_EQ(requests.front(), WindowRequest::RefreshStatistics);
        EXPECT_EQ(requests.back(), WindowRequest::PeakCaption);

        // Printing neither refreshes the window nor changes the peak texts.
        requests.clear();
        // PeakAmpl changes before printing, yet the peak text must keep its earlier value.
        f.s->plot.PeakAmpl = 1;
        RecordingSurface printer(SurfaceKind::Printer);
        EXPECT_TRUE(PlotGraphOn(*f.s, printer));
        EXPECT_TRUE(requests.empty());
        EXPECT_EQ(f.s->plot.PeakText, c.text);
    }
}

}  // namespace
}  // namespace quellon
