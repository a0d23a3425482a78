// Axis windows, amplitude ranges by the nice-number rules, multipliers and prefixes.
#include "plot/axis_scaling.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "model/session.h"
#include "plot/catalogue.h"
#include "plot/plot_log.h"
#include "signal/time_scale.h"
#include "util/checked_math.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

// Settings read from a file may hold anything; the dialogs keep these within their ranges.
double EffectiveLogRange(double r) { return (r >= 1 && r <= 200) ? r : (r > 200 ? 200 : 1); }
// Out-of-range values clamp to the nearer end, and NaN, which fails both tests, becomes 5: 150
// gives 100 and 2 gives 5.
double EffectiveAmplWindowPct(double p) { return (p >= 5 && p <= 100) ? p : (p > 100 ? 100 : 5); }
// The same clamping, between 0.25 and 99.5 percent of the record; NaN becomes 0.25.
double EffectiveTimeWindowPct(double p) { return (p >= 0.25 && p <= 99.5) ? p : (p > 99.5 ? 99.5 : 0.25); }

// Only the two ends are checked. A negative last converts to a huge size_t and raises too. A
// window with first > last and both ends in bounds passes, and ScanRange treats it as empty.
void CheckRange(const std::vector<Cpx>& data, int32_t first, int32_t last) {
    if (first < 0 || static_cast<size_t>(last) >= data.size()) Raise(kErrSubscript);
}

// One axis of AutoRange after the scan.
void NiceLinearAxis(float& max, float& min, float& engr) {
    // Limit keeps both magnitudes within 1E-12..1E12 and scales equal ends by 1.01 and 0.99 before
    // rounding.
    Limit(max, min);
    if (max == 0 && min == 0) {
        // A trace that is zero everywhere (the phase of a real load, a trace not drawn): 0 .. 1
        // with no multiplier, instead of nice-rounding 1E-30.
        engr = 1;
    } else {
        // The top rounds up and the bottom rounds down: equal inputs 5 and 5 become 5.05 and 4.95
        // after Limit, then 7.5 and 3 here.
        max = RoundOff(max, true);
        min = RoundOff(min, false);
        // AdjustMag may move the smaller end to 0 or to a power of ten, and it picks the
        // multiplier from the larger end.
        AdjustMag(max, min, engr);
    }
    // A range that still collapses is widened: a top of 0 becomes 1, a positive top grows by 20%,
    // and a negative top moves 20% toward zero, which lifts it above min.
    if (max == min) {
        if (max == 0)
            max = 1;
        else if (max > 0)
            max = static_cast<float>(1.2 * max);
        else
            max = static_cast<float>(0.8 * max);
    }
}

void NiceLogAxis(float& max, float& min, float& engr) {
    Limit(max, min);
    // Decibel ends go to multiples of 5. The top goes strictly above, so -3.2 gives 0 and an exact
    // 10 gives 15. The bottom goes at or below, so -47.3 gives -50.
    max = CheckedSingle((std::floor(max / 5.0) + 1) * 5);
    min = CheckedSingle(std::floor(min / 5.0) * 5);
    engr = 1;
    if (max == min) min = min - 5;
}

void ScanRange(Session& s, int32_t first, int32_t last, const std::vector<Cpx>& data) {
    CheckRange(data, first, last);
    auto& p = s.plot;
    // Real parts give the left axis (y1) range and imaginary parts the right (y2).
    double y1max = -1E30, y1min = 1E30, y2max = -1E30, y2min = 1E30;
    for (int32_t i = first; i <= last; ++i) {
        const Cpx& c = data[i];
        if (c.re > y1max) y1max = c.re;
        if (c.re < y1min) y1min = c.re;
        if (c.im > y2max) y2max = c.im;
        if (c.im < y2min) y2min = c.im;
    }
    // With no points the sentinels would survive as ±1E30; an empty window reads as zeros instead,
    // which NiceLinearAxis turns into 0 .. 1.
    if (first > last) y1max = y1min = y2max = y2min = 0;  // nothing shown
    // Values beyond the single range (the 0.25E100 insertion loss of a zero response at 0 Hz)
    // are bounded here rather than overflowing: Limit bounds them to 1E12 next anyway.
    auto single = [](double v) { return static_cast<float>(std::clamp(v, -1E38, 1E38)); };
    p.Y1Max = single(y1max);
    p.Y1Min = single(y1min);
    p.Y2Max = single(y2max);
    p.Y2Min = single(y2min);
}

