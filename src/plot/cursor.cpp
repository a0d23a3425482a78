// The plot cursor: its dotted XOR line, the readout below the plot, switching it on, moving it and
// switching it off.
#include <cmath>
#include <string>

#include "model/session.h"
#include "plot/catalogue.h"
#include "plot/plot_graph.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

constexpr const char* kModule = "PLOTIT";

// A value for the readout: in the axis multiplier while that reads well, else in exponent form
// without prefix.
std::string ReadoutValue(double value, float engr, const std::string& prefix, const std::string& unit) {
    // SafeDiv keeps a zero multiplier from dividing by zero. Example: value 0.0042 with engr 0.001
    // gives v 4.2, printed with the prefix. Value 5 with engr 0.001 gives v 5000, and a zero value
    // gives v 0; both print the raw value in exponent form without the prefix.
    const double v = SafeDiv(value, engr);
    if (std::fabs(v) >= 1000 || std::fabs(v) <= 0.01) return Format(value, "0.000E+00") + " " + unit;
    return Format(v, "##0.##0") + " " + prefix + unit;
}

const std::string& Blank(const PlotState& p) {
    // Used when no CursorBlank is set: 102 spaces printed over the previous readout to wipe it.
    static const std::string kBlank(102, ' ');
    return p.CursorBlank.empty() ? kBlank : p.CursorBlank;
}

// Maps an index in CursorMin..CursorMax onto 0..10 across the frame. For example, min 100, max 300
// and index 150 give 2.5. A window where min equals max goes through SafeDiv rather than a plain
// division.
double CursorXOf(const RenderState& r, int32_t index) {
    return SafeDiv(static_cast<double>(index - r.CursorMin) * 10,
                   static_cast<double>(r.CursorMax - r.CursorMin));
}

}  // namespace

void CursorTexts(Session& s, bool on, std::string& yText, std::string& xText) {
    yText.clear();
    xText.clear();
    if (!on) return;
    const PlotState& p = s.plot;
    const int32_t c = s.render.CursorIndex;
    // The cursor index must address PlotData; otherwise a subscript error is raised.
    if (c < 0 || static_cast<size_t>(c) >= p.PlotData.size()) Raise(kErrSubscript);
    if (IsTimePlot(p.PlotNo)) {
        // On time plots the index is a sample number, so the time is the index over the sample
        // rate, shown in the plot's time unit.
        const double t = SafeDiv(c, s.sig.SampleFreq);
        xText = " at " + Format(SafeDiv(t, p.TimeUnitScale), "##0.##0") + " " + p.TimeUnitName;
    } else {
        // A window of a single point reads at its start instead of dividing by zero.
        const double span = static_cast<double>(p.PlotLast - p.PlotFirst);
        // The frequency is interpolated linearly across the visible window. For example, FStart
        // 100, FStop 1100, PlotFirst 0, PlotLast 100 and index 25 give 100 + 1000 * 0.25 = 350.
        const double f =
            p.FStart + (static_cast<double>(p.FStop) - p.FStart) * (span == 0 ? 0.0 : (c - p.PlotFirst) / span);
        xText = " at " + Format(SafeDiv(f, s.design.FreqUnitScale), "##0.##0") + " " + s.design.FreqUnitName;
    }
    const Cpx& point = p.PlotData[static_cast<size_t>(c)];
    yText = ReadoutValue(point.re, p.Y1Engr, p.Y1Prefix, p.LeftUnit);
    // The right-axis value is added only for a second trace that is not a spectrum, since PlotItOn
    // draws the spectrum over the frequency window, not the cursor's index window.
    if (IsTrue(p.SecondTrace) && !IsTrue(p.HasSpectrum))
        yText += " / " + ReadoutValue(point.im, p.Y2Engr, p.Y2Prefix, p.RightUnit);
}

