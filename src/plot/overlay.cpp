// Curves drawn over the current plot: the measured electrical impedance in the plot's form.
#include "plot/overlay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

#include "model/design_validity.h"
#include "model/session.h"
#include "plot/catalogue.h"
#include "plot/plot_log.h"
#include "plot/plot_select.h"
#include "util/host.h"
#include "util/checked_math.h"
#include "util/error.h"

namespace quellon {

namespace {

constexpr double kPi = 3.14159265358979;
// Marks grid points that an overlay does not cover.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Phase in degrees of r + j x. A zero r is replaced by 1E-44, so atan sees a huge ratio instead of
// a division by zero. A negative r shifts the result by 180 against the sign of x.
double Phase(double r, double x) {
    const double rr = r == 0 ? 1E-44 : r;
    double y = (180 / kPi) * std::atan(x / rr);
    if (r < 0) y -= Sgn(x) * 180;
    return y;
}

// Limits the magnitude to 1E-38..1E38 and keeps the sign; exact zero stays zero. NaN fails both
// tests and passes through, which keeps it as a gap.
double Bounded(double v) {
    const double a = std::fabs(v);
    if (a > 1E38) return Sgn(v) * 1E38;
    if (a < 1E-38 && v != 0) return Sgn(v) * 1E-38;
    return v;
}

// Liang-Barsky: clips the segment a-b to the square 0..10; false when nothing is inside.
bool ClipToFrame(PointD& a, PointD& b) {
    // t0 and t1 are the entry and exit parameters along a to b. Each of the four edges (left,
    // right, bottom, top) narrows them.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x, 10 - a.x, a.y, 10 - a.y};
    for (int k = 0; k < 4; ++k) {
        // A segment parallel to an edge is either wholly outside it (q below zero) or not limited
        // by it.
        if (p[k] == 0) {
            if (q[k] < 0) return false;
            continue;
        }
        const double t = q[k] / p[k];
        // A negative p means the segment enters across this edge and raises t0; a positive p means
        // it leaves and lowers t1.
        if (p[k] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
        if (t0 > t1) return false;
    }
    // Both new ends are computed from the original a, so a is copied before it is overwritten.
    const PointD a0 = a;
    a = {a0.x + t0 * dx, a0.y + t0 * dy};
    b = {a0.x + t1 * dx, a0.y + t1 * dy};
    return true;
}

void TraceOn(Surface& surface, const OverlayTrace& o, double x0Hz, double x1Hz, bool second, double ymin,
             double ymax) {
    // Nothing is drawn for an empty or reversed frequency span, or for a flat, NaN or infinite y
    // range.
    const double span = x1Hz - x0Hz, range = ymax - ymin;
    if (!(span > 0) || !(range != 0) || !std::isfinite(range)) return;
    std::vector<PointD> run;
    auto flush = [&] {
        if (run.size() >= 2) surface.Polyline(run);
        run.clear();
    };
    auto at = [&](size_t i) {
        const double y = second ? o.pairs[i].im : o.pairs[i].re;
        // x comes from the overlay's own frequencies, not from grid indices. Clamping y to ±1e12
        // turns infinities into finite points that the clipping can cut.
        return PointD{10 * (o.xHz[i] - x0Hz) / span, std::clamp((y - ymin) * 10 / range, -1e12, 1e12)};
    };
    for (size_t i = 1; i < o.pairs.size() && i < o.xHz.size(); ++i) {
        PointD a = at(i - 1), b = at(i);
        // A NaN at either end of a segment lifts the pen.
        if (std::isnan(a.y) || std::isnan(b.y)) {
            flush();
            continue;
        }
        const PointD b0 = b;
        if (!ClipToFrame(a, b)) {
            flush();
            continue;
        }
        // If a was clipped, or does not continue the current run, a new polyline starts at a.
        if (run.empty() || run.back() != a) {
            flush();
            run.push_back(a);
        }
        run.push_back(b);
        // If b was clipped, the line left the frame here, so the run ends.
        if (b != b0) flush();
    }
    flush();
}

// Takes every question of the scratch session with its default answer and shows nothing.
class QuietHost : public Host {
public:
    // MsgBox returns the default answer for its style, and the file dialogs return no file.
    Answer MsgBox(std::string_view, int style, std::string_view) override { return DefaultAnswer(style); }
    std::optional<std::string> OpenFileDialog(const FileDialogSpec&) override { return std::nullopt; }
    std::optional<std::string> SaveFileDialog(const FileDialogSpec&) override { return std::nullopt; }
    void SetWaitCursor(bool) override {}
    void SetClipboardText(std::string_view) override {}
    void SetClipboardImage(const Image&) override {}
    void ShowHelp(HelpRequest) override {}
};

}  // namespace

OverlayTrace DesignOverlay(const Session& s, const Design& other, const std::string& name) {
    OverlayTrace o;
    o.name = name;
    const int16_t plot = s.plot.PlotNo;
    // Time plots, excitation plots and unknown plot numbers give a trace without pairs.
    if (IsTimePlot(plot) || IsExcitationPlot(plot) || !FindPlot(plot)) return o;
    // The other design's grid must be valid because PlotData is read over it below.
    if (!FrequencyGrid::Problem(other.FreqLow, other.FreqHigh, other.NumFreqPoints).empty()) return o;
    QuietHost host;
    // host is declared first, so it outlives scratch, which is destroyed before it.
    auto scratch = std::make_unique<Session>(host);
    scratch->design = other;
    PlotState& p = scratch->plot;
    // The scratch selection writes no settings.
    p.WriteSettingsOnChange = false;
    p.PlotListIndex = s.plot.PlotListIndex;
    p.PhaseMode = s.plot.PhaseMode;
    p.LogRange = s.plot.LogRange;
    p.AmplWindowPct = s.plot.AmplWindowPct;
    p.FaceDispSel = s.plot.FaceDispSel;
    p.BackDispSel = s.plot.BackDispSel;
    p.LastListIndex = -1;
    p.PlotNo = plot;
    // A failed selection, or one that lands on another list of forms, returns no pairs, because
    // those pairs would not match the plot's axes.
    if (!PlotSelect(*scratch) || p.PlotTypeListIndex != s.plot.PlotTypeListIndex) return o;
    const FrequencyGrid grid = FrequencyGrid::Of(other);
    // Takes points 0..points inclusive, one per grid frequency.
    for (int32_t i = 0; i <= grid.points; ++i) {
        o.xHz.push_back(grid.At(i));
        o.pairs.push_back(p.PlotData[static_cast<size_t>(i)]);
    }
    return o;
}

void AddOverlay(Session& s, OverlayTrace o) {
    // Mismatched sizes also drop the overlay, since the pairs and frequencies are read index by
    // index.
    if (o.pairs.empty() || o.pairs.size() != o.xHz.size()) return;
    const Design& d = s.design;
    o.onGrid.clear();
    if (FrequencyGrid::Problem(d.FreqLow, d.FreqHigh, d.NumFreqPoints).empty()) {
        const FrequencyGrid grid = FrequencyGrid::Of(d);
        o.onGrid.assign(static_cast<size_t>(grid.points) + 1, Cpx{kNaN, kNaN});
        // k is never reset, so the walk assumes that both the grid and xHz rise.
        size_t k = 0;
        for (int32_t i = 0; i <= grid.points; ++i) {
            const double f = grid.At(i);
            if (f < o.xHz.front() || f > o.xHz.back()) continue;
            while (k + 1 < o.xHz.size() && o.xHz[k + 1] < f) ++k;
            const size_t j = std::min(k + 1, o.xHz.size() - 1);
            const double df = o.xHz[j] - o.xHz[k];
            // For example, xHz 100 and 200 with re 10 and 30 at f 150 give t 0.5 and re 20. A
            // repeated frequency (df 0) takes the left point.
            const double t = df > 0 ? std::clamp((f - o.xHz[k]) / df, 0.0, 1.0) : 0.0;
            o.onGrid[static_cast<size_t>(i)] = {o.pairs[k].re + t * (o.pairs[j].re - o.pairs[k].re),
                                                o.pairs[k].im + t * (o.pairs[j].im - o.pairs[k].im)};
        }
    }
    s.plot.Overlays.push_back(std::move(o));
}

// There are four forms: polar impedance (magnitude, phase), polar admittance (1/magnitude, negated
// phase), rectangular impedance (r, x) and rectangular admittance (r/|z|², -x/|z|²). A zero
// magnitude is replaced by 1E-44 before dividing.
Cpx ImpedanceFormPair(const ImpedanceForm& form, double r, double x) {
    double y1 = 0, y2 = 0;
    if (form.polar && !form.admittance) {
        y1 = std::sqrt(r * r + x * x);
        y2 = Phase(r, x);
    } else if (form.polar) {
        double m = std::sqrt(r * r + x * x);
        if (m == 0) m = 1E-44;
        y1 = 1 / m;
        y2 = -Phase(r, x);
    } else if (!form.admittance) {
        y1 = r;
        y2 = x;
    } else {
        double dd = r * r + x * x;
        if (dd == 0) dd = 1E-44;
        y1 = r / dd;
        y2 = -x / dd;
    }
    // Decibels apply to the first value only.
    if (form.decibels) y1 = 20 * log10(y1);
    return {y1, y2};
}

void BuildOverlays(Session& s) {
    PlotState& p = s.plot;
    p.Overlays.clear();
    const ImpedanceTrace& m = p.Measured;
    const PlotInfo* info = FindPlot(p.PlotNo);
    // Only the electrical impedance plot with an impedance-forms list gets the measured overlay.
    if (m.empty() || !info || info->source != PlotSource::ZinElec || info->listKind != ListKind::ImpedanceForms)
        return;
    const ImpedanceForm* form = FindImpedanceForm(p.PlotTypeListIndex);
    // Each measured array must be as long as the trace.
    if (!form || m.re.size() != m.size() || m.im.size() != m.size()) return;
    OverlayTrace o;
    o.name = m.name;
    o.xHz = m.freqHz;
    o.pairs.reserve(m.size());
    for (size_t i = 0; i < m.size(); ++i) {
        const Cpx c = ImpedanceFormPair(*form, m.re[i], m.im[i]);
        // Bounded turns the -inf that decibels give for zero into -1E38, while NaN stays and later
        // breaks the line.
        o.pairs.push_back({Bounded(c.re), Bounded(c.im)});
    }
    // At the grid points: the impedance interpolated linearly between its neighbours, then converted.
    const Design& d = s.design;
    if (FrequencyGrid::Problem(d.FreqLow, d.FreqHigh, d.NumFreqPoints).empty()) {
        const FrequencyGrid grid = FrequencyGrid::Of(d);
        o.onGrid.assign(static_cast<size_t>(grid.points) + 1, Cpx{kNaN, kNaN});
        size_t k = 0;
        for (int32_t i = 0; i <= grid.points; ++i) {
            const double f = grid.At(i);
            // Grid points outside the measured range stay NaN; front and back are safe because m
            // is not empty here.
            if (f < m.freqHz.front() || f > m.freqHz.back()) continue;
            while (k + 1 < m.size() && m.freqHz[k + 1] < f) ++k;
            const size_t j = std::min(k + 1, m.size() - 1);
            const double df = m.freqHz[j] - m.freqHz[k];
            const double t = df > 0 ? std::clamp((f - m.freqHz[k]) / df, 0.0, 1.0) : 0.0;
            const Cpx c = ImpedanceFormPair(*form, m.re[k] + t * (m.re[j] - m.re[k]), m.im[k] + t * (m.im[j] - m.im[k]));
            o.onGrid[static_cast<size_t>(i)] = {Bounded(c.re), Bounded(c.im)};
        }
    }
    p.Overlays.push_back(std::move(o));
}

void OverlaysOn(Session& s, Surface& surface) {
    PlotState& p = s.plot;
    if (p.Overlays.empty()) return;
    const Design& d = s.design;
    // Without a valid grid the window edges in Hz cannot be found, so nothing is drawn, legend
    // included.
    if (!FrequencyGrid::Problem(d.FreqLow, d.FreqHigh, d.NumFreqPoints).empty()) return;
    const FrequencyGrid grid = FrequencyGrid::Of(d);
    // The window edges in Hz map each overlay's own frequencies onto the same 0..10 x range as the
    // model trace.
    const double x0 = grid.At(p.PlotFirst), x1 = grid.At(p.PlotLast);
    const bool second = IsTrue(p.SecondTrace);
    // The pen colour and style are saved and restored at the end, leaving the caller's drawing
    // state unchanged.
    const Colour keep = surface.ForeColor();
    const LineStyle keepStyle = surface.DrawStyle();
    // Even-numbered overlays take the first colour pair and odd ones the second, repeating.
    auto colours = [](size_t k) {
        return k % 2 == 0 ? std::pair{kOverlayColour, kOverlaySecondColour}
                          : std::pair{kOverlay2Colour, kOverlay2SecondColour};
    };
    for (size_t k = 0; k < p.Overlays.size(); ++k) {
        const OverlayTrace& o = p.Overlays[k];
        surface.SetForeColor(colours(k).first);
        surface.SetDrawStyle(LineStyle::Solid);
        TraceOn(surface, o, x0, x1, false, p.Y1Min, p.Y1Max);
        if (second) {
            surface.SetForeColor(colours(k).second);
            // On a printer the second trace is dotted, as the model's second trace is in PlotItOn.
            surface.SetDrawStyle(surface.IsPrinter() ? LineStyle::Dotted : LineStyle::Solid);
            TraceOn(surface, o, x0, x1, true, p.Y2Min, p.Y2Max);
        }
    }
    // The legend, top right inside the frame: a swatch per trace, then the name.
    std::vector<std::pair<std::string, std::pair<Colour, Colour>>> rows{{"Model", {kBlack, kBlue}}};
    // The model's row comes first, with the black and blue pens of its own traces.
    for (size_t k = 0; k < p.Overlays.size(); ++k) rows.push_back({p.Overlays[k].name, colours(k)});
    double width = 0;
    // Widths and heights are taken as absolute values, so the layout does not depend on the sign
    // the surface reports.
    for (const auto& r : rows) width = std::max(width, std::fabs(surface.TextWidth(r.first)));
    const double th = std::fabs(surface.TextHeight("Mg"));
    const double swatch = 0.35, gap = 0.1;
    const double swatches = second ? 2 * swatch + gap : swatch;
    // The right edge sits 0.15 inside the frame's right side; left is worked back from the widest
    // name, the gap and the swatches.
    const double left = 10 - 0.15 - width - gap - swatches;
    double y = 10 - 0.15;
    surface.SetDrawStyle(LineStyle::Solid);
    for (const auto& [name, pens] : rows) {
        // Each swatch is drawn half a text height below the row's top.
        const double mid = y - th / 2;
        surface.SetForeColor(pens.first);
        surface.Line(left, mid, left + swatch, mid);
        if (second) {
            surface.SetForeColor(pens.second);
            surface.Line(left + swatch + gap, mid, left + 2 * swatch + gap, mid);
        }
        surface.SetForeColor(pens.first);
        surface.CurrentX = left + swatches + gap;
        surface.CurrentY = y;
        surface.Print(name);
        // Rows step down by 1.2 text heights.
        y -= th * 1.2;
    }
    surface.SetForeColor(keep);
    surface.SetDrawStyle(keepStyle);
}

}  // namespace quellon