// The first point of a frequency window the autoscale reads: the window's first point, or the
// next one when the first lies at 0 Hz and the window has more than one point.
int32_t ScaledFirst(const Design& d, int32_t first, int32_t last) {
    // The test last > first + 1 leaves at least two points after the skip: a window 0..1 keeps 0
    // Hz, and a window 0..2 becomes 1..2.
    if (first == 0 && d.FreqLow == 0 && last > first + 1) return first + 1;
    return first;
}

// Ends are shown in units of the axis multiplier: 4500 with a multiplier of 1000 is formatted from
// 4.5.
std::string AxisText(float value, float engr) { return Format(CheckedDiv(value, engr), "##0.##0"); }

}  // namespace

void Limit(float& max, float& min) {
    auto bound = [](float& v) {
        const float a = std::fabs(v);
        // Magnitudes above 1E12 clamp to ±1E12 and non-zero ones below 1E-12 to ±1E-12; zero and
        // NaN pass unchanged.
        if (a > 1E12f)
            v = static_cast<float>(Sgn(v)) * 1E12f;
        else if (a < 1E-12f && v != 0)
            v = static_cast<float>(Sgn(v)) * 1E-12f;
    };
    bound(max);
    bound(min);
    if (max == min) {
        max = static_cast<float>(max * 1.01);
        min = static_cast<float>(min * 0.99);
    }
}

float RoundOff(float& x, bool up) {
    // These are the nice mantissas of one decade; the result is one of them times a power of ten,
    // with the sign of x.
    static constexpr double kTable[7] = {1, 1.5, 2, 3, 5, 7.5, 10};
    // A zero is also replaced in the caller's variable, so the logarithm below stays finite and
    // the result is a tiny positive value.
    if (x == 0) x = 1E-30f;
    double ax = std::fabs(static_cast<double>(x));
    double d = std::floor(log10(ax));
    ax = std::fabs(static_cast<double>(x));
    double m = ax / std::pow(10.0, d);
    if (m > 10) {  // a logarithm a hair below the next integer
        d += 1;
        m = ax / std::pow(10.0, d);
    }
    // i finds the first entry not below the mantissa, so an exact entry is kept; rounding toward
    // zero then steps back one entry. So 2 rounded down gives 1.5, 4.2 gives 5 up and 3 down, and
    // -4.2 gives -3 up and -5 down.
    int i = 0;
    while (i < 6 && kTable[i] < m) ++i;
    if (x > 0 && !up) --i;
    if (x < 0 && up) --i;
    // A mantissa of exactly 1 rounded away from zero has no lower table entry: 7.5 of the decade below.
    const double v = i < 0 ? 7.5 * std::pow(10.0, d - 1) : kTable[i] * std::pow(10.0, d);
    return static_cast<float>(Sgn(x) * v);
}

void AdjustMag(float& max, float& min, float& multiplier) {
    // ea and eb are the decade exponents of the two ends; when they differ, the smaller end is
    // reset before the multiplier is chosen.
    const double ea = std::floor(log10v(std::fabs(static_cast<double>(max))));
    const double eb = std::floor(log10v(std::fabs(static_cast<double>(min))));
    // Example: 750 and 3 (decades 2 and 0, same sign) give min 0, while 750 and -3 give min -100,
    // a power of the larger end's decade carrying min's sign.
    if (eb < ea) {
        if (Sgn(max) == Sgn(min))
            min = 0;
        else
            min = static_cast<float>(std::pow(10.0, ea) * Sgn(min));
    }
    if (ea < eb) {
        if (Sgn(max) == Sgn(min))
            max = 0;
        else
            max = static_cast<float>(std::pow(10.0, eb) * Sgn(max));
    }
    // The multiplier is the power of 1000 at or below the larger magnitude: 750 gives 1, 7500
    // gives 1000, and 0.004 gives 0.001.
    const double larger = std::fabs(max) > std::fabs(min) ? std::fabs(max) : std::fabs(min);
    double e = 3 * std::floor(log10v(larger) / 3);
    // Keep to the multipliers that have a prefix (p .. T).
    if (e < -12) e = -12;
    if (e > 12) e = 12;
    multiplier = static_cast<float>(std::pow(10.0, e));
}

