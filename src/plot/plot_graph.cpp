// Drawing the current plot: panel layout, coordinate windows and the clipped traces.
#include "plot/plot_graph.h"

#include <algorithm>
#include <cmath>

#include "model/session.h"
#include "plot/axis_scaling.h"
#include "plot/catalogue.h"
#include "plot/overlay.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

constexpr const char* kModule = "PLOTIT";

// The drawing switches the window's cursor off before it draws over it. The window does it when it
// is connected; without a window the session's picture is handled here.
void SwitchCursorOff(Session& s) {
    if (!IsTrue(s.render.CursorOn)) return;
    if (s.hooks.Window) s.hooks.Window(s, WindowRequest::CursorOff);
    if (IsTrue(s.render.CursorOn)) {
        if (s.render.Picture) CursorHide(s, *s.render.Picture);
        s.render.CursorOn = kFalse;
    }
}

void SetWindow(Surface& surface, int mode) {
    PlotWindow w = PanelWindow(surface.Kind(), mode);
    surface.Scale(w.x1, w.y1, w.x2, w.y2);
}

// The excitation panel after its automatic scale: headroom for a normalised waveform, then the
// right axis follows the left one again as for every time plot, and the texts are refreshed.
void ExciteHeadroom(Session& s) {
    PlotState& p = s.plot;
    if (p.Y1Max == 1.0f) p.Y1Max = 1.25f;
    if (p.Y1Min == -1.0f) p.Y1Min = -1.25f;
    TimeRightAxisFollowsLeft(p, std::clamp(p.LogRange, 1.0, 200.0));  // as the automatic scale reads it
    RefreshAxisTexts(p);
}

}  // namespace

PlotWindow PanelWindow(SurfaceKind kind, int mode) {
    // Rows: single, impulse, excitation, response. Columns: window picture, report preview, printer.
    static constexpr PlotWindow kWindows[4][3] = {
        {{-2, 11, 12, -2}, {-2.35, 12.65, 12.35, -15.65}, {-2, 11.5, 12, -14.5}},
        {{-4.17, 12.5, 25, -20}, {-4.9, 16.63, 25.73, -54.13}, {-4.17, 13.75, 25, -51.25}},
        {{-15, 12.5, 14.17, -20}, {-15.73, 16.63, 14.9, -54.13}, {-15, 13.75, 14.17, -51.25}},
        {{-2, 20.37, 12, -3.7}, {-2.35, 23.43, 12.35, -28.98}, {-2, 21.3, 12, -26.85}},
    };
    const int row = (mode >= kModeSingle && mode <= kModeResponse) ? mode - 1 : 0;
    const int col = kind == SurfaceKind::Picture ? 0 : kind == SurfaceKind::Preview ? 1 : 2;
    return kWindows[row][col];
}

double PlotFontSize(const Surface& surface) {
    switch (surface.Kind()) {
        case SurfaceKind::Picture:
            return 8;
        case SurfaceKind::Printer:
            return 10;
        case SurfaceKind::Preview:
            return std::max(1.0, std::floor(surface.HeightTwips() * 4 / 6735 + 0.5));
    }
    return 8;
}

bool PlotGraphOn(Session& s, Surface& surface) {
    return Trapped(s.host, "PlotGraphOn", kModule, [&] {
        PlotState& p = s.plot;
        const bool picture = surface.Kind() == SurfaceKind::Picture;
        if (picture && s.hooks.Window) s.hooks.Window(s, WindowRequest::RefreshStatistics);
        // The cursor goes before the picture is cleared, so that its XOR line is taken off the
        // drawing it was put on rather than left behind on the new one.
        if (picture && &surface == s.render.Picture) SwitchCursorOff(s);
        if (!surface.IsPrinter()) surface.Clear();

        if (IsExcitationPlot(p.PlotNo)) {
            const bool manual = !IsTrue(p.AmplAuto);
            float kept[6] = {};
            if (manual) {
                GetAmplScale(s, p.PlotData, kFalse);
                kept[0] = p.Y1Max, kept[1] = p.Y1Min, kept[2] = p.Y1Engr;
                kept[3] = p.Y2Max, kept[4] = p.Y2Min, kept[5] = p.Y2Engr;
            }
            SetWindow(surface, kModeImpulse);
            PlotItOn(s, surface, p.PlotFirst, p.PlotLast, kModeImpulse, p.ImpulseData);
            SetWindow(surface, kModeExcite);
            PlotItOn(s, surface, p.PlotFirst, p.PlotLast, kModeExcite, p.ExciteData);
            if (manual) {
                p.Y1Max = kept[0], p.Y1Min = kept[1], p.Y1Engr = kept[2];
                p.Y2Max = kept[3], p.Y2Min = kept[4], p.Y2Engr = kept[5];
            }
            SetWindow(surface, kModeResponse);
            PlotItOn(s, surface, p.PlotFirst, p.PlotLast, kModeResponse, p.PlotData);
        } else {
            SetWindow(surface, kModeSingle);
            PlotItOn(s, surface, p.PlotFirst, p.PlotLast, kModeSingle, p.PlotData);
            OverlaysOn(s, surface);
        }
    });
}