void CursorPrint(Session& s, Surface& surface, bool on) {
    Trapped(s.host, "CursorPrint", kModule, [&] {
        std::string yText, xText;
        CursorTexts(s, on, yText, xText);
        surface.SetFontSize(PlotFontSize(surface));
        surface.SetFontUnderline(false);
        const double y = SecondRowY(surface);
        const std::string& blank = Blank(s.plot);
        // The blank is printed at the same centred position first, so a longer previous readout
        // does not show around the new one.
        PrintAt(surface, CenterIt(surface, blank, 5), y, blank);
        const std::string text = yText + xText;
        PrintAt(surface, CenterIt(surface, text, 5), y, text);
        // On switch-off with a spectrum, the x labels are redrawn over the cleared row.
        if (!on && IsTrue(s.plot.HasSpectrum)) AxisLabelOn(s, surface, kModeXLabels);
    });
}

void ClearCursor(Session& s) {
    Trapped(s.host, "ClearCursor", kModule, [&] {
        // The cursor button is enabled whether or not the cursor was on.
        if (s.hooks.Window) s.hooks.Window(s, WindowRequest::EnableCursorButton);
        if (IsTrue(s.render.CursorOn)) {
            // The window gets the first chance to switch the cursor off. If the cursor is still on
            // afterwards, or there is no window, the picture's XOR line is taken off here.
            if (s.hooks.Window) s.hooks.Window(s, WindowRequest::CursorOff);
            if (IsTrue(s.render.CursorOn)) {
                if (s.render.Picture) CursorHide(s, *s.render.Picture);
                s.render.CursorOn = kFalse;
            }
        }
        if (IsTrue(s.plot.HasSpectrum) && s.render.Picture) AxisLabelOn(s, *s.render.Picture, kModeXLabels);
    });
}

// In XOR mode, drawing the same line twice erases it; Move and Hide rely on this to remove the old
// line. The pen goes back to solid black copy afterwards.
void CursorLineOn(Surface& surface, double x) {
    surface.SetDrawWidth(1);
    surface.SetDrawMode(DrawMode::Xor);
    surface.SetDrawStyle(LineStyle::Dotted);
    surface.SetForeColor(kCyan);
    surface.Line(x, 0, x, 10);
    surface.SetDrawMode(DrawMode::Copy);
    surface.SetDrawStyle(LineStyle::Solid);
    surface.SetForeColor(kBlack);
}

void CursorShow(Session& s, Surface& surface, int32_t index) {
    RenderState& r = s.render;
    const PlotState& p = s.plot;
    // A cursor that is already on is moved instead and keeps the window it was switched on with.
    if (IsTrue(r.CursorOn)) {
        CursorMove(s, surface, index);
        return;
    }
    if (index < p.PlotFirst || index > p.PlotLast) Raise(kErrSubscript);
    // The window is fixed at switch-on, so later moves keep the same x mapping and range check
    // even if PlotFirst or PlotLast change.
    r.CursorMin = p.PlotFirst;
    r.CursorMax = p.PlotLast;
    const double x = CursorXOf(r, index);
    r.CursorIndex = index;
    r.CursorX = x;
    r.CursorOn = kTrue;
    CursorLineOn(surface, x);
    CursorPrint(s, surface, true);
}

void CursorMove(Session& s, Surface& surface, int32_t index) {
    RenderState& r = s.render;
    if (!IsTrue(r.CursorOn)) return;
    if (index < r.CursorMin || index > r.CursorMax) Raise(kErrSubscript);
    const double x = CursorXOf(r, index);
    // The old line is redrawn in XOR to erase it before the new one is drawn.
    CursorLineOn(surface, r.CursorX);
    r.CursorIndex = index;
    r.CursorX = x;
    CursorLineOn(surface, x);
    CursorPrint(s, surface, true);
}

void CursorHide(Session& s, Surface& surface) {
    RenderState& r = s.render;
    if (!IsTrue(r.CursorOn)) return;
    // The line is erased by drawing it again in XOR, then the blank readout is printed with on
    // false.
    CursorLineOn(surface, r.CursorX);
    r.CursorOn = kFalse;
    CursorPrint(s, surface, false);
}

}  // namespace quellon
