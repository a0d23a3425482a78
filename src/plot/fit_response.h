// Fit to Response: a manual time window that frames the current time response, from where its
// envelope first rises above the log range below its peak to where it has fallen below it for
// good, with a margin on both sides.
#pragma once

#include <cstdint>
#include <vector>

namespace quellon {

struct Session;

struct SampleWindow {
    int32_t first = 0;
    int32_t last = 0;
};

// The window over an envelope (magnitudes, count samples) for a range of logRangeDb below its
// peak. The search stays in the first half of the record (the second half holds the transform's
// wrap-around of a causal response) unless the peak itself lies beyond it. The margin is a tenth of
// the framed span, at least two samples, within the record. The window is at least one sample
// step wide. An all-zero envelope frames the whole record.
SampleWindow FitWindow(const std::vector<double>& envelope, int32_t count, double logRangeDb);

// For a time plot: sets the manual time window (TimeAuto off, TStart, TStop, PlotFirst, PlotLast)
// around the envelope of the current response (the impulse response, or the excitation response
// for the excitation plots). Returns false, changing nothing, for other plots or an empty record.
bool FitTimeWindowToResponse(Session& s);

}  // namespace quellon
