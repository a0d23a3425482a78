// The one-dimensional thickness-mode model of a design: piezoelectric layers, face and back layers,
// loads and the matching network, evaluated one frequency at a time.
#pragma once

#include <array>
#include <vector>

#include "calc/network_model.h"
#include "calc/two_port.h"
#include "model/design.h"

namespace quellon::calc {

constexpr double kEpsilon0 = 8.85E-12;  // F/m, the value the piezo constants use
constexpr double kTwoPi = 6.283185307179586;
constexpr double kInfiniteImpedance = 1e30;  // stored for an open circuit (ohm or rayl)

// What a passive layer becomes at exactly 0 Hz: the limit of its chain matrix as f -> 0, which
// the attenuation law decides (the modulus rho omega^2 / k^2 vanishes there when the loss falls
// more slowly than in proportion to frequency).
enum class StaticLimit {
    Passes,    // force and velocity pass unchanged (no loss, or loss exponent above 1/2)
    Creeps,    // exponent exactly 1/2: velocity gains a term in proportion to the force (staticC)
    NoForce,   // exponent below 1/2, or a loss independent of frequency: the layer carries no force
};

// A passive layer as a viscoelastic line in force and particle velocity: wave number
// k = omega / v - j alpha, characteristic impedance rho omega A / k.
struct PassiveLayer {
    double z = 0;          // mechanical impedance rho v A of the lossless material, N s/m
    double tof = 0;        // thickness / velocity, s
    double lossNp = 0;     // attenuation over the thickness at lossRefHz, Np
    double lossRefHz = 0;  // 0: frequency-independent
    double lossExp = 0;
    double lnLossRef = 0;   // ln(lossRefHz)
    double invLossRef = 0;  // 1 / lossRefHz
    double invZ = 0;        // 1 / z
    StaticLimit atZeroHz = StaticLimit::Passes;
    Cx staticC;         // Creeps: the 0 Hz chain matrix is [1 0; staticC 1], s/kg
    int dispSlot = -1;  // velocity dispersion slot, -1 when dispersion is off
};

// The chain matrix of a passive layer at freqHz > 0 with its velocity scaled by dispFactor,
// itself scaled so that very lossy layers stay finite: the true matrix is exp(logScale) times the
// returned one (logScale is increased).
Mat2 PassiveLayerMatrix(const PassiveLayer& p, double freqHz, double dispFactor, double& logScale);

// A piezoelectric layer from the constitutive relations T = c^D S - h D, E = -h S + D / eps^S.
struct PiezoLayer {
    Cx z;          // rho v* A with the complex stiffness c^D (1 + j tan dm), N s/m
    Cx tof;        // thickness / v*, s
    double h = 0;  // piezoelectric constant, V/m, signed by the polarity
    Cx invC0;      // 1 / C0 with the complex permittivity eps^S (1 - j tan de), 1/F
    int dispSlot = -1;
};

enum class Connection { Single, Series, Parallel };

struct TransducerModel {
    std::vector<PassiveLayer> face, back;  // index 0 touches the piezoelectric element
    std::array<PiezoLayer, 2> piezo{};     // [0] rear (layer 1), [1] front (layer 2)
    Connection connection = Connection::Single;
    double areaFront = 0;  // area of the outermost front layer, m^2
    double areaBack = 0;
    std::vector<NetElement> net;  // row 1 (electronics) first
    double xmtrZ = 0, rcvrZ = 0;
};

// Reads and checks the inputs of a design. Throws QuellonError (5) naming the offending input.
TransducerModel BuildModel(const Design& d);

// Relative velocity of every dispersion slot at one frequency point (1 = no dispersion).
using DispersionFactors = std::array<double, kDispSlots>;
DispersionFactors NoDispersion();

// Advances a layer's phase (and, for a loss proportional to frequency or constant, its decay) from
// one point of the uniform grid to the next by a rotation instead of a sine, cosine and
// exponential; re-anchored exactly every kAnchorEvery points, so the rounding never accumulates
// beyond a few units in the last place.
struct LayerStepper {
    static constexpr int kAnchorEvery = 32;
    int left = 0;                 // steps before the next exact anchor
    double c = 1, s = 0, e2 = 1;  // cos b, sin b, exp(-2 |a|) at the current point
    double dc = 1, ds = 0, de2 = 1;
    double m = 0, dm = 0;  // |a| and its step
};

// State carried from one grid point to the next by CalcResponses (grid index and step given).
struct GridWalk {
    int index = 0;
    double stepHz = 0;
    std::array<LayerStepper, kMaxStackLayers> face{}, back{};
};

// Every stored response at one frequency (units of the design's response arrays).
struct PointResponse {
    Cx zinElec;   // ohm, at the network input
    Cx zinAc;     // rayl, into the front face, electrical side on the network and RcvrZ
    Cx txTF;      // Pa of launched pressure per volt of transmitter EMF
    Cx rxTF;      // volt across RcvrZ per MPa of blocked (twice the incident) pressure
    Cx twoWayTF;  // txTF x rxTF x 1E-6
    double effTx = 0;
    double effRx = 0;
};

// Evaluates the model at frequency freqHz (>= 0) with the effective front and back loads (rayl).
// walk (optional) lets layers without dispersion advance from the previous grid point.
PointResponse EvaluatePoint(const TransducerModel& m, double freqHz, Cx loadFront, Cx loadBack,
                            const DispersionFactors& disp, GridWalk* walk = nullptr);

}  // namespace quellon::calc