std::string EngrScale(float multiplier) {
    // Rounding the logarithm to the nearest integer absorbs float error in the stored multiplier;
    // any power that is not a multiple of 3 within -12..12 shows as ?.
    const double k = std::floor(log10v(multiplier) + 0.5);
    switch (static_cast<int>(k)) {
        case -12:
            return "p";
        case -9:
            return "n";
        case -6:
            return "u";
        case -3:
            return "m";
        case 0:
            return "";
        case 3:
            return "K";
        case 6:
            return "M";
        case 9:
            return "G";
        case 12:
            return "T";
        default:
            return "?";
    }
}

void AutoRange(Session& s, int32_t first, int32_t last, const std::vector<Cpx>& data) {
    ScanRange(s, first, last, data);
    auto& p = s.plot;
    NiceLinearAxis(p.Y1Max, p.Y1Min, p.Y1Engr);
    NiceLinearAxis(p.Y2Max, p.Y2Min, p.Y2Engr);
}

void LogAutoRange(Session& s, int32_t first, int32_t last, const std::vector<Cpx>& data) {
    ScanRange(s, first, last, data);
    auto& p = s.plot;
    NiceLogAxis(p.Y1Max, p.Y1Min, p.Y1Engr);
    NiceLogAxis(p.Y2Max, p.Y2Min, p.Y2Engr);
}

void GetPlotFreqTimeScale(Session& s) {
    Trapped(s.host, "GetPlotFreqTimeScale", "PLOTIT", [&] {
        const Design& d = s.design;
        auto& p = s.plot;
        const int n = p.PlotNo;
        auto freqTexts = [&] {
            p.FStartText = Format(CheckedDiv(p.FStart, d.FreqUnitScale), "##0.##0");
            p.FStopText = Format(CheckedDiv(p.FStop, d.FreqUnitScale), "###.##0");
        };
        // Time plots index samples 0..NumTimePoints-1 and frequency plots index points
        // 0..NumFreqPoints; each count is checked before any index is derived from it.
        if (IsTimePlot(n)) {
            const int32_t npts = d.NumTimePoints;
            if (npts < 2 || npts > kWfmCap) Raise(kErrSubscript);
            if (IsTrue(p.TimeAuto)) {
                p.TStart = 0;
                p.PlotFirst = 0;
                const double pct = EffectiveTimeWindowPct(p.TimeWindowPct);
                // The auto window starts at sample 0 and covers pct of the record: 1024 points at
                // 50% give PlotLast 512 and TStop 512 divided by SampleFreq.
                p.PlotLast = static_cast<int32_t>(std::floor(pct * npts / 100));
                if (p.PlotLast < 1) p.PlotLast = 1;  // at least one sample step
                p.TStop = CheckedDiv(p.PlotLast, s.sig.SampleFreq);
            } else {
                // A manual window from before the record shrank stays inside the record.
                if (p.PlotLast > npts - 1) p.PlotLast = npts - 1;
                // A time window needs first strictly below last; the frequency branch below allows
                // the two to be equal.
                if (p.PlotFirst < 0 || p.PlotFirst >= p.PlotLast) p.PlotFirst = 0;
            }
            // GetTimeScale is given a copy, so whatever it does to tstop leaves p.TStop as set
            // above; the texts after it use p.TimeUnitScale as it then stands.
            double tstop = p.TStop;
            GetTimeScale(s, tstop);
            p.TStartText = Format(CheckedDiv(p.TStart, p.TimeUnitScale), "##0.##0");
            p.TStopText = Format(CheckedDiv(p.TStop, p.TimeUnitScale), "##0.##0");
            p.TMaxText = Format(CheckedDiv(s.sig.TMax, p.TimeUnitScale), "##0.##0");
            if (IsTrue(p.HasSpectrum)) {
                // The spectrum's frequency ends follow the design only under auto scaling; manual
                // ends are only reformatted.
                if (IsTrue(p.FreqAuto)) {
                    p.FStart = static_cast<float>(d.FreqLow);
                    p.FStop = static_cast<float>(d.FreqHigh);
                }
                freqTexts();
            }
        } else {
            const int32_t nf = d.NumFreqPoints;
            if (nf < 0 || nf > kMaxFreqPoints) Raise(kErrSubscript);
            if (IsTrue(p.FreqAuto)) {
                p.FStart = static_cast<float>(d.FreqLow);
                p.FStop = static_cast<float>(d.FreqHigh);
                p.PlotFirst = 0;
                p.PlotLast = nf;
            } else {
                if (p.PlotLast > nf) p.PlotLast = nf;
                if (p.PlotFirst < 0 || p.PlotFirst > p.PlotLast) p.PlotFirst = 0;
            }
            freqTexts();
        }
    });
}

