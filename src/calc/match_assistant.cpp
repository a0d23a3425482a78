// The matching assistant.
#include "calc/match_assistant.h"

#include <cmath>

#include "calc/transducer_model.h"
#include "network/descriptions.h"
#include "network/element_table.h"
#include "network/l_match.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::calc {

namespace {

[[noreturn]] void Refuse(const std::string& why) { throw QuellonError(kErrInvalidCall, why); }

// Moves the first significant digit to the units place times 10^(digits - 1), rounds, and scales
// back: 123456 at 4 digits gives scale 10^(3 - 5) = 0.01, so round(1234.56) = 1235 and the result
// is 123500. Zero and non-finite values are returned as they are, since log10 of 0 is not finite.
double RoundSignificant(double v, int digits) {
    if (v == 0 || !std::isfinite(v)) return v;
    const double scale = std::pow(10.0, digits - 1 - std::floor(std::log10(std::fabs(v))));
    return std::round(v * scale) / scale;
}

// The row's description without its "1. " prefix.
std::string RowText(const network::ElNetRow& row) {
    // Puts the row alone in slot 1 of a blank table so GetElNetString numbers it "1. ", which
    // substr(3) then drops.
    network::ElNetTable t{};
    t[1] = row;
    return network::GetElNetString(t, 1).substr(3);
}

// ElectricalInputImpedance reads index i0 + 1, up to NumFreqPoints, so every load array and each
// dispersion slot must hold at least NumFreqPoints + 1 points.
void CheckGrid(const Design& d) {
    if (d.NumFreqPoints < 1 || d.NumFreqPoints > kMaxFreqPoints)
        Refuse("Frequency range: the number of points must be 1 to 16000");
    const auto n = static_cast<size_t>(d.NumFreqPoints) + 1;
    if (d.LoadFrontRe.size() < n || d.LoadFrontIm.size() < n || d.LoadBackRe.size() < n ||
        d.LoadBackIm.size() < n || d.VelDispData.size() != kDispSlots)
        Raise(kErrSubscript);
    for (const auto& slot : d.VelDispData)
        if (slot.size() < n) Raise(kErrSubscript);
}

}  // namespace

// Keeps the first index of the largest magnitude, because the comparison is strict. Insertion loss
// example: a peak of 0.025 gives 20 log10(10) = 20 dB. A zero or NaN peak returns early with
// hasBand false and an infinite loss.
TwoWayFigures FiguresOf(const Design& d, const ResponseSet& r) {
    TwoWayFigures f;
    const int n = d.NumFreqPoints;
    std::vector<double> m(static_cast<size_t>(n) + 1);
    int top = 0;
    for (int i = 0; i <= n; ++i) {
        m[i] = std::hypot(r.TwoWayTFRe[i], r.TwoWayTFIm[i]);
        if (m[i] > m[top]) top = i;
    }
    f.peak = m[top];
    f.peakHz = d.FreqAt(top);
    f.insertionLossDb = f.peak > 0 ? 20 * std::log10(0.25 / f.peak) : HUGE_VAL;
    if (!(f.peak > 0)) return f;
    // The outermost crossings of half the peak, as the statistics panel finds them.
    const double level = 0.5 * f.peak;
    int lo = 0;
    while (!(m[lo] > level)) ++lo;
    int hi = n;
    while (!(m[hi] > level)) --hi;
    const double step = n > 0 ? (d.FreqHigh - d.FreqLow) / n : 0;
    // Linear interpolation of the crossing between lo - 1 and lo: with m 0.4 then 0.8 and level
    // 0.5, low = lo - 1 + 0.1 / 0.4 = lo - 0.75. When lo is 0 or n, the grid index is used
    // unchanged.
    const double low = lo > 0 && lo < n ? (lo - 1) + (level - m[lo - 1]) / (m[lo] - m[lo - 1]) : lo;
    const double high = hi > 0 && hi < n ? hi + (m[hi] - level) / (m[hi] - m[hi + 1]) : hi;
    f.hasBand = true;
    f.lowHz = d.FreqLow + low * step;
    f.highHz = d.FreqLow + high * step;
    f.centreHz = (f.lowHz + f.highHz) / 2;
    f.bandwidthPercent = f.centreHz > 0 ? (f.highHz - f.lowHz) / f.centreHz * 100 : 0;
    return f;
}

