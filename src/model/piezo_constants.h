// Derived constants of the piezoelectric layers and slot 0 of the face and back stacks.
#pragma once

#include "model/session.h"

namespace quellon {

// Permittivity of free space and 2 pi to the digits the derived constants are defined with
// (8.85E-12, not 8.854E-12).
constexpr double kEpsilon0 = 8.85E-12;
constexpr double kTwoPi = 6.28318530717958;

// Parallel resonant frequency, clamped capacitance, loss term and transformation ratio of layers
// 1 .. NumPiezoLayers. A failing step (zero thickness, permittivity, velocity, density or area) is
// reported as "ERROR in PiezoConstants of CALCS"; values computed before it stay, later ones keep
// their previous values. Returns true when every step ran. A loss tangent of 0 is a lossless
// material, not a failure: its loss term is +infinity.
bool PiezoConstants(Session& s);

// The quality factor 1 / tan delta of a loss tangent (electrical TanDe or mechanical TanDm): +infinity
// for a lossless material (tan delta 0), which every number text shows as "Inf".
double QualityFactor(double tanDelta);

// Element impedances and velocities and stack slot 0 (the two halves of the element). With one
// layer, layer 2 gets the default material and the connection becomes "None".
bool PiezoLayers(Session& s);

// The default material of piezoelectric layer 2 ("None", 2000 m/s, ...), thickness 0, polarity 1.
void InitPZLayer2(Design& d);

}  // namespace quellon
