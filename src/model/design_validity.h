// What makes a design valid: the frequency grid, the time record and the counts that the design
// file reader takes, in one place for the reader, the writer, the response engine and the dialogs.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "model/design.h"

namespace quellon {

// The frequency grid: NumFreqPoints steps from FreqLow to FreqHigh (points + 1 values). Valid when
// both limits are finite, 0 <= low < high, and points is 2 to 16000 (the arrays hold 16001 values).
struct FrequencyGrid {
    static constexpr int32_t kMinPoints = 2;
    static constexpr int32_t kMaxPoints = kMaxFreqPoints;

    double low = 0;
    double high = 0;
    int32_t points = 0;

    // Why these values make no grid, in words for the user; empty when they do.
    [[nodiscard]] static std::string Problem(double low, double high, int32_t points);
    // The grid; raises QuellonError 5 with Problem() as its description when the values make none.
    [[nodiscard]] static FrequencyGrid Checked(double low, double high, int32_t points);
    [[nodiscard]] static FrequencyGrid Of(const Design& d) {
        return Checked(d.FreqLow, d.FreqHigh, d.NumFreqPoints);
    }

    double StepHz() const { return (high - low) / points; }
    double At(int32_t i) const { return low + i * (high - low) / points; }
};

// The time record of the transforms: one of nine sizes, 256 to 65536 samples.
struct TimeRecord {
    static constexpr std::array<int32_t, 9> kSizes = {256, 512, 1024, 2048, 4096, 8192, 16384, 32768, 65536};

    int32_t points = 0;

    [[nodiscard]] static bool IsSize(int32_t n);
    [[nodiscard]] static std::string Problem(int32_t points);
    [[nodiscard]] static TimeRecord Checked(int32_t points);
    [[nodiscard]] static TimeRecord Of(const Design& d) { return Checked(d.NumTimePoints); }
};

// Why the design reader would refuse this design, in words for the user; empty when it would take
// it. Covers every count that sizes a part of the file (layers, grid, time record, excitation) and
// the frequency display unit (above 0 Hz) and the rules between fields (a tone burst's point count
// is its last sample index). Values that are
// not finite are found while writing (they have no text).
[[nodiscard]] std::string DesignProblem(const Design& d);

}  // namespace quellon
