// The rules of the frequency scale, time window points and plot scale dialogs.
#include "plot/scale_entry.h"

#include <algorithm>
#include <cmath>

#include "model/design_validity.h"
#include "model/session.h"
#include "plot/catalogue.h"
#include "signal/time_scale.h"
#include "util/checked_math.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

constexpr double kMinDesignFreq = 0.001;  // in the display unit
// The last entry of TimeRecord::kSizes serves as the ceiling for the alias guard and for
// RecordForNeed.
constexpr int32_t kLargestRecord = TimeRecord::kSizes.back();

// Text that holds no number yet ("", "-", ".", "1e"): left alone while it is typed.
bool Unfinished(std::string_view text) {
    // Only the presence of a digit decides, so any text with at least one digit counts as a number
    // to check.
    for (char c : text)
        if (c >= '0' && c <= '9') return false;
    return true;
}

// The magnitude is used, so "-300" gives 300; the negated comparison also sends a NaN to the
// minimum. Example: "12.9" truncates to 12, and anything at or above the maximum gives the
// maximum.
int32_t PointsFromText(std::string_view text) {
    const double v = std::fabs(SafeVal(text));
    if (!(v >= FrequencyGrid::kMinPoints)) return FrequencyGrid::kMinPoints;
    if (v >= FrequencyGrid::kMaxPoints) return FrequencyGrid::kMaxPoints;
    return static_cast<int32_t>(std::trunc(v));
}

}  // namespace

const std::array<FreqUnit, 3>& FreqUnits() {
    static const std::array<FreqUnit, 3> units = {{{"kHz", 1E3}, {"MHz", 1E6}, {"GHz", 1E9}}};
    return units;
}

// Only clamps that cannot cut a number short act while typing. The design frequency is never
// rewritten here; its floor waits for FreqFieldOnLeave.
std::optional<std::string> FreqFieldOnChange(FreqField f, std::string_view text) {
    if (Unfinished(text)) return std::nullopt;
    const double v = SafeVal(text);
    switch (f) {
        case FreqField::Start:
        case FreqField::Stop:
            if (v < 0) return std::string("0.000");
            break;
        case FreqField::Points:
            if (std::fabs(v) > FrequencyGrid::kMaxPoints) return std::to_string(FrequencyGrid::kMaxPoints);
            break;
        case FreqField::DesignFreq:
            break;
    }
    return std::nullopt;
}

// Examples: a start of "-2" becomes 0 formatted "#0.000", a design frequency of "0" becomes 0.001,
// and points "1" become the minimum point count.
std::string FreqFieldOnLeave(FreqField f, std::string_view text) {
    double v = SafeVal(text);
    switch (f) {
        case FreqField::Start:
        case FreqField::Stop:
            return Format(std::max(v, 0.0), "#0.000");
        case FreqField::DesignFreq:
            return Format(std::max(v, kMinDesignFreq), "#0.000");
        case FreqField::Points:
            return std::to_string(PointsFromText(text));
    }
    // Reached only for a FreqField value outside the four named ones; the text comes back
    // unchanged.
    return std::string(text);
}

// Example: "1.5" from MHz (1E6) to kHz (1E3) is 1.5 x 1E6 / 1E3 = 1500, formatted "1500.000".
std::string FreqTextInUnit(std::string_view text, double fromScale, double toScale) {
    return Format(SafeVal(text) * fromScale / toScale, "#0.000");
}

// Example: low 1 MHz, high 5 MHz, 200 points gives 2 x 200 x 5 / 4 = 500. Equal limits divide by
// zero, so callers use it only on a grid that has passed its checks.
double AliasNeed(double low, double high, int32_t points) { return 2.0 * points * high / (high - low); }

int32_t RecordForNeed(double need) {
    if (!(need >= 1)) return TimeRecord::kSizes.front();
    // Always strictly above: 500 gives floor(8.97) + 1 = 9, so 512, and an exact 512 gives 1024. A
    // need below 1 or a NaN takes the smallest size at the line above.
    const double exponent = std::floor(std::log2(need)) + 1;
    // Any need of at least half the largest size (an exponent of its log2 or more) maps to the
    // largest size.
    if (exponent >= std::log2(kLargestRecord)) return kLargestRecord;
    return static_cast<int32_t>(std::exp2(exponent));
}

