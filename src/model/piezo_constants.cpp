// Derived constants of the piezoelectric layers and slot 0 of the face and back stacks.
#include "model/piezo_constants.h"

#include <cmath>
#include <limits>

#include "util/error.h"

namespace quellon {

namespace {
// Every product goes through CheckFinite, so an overflow raises instead of passing infinity on.
double Mul(double a, double b) { return CheckFinite(a * b); }
}  // namespace

bool PiezoConstants(Session& s) {
    Design& d = s.design;
    return Trapped(s.host, "PiezoConstants", "CALCS", [&] {
        // Layer 0 is never computed here. The count is checked before PZMatl and PiezoThick are
        // indexed.
        if (d.NumPiezoLayers < 0 || d.NumPiezoLayers > kMaxPiezoLayers) Raise(kErrSubscript);
        for (int i = 1; i <= d.NumPiezoLayers; ++i) {
            const PiezoMaterial& m = d.PZMatl[i];
            const double v = m.LongVel, rho = m.Density, er = m.DielConst, kt = m.Coupling;
            const double t = d.PiezoThick[i], A = d.ElementArea, e0 = kEpsilon0;
            // Half-wave resonance v / 2t: 4000 m/s over a 1 mm layer gives 2 MHz.
            d.PiezoFp[i] = SafeDiv(v, Mul(2.0, t));
            // Parallel-plate capacitance A x er x e0 / t.
            d.PiezoC0[i] = SafeDiv(Mul(Mul(A, er), e0), t);
            double ratio = SafeDiv(rho, Mul(er, e0));
            if (ratio < 0) Raise(kErrInvalidCall);  // square root of a negative number
            double h = Mul(Mul(kt, v), std::sqrt(ratio));
            double Z = Mul(rho, v);
            // Since h squared is kt^2 v^2 rho / (er e0), the bracket reduces to 1 - kt^2; for
            // example, kt 0.5 gives 0.75.
            double bracket = 1.0 - SafeDiv(Mul(Mul(Mul(h, h), er), e0), Mul(Z, v));
            // A loss tangent of 0 is a lossless material: its loss term is infinite, not an error.
            d.PiezoLossTerm[i] = m.TanDe == 0 ? std::numeric_limits<double>::infinity()
                                              : SafeDiv(bracket, Mul(d.PiezoC0[i], m.TanDe));
            // The ratio h / (2 pi Fp Z A) reads the Fp stored just above, so Fp must be written
            // first.
            d.PiezoTransRatio[i] = SafeDiv(h, Mul(Mul(Mul(d.PiezoFp[i], kTwoPi), Z), A));
        }
    });
}

// A tan delta of 0.02 gives Q 50; a negative tangent gives a negative Q.
double QualityFactor(double tanDelta) {
    if (tanDelta == 0) return std::numeric_limits<double>::infinity();
    return 1.0 / tanDelta;
}

// PiezoLayers calls this when there is one layer, overwriting whatever layer 2 held.
void InitPZLayer2(Design& d) {
    PiezoMaterial& m = d.PZMatl[2];
    m.Name = "None";
    m.LongVel = 2000;
    m.ShearVel = 1000;
    m.Density = 1000;
    m.DielConst = 1;
    m.Coupling = 0;
    m.TanDe = 0;
    m.TanDm = 0;
    m.Vendor = "None";
    m.DataSource = "None";
    d.PiezoThick[2] = 0;
    d.PiezoPolarity[2] = 1;
}

bool PiezoLayers(Session& s) {
    Design& d = s.design;
    return Trapped(s.host, "PiezoLayers", "CALCS", [&] {
        d.PiezoRearZ = Mul(d.PZMatl[1].Density, d.PZMatl[1].LongVel);
        d.PiezoRearVel = d.PZMatl[1].LongVel;
        // Slot 0 of each stack is half the layer's thickness at area 1: a 1 mm layer gives 0.5 mm.
        d.BackThick[0] = d.PiezoThick[1] / 2;
        d.BackArea[0] = 1.0;
        // With one layer, the front side copies the back's impedance, velocity and slot 0. Any
        // other count, 0 included, takes its front values from layer 2.
        if (d.NumPiezoLayers == 1) {
            InitPZLayer2(d);
            d.PiezoFrontZ = d.PiezoRearZ;
            d.PiezoFrontVel = d.PiezoRearVel;
            d.FaceThick[0] = d.BackThick[0];
            d.FaceArea[0] = d.BackArea[0];
            d.PiezoConnect = 0;
            d.PiezoConnectName = "None";
            return;
        }
        d.PiezoFrontZ = Mul(d.PZMatl[2].Density, d.PZMatl[2].LongVel);
        d.PiezoFrontVel = d.PZMatl[2].LongVel;
        d.FaceThick[0] = d.PiezoThick[2] / 2;
        d.FaceArea[0] = 1.0;
    });
}

}  // namespace quellon
