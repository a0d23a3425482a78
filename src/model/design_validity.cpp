// What makes a design valid: the frequency grid, the time record and the counts of the file.
#include "model/design_validity.h"

#include <algorithm>
#include <cmath>

#include "util/error.h"

namespace quellon {

namespace {
// Builds the user's text for a count out of range, e.g. Range("the excitation type", 0, 2, 3)
// gives "the excitation type must be 0 to 2 (it is 3)".
std::string Range(const char* what, long lo, long hi, long value) {
    return std::string(what) + " must be " + std::to_string(lo) + " to " + std::to_string(hi) + " (it is " +
           std::to_string(value) + ")";
}
}  // namespace

// The checks run in order and only the first failure is reported, so a NaN limit reports
// finiteness rather than ordering.
std::string FrequencyGrid::Problem(double low, double high, int32_t points) {
    if (!std::isfinite(low) || !std::isfinite(high)) return "the frequency limits must be finite numbers";
    if (low < 0) return "the lower frequency limit must be 0 Hz or above";
    // Equal limits, e.g. 1000 and 1000, fail too, since StepHz would then be zero.
    if (!(low < high)) return "the upper frequency limit must be above the lower one";
    if (points < kMinPoints || points > kMaxPoints)
        return Range("the number of frequency points", kMinPoints, kMaxPoints, points);
    return {};
}

// Throws with exactly the text Problem returns, so a caller catching QuellonError can show it
// unchanged.
FrequencyGrid FrequencyGrid::Checked(double low, double high, int32_t points) {
    if (std::string why = Problem(low, high, points); !why.empty()) throw QuellonError(kErrInvalidCall, why);
    return FrequencyGrid{low, high, points};
}

bool TimeRecord::IsSize(int32_t n) { return std::find(kSizes.begin(), kSizes.end(), n) != kSizes.end(); }

std::string TimeRecord::Problem(int32_t points) {
    if (IsSize(points)) return {};
    // The listed sizes repeat kSizes and must be kept in step with it.
    return "the number of time points must be 256, 512, 1024, 2048, 4096, 8192, 16384, 32768 or 65536 (it is " +
           std::to_string(points) + ")";
}

TimeRecord TimeRecord::Checked(int32_t points) {
    if (std::string why = Problem(points); !why.empty()) throw QuellonError(kErrInvalidCall, why);
    return TimeRecord{points};
}

// Checks layer counts, then grid, time record, display unit and excitation, returning the first
// problem found.
std::string DesignProblem(const Design& d) {
    if (d.NumPiezoLayers < 1 || d.NumPiezoLayers > kMaxPiezoLayers)
        return Range("the number of piezoelectric layers", 1, kMaxPiezoLayers, d.NumPiezoLayers);
    if (d.NumFaceLayers < 0 || d.NumFaceLayers > kMaxStackLayers)
        return Range("the number of face layers", 0, kMaxStackLayers, d.NumFaceLayers);
    if (d.NumBackLayers < 0 || d.NumBackLayers > kMaxStackLayers)
        return Range("the number of back layers", 0, kMaxStackLayers, d.NumBackLayers);
    if (std::string why = FrequencyGrid::Problem(d.FreqLow, d.FreqHigh, d.NumFreqPoints); !why.empty()) return why;
    if (std::string why = TimeRecord::Problem(d.NumTimePoints); !why.empty()) return why;
    // Written with ! so that a NaN scale fails as well.
    if (!(d.FreqUnitScale > 0) || !std::isfinite(d.FreqUnitScale))
        return "the frequency display unit must be a positive number of hertz";
    if (d.ExciteType < 0 || d.ExciteType > 2) return Range("the excitation type", 0, 2, d.ExciteType);
    // The last sample index is only checked for excitation types 1 and 2; with type 0 any value
    // passes.
    if (d.ExciteType > 0 && (d.ExciteLastIndex < 0 || d.ExciteLastIndex >= kWfmCap))
        return Range("the last excitation sample index", 0, kWfmCap - 1, d.ExciteLastIndex);
    if (d.GenPoints < 0 || d.GenPoints >= kWfmCap)
        return Range("the tone burst's number of points", 0, kWfmCap - 1, d.GenPoints);
    // For example, type 1 with GenPoints 100 and ExciteLastIndex 99 is refused, while types 0 and
    // 2 need no match.
    if (d.ExciteType == 1 && d.GenPoints != d.ExciteLastIndex)
        return "the tone burst's number of points (" + std::to_string(d.GenPoints) +
               ") must be its last sample index (" + std::to_string(d.ExciteLastIndex) + ")";
    return {};
}

}  // namespace quellon
