// Frame, ticks and labels of a plot panel, and the two small text helpers.
#include <algorithm>
#include <cmath>
#include <cstdio>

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

std::vector<double> GridValues(double lo, double hi, int maxIntervals) {
    std::vector<double> out;
    if (lo > hi) std::swap(lo, hi);
    const double span = hi - lo;
    if (!std::isfinite(span) || !(span > 0) || maxIntervals < 1) return out;
    const double raw = span / maxIntervals;
    double decade = std::pow(10.0, std::floor(std::log10(raw)));
    double step = decade;
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        step = m * decade;
        if (step >= raw * (1 - 1e-9)) break;
    }
    if (!(step > 0) || !std::isfinite(step)) return out;
    const double tolerance = step * 1e-6;
    for (double k = std::ceil(lo / step); k * step < hi - tolerance; k += 1) {
        const double v = k * step;
        if (v > lo + tolerance) out.push_back(std::fabs(v) < tolerance ? 0.0 : v);
        if (out.size() > static_cast<size_t>(maxIntervals) + 1) break;  // never more than asked for
    }
    return out;
}

std::string GridValueText(double value, double step) {
    int decimals = 0;
    if (step > 0 && std::isfinite(step)) decimals = std::clamp(static_cast<int>(-std::floor(std::log10(step) + 1e-9)), 0, 12);
    // The step of 2.5 and the like never occurs (1-2-5), so the step's leading digit's decimal place is enough.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, value);
    std::string t = buf;
    if (t.find_first_not_of("-0.") == std::string::npos && !t.empty() && t[0] == '-') t.erase(0, 1);
    return t;
}

void GridLinesOn(Session& s, Surface& surface, int mode) {
    if (!s.render.GridLines) return;
    const PlotState& p = s.plot;
    const Design& d = s.design;
    // Fewer lines in the two small upper panels of the excitation layout.
    const int intervals = (mode == kModeImpulse || mode == kModeExcite) ? 4 : 8;

    double xlo = 0, xhi = 0;
    const bool time = mode != kModeSingle || IsTimePlot(p.PlotNo);
    if (time) {
        if (p.TimeUnitScale != 0) xlo = p.TStart / p.TimeUnitScale, xhi = p.TStop / p.TimeUnitScale;
    } else if (d.FreqUnitScale != 0) {
        xlo = p.FStart / d.FreqUnitScale, xhi = p.FStop / d.FreqUnitScale;
    }
    const double engr = p.Y1Engr != 0 ? p.Y1Engr : 1;
    const double ylo = p.Y1Min / engr, yhi = p.Y1Max / engr;

    surface.SetDrawWidth(1);
    surface.SetDrawMode(DrawMode::Copy);
    surface.SetDrawStyle(LineStyle::Solid);
    surface.SetForeColor(kGridColour);
    const std::vector<double> xs = GridValues(xlo, xhi, intervals);
    const std::vector<double> ys = GridValues(ylo, yhi, intervals);
    std::vector<double> xAt, yAt;
    for (double v : xs) {
        const double x = 10 * (v - xlo) / (xhi - xlo);
        xAt.push_back(x);
        surface.Line(x, 0, x, 10);
    }
    for (double v : ys) {
        const double y = 10 * (v - ylo) / (yhi - ylo);
        yAt.push_back(y);
        surface.Line(0, y, 10, y);
    }

    // The values inside the frame, next to their lines: x values just above the bottom edge, y
    // values just right of the left edge, so that they never meet the end values and axis names
    // outside the frame. A value that would run into the frame's corner or the one before is left out.
    surface.SetFontSize(std::max(6.0, PlotFontSize(surface) - 1));
    surface.SetFontUnderline(false);
    surface.SetForeColor(kGridTextColour);
    const double h = std::fabs(surface.TextHeight("0"));
    const double xStep = xs.size() > 1 ? xs[1] - xs[0] : 0;
    double lastRight = 0.1;
    for (size_t i = 0; i < xs.size(); ++i) {
        const std::string t = GridValueText(xs[i], xStep);
        const double w = std::fabs(surface.TextWidth(t));
        const double left = xAt[i] - w / 2;
        if (left < lastRight + w * 0.2 || left + w > 9.9) continue;
        PrintAt(surface, left, 0.05 + h, t);
        lastRight = left + w;
    }
    const double yStep = ys.size() > 1 ? ys[1] - ys[0] : 0;
    double lastTop = 0.05 + 1.2 * h;  // clear of the row of x values (whose top is 0.05 + h)
    for (size_t i = 0; i < ys.size(); ++i) {
        const double top = yAt[i] + h / 2;
        if (top - h < lastTop || top > 9.9) continue;
        PrintAt(surface, 0.15, top, GridValueText(ys[i], yStep));
        lastTop = top;
    }
    surface.SetForeColor(kBlack);
    surface.SetFontSize(PlotFontSize(surface));
}

void ExcitePreviewOn(Surface& surface, const std::vector<double>& wfm, int32_t last) {
    const bool drawable = last >= 1 && static_cast<size_t>(last) < wfm.size();
    surface.Scale(0, 1.05, drawable ? last : 1, -1.05);
    surface.Clear();
    if (!drawable) return;
    surface.SetDrawWidth(1);
    surface.SetDrawMode(DrawMode::Copy);
    surface.SetDrawStyle(LineStyle::Solid);
    surface.SetForeColor(kBlack);
    std::vector<PointD> points;
    points.reserve(static_cast<size_t>(last) + 2);
    points.push_back({0, 0});
    for (int32_t i = 0; i <= last; ++i) {
        const double v = wfm[static_cast<size_t>(i)];
        points.push_back({static_cast<double>(i), std::isfinite(v) ? std::clamp(v, -1.05, 1.05) : 0.0});
    }
    surface.Polyline(points);
}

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
