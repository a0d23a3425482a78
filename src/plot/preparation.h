// Preparation steps that PlotSelect applies to WorkData: attenuation in the load medium, magnitude
// and phase, and the phase display options (unwrapped phase, delay).
#pragma once

#include <cstdint>
#include <vector>

#include "model/plot_state.h"

namespace quellon {

struct Session;

// Attenuation L * A * (f/Fo)^n dB per pass, applied to both members of WorkData points
// 0..NumFreqPoints as the gain 10^(-passes * dB / factor). Does nothing unless AttenEnable.
// factor: 20 for amplitude ratios, 10 for power ratios.
void AttenCalc(Session& s, int factor, int passes);

// (Re, Im) -> (magnitude, phase in degrees) for i = 0..last, reading src(i + offset) (offset
// rounded to the nearest integer). src and dst may be the same array.
void PolarConvert(Session& s, int32_t last, const std::vector<Cpx>& src, std::vector<Cpx>& dst,
                  double offset);

// Applies PhaseMode to the phase (second member) of WorkData: 0 leaves it, 1 unwraps it, 2 unwraps
// it and turns it into the delay -(dphi/df)/360 in seconds, negative delays shown as 0.
void PhaseDelay(Session& s);

}  // namespace quellon