// pos is f's fractional grid position, clamped to 0..n. i0 is capped at n - 1 so that i0 + 1 stays
// on the grid. Example: FreqLow 1 MHz, FreqHigh 9 MHz, n 8 and f 3.5 MHz give pos 2.5, i0 2, t
// 0.5.
Cx ElectricalInputImpedance(const Design& d, double f) {
    if (!(f > 0) || !std::isfinite(f)) Refuse("The frequency must be above 0");
    CheckGrid(d);
    const TransducerModel m = BuildModel(d);
    const int n = d.NumFreqPoints;
    const double step = (d.FreqHigh - d.FreqLow) / n;
    double pos = step > 0 ? (f - d.FreqLow) / step : 0;
    if (!(pos > 0)) pos = 0;
    if (pos > n) pos = n;
    const int i0 = std::min(static_cast<int>(pos), n - 1);
    const double t = pos - i0;
    auto at = [&](const FreqArray& a) { return a[i0] + t * (a[i0 + 1] - a[i0]); };
    DispersionFactors disp = NoDispersion();
    // Only a positive, finite interpolated value replaces the NoDispersion default of its slot.
    for (int slot = 0; slot < kDispSlots; ++slot) {
        const double v = at(d.VelDispData[slot]);
        if (v > 0 && std::isfinite(v)) disp[slot] = v;
    }
    const PointResponse r =
        EvaluatePoint(m, f, {at(d.LoadFrontRe), at(d.LoadFrontIm)}, {at(d.LoadBackRe), at(d.LoadBackIm)}, disp);
    return r.zinElec;
}

MatchStudy SuggestMatches(const Design& d, double freqHz) {
    MatchStudy study;
    study.freqHz = freqHz;
    study.sourceR = d.XmtrZ;
    if (!(freqHz > 0) || !std::isfinite(freqHz)) Refuse("The matching frequency must be above 0");
    if (!(d.XmtrZ > 0) || !std::isfinite(d.XmtrZ)) Refuse("The transmitter impedance must be above 0 ohm");
    // The check keeps two rows of the table free for the inserted elements.
    if (network::UsedRows(d.ElNet) > kNetRows - 2) Refuse("The network has no room for two more elements");

    ResponseSet r;
    CalcResponses(d, r);
    study.present = FiguresOf(d, r);
    study.zIn = ElectricalInputImpedance(d, freqHz);
    if (!(study.zIn.real() > 0))
        Refuse("The electrical input impedance at " + GeneralNumber(freqHz) +
               " Hz has no resistance: no network of inductors and capacitors matches it");

    const double w = 2 * M_PI * freqHz;
    // trial's network is reset from d before each insertion, so suggestions do not pile up on one
    // another. r is reused once study.present has been taken from it.
    Design trial = d;
    for (const network::LMatch& lm : network::LMatches(study.zIn, d.XmtrZ, w)) {
        MatchSuggestion s;
        for (const auto& e : lm.elements) {
            network::ElNetRow row{};
            row[0] = e.kind;
            // The figures are calculated with the rounded value, the one shown in the text.
            row[1] = RoundSignificant(e.value, 4);
            if (!s.text.empty()) s.text += ", ";
            s.text += RowText(row);
            s.rows.push_back(row);
        }
        if (s.rows.empty()) continue;  // already matched: nothing to insert
        trial.ElNet = d.ElNet;
        InsertSuggestion(trial.ElNet, s);
        CalcResponses(trial, r);
        s.figures = FiguresOf(trial, r);
        study.suggestions.push_back(s);
    }
    // The earliest suggestion with the strictly highest peak wins; best stays -1 when there are no
    // suggestions.
    for (size_t i = 0; i < study.suggestions.size(); ++i)
        if (study.best < 0 || study.suggestions[i].figures.peak > study.suggestions[study.best].figures.peak)
            study.best = static_cast<int>(i);
    return study;
}

std::string FrequencyText(const Design& d, double hz) {
    // A scale that is zero, negative or NaN falls back to Hz. With scale 1e6 and unit "MHz",
    // 5012000 Hz prints as "5.012 MHz".
    if (!(d.FreqUnitScale > 0)) return Format(hz, "0.000") + " Hz";
    return Format(hz / d.FreqUnitScale, "0.000") + " " + d.FreqUnitName;
}

std::string FiguresText(const Design& d, const TwoWayFigures& f) {
    if (!f.hasBand) return "no two-way response";
    return "centre " + FrequencyText(d, f.centreHz) + ", -6 dB bandwidth " + FrequencyText(d, f.highHz - f.lowHz) +
           " (" + Format(f.bandwidthPercent, "0.00") + " %), peak insertion loss " +
           Format(f.insertionLossDb, "0.00") + " dB";
}

std::string ImpedanceText(Cx z) {
    return Format(z.real(), "0.00") + (z.imag() < 0 ? " - j " : " + j ") + Format(std::fabs(z.imag()), "0.00") +
           " ohms";
}

// Walks the rows from last to first, each opening row 1 ahead of what is there, so rows A, B end
// up as rows 1 and 2 in their own order.
void InsertSuggestion(network::ElNetTable& t, const MatchSuggestion& m) {
    for (size_t k = m.rows.size(); k-- > 0;) {
        network::OpenRow(t, 1);
        t[1] = m.rows[k];
    }
}

}  // namespace quellon::calc
