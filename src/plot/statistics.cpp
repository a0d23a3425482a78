// Centre frequency, bandwidth, pulse width and peak of the current plot.
#include "plot/statistics.h"

#include <cfloat>
#include <cmath>

#include "model/session.h"
#include "plot/plot_log.h"
#include "util/checked_math.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

// Fractions of the maximum. The level compared against the data is the fraction times the maximum,
// and the row label is factor x log10 of the fraction.
constexpr double kLevels[3] = {0.5, 0.1, 0.01};

void CheckRange(const std::vector<double>& data, int32_t first, int32_t last) {
    // This rejects the range before any indexing; an empty vector always fails, since last >= 0 >=
    // size.
    if (first < 0 || last < first || static_cast<size_t>(last) >= data.size()) Raise(kErrSubscript);
}

}  // namespace

// Unlike CrossLevel this clamps the range instead of raising; an empty range leaves the starting
// values in max and min.
void ArrayMaxMin(const std::vector<double>& data, int32_t first, int32_t last, double& max, double& min) {
    max = -1E100;
    min = 1E100;
    if (first < 0) first = 0;
    if (last >= static_cast<int32_t>(data.size())) last = static_cast<int32_t>(data.size()) - 1;
    for (int32_t i = first; i <= last; ++i) {
        const double v = data[i];
        if (v > max) max = v;
        if (v < min) min = v;
    }
}

void CrossLevel(const std::vector<double>& data, int32_t first, int32_t last, double level, float& low,
                float& high) {
    CheckRange(data, first, last);
    const float lv = static_cast<float>(level);

    int32_t lo = last;
    for (int32_t i = first; i <= last; ++i) {
        if (static_cast<float>(data[i]) > lv) {
            lo = i;
            break;
        }
    }
    // Interpolation needs the neighbour lo - 1, so it is used only strictly inside. Example: 0.4
    // then 0.6 about a level of 0.5 gives (lo - 1) + 0.5.
    if (first < lo && lo < last)
        low = static_cast<float>((lo - 1) + (level - data[lo - 1]) / (data[lo] - data[lo - 1]));
    else
        low = static_cast<float>(lo);

    int32_t hi = first;
    for (int32_t j = last; j >= first; --j) {
        if (static_cast<float>(data[j]) > lv) {
            hi = j;
            break;
        }
    }
    // The mirror case: hi < last guarantees hi + 1 exists.
    if (first < hi && hi < last)
        high = static_cast<float>(hi + (data[hi] - level) / (data[hi] - data[hi + 1]));
    else
        high = static_cast<float>(hi);
}

void CFBWCalc(Session& s, const std::vector<double>& data, int factor) {
    Trapped(s.host, "CFBWCalc", "PLOTIT", [&] {
        const Design& d = s.design;
        auto& t = s.plot.CFBWTable;
        const int32_t n = d.NumFreqPoints;
        // The count is checked before the table rows are cleared.
        if (n < 0 || n > kMaxFreqPoints) Raise(kErrSubscript);
        // No stale values from an earlier plot survive an error below.
        for (int r = 3; r <= 5; ++r)
            for (int c = 0; c < kCFBWCols; ++c) t[r][c].clear();

        double mx, mn;
        // The range 0..n is inclusive, so n + 1 points.
        ArrayMaxMin(data, 0, n, mx, mn);
        t[2] = {"dB", d.FreqUnitName, d.FreqUnitName, "% CF"};
        const double step = s.sig.FreqStep;
        for (int k = 0; k < 3; ++k) {
            const int r = 3 + k;
            double p = kLevels[k];
            t[r][0] = Format(factor * log10(p), "0");
            float low, high;
            CrossLevel(data, 0, n, p * mx, low, high);
            if (low > high) continue;  // no point above the level: no centre frequency or band
            // A fractional index becomes hertz, then display units. Example: 10.5 x 20 kHz + 1 MHz
            // = 1.21 MHz.
            const double fl = CheckedDiv(low * step + d.FreqLow, d.FreqUnitScale);
            const double fh = CheckedDiv(high * step + d.FreqLow, d.FreqUnitScale);
            const double sum = fl + fh;
            // Two decimals once the centre, sum / 2, reaches 50 units.
            const char* pattern = sum >= 100 ? "0.00" : "0.000";
            // The width relative to the centre: (fh - fl) / ((fl + fh) / 2) x 100. Example: fl
            // 1.21 and fh 2.79 give 1.58 x 200 / 4 = 79.
            const double percent = CheckedDiv((fh - fl) * 200, sum);
            t[r][1] = Format(sum / 2, pattern);
            t[r][2] = Format(fh - fl, pattern);
            t[r][3] = Format(percent, "0.00");
        }
    });
}

void PulseWidthCalc(Session& s, const std::vector<double>& data) {
    Trapped(s.host, "PulseWidthCalc", "PLOTIT", [&] {
        const Design& d = s.design;
        auto& t = s.plot.PulseWidthTable;
        const int32_t npts = d.NumTimePoints;
        if (npts < 1 || npts > kWfmCap) Raise(kErrSubscript);
        for (int r = 2; r <= 4; ++r)
            for (int c = 0; c < kPulseWidthCols; ++c) t[r][c].clear();

        double mx, mn;
        ArrayMaxMin(data, 0, npts - 1, mx, mn);
        double peak = mx;
        // The peak is the larger magnitude, so a pulse that swings mostly negative is measured
        // against its trough.
        if (std::fabs(mn) > mx) peak = std::fabs(mn);
        t[1] = {"dB", s.plot.TimeUnitName};
        // Dividing a sample index by this gives a time in the display unit: index / SampleFreq is
        // in seconds, and dividing by TimeUnitScale converts it.
        const double perSample = s.plot.TimeUnitScale * s.sig.SampleFreq;
        for (int k = 0; k < 3; ++k) {
            const int r = 2 + k;
            double p = kLevels[k];
            t[r][0] = Format(20 * log10(p), "0");
            float t1, t2;
            CrossLevel(data, 0, npts / 2, p * peak, t1, t2);
            if (t1 > t2) continue;  // the first half of the record never rises above the level
            const double width = CheckedDiv(t2, perSample) - CheckedDiv(t1, perSample);
            t[r][1] = Format(width, "0.000");
        }
        // The check guards the cast to float below.
        if (std::fabs(peak) > FLT_MAX) Raise(kErrOverflow);
        s.plot.PeakAmpl = static_cast<float>(peak);
    });
}

}  // namespace quellon