FreqEntryOutcome ApplyFreqEntry(Design& d, const FreqEntry& e) {
    // The negated test also rejects a NaN scale.
    if (!(e.unitScale > 0)) throw QuellonError(kErrInvalidCall, "no frequency unit is chosen");
    // Negative texts count as 0, as the boxes show them.
    double low = std::max(SafeVal(e.start), 0.0) * e.unitScale;
    if (low == 0) low = 1E-5;  // the grid's start must be above 0 Hz for the time record
    double high = std::max(SafeVal(e.stop), 0.0) * e.unitScale;
    // The range is ordered before FrequencyGrid::Checked sees it, so typing the limits in reverse
    // is accepted.
    if (low > high) std::swap(low, high);
    const int32_t points = PointsFromText(e.points);
    const FrequencyGrid grid = FrequencyGrid::Checked(low, high, points);

    FreqEntryOutcome out;
    // The comparison uses the grid as FrequencyGrid::Checked returned it, not the raw texts.
    out.gridChanged = grid.low != d.FreqLow || grid.high != d.FreqHigh || grid.points != d.NumFreqPoints;
    // All edits go to a copy that replaces d only at the end, so a throw from either Checked call
    // leaves the design as it was.
    Design n = d;
    n.FreqUnitName = e.unitName;
    n.FreqUnitScale = static_cast<float>(e.unitScale);
    n.FreqLow = grid.low;
    n.FreqHigh = grid.high;
    n.NumFreqPoints = grid.points;

    // The alias guard: the record must hold twice the grid's highest frequency.
    double need = AliasNeed(n.FreqLow, n.FreqHigh, n.NumFreqPoints);
    if (need > kLargestRecord) {
        // Even the largest record cannot hold the grid: raise the stop frequency the least that
        // lets it, rounded up to the next whole thousandth of the display unit.
        const double share = 2.0 * n.NumFreqPoints / kLargestRecord;
        // need <= L holds when high >= low / (1 - 2P/L). Example: P 16000, L 65536, low 1 MHz
        // gives share 0.48828 and stop 1.954198 MHz.
        double stop = n.FreqLow / (1 - share);
        // Adding 2 thousandths before flooring lands above the exact bound: 1954.198 + 2 floors to
        // 1956, so 1.956 MHz, whose need is about 65472.
        stop = std::floor(stop * 1000 / e.unitScale + 2) * e.unitScale / 1000;
        n.FreqHigh = FrequencyGrid::Checked(n.FreqLow, stop, n.NumFreqPoints).high;
        need = AliasNeed(n.FreqLow, n.FreqHigh, n.NumFreqPoints);
        out.stopRaised = true;
        out.gridChanged = true;
    }
    // The time record only grows here: a need of 500 raises 256 to 512, but an existing 1024
    // stays.
    if (n.NumTimePoints < need) n.NumTimePoints = RecordForNeed(need);

    // The design frequency: the piezoelectric layers keep their thickness in wavelengths.
    double des = SafeVal(e.designFreq);
    // A zero, negative or unreadable design frequency leaves the stored one and the layers as they
    // were.
    if (des > 0) {
        des = std::max(des, kMinDesignFreq) * e.unitScale;
        const double old = n.DesignFreq;
        n.DesignFreq = des;
        // Scaling by old / des keeps thickness times frequency constant: doubling the frequency
        // halves each layer. Without a finite positive old frequency there is no ratio, so the
        // layers stay as they are.
        if (old > 0 && std::isfinite(old) && old != des)
            for (int k = 1; k <= n.NumPiezoLayers && k <= kMaxPiezoLayers; ++k) n.PiezoThick[k] *= old / des;
    }

    if (out.gridChanged) {
        // Responses of the old grid do not belong to the new one; the calculation refills them.
        for (FreqArray* a : {&n.ZinElecRe, &n.ZinElecIm, &n.ZinAcRe, &n.ZinAcIm, &n.EffTx, &n.EffRx,
                             &n.TxTFRe, &n.TxTFIm, &n.RxTFRe, &n.RxTFIm, &n.TwoWayTFRe, &n.TwoWayTFIm})
            std::fill(a->begin(), a->end(), 0.0);
        // The calculation stamp is emptied along with the responses it described.
        n.CalcDateTime.clear();
        // The loop is inclusive because a grid of n steps has n + 1 points; the table size still
        // bounds it.
        for (int i = 0; i <= n.NumFreqPoints && i < static_cast<int>(n.LoadFrontRe.size()); ++i) {
            n.LoadFrontRe[i] = n.ZLoadFront;
            n.LoadFrontIm[i] = 0;
            n.LoadBackRe[i] = n.ZLoadBack;
            n.LoadBackIm[i] = 0;
        }
    }
    d = std::move(n);
    return out;
}