void GetAmplScale(Session& s, const std::vector<Cpx>& data, Flag autoScale) {
    Trapped(s.host, "GetAmplScale", "PLOTIT", [&] {
        auto& p = s.plot;
        const Design& d = s.design;
        const int n = p.PlotNo;
        const int e = p.PlotTypeListIndex;
        const PlotInfo* info = FindPlot(n);
        const ListKind kind = info ? info->listKind : ListKind::None;
        const double logRange = EffectiveLogRange(p.LogRange);
        // Without auto scaling the stored ranges stay, and only their texts are rebuilt at the
        // end.
        if (IsTrue(autoScale)) {
            if (!IsTimePlot(n)) {
                // A response at 0 Hz is a limit, not a reading: an element's impedance is
                // infinite there (stored as -j 1E30 ohm) and a transfer function vanishes. The
                // autoscale leaves that point out, so that a grid from 0 Hz scales like the same
                // grid from its first non-zero frequency.
                const int32_t first = ScaledFirst(d, p.PlotFirst, p.PlotLast);
                const double pct = EffectiveAmplWindowPct(p.AmplWindowPct);
                // The amplitude window keeps the central pct of the points: first 1, last 201 and
                // 80% give h 20 and a scan of 21..181, while 100% scans the whole window.
                const int32_t h =
                    static_cast<int32_t>(std::floor((1 - pct / 100) * 0.5 * (p.PlotLast - first)));
                int32_t i1 = first + h;
                int32_t i2 = p.PlotLast - h;
                // A window narrowed to nothing is reopened to two points and then clamped back
                // inside first..PlotLast, so a one-point window scans that one point.
                if (i1 >= i2) i2 = i1 + 1;
                if (i1 < first) i1 = first;
                if (i2 > p.PlotLast) i2 = p.PlotLast;
                AutoRange(s, i1, i2, data);
                if (IsTrue(p.LogScale)) {
                    // Decibel rules for y1 only; the phase keeps the linear rules.
                    const float y2max = p.Y2Max, y2min = p.Y2Min, y2engr = p.Y2Engr;
                    // Both axes are scanned again with the decibel rules, and then y2 is put back
                    // from the linear pass.
                    LogAutoRange(s, i1, i2, data);
                    p.Y2Max = y2max;
                    p.Y2Min = y2min;
                    p.Y2Engr = y2engr;
                }
            } else {
                float specMax = 0;
                if (IsTrue(p.HasSpectrum)) {
                    if (d.NumFreqPoints < 0 || d.NumFreqPoints > kMaxFreqPoints) Raise(kErrSubscript);
                    // The spectrum is scanned over frequency points 0..NumFreqPoints with the
                    // decibel rules, and only its top is kept, because the waveform scan next
                    // overwrites both axes.
                    LogAutoRange(s, 0, d.NumFreqPoints, data);
                    specMax = p.Y2Max;
                }
                if (IsTrue(p.LogScale))
                    LogAutoRange(s, p.PlotFirst, p.PlotLast, data);
                else
                    AutoRange(s, p.PlotFirst, p.PlotLast, data);
                if (IsTrue(p.HasSpectrum)) {
                    // The spectrum's bottom is left over from the waveform scan here;
                    // TimeRightAxisFollowsLeft later sets it logRange below this top.
                    p.Y2Max = specMax;
                    p.Y2Engr = 1;  // the spectrum axis is in decibels
                }
            }

            if (kind == ListKind::ImpedanceForms) {
                if (const ImpedanceForm* form = FindImpedanceForm(e)) {
                    // Decibel forms show logRange below the top: a top of 20 with a 60 dB range
                    // gives a bottom of -40.
                    if (form->decibels)
                        p.Y1Min = CheckedSingle(p.Y1Max - logRange);
                    else if (form->polar)
                        p.Y1Min = 0;  // a magnitude
                    if (form->polar) {
                        p.Y2Min = -90;
                        p.Y2Max = 90;
                        p.Y2Engr = 1;
                    }
                }
            } else if (kind == ListKind::Scale) {
                // A linear scale starts at 0; a log scale spans logRange decibels measured from
                // its top, or from its bottom for insertion loss.
                if (e == static_cast<int>(ScaleForm::Linear)) p.Y1Min = 0;
                if (e == static_cast<int>(ScaleForm::Log)) {
                    if (info->extra == PlotExtra::InsertionLoss)
                        p.Y1Max = CheckedSingle(p.Y1Min + logRange);  // loss anchored at its minimum
                    else
                        p.Y1Min = CheckedSingle(p.Y1Max - logRange);
                }
                // Phase mode 0 fixes the right axis at ±180 degrees; other modes keep their
                // autoscaled range.
                if (p.PhaseMode == 0) {
                    p.Y2Min = -180;
                    p.Y2Max = 180;
                    p.Y2Engr = 1;
                }
            } else if (kind == ListKind::WaveformForms) {
                if (const WaveformForm* form = FindWaveformForm(e)) {
                    switch (form->shape) {
                        case WaveShape::Signed:  // symmetric about zero
                            // The larger magnitude sets both ends: -2..5 becomes -5..5, and -7..5
                            // becomes -7..7.
                            if (-p.Y1Min < p.Y1Max) p.Y1Min = -p.Y1Max;
                            if (-p.Y1Max > p.Y1Min) p.Y1Max = -p.Y1Min;
                            break;
                        case WaveShape::Envelope:
                            p.Y1Min = 0;
                            break;
                        case WaveShape::LogEnvelope:
                            p.Y1Min = CheckedSingle(p.Y1Max - logRange);
                            break;
                    }
                }
                // The right axis is derived after the left axis has its final range, because it
                // copies or follows that range.
                TimeRightAxisFollowsLeft(p, logRange);
            }
        }
        // This runs in both cases, so manual ranges and multipliers also get fresh texts and
        // prefixes.
        RefreshAxisTexts(p);
    });
}

