// Axis scaling: the x window (frequency or time), the amplitude ranges of the left and right axes
// by the nice-number rules, engineering multipliers and prefixes, and the axis names and units.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/plot_state.h"

namespace quellon {

struct Session;

// The x window and its texts for PlotNo (automatic unless FreqAuto / TimeAuto are off).
void GetPlotFreqTimeScale(Session& s);

// With autoScale True (-1) computes the amplitude ranges from data over the current x window;
// otherwise keeps the current (manual) ranges. Always refreshes the four value texts and the
// two prefixes.
void GetAmplScale(Session& s, const std::vector<Cpx>& data, Flag autoScale);

// Linear and decibel automatic ranges of both members of data(first..last).
void AutoRange(Session& s, int32_t first, int32_t last, const std::vector<Cpx>& data);
void LogAutoRange(Session& s, int32_t first, int32_t last, const std::vector<Cpx>& data);

// Keeps magnitudes within 1E-12 .. 1E12 (zero stays zero) and widens equal ends by 1 %.
void Limit(float& max, float& min);
// Rounds to the nice mantissas 1, 1.5, 2, 3, 5, 7.5, 10 up or down; a zero x becomes 1E-30 first.
float RoundOff(float& x, bool up);
// Anchors a range spanning a decade or more at zero (or symmetric decade for opposite signs) and
// chooses the engineering multiplier.
void AdjustMag(float& max, float& min, float& multiplier);
// Prefix text of a multiplier: "p", "n", "u", "m", "", "K", "M", "G", "T", otherwise "?".
std::string EngrScale(float multiplier);

// LeftName, LeftUnit, RightName, RightUnit and PeakUnit for the plot and its selected list entry.
void GetAmplLabels(Session& s, int plotNo);

// The right axis of a time plot after its left range is known: it copies the left range for the
// forms that show a second waveform trace, or spans logRange below its top for a spectrum.
void TimeRightAxisFollowsLeft(PlotState& p, double logRange);

// The four axis end texts and the two prefixes from the current ranges and multipliers.
void RefreshAxisTexts(PlotState& p);

// The peak texts of a waveform plot: PeakText (one line, kept for the exports) and the window's
// peak caption (two lines for the excitation responses).
void UpdatePeakText(Session& s);

// What the drawing computes before it draws, for a session that has no drawing: the amplitude
// scale (GetAmplScale of PlotData with AmplAuto), the axis labels and the peak texts of waveform
// plots. The exports and statistics texts read these.
void PrepareAxes(Session& s);

}  // namespace quellon
