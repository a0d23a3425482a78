// Plot statistics: centre frequency and bandwidth at -6/-20/-40 dB (or -3/-10/-20 dB for power
// quantities), pulse width at the same amplitude levels and the peak of a waveform, written as
// ready-formatted texts into CFBWTable and PulseWidthTable.
#pragma once

#include <cstdint>
#include <vector>

namespace quellon {

struct Session;

// Largest and smallest of data(first..last); max starts at -1E100, min at 1E100.
void ArrayMaxMin(const std::vector<double>& data, int32_t first, int32_t last, double& max, double& min);

// The outermost crossings of level: low = the first point above it seen from the start, high =
// the first seen from the end, interpolated linearly between points when inside (first, last).
// With no point above the level, low = last and high = first. Comparisons in single precision.
void CrossLevel(const std::vector<double>& data, int32_t first, int32_t last, double level, float& low,
                float& high);

// Centre frequency and bandwidth rows of CFBWTable from data(0..NumFreqPoints) (linear magnitudes).
// factor: 20 for amplitude ratios, 10 for power ratios.
void CFBWCalc(Session& s, const std::vector<double>& data, int factor);

// Pulse width rows of PulseWidthTable from data(0..NumTimePoints-1), searching the first half of
// the record; sets PeakAmpl.
void PulseWidthCalc(Session& s, const std::vector<double>& data);

}  // namespace quellon