void TimeRightAxisFollowsLeft(PlotState& p, double logRange) {
    const WaveformForm* form = FindWaveformForm(p.PlotTypeListIndex);
    // An index that names no waveform form leaves the right axis as it was.
    if (!form) return;
    if (form->second == WaveSecond::Spectrum) {
        // Only the bottom moves; the spectrum keeps its scanned top and the multiplier 1 that
        // GetAmplScale set.
        p.Y2Min = CheckedSingle(p.Y2Max - logRange);  // decibels below the spectrum's top
        return;
    }
    p.Y2Max = p.Y1Max;
    switch (form->shape) {
        case WaveShape::Signed:
            p.Y2Min = p.Y1Min;
            break;
        case WaveShape::Envelope:
            p.Y2Min = 0;
            break;
        case WaveShape::LogEnvelope:
            p.Y2Min = CheckedSingle(p.Y1Max - logRange);
            break;
    }
    // A right axis that copies the left range reads in the left multiplier.
    p.Y2Engr = p.Y1Engr;
}

void RefreshAxisTexts(PlotState& p) {
    p.Y1MaxText = AxisText(p.Y1Max, p.Y1Engr);
    p.Y1MinText = AxisText(p.Y1Min, p.Y1Engr);
    p.Y2MaxText = AxisText(p.Y2Max, p.Y2Engr);
    p.Y2MinText = AxisText(p.Y2Min, p.Y2Engr);
    p.Y1Prefix = EngrScale(p.Y1Engr);
    p.Y2Prefix = EngrScale(p.Y2Engr);
}

