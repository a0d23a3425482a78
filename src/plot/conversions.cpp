// PlotConvertDataType and the conversions of each list kind.
#include "plot/conversions.h"

#include <cmath>

#include "model/session.h"
#include "plot/axis_scaling.h"
#include "plot/catalogue.h"
#include "plot/overlay.h"
#include "plot/plot_log.h"
#include "plot/preparation.h"
#include "plot/statistics.h"
#include "util/checked_math.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

constexpr double kPi = 3.14159265358979;

inline bool Finite(double v) { return std::isfinite(v); }

// Frequency loops run from 0 through the returned count inclusive, so a count of n covers n + 1
// points; any count outside 0..kMaxFreqPoints raises the subscript error before any indexing
// happens.
int32_t FreqPoints(const Design& d) {
    if (d.NumFreqPoints < 0 || d.NumFreqPoints > kMaxFreqPoints) Raise(kErrSubscript);
    return d.NumFreqPoints;
}

// Time loops run from 0 up to, but not including, the count, and at least one point is required.
int32_t TimePoints(const Design& d) {
    if (d.NumTimePoints < 1 || d.NumTimePoints > kWfmCap) Raise(kErrSubscript);
    return d.NumTimePoints;
}

void CheckSize(const std::vector<double>& v, int32_t count) {
    if (v.size() < static_cast<size_t>(count)) Raise(kErrSubscript);
}

}  // namespace

// Each real and imaginary member is bounded to a magnitude of at most 1E38, and a non-zero
// magnitude below 1E-38 is raised to 1E-38 times Sgn(v). An infinity exceeds the upper bound and
// is clamped, a NaN fails both tests and is left as it is, and zero stays zero.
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
        const ImpedanceForm* form = FindImpedanceForm(e);
        // An unknown form leaves PlotData holding whatever it held before.
        if (!form) return;  // no such entry: the data stay as they are
        // R^2 + X^2 beyond the double range gives infinity; LimitPdata bounds it below.
        for (int32_t i = 0; i <= n; ++i) p.PlotData[i] = ImpedanceFormPair(*form, p.WorkData[i].re, p.WorkData[i].im);
        if (form->decibels) p.LogScale = kTrue;
    });
    // The bounding runs after the trapped block and also when no form was found, because
    // conversions such as R^2 + X^2 can overflow.
    LimitPdata(s);
}

// The statistics are computed from the linear first member before any decibel scaling. Any entry
// other than 0 or 1 leaves PlotData unchanged but still sets the flags.
void LinLogConvert(Session& s, int e, int factor) {
    Trapped(s.host, "LinLogConvert", "PLOTIT", [&] {
        auto& p = s.plot;
        const int32_t n = FreqPoints(s.design);
        const PlotInfo* info = FindPlot(p.PlotNo);
        const bool insertionLoss = info && info->extra == PlotExtra::InsertionLoss;
        for (int32_t i = 0; i <= n; ++i) {
            const double m = p.WorkData[i].re;
            // The insertion-loss statistics see the transfer magnitude, not the loss.
            p.StatData[i] = insertionLoss ? CheckedDiv(1, m) : m;
        }
        CFBWCalc(s, p.StatData, factor);
        if (e == static_cast<int>(ScaleForm::Linear)) {
            for (int32_t i = 0; i <= n; ++i) p.PlotData[i] = p.WorkData[i];
        } else if (e == static_cast<int>(ScaleForm::Log)) {
            for (int32_t i = 0; i <= n; ++i)
                p.PlotData[i] = {factor * log10(p.WorkData[i].re), p.WorkData[i].im};
            p.LogScale = kTrue;
        }
        // These flags are set for every entry; PlotConvertDataType clears them afterwards for the
        // plots that have statistics off.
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
        // dst must hold both the t time points of the waveform and the nf + 1 frequency points
        // whose second member the spectrum form overwrites.
        if (dst.size() < static_cast<size_t>(t) || dst.size() < static_cast<size_t>(nf) + 1)
            Raise(kErrSubscript);
        const WaveformForm* form = FindWaveformForm(e);
        if (!form) return;
        const bool logForm = form->shape == WaveShape::LogEnvelope;
        const bool signedForm = form->shape == WaveShape::Signed;
        auto& stat = p.StatData;

        // The drawn pairs, and the pulse-width input: the linear envelope for the decibel forms,
        // otherwise the magnitude of the first member.
        for (int32_t i = 0; i < t; ++i) {
            const double a = inph[i], b = quad[i];
            if (!Finite(a) || !Finite(b)) Raise(kErrOverflow);
            // Every form except Signed draws the envelope: for a = 3 and b = 4, y1 = 5.
            double y1 = signedForm ? a : std::sqrt(a * a + b * b), y2 = 0;
            if (form->second == WaveSecond::Imaginary) y2 = b;
            if (form->second == WaveSecond::Magnitude) y2 = std::fabs(a);
            if (!Finite(y1)) Raise(kErrOverflow);
            // For the log forms, StatData receives the linear envelope before the decibel
            // conversion below. For the other forms it receives the magnitude, which only changes
            // the signed waveform.
            stat[i] = logForm ? y1 : std::fabs(y1);
            if (logForm) {
                // An envelope of 0.1 becomes -20 dB; the |waveform| trace is converted as well so
                // that both traces share the decibel axis.
                y1 = 20 * log10(y1);
                if (form->second == WaveSecond::Magnitude) y2 = 20 * log10(y2);
            }
            dst[i] = {y1, y2};
        }
        p.SecondTrace = ToFlag(form->second != WaveSecond::None);
        if (logForm) p.LogScale = kTrue;

        if (form->second == WaveSecond::Spectrum) {
            // The spectrum over the frequency points; its statistics are computed on a copy so
            // that the pulse-width input above stays in StatData.
            std::vector<double>& spectrum = s.plot.SpectrumStat;
            CheckSize(spectrum, nf + 1);
            // For an excitation plot the spectrum's statistics come from ExcRespSpecDb in every
            // one of the three calls, converted back to amplitude: -6 dB gives about 0.501.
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
                // Otherwise the spectrum is the magnitude of WorkData at each frequency point,
                // drawn in dB.
                for (int32_t i = 0; i <= nf; ++i) {
                    const Cpx& w = p.WorkData[i];
                    spectrum[i] = std::sqrt(w.re * w.re + w.im * w.im);
                    if (!Finite(spectrum[i])) Raise(kErrOverflow);
                    dst[i].im = 20 * log10(spectrum[i]);
                }
            }
            // Time points beyond the spectrum are filled with -500 in the second member; with nf =
            // 256 and t = 1024 that covers 257..1023. If t - 1 is not above nf, nothing is filled.
            for (int32_t i = nf + 1; i <= t - 1; ++i) dst[i].im = -500;
            p.HasSpectrum = kTrue;
            p.ShowCFBW = kTrue;
            CFBWCalc(s, spectrum, 20);
        }

        // The pulse width is always computed from StatData; the spectrum's statistics above use
        // their own copy, so they do not disturb it.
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
        const PlotInfo* info = FindPlot(p.PlotNo);
        // Only the dispersion rows have a slot; any other plot returns here without touching the
        // data. at() below throws if the slot lies beyond VelDispData.
        const int slot = info ? DispersionSlot(*info, p) : -1;
        if (slot < 0) return;
        const FreqArray& src = d.VelDispData.at(static_cast<size_t>(slot));
        for (int32_t i = 0; i <= nf; ++i) p.WorkData[i] = {Checked(src[i]), 0};
        PolarConvert(s, nf, p.WorkData, p.WorkData, 0);
        // The title gains the layer number of the face or back layer now being shown.
        p.PlotTitle = PlotTitleOf(*info, p);
        for (int32_t i = 0; i <= nf; ++i) p.PlotData[i] = {p.WorkData[i].re, 0};
    });
}

