// The rules of the frequency scale, time window points and plot scale dialogs that need no
// widgets: entry clamps, what OK stores, the alias guard on the time record, and the related
// parameters the time dialog shows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/design.h"
#include "model/plot_state.h"

namespace quellon {

struct Session;

// ---- Frequency scale ----------------------------------------------------------------------------

struct FreqUnit {
    const char* name;
    double scale;  // Hz per unit
};
// kHz, MHz, GHz, in the order of the dialog's options.
const std::array<FreqUnit, 3>& FreqUnits();

// The fields of the frequency dialog.
enum class FreqField { Start, Stop, DesignFreq, Points };

// The text that replaces a field's text while it is typed, or nothing when it stays. Start and
// stop: a negative value becomes "0.000". Points: above 16000 becomes "16000". Lower limits wait
// for the user to leave the box, so that typing 0.5 or 1000 is not interrupted at its first digit.
std::optional<std::string> FreqFieldOnChange(FreqField f, std::string_view text);
// The field's text when the user leaves the box: frequencies "#0.000" (the design frequency at
// least 0.001), points the integer part of the magnitude within 2 .. 16000.
std::string FreqFieldOnLeave(FreqField f, std::string_view text);
// A frequency text in another unit: the same frequency in hertz, "#0.000".
std::string FreqTextInUnit(std::string_view text, double fromScale, double toScale);

// Time points that keep a grid of points steps from low to high free of aliasing:
// 2 x points x high / (high - low).
double AliasNeed(double low, double high, int32_t points);
// The record the frequency dialog chooses for a need: the next power of two above it, at most
// 65536.
int32_t RecordForNeed(double need);

struct FreqEntry {
    std::string unitName;
    double unitScale = 1E6;
    std::string start, stop, points, designFreq;
};
struct FreqEntryOutcome {
    bool gridChanged = false;  // limits or point count differ from the design's
    bool stopRaised = false;   // the largest record could not hold the grid: the stop was raised
};
// What OK stores: unit, limits (a zero start is 1E-5 Hz, a reversed range swapped), points,
// the alias guard on the time points, the design frequency (the piezoelectric layers scaled to
// stay tuned to it). When the grid changed, the stored responses are cleared (they belong to the
// old grid) and the effective loads become the real impedances (the complex tables hold values of
// the old grid's points). Raises QuellonError 5 with the reason when the values make no grid; the
// design is then unchanged.
FreqEntryOutcome ApplyFreqEntry(Design& d, const FreqEntry& e);
// The message box text when OK raised the stop frequency.
std::string StopRaisedText(const Design& d);

// ---- Time window points -------------------------------------------------------------------------

// The option index of a record size (0 for 256 .. 8 for 65536), or -1.
int TimeOptionIndex(int32_t points);
// Whether the option of a size may be chosen for the design's grid: sizes below the next power of
// two above the alias need are not, except the largest, which always may.
bool TimeSizeEnabled(const Design& d, int32_t points);

struct TimeParameters {
    std::string startFreq, stopFreq, sampleRate, tMax;
};
// The "Related parameters" texts for a record of n points of the session's design; chooses the
// time unit for the record's window (GetTimeScale).
TimeParameters TimeRelatedParameters(Session& s, int32_t n);

// ---- Plot scales --------------------------------------------------------------------------------

struct PlotScaleEntry {
    std::string leftMax, leftMin, rightMax, rightMin, logRange, amplWindow;
    std::string freqLower, freqUpper, timeLower, timeUpper, timeWindowPct;
};
// What OK stores for the current plot from the texts, under the current Auto flags: manual
// amplitude ranges, the log range (1 .. 200 dB), the autoscale span (5 .. 100 %), the time window
// percentage (0.25 .. 99.5) or the manual time window snapped to samples, or the manual frequency
// window snapped to the frequency points. A manual window whose ends snap to the same point is
// widened by one point step.
void ApplyPlotScaleEntry(Session& s, const PlotScaleEntry& e);

}  // namespace quellon