std::string StopRaisedText(const Design& d) {
    // FreqHigh is divided back into the display unit, so a raised stop of 1.956E6 Hz shows as
    // 1.956 in MHz.
    return "Current frequency values will result in aliasing of the time waveform.\r\n"
           "To eliminate the aliasing, the stop frequency has been increased to: \r\n"
           "Stop frequency = " +
           Format(d.FreqHigh / d.FreqUnitScale, "0.000 ") + d.FreqUnitName;
}

// ---- Time window points -------------------------------------------------------------------------

int TimeOptionIndex(int32_t points) {
    // A linear search, so any size not in TimeRecord::kSizes gives -1.
    for (size_t k = 0; k < TimeRecord::kSizes.size(); ++k)
        if (TimeRecord::kSizes[k] == points) return static_cast<int>(k);
    return -1;
}

bool TimeSizeEnabled(const Design& d, int32_t points) {
    // The largest size stays selectable even when it cannot hold the grid, because ApplyFreqEntry
    // then raises the stop instead.
    if (points == kLargestRecord) return true;
    // With no valid grid there is no need to compute, so every size is offered.
    if (!FrequencyGrid::Problem(d.FreqLow, d.FreqHigh, d.NumFreqPoints).empty()) return true;
    const double need = AliasNeed(d.FreqLow, d.FreqHigh, d.NumFreqPoints);
    const double exponent = std::floor(std::log2(need)) + 1;
    // The same exponent as RecordForNeed: a need of 500 gives 9, so 256 is disabled and 512 and
    // above are enabled.
    return std::log2(points) >= exponent;
}

TimeParameters TimeRelatedParameters(Session& s, int32_t n) {
    const Design& d = s.design;
    TimeParameters t;
    t.startFreq = "Start frequency " + s.sig.FreqLowText + " " + d.FreqUnitName;
    t.stopFreq = "Stop frequency " + s.sig.FreqHighText + " " + d.FreqUnitName;
    // This is n times the frequency step. Example: 1 to 5 MHz over 200 points with n = 512 gives a
    // 20 kHz step and a rate of 10.24 MHz.
    const double rate = (d.FreqHigh - d.FreqLow) * n / d.NumFreqPoints;
    // A zero, negative or non-finite rate leaves the sample rate and window texts empty and the
    // time unit unchanged.
    if (!(rate > 0) || !std::isfinite(rate)) return t;
    const double window = (n - 1) / rate;
    // The time unit must be chosen before tMax is formatted with TimeUnitScale and TimeUnitName
    // below.
    GetTimeScale(s, window);
    t.sampleRate = "Waveform sample rate " + Format(rate / d.FreqUnitScale, "##0.##0 ") + d.FreqUnitName;
    t.tMax = "Max. time window " + Format(window / s.plot.TimeUnitScale, "##0.##0 ") + s.plot.TimeUnitName;
    return t;
}

// ---- Plot scales --------------------------------------------------------------------------------