void GetAmplLabels(Session& s, int n) {
    Trapped(s.host, "GetAmplLabels", "PLOTIT", [&] {
        auto& p = s.plot;
        const int e = p.PlotTypeListIndex;
        const PlotInfo* info = FindPlot(n);
        // An unknown plot number leaves every label as it was.
        if (!info) return;
        const AxisNames& axes = info->axes;
        auto setLeft = [&](const char* name, const char* unit) {
            p.LeftName = name;
            p.LeftUnit = unit;
        };
        auto setRight = [&](const char* name, const char* unit) {
            p.RightName = name;
            p.RightUnit = unit;
        };
        switch (info->listKind) {
            case ListKind::ImpedanceForms: {
                const ImpedanceForm* form = FindImpedanceForm(e);
                if (!form) {
                    // An entry beyond the six forms clears the electrical impedance's labels.
                    if (info->Is(PlotId::ElecImpedance)) {
                        setLeft("", "");
                        setRight("", "");
                    }
                    break;
                }
                const char* unit = form->admittance ? axes.unitLog : axes.unit;  // Ohms or Siemens
                setLeft(form->leftName, form->decibels ? "dB" : unit);
                setRight(form->rightName, form->polar ? "Degrees" : unit);
                break;
            }
            case ListKind::Scale: {
                const bool linear = e == static_cast<int>(ScaleForm::Linear);
                // Scale entries other than linear and log leave the labels unchanged.
                if (!linear && e != static_cast<int>(ScaleForm::Log)) break;
                setLeft(linear ? axes.left : axes.leftLog, linear ? axes.unit : axes.unitLog);
                if (axes.right == RightNames::Theta) setRight("Theta", "Degrees");
                if (axes.right == RightNames::PhaseMode) {
                    // Phase modes other than 0, 1 and 2 leave the right labels as they were.
                    if (p.PhaseMode == 2)
                        setRight("Delay", "sec");
                    else if (p.PhaseMode == 0 || p.PhaseMode == 1)
                        setRight("Theta", "Degrees");
                }
                break;
            }
            case ListKind::WaveformForms: {
                const WaveformForm* form = FindWaveformForm(e);
                const bool log = form && form->shape == WaveShape::LogEnvelope;
                // The left labels are set first because the imaginary and magnitude traces below
                // copy the left unit.
                setLeft(log ? axes.leftLog : axes.left, log ? axes.unitLog : axes.unit);
                if (form) {
                    switch (form->second) {
                        case WaveSecond::None:
                            p.RightName.clear();
                            p.RightUnit.clear();
                            break;
                        case WaveSecond::Imaginary:
                            p.RightName = "Im Wfm";
                            p.RightUnit = p.LeftUnit;
                            break;
                        case WaveSecond::Magnitude:
                            p.RightName = "|Wfm|";
                            p.RightUnit = p.LeftUnit;
                            break;
                        case WaveSecond::Spectrum:
                            setRight(axes.leftLog, "dB");
                            break;
                    }
                }
                // UpdatePeakText writes its dB values relative to one of this unit.
                p.PeakUnit = axes.peakUnit;
                break;
            }
            // Layer plots set only the left labels; the right ones keep their previous text.
            case ListKind::FaceLayers:
            case ListKind::PiezoLayer:
            case ListKind::BackLayers:
                setLeft(axes.left, axes.unit);
                break;
            case ListKind::None:
                break;
        }
    });
}

void UpdatePeakText(Session& s) {
    PlotState& p = s.plot;
    // Amplitudes are shown as 20 log10 of the value: a peak of 0.5 reads about -6.02 dB.
    auto db = [](float v) { return Format(20 * log10v(v), "0.00"); };
    p.PeakText = "Pk Ampl = " + db(p.PeakAmpl) + " dB re 1 " + p.PeakUnit;
    // Excitation plots add the impulse peak, on a second line after CR LF in the caption and on
    // the same line in the plain text.
    if (IsExcitationPlot(p.PlotNo)) {
        const std::string impulse = db(p.ImpulsePeak) + " dB re 1 " + p.PeakUnit;
        p.PeakCaption = p.PeakText + "\r\n" + "Impulse = " + impulse;
        p.PeakText = p.PeakText + " Impulse = " + impulse;
    } else {
        p.PeakCaption = p.PeakText;
    }
}

void PrepareAxes(Session& s) {
    auto& p = s.plot;
    // Labels follow scaling, and the peak text follows the labels because it reads the PeakUnit
    // that GetAmplLabels sets.
    GetAmplScale(s, p.PlotData, p.AmplAuto);
    GetAmplLabels(s, p.PlotNo);
    if (IsTimePlot(p.PlotNo)) Trapped(s.host, "PrepareAxes", "PLOTIT", [&] { UpdatePeakText(s); });
}

}  // namespace quellon
