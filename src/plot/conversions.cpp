// PlotConvertDataType and the conversions of each list kind.
#include "plot/conversions.h"

#include <cmath>

#include "model/session.h"
#include "plot/axis_scaling.h"
#include "plot/catalogue.h"
#include "plot/checked.h"
#include "plot/plot_log.h"
#include "plot/preparation.h"
#include "plot/statistics.h"
#include "signal/checked_arithmetic.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

constexpr double kPi = 3.14159265358979;

int Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

inline bool Finite(double v) { return std::isfinite(v); }

int32_t FreqPoints(const Design& d) {
    if (d.NumFreqPoints < 0 || d.NumFreqPoints > kMaxFreqPoints) Raise(kErrSubscript);
    return d.NumFreqPoints;
}

int32_t TimePoints(const Design& d) {
    if (d.NumTimePoints < 1 || d.NumTimePoints > kWfmCap) Raise(kErrSubscript);
    return d.NumTimePoints;
}

void CheckSize(const std::vector<double>& v, int32_t count) {
    if (v.size() < static_cast<size_t>(count)) Raise(kErrSubscript);
}

}  // namespace

void LimitPdata(Session& s) {
    Trapped(s.host, "LimitPdata", "PLOTIT", [&] {
        const int32_t n = FreqPoints(s.design);
        auto bound = [](double& v) {
            const double a = std::fabs(v);
            if (a > 1E38)
                v = Sgn(v) * 1E38;
            else if (a < 1E-38 && v != 0)
                v = Sgn(v) * 1E-38;
        };
        for (int32_t i = 0; i <= n; ++i) {
            bound(s.plot.PlotData[i].re);
            bound(s.plot.PlotData[i].im);
        }
    });
}

void ReImConvert(Session& s, int e) {
    Trapped(s.host, "ReImConvert", "PLOTIT", [&] {
        auto& p = s.plot;
        const int32_t n = FreqPoints(s.design);
        auto phase = [](double r, double x) {
            const double rr = r == 0 ? 1E-44 : r;
            double y = (180 / kPi) * std::atan(x / rr);
            if (r < 0) y -= Sgn(x) * 180;
            return y;
        };
        for (int32_t i = 0; i <= n; ++i) {
            const double r = p.WorkData[i].re, x = p.WorkData[i].im;
            double y1 = 0, y2 = 0;
            switch (e) {
                case 0:
                case 4:
                    y1 = std::sqrt(r * r + x * x);
                    y2 = phase(r, x);
                    break;
                case 1:
                case 5: {
                    double m = std::sqrt(r * r + x * x);
                    if (m == 0) m = 1E-44;
                    y1 = 1 / m;
                    y2 = -phase(r, x);
                    break;
                }
                case 2:
                    y1 = r;
                    y2 = x;
                    break;
                case 3: {
                    double dd = r * r + x * x;
                    if (dd == 0) dd = 1E-44;
                    y1 = r / dd;
                    y2 = -x / dd;
                    break;
                }
                default:
                    continue;
            }
            if (e == 4 || e == 5) y1 = 20 * log10(y1);
            // R^2 + X^2 beyond the double range gives infinity; LimitPdata bounds it below.
            p.PlotData[i] = {y1, y2};
        }
        if (e == 4 || e == 5) p.LogScale = kTrue;
    });
    LimitPdata(s);
}

void LinLogConvert(Session& s, int e, int factor) {
    Trapped(s.host, "LinLogConvert", "PLOTIT", [&] {
        auto& p = s.plot;
        const int32_t n = FreqPoints(s.design);
        const bool insertionLoss = p.PlotNo == 32;
        for (int32_t i = 0; i <= n; ++i) {
            const double m = p.WorkData[i].re;
            // The insertion-loss statistics see the transfer magnitude, not the loss.
            p.StatData[i] = insertionLoss ? CheckedDiv(1, m) : m;
        }
        CFBWCalc(s, p.StatData, factor);
        if (e == 0) {
            for (int32_t i = 0; i <= n; ++i) p.PlotData[i] = p.WorkData[i];
        } else if (e == 1) {
            for (int32_t i = 0; i <= n; ++i)
                p.PlotData[i] = {factor * log10(p.WorkData[i].re), p.WorkData[i].im};
            p.LogScale = kTrue;
        }
        p.ShowCFBW = kTrue;
        p.ShowAtten = kTrue;
    });
}