void ApplyPlotScaleEntry(Session& s, const PlotScaleEntry& e) {
    PlotState& p = s.plot;
    const Design& d = s.design;
    if (!IsTrue(p.AmplAuto)) {
        auto manual = [](const std::string& maxText, const std::string& minText, float engr, float& max,
                         float& min) {
            max = static_cast<float>(SafeVal(maxText) * engr);
            min = static_cast<float>(SafeVal(minText) * engr);
            // Equal ends: one unit of the shown scale wider (one stored unit would not show
            // with a multiplier of 1000, and would swamp a multiplier of 1E-6).
            if (max == min) max = static_cast<float>(max + engr);
        };
        manual(e.leftMax, e.leftMin, p.Y1Engr, p.Y1Max, p.Y1Min);
        manual(e.rightMax, e.rightMin, p.Y2Engr, p.Y2Max, p.Y2Min);
    } else {
        // Example: a log range of "-300" becomes 200 and "0.5" becomes 1. The stored log range is
        // untouched on a linear scale.
        if (IsTrue(p.LogScale)) p.LogRange = std::clamp(std::fabs(SafeVal(e.logRange)), 1.0, 200.0);
        // Example: "3" becomes 5 %.
        p.AmplWindowPct = static_cast<float>(std::clamp(std::fabs(SafeVal(e.amplWindow)), 5.0, 100.0));
    }

    // A frequency plot with FreqAuto set stores no window at all.
    if (IsTimePlot(p.PlotNo)) {
        if (IsTrue(p.TimeAuto)) {
            // Unlike the other fields the sign is kept, so a negative text clamps to 0.25. The
            // return skips the manual window entirely.
            p.TimeWindowPct = static_cast<float>(std::clamp(SafeVal(e.timeWindowPct), 0.25, 99.5));
            return;
        }
        const double rate = s.sig.SampleFreq;
        const double tmax = s.sig.TMax;
        // This must come before any division by the rate below.
        if (!(rate > 0)) Raise(kErrDivZero);
        const double unit = p.TimeUnitScale > 0 ? p.TimeUnitScale : 1.0;
        double start = std::fabs(SafeVal(e.timeLower)) * unit;
        double stop = std::fabs(SafeVal(e.timeUpper)) * unit;
        if (stop < start) std::swap(start, stop);
        // Keeping the start at or below 95 % of TMax leaves at least 5 % of the record to show.
        start = std::clamp(start, 0.0, 0.95 * tmax);
        stop = std::min(stop, tmax);
        // Rounded to the nearest sample. Example: rate 10 MHz, start 2.34 µs gives 23.4 + 0.5,
        // floored to 23.
        int32_t first = static_cast<int32_t>(std::floor(rate * start + 0.5));
        int32_t last = static_cast<int32_t>(std::floor(rate * stop + 0.5));
        const int32_t lastSample = d.NumTimePoints - 1;
        if (last <= first) {
            // A window of no samples cannot be scaled: one sample step wide.
            if (first >= lastSample) first = lastSample - 1;
            last = first + 1;
        }
        p.PlotFirst = first;
        p.PlotLast = last;
        // The stored times come from the snapped indices, so they fall on sample instants rather
        // than on the typed values.
        p.TStart = first / rate;
        p.TStop = last / rate;
    } else if (!IsTrue(p.FreqAuto)) {
        const double step = FrequencyGrid::Of(d).StepHz();
        double start = std::fabs(SafeVal(e.freqLower)) * d.FreqUnitScale;
        double stop = std::fabs(SafeVal(e.freqUpper)) * d.FreqUnitScale;
        if (stop < start) std::swap(start, stop);
        // The start is held between FreqLow and 95 % of FreqHigh, for the same reason as the time
        // window.
        start = std::min(std::max(start, d.FreqLow), 0.95 * d.FreqHigh);
        stop = std::min(stop, d.FreqHigh);
        // Rounded to the nearest point. Example: FreqLow 1 MHz, step 20 kHz, start 1.031 MHz gives
        // 1.55 + 0.5, floored to 2.
        int32_t first = static_cast<int32_t>(std::floor((start - d.FreqLow) / step + 0.5));
        int32_t last = static_cast<int32_t>(std::floor((stop - d.FreqLow) / step + 0.5));
        first = std::clamp(first, 0, d.NumFreqPoints);
        last = std::clamp(last, 0, d.NumFreqPoints);
        if (last <= first) {
            // The same one-step widening as the time window, against the last frequency point.
            if (first >= d.NumFreqPoints) first = d.NumFreqPoints - 1;
            last = first + 1;
        }
        p.PlotFirst = first;
        p.PlotLast = last;
        // Example: point 2 with a 20 kHz step from 1 MHz stores 1.04E6 Hz.
        p.FStart = static_cast<float>(first * step + d.FreqLow);
        p.FStop = static_cast<float>(last * step + d.FreqLow);
    }
}

}  // namespace quellon