void PlotItOn(Session& s, Surface& surface, int32_t first, int32_t last, int mode,
              const std::vector<Cpx>& data) {
    Trapped(s.host, "PlotItOn", kModule, [&] {
        PlotState& p = s.plot;
        if (!surface.IsPage()) {
            surface.SetAutoRedraw(true);
            SwitchCursorOff(s);
        }
        AxisDrawOn(surface);

        switch (mode) {
            case kModeImpulse:
                GetAmplScale(s, data, kTrue);
                ExImAxisLabelOn(s, surface, kModeImpulse);
                break;
            case kModeExcite:
                GetAmplScale(s, data, kTrue);
                ExciteHeadroom(s);
                ExImAxisLabelOn(s, surface, kModeExcite);
                break;
            default:
                GetAmplScale(s, data, p.AmplAuto);
                AxisLabelOn(s, surface, mode);
                break;
        }
        GridLinesOn(s, surface, mode);

        surface.SetDrawWidth(1);
        surface.SetForeColor(kBlack);
        surface.SetDrawStyle(LineStyle::Solid);
        ClippedTraceOn(surface, data, first, last, false, p.Y1Min, p.Y1Max);

        if (IsTrue(p.SecondTrace)) {
            int32_t f2 = first, l2 = last;
            if (IsTrue(p.HasSpectrum)) {
                // The spectrum runs over the frequency window while the waveform uses the time window.
                f2 = 0;
                l2 = s.design.NumFreqPoints;
            }
            surface.SetDrawStyle(surface.IsPrinter() ? LineStyle::Dotted : LineStyle::Solid);
            surface.SetForeColor(kBlue);
            ClippedTraceOn(surface, data, f2, l2, true, p.Y2Min, p.Y2Max);
            surface.SetDrawStyle(LineStyle::Solid);
            surface.SetForeColor(kBlack);
        }
    });
}

void ClippedTraceOn(Surface& surface, const std::vector<Cpx>& data, int32_t first, int32_t last, bool second,
                    double ymin, double ymax) {
    if (first < 0 || last < first || static_cast<size_t>(last) >= data.size()) Raise(kErrSubscript);
    const int32_t n = last - first;
    const double range = ymax - ymin;
    // A single point has no x extent and a range of no height no y scale: nothing to draw.
    if (n == 0 || !(range != 0) || !std::isfinite(range)) return;
    const double xs = n / 10.0;  // points per x unit
    const double xstep = 10.0 / n, yscale = 10 / range;

    auto scaled = [&](int32_t k) {
        const Cpx& c = data[static_cast<size_t>(first + k)];
        double y = ((second ? c.im : c.re) - ymin) * yscale;
        if (std::isinf(y)) y = y > 0 ? 1e300 : -1e300;  // far outside, on the right side
        return y;
    };
    auto inside = [](double y) { return std::fabs(y - 5) <= 5; };
    // Where the segment from point k-1 (yo) to point k (yn) crosses the boundary yb.
    auto crossing = [&](int32_t k, double yo, double yn, double yb) {
        return (k - (yn - yb) / (yn - yo)) / xs;
    };

    static thread_local std::vector<PointD> run;
    run.clear();
    run.reserve(static_cast<size_t>(n) + 1);
    auto flush = [&] {
        if (run.size() >= 2) surface.Polyline(run);
        run.clear();
    };

    double yo = scaled(0);
    bool have = !std::isnan(yo);
    if (have && inside(yo)) run.push_back({0, yo});
    for (int32_t k = 1; k <= n; ++k) {
        const double yn = scaled(k);
        const double xk = k * xstep;
        if (std::isnan(yn)) {  // a gap in the data: the pen lifts
            flush();
            have = false;
            continue;
        }
        if (!have) {
            if (inside(yn)) run.push_back({xk, yn});
            yo = yn;
            have = true;
            continue;
        }
        const bool inOld = inside(yo), inNew = inside(yn);
        if (inOld && inNew) {
            run.push_back({xk, yn});
        } else if (!inOld && inNew) {
            const double yb = yo > 10 ? 10 : 0;
            flush();
            run.push_back({crossing(k, yo, yn, yb), yb});
            run.push_back({xk, yn});
        } else if (inOld && !inNew) {
            const double yb = yn > 10 ? 10 : 0;
            run.push_back({crossing(k, yo, yn, yb), yb});
            flush();
        } else if ((yo > 10 && yn < 0) || (yo < 0 && yn > 10)) {
            // Straight across the frame between two points outside it: the part inside shows.
            const double ya = yo > 10 ? 10 : 0, yb = yn > 10 ? 10 : 0;
            run.push_back({crossing(k, yo, yn, ya), ya});
            run.push_back({crossing(k, yo, yn, yb), yb});
            flush();
        }
        yo = yn;
    }
    flush();
}

void InstallRenderer(Session& s) {
    s.hooks.DrawPlot = [](Session& session) {
        // A failed drawing has been reported; the window keeps what was drawn.
        if (session.render.Picture && !PlotGraphOn(session, *session.render.Picture)) return;
    };
}

}  // namespace quellon