bool PlotConvertDataType(Session& s, int16_t n) {
    return Trapped(s.host, "PlotConvertDataType", "PLOTIT", [&] {
        auto& p = s.plot;
        auto& g = s.sig;
        GetPlotFreqTimeScale(s);
        // These flags are cleared first so that only the conversion chosen below can set them
        // again.
        p.LogScale = kFalse;
        p.HasSpectrum = kFalse;
        p.ShowCFBW = kFalse;
        p.ShowPulseWidth = kFalse;
        p.ShowAtten = kFalse;
        // The remembered list position is interpreted according to the plot's list kind: an
        // impedance form, Linear/Log, or a waveform form.
        const int e = p.PlotTypeListIndex;
        const PlotInfo* info = FindPlot(n);
        const ListKind kind = info ? info->listKind : ListKind::None;
        switch (kind) {
            case ListKind::ImpedanceForms:
                ReImConvert(s, e);
                break;
            case ListKind::Scale:
                LinLogConvert(s, e, info->decibelFactor);
                break;
            case ListKind::WaveformForms:
                // The three calls run in order: impulse, excitation, then response. The impulse's
                // PeakAmpl is saved before the later calls run, and the response call, which runs
                // last, writes PlotData and leaves its own StatData and statistics.
                if (info->convolve) {
                    WfmConvert(s, e, n, g.ImpulseRe, g.ImpulseIm, g.ImpulseSpecDb, p.ImpulseData);
                    p.ImpulsePeak = p.PeakAmpl;
                    WfmConvert(s, e, n, s.design.ExciteWfm, g.ExciteIm, g.ExciteSpecDb, p.ExciteData);
                    WfmConvert(s, e, n, g.ExcRespRe, g.ExcRespIm, g.ExcRespSpecDb, p.PlotData);
                } else {
                    WfmConvert(s, e, n, g.ImpulseRe, g.ImpulseIm, g.ImpulseSpecDb, p.PlotData);
                }
                break;
            case ListKind::FaceLayers:
            case ListKind::PiezoLayer:
            case ListKind::BackLayers:
                VDispConvert(s);
                break;
            case ListKind::None:
                break;
        }
        // This check runs after the conversion, so it overrides the flags that LinLogConvert or
        // WfmConvert have just set.
        if (info && !info->statistics) {
            // No statistics for reflection coefficients.
            p.ShowCFBW = kFalse;
            p.ShowAtten = kFalse;
        }
        GetPlotFreqTimeScale(s);
        // Scales, labels and peak texts as the drawing computes them, so that the exports and
        // statistics read the same values with or without a drawing surface.
        PrepareAxes(s);
        BuildOverlays(s);
        if (s.hooks.DrawPlot) s.hooks.DrawPlot(s);  // the drawing: PlotGraphOn on the main picture
    });
}

}  // namespace quellon
