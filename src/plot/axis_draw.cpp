// Frame, ticks and labels of a plot panel, and the two small text helpers.
#include <algorithm>
#include <cmath>

#include "model/session.h"
#include "plot/axis_scaling.h"
#include "plot/catalogue.h"
#include "plot/plot_graph.h"
#include "plot/plot_log.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

constexpr const char* kModule = "PLOTIT";
constexpr const char* kEraser = "     ";  // five blanks over an older axis name

void CenteredAt(Surface& surface, double x, double y, std::string_view text) {
    PrintAt(surface, CenterIt(surface, text, x), y, text);
}

std::string FileNameOnly(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The left axis name and its prefixed unit centred at x (after erasing older ones).
void LeftAxisName(Session& s, Surface& surface, double x) {
    const PlotState& p = s.plot;
    PrintAt(surface, -1.8, 6.3, kEraser);
    PrintAt(surface, -1.8, 4.3, kEraser);
    CenteredAt(surface, x, 6.3, p.LeftName);
    CenteredAt(surface, x, 4.3, p.Y1Prefix + p.LeftUnit);
}

}  // namespace

double SecondRowY(const Surface& surface) {
    const double h = surface.TextHeight("X");
    // 1.75 text heights below the axis; on a tall picture, where the first row's fixed offset of
    // 0.2 units grows beyond the text's own spacing, just below the first row so the two never touch.
    const double below = 1.75 * h, afterFirst = -0.2 + 1.05 * h;
    return h < 0 ? std::min(below, afterFirst) : std::max(below, afterFirst);
}

double CenterIt(const Surface& surface, std::string_view text, double x) {
    return x - surface.TextWidth(text) / 2;
}

void PrintAt(Surface& surface, double x, double y, std::string_view text) {
    surface.CurrentX = x;
    surface.CurrentY = y;
    surface.Print(text);
}

void AxisDrawOn(Surface& surface) {
    // A coordinate window that cannot map is a fault of the caller; the frame of the last one is
    // drawn instead. Nothing here can raise.
    if (!surface.IsPrinter()) surface.SetAutoRedraw(true);
    surface.SetDrawWidth(1);
    surface.SetDrawMode(DrawMode::Copy);
    surface.SetDrawStyle(LineStyle::Solid);
    surface.SetForeColor(kBlack);
    surface.Line(0, 0, 10, 0);
    surface.Line(10, 0, 10, 10);
    surface.Line(10, 10, 0, 10);
    surface.Line(0, 10, 0, 0);
    for (int i = 1; i <= 9; ++i) {
        surface.Line(i, 0, i, 0.13);
        surface.Line(i, 10, i, 9.87);
        surface.Line(0, i, 0.1, i);
        surface.Line(10, i, 9.9, i);
    }
}

void AxisLabelOn(Session& s, Surface& surface, int mode) {
    Trapped(s.host, "AxisLabelOn", kModule, [&] {
        PlotState& p = s.plot;
        const Design& d = s.design;
        surface.SetFontSize(PlotFontSize(surface));
        surface.SetFontUnderline(false);

        if (mode == kModeSingle) CenteredAt(surface, 5, 10.75, p.PlotTitle);
        if (mode == kModeResponse) CenteredAt(surface, 5, 19.91, p.PlotTitle);

        const std::string freqName = "Frequency in " + d.FreqUnitName;
        if (IsTimePlot(p.PlotNo)) {
            CenteredAt(surface, 5, -0.2, "Time in " + p.TimeUnitName);
            CenteredAt(surface, 0, -0.2, p.TStartText);
            CenteredAt(surface, 10, -0.2, p.TStopText);
            if (IsTrue(p.HasSpectrum)) {
                const double y = SecondRowY(surface);
                // On paper the cursor readout takes this row's middle.
                if (!(surface.IsPrinter() && IsTrue(s.render.CursorOn))) CenteredAt(surface, 5, y, freqName);
                CenteredAt(surface, 0, y, p.FStartText);
                CenteredAt(surface, 10, y, p.FStopText);
            }
        } else {
            CenteredAt(surface, 5, -0.2, freqName);
            CenteredAt(surface, 0, -0.2, p.FStartText);
            CenteredAt(surface, 10, -0.2, p.FStopText);
        }
        if (mode == kModeXLabels) return;

        const double h = surface.TextHeight("X") / 2;
        CenteredAt(surface, -1, 10 + h, p.Y1MaxText);
        CenteredAt(surface, -1, h, p.Y1MinText);
        if (IsTrue(p.SecondTrace)) {
            CenteredAt(surface, 11, 10 + h, p.Y2MaxText);
            CenteredAt(surface, 11, h, p.Y2MinText);
        }

        GetAmplLabels(s, p.PlotNo);
        LeftAxisName(s, surface, -1);
        PrintAt(surface, 10.2, 6.3, kEraser);
        if (IsTrue(p.SecondTrace)) {
            PrintAt(surface, 10.2, 6.3, kEraser);
            PrintAt(surface, 10.2, 4.3, kEraser);
            CenteredAt(surface, 11, 6.3, p.RightName);
            CenteredAt(surface, 11, 4.3, p.Y2Prefix + p.RightUnit);
        }

        if (surface.Kind() == SurfaceKind::Picture && IsTimePlot(p.PlotNo)) {
            UpdatePeakText(s);
            if (s.hooks.Window) s.hooks.Window(s, WindowRequest::PeakCaption);
        }
    });
}

void ExImAxisLabelOn(Session& s, Surface& surface, int mode) {
    Trapped(s.host, "ExImAxisLabelOn", kModule, [&] {
        PlotState& p = s.plot;
        const Design& d = s.design;
        surface.SetFontSize(PlotFontSize(surface));
        surface.SetFontUnderline(false);
        const double x = mode == kModeImpulse ? -2.08 : 12.08;
        const double h = surface.TextHeight("X") / 2;
        CenteredAt(surface, x, 10 + h, p.Y1MaxText);
        CenteredAt(surface, x, h, p.Y1MinText);
        if (mode == kModeImpulse) {
            GetAmplLabels(s, p.PlotNo);
            LeftAxisName(s, surface, x);
            PrintAt(surface, 10.2, 6.3, kEraser);
        } else {
            const PlotInfo* info = FindPlot(p.PlotNo);
            CenteredAt(surface, x, 5 + h, info && info->axes.exciteUnit ? info->axes.exciteUnit : "Volts");
            std::string what;
            if (d.ExciteType == 1)
                what = Format(SafeDiv(d.GenFreq, d.FreqUnitScale), "0.000 ") + d.FreqUnitName;
            else if (d.ExciteType == 2)
                what = FileNameOnly(d.ExciteFile);
            if (!what.empty()) PrintAt(surface, 9.8 - surface.TextWidth(what), 9.8, what);
        }
    });
}

}  // namespace quellon