void WfmConvert(Session& s, int e, int n, const std::vector<double>& inph, const std::vector<double>& quad,
                const std::vector<double>& specDb, std::vector<Cpx>& dst) {
    Trapped(s.host, "WfmConvert", "PLOTIT", [&] {
        auto& p = s.plot;
        const Design& d = s.design;
        const int32_t t = TimePoints(d);
        const int32_t nf = FreqPoints(d);
        CheckSize(inph, t);
        CheckSize(quad, t);
        if (dst.size() < static_cast<size_t>(t) || dst.size() < static_cast<size_t>(nf) + 1)
            Raise(kErrSubscript);
        if (e < 0 || e > 8) return;
        const bool logForm = (e == 2 || e == 5 || e == 8);
        auto& stat = p.StatData;

        // The drawn pairs, and the pulse-width input: the linear envelope for the decibel forms,
        // otherwise the magnitude of the first member.
        for (int32_t i = 0; i < t; ++i) {
            const double a = inph[i], b = quad[i];
            if (!Finite(a) || !Finite(b)) Raise(kErrOverflow);
            double y1, y2 = 0;
            switch (e) {
                case 0:
                case 6:
                    y1 = a;
                    break;
                case 3:
                    y1 = a;
                    y2 = b;
                    break;
                case 4:
                case 5:
                    y1 = std::sqrt(a * a + b * b);
                    y2 = std::fabs(a);
                    break;
                default:
                    y1 = std::sqrt(a * a + b * b);
                    break;  // envelopes 1, 2, 7, 8
            }
            if (!Finite(y1)) Raise(kErrOverflow);
            stat[i] = logForm ? y1 : std::fabs(y1);
            if (logForm) {
                y1 = 20 * log10(y1);
                if (e == 5) y2 = 20 * log10(y2);
            }
            dst[i] = {y1, y2};
        }
        p.SecondTrace = ToFlag(e >= 3);
        if (logForm) p.LogScale = kTrue;

        if (e >= 6) {
            // The spectrum over the frequency points; its statistics are computed on a copy so
            // that the pulse-width input above stays in StatData.
            std::vector<double>& spectrum = s.plot.SpectrumStat;
            CheckSize(spectrum, nf + 1);
            if (IsExcitationPlot(n)) {
                CheckSize(specDb, nf + 1);
                const auto& resp = s.sig.ExcRespSpecDb;
                CheckSize(resp, nf + 1);
                for (int32_t i = 0; i <= nf; ++i) {
                    dst[i].im = specDb[i];
                    spectrum[i] = std::pow(10.0, resp[i] / 20);
                    if (!Finite(dst[i].im) || !Finite(spectrum[i])) Raise(kErrOverflow);
                }
            } else {
                for (int32_t i = 0; i <= nf; ++i) {
                    const Cpx& w = p.WorkData[i];
                    spectrum[i] = std::sqrt(w.re * w.re + w.im * w.im);
                    if (!Finite(spectrum[i])) Raise(kErrOverflow);
                    dst[i].im = 20 * log10(spectrum[i]);
                }
            }
            for (int32_t i = nf + 1; i <= t - 1; ++i) dst[i].im = -500;
            p.HasSpectrum = kTrue;
            p.ShowCFBW = kTrue;
            CFBWCalc(s, spectrum, 20);
        }

        PulseWidthCalc(s, stat);
        p.ShowPulseWidth = kTrue;
        p.ShowAtten = kTrue;
    });
}

void VDispConvert(Session& s) {
    Trapped(s.host, "VDispConvert", "PLOTIT", [&] {
        auto& p = s.plot;
        const Design& d = s.design;
        const int32_t nf = FreqPoints(d);
        int slot;
        switch (p.PlotNo) {
            case 51:
                slot = p.FaceDispSel;
                break;
            case 52:
                slot = 0;
                break;
            case 53:
                slot = p.BackDispSel;
                break;
            default:
                return;
        }
        const FreqArray& src = d.VelDispData.at(static_cast<size_t>(slot));
        for (int32_t i = 0; i <= nf; ++i) p.WorkData[i] = {Checked(src[i]), 0};
        PolarConvert(s, nf, p.WorkData, p.WorkData, 0);
        if (p.PlotNo == 51) p.PlotTitle = "Velocity dispersion in face layer" + LeadingBlank(p.FaceDispSel);
        if (p.PlotNo == 52) p.PlotTitle = "Velocity dispersion in piezoelectric layer";
        if (p.PlotNo == 53)
            p.PlotTitle = "Velocity dispersion in back layer" + LeadingBlank(p.BackDispSel - 11);
        for (int32_t i = 0; i <= nf; ++i) p.PlotData[i] = {p.WorkData[i].re, 0};
    });
}

bool PlotConvertDataType(Session& s, int16_t n) {
    return Trapped(s.host, "PlotConvertDataType", "PLOTIT", [&] {
        auto& p = s.plot;
        auto& g = s.sig;
        GetPlotFreqTimeScale(s);
        p.LogScale = kFalse;
        p.HasSpectrum = kFalse;
        p.ShowCFBW = kFalse;
        p.ShowPulseWidth = kFalse;
        p.ShowAtten = kFalse;
        const int e = p.PlotTypeListIndex;
        switch (n) {
            case 11:
            case 21:
            case 41:
            case 42:
                ReImConvert(s, e);
                break;
            case 12:
            case 14:
            case 22:
            case 24:
            case 31:
            case 32:
                LinLogConvert(s, e, 20);
                break;
            case 13:
            case 15:
            case 23:
            case 25:
                LinLogConvert(s, e, 10);
                break;
            case 16:
            case 26:
            case 33:
                WfmConvert(s, e, n, g.ImpulseRe, g.ImpulseIm, g.ImpulseSpecDb, p.PlotData);
                break;
            case 17:
            case 27:
            case 34:
                WfmConvert(s, e, n, g.ImpulseRe, g.ImpulseIm, g.ImpulseSpecDb, p.ImpulseData);
                p.ImpulsePeak = p.PeakAmpl;
                WfmConvert(s, e, n, s.design.ExciteWfm, g.ExciteIm, g.ExciteSpecDb, p.ExciteData);
                WfmConvert(s, e, n, g.ExcRespRe, g.ExcRespIm, g.ExcRespSpecDb, p.PlotData);
                break;
            case 51:
            case 52:
            case 53:
                VDispConvert(s);
                break;
            default:
                break;
        }
        if (n == 12 || n == 22) {
            // No statistics for reflection coefficients.
            p.ShowCFBW = kFalse;
            p.ShowAtten = kFalse;
        }
        GetPlotFreqTimeScale(s);
        // Scales, labels and peak texts as the drawing computes them, so that the exports and
        // statistics read the same values with or without a drawing surface.
        PrepareAxes(s);
        if (s.hooks.DrawPlot) s.hooks.DrawPlot(s);  // the drawing: PlotGraphOn on the main picture
    });
}

}  // namespace quellon
