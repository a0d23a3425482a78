// Independent reference for the response engine's tests: the whole transducer assembled as one
// linear system of interface velocities and electrode currents, with each piezoelectric layer as the
// Mason three-port impedance matrix or as the KLM circuit, solved by Gaussian elimination.
// Valid at frequencies where no layer is a whole number of half waves (the impedance-matrix forms
// are singular there); the engine itself has no such points.
#pragma once

#include <complex>

#include "model/design.h"

namespace quellon::calcref {

using Cx = std::complex<double>;

enum class PiezoForm { Mason, Klm };

struct RefResponse {
    Cx zinElec, zinAc, txTF, rxTF, twoWay;
    double effTx = 0, effRx = 0;
    double backPowerOverInput = 0;  // transmit: acoustic power into the back load / electrical power in
};

// Responses of design d at frequency f (> 0) with constant front and back loads (rayl) and the
// design's dispersion data at frequency index i (ignored when dispersion is off).
RefResponse Reference(const Design& d, double f, Cx loadFront, Cx loadBack, PiezoForm form,
                      int dispIndex = 0);

}  // namespace quellon::calcref
