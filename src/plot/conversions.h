// Plot data conversions: from WorkData (or the waveform arrays of the time responses) to the drawn
// pairs PlotData, the statistics input StatData and the flags the statistics panel reads.
#pragma once

#include <cstdint>
#include <vector>

#include "model/plot_state.h"

namespace quellon {

struct Session;

// Converts the current plot in the selected list entry, computes its statistics and axis scales,
// then draws through session.hooks.DrawPlot. Callers pass PlotNo. Returns false when the
// conversion reported an error.
bool PlotConvertDataType(Session& s, int16_t n);

// entry 0 "Linear" or 1 "Log" of a magnitude in WorkData; factor 20 amplitude, 10 power.
void LinLogConvert(Session& s, int entry, int factor);
// Impedance forms (list kind 1) of the (R, X) pairs in WorkData.
void ReImConvert(Session& s, int entry);
// Waveform forms (list kind 3) of one signal given as in-phase, quadrature and spectrum (dB) arrays.
void WfmConvert(Session& s, int entry, int plotNo, const std::vector<double>& inph,
                const std::vector<double>& quad, const std::vector<double>& specDb, std::vector<Cpx>& dst);
// Velocity dispersion of the selected layer (plots 51 to 53).
void VDispConvert(Session& s);
// Keeps PlotData(0..NumFreqPoints) within 1E-38 .. 1E38 in magnitude (zeros stay zero).
void LimitPdata(Session& s);

}  // namespace quellon
