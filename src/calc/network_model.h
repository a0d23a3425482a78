// The electrical matching network: each row of the design's element table as a two-port.
#pragma once

#include <vector>

#include "calc/two_port.h"
#include "model/design.h"
#include "network/element_catalogue.h"

namespace quellon::calc {

// Element kinds as stored in column 0 of a network row: the catalogue's.
using network::NetKind;
using enum network::NetKind;

// Propagation velocity of a coaxial cable as a fraction of the speed of light: solid polyethylene
// dielectric, as in the common 50-ohm and 75-ohm cables.
constexpr double kCableVelocityFactor = 0.66;
constexpr double kSpeedOfLight = 299792458.0;
constexpr double kNeperPerDb = 0.11512925464970229;  // ln(10) / 20

struct NetElement {
    int row = 0;   // 1-based row of the design's table
    int kind = 0;  // NetKind
    double c1 = 0, c2 = 0, c3 = 0, c4 = 0;
};

// Reads the rows up to the first empty one. Throws QuellonError (5) for a row the engine cannot
// model, naming the row.
std::vector<NetElement> ReadNetwork(const Design& d);

// Chain matrix of the element at angular frequency w > 0. Cables come scaled as ScaledLine does and
// add their scale to logScale.
Mat2 NetElementAbcd(const NetElement& e, double w, double& logScale);

// Impedance at 0 Hz as a projective pair p / q (q = 0: open circuit). Transforms the impedance
// seen at the element's output into the one seen at its input.
void NetElementDc(const NetElement& e, double& p, double& q);

}  // namespace quellon::calc
