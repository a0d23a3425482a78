// Fit to Response: a manual time window around the current time response.
#include "plot/fit_response.h"

#include <algorithm>
#include <cmath>

#include "model/session.h"
#include "plot/catalogue.h"

namespace quellon {

SampleWindow FitWindow(const std::vector<double>& envelope, int32_t count, double logRangeDb) {
    // The count is capped at the envelope's size. Fewer than two samples give 0..count-1, or 0..0
    // when empty.
    count = std::min<int32_t>(count, static_cast<int32_t>(envelope.size()));
    if (count < 2) return {0, std::max<int32_t>(count - 1, 0)};
    // Finds the first index of the largest value; ties keep the earlier one.
    int32_t peak = 0;
    for (int32_t i = 1; i < count; ++i)
        if (envelope[i] > envelope[peak]) peak = i;
    const double top = envelope[peak];
    // A zero, negative, NaN or infinite peak frames the whole record.
    if (!(top > 0) || !std::isfinite(top)) return {0, count - 1};
    // The floor is the peak lowered by the range in dB, ignoring its sign. For example, 60 dB
    // gives top * 0.001.
    const double floorLevel = top * std::pow(10.0, -std::fabs(logRangeDb) / 20);
    // For example, count 1024 with peak 10 searches back from 511; a peak at 700 searches only at
    // the peak itself.
    const int32_t searchEnd = std::max(peak + 1, count / 2);

    int32_t first = peak, last = peak;
    // The peak always meets the floor, so this loop always sets first.
    for (int32_t i = 0; i <= peak; ++i)
        if (envelope[i] >= floorLevel) {
            first = i;
            break;
        }
    // Scanning backward keeps any dips below the floor between the peak and the tail inside the
    // window.
    for (int32_t i = searchEnd - 1; i >= peak; --i)
        if (envelope[i] >= floorLevel) {
            last = i;
            break;
        }
    // For example, a span of 300 gives a margin of 30 and a span of 5 gives 2. Both ends are then
    // clamped to the record.
    const int32_t margin = std::max<int32_t>(2, (last - first) / 10);
    first = std::max<int32_t>(0, first - margin);
    last = std::min<int32_t>(count - 1, last + margin);
    if (last <= first) last = std::min(first + 1, count - 1), first = last - 1;
    return {first, last};
}

bool FitTimeWindowToResponse(Session& s) {
    PlotState& p = s.plot;
    if (!IsTimePlot(p.PlotNo)) return false;
    const int32_t n = s.design.NumTimePoints;
    const double rate = s.sig.SampleFreq;
    const bool excitation = IsExcitationPlot(p.PlotNo);
    const std::vector<double>& re = excitation ? s.sig.ExcRespRe : s.sig.ImpulseRe;
    const std::vector<double>& im = excitation ? s.sig.ExcRespIm : s.sig.ImpulseIm;
    if (n < 2 || !(rate > 0) || re.size() < static_cast<size_t>(n) || im.size() < static_cast<size_t>(n))
        return false;
    std::vector<double> envelope(n);
    for (int32_t i = 0; i < n; ++i) {
        const double v = std::hypot(re[i], im[i]);
        // Non-finite magnitudes count as zero, so they cannot become the peak.
        envelope[i] = std::isfinite(v) ? v : 0;
    }
    const SampleWindow w = FitWindow(envelope, n, p.LogRange);
    // Automatic time scaling is turned off so that this window is kept; the times are the sample
    // indices over the rate.
    p.TimeAuto = kFalse;
    p.PlotFirst = w.first;
    p.PlotLast = w.last;
    p.TStart = w.first / rate;
    p.TStop = w.last / rate;
    return true;
}

}  // namespace quellon
