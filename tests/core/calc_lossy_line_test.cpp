// Lossy passive layers as viscoelastic lines: the closed form of a lossy line, the energy balance
// with the dissipation of the complex modulus, passivity and reciprocity from 0 Hz up.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/transducer_model.h"
#include "calc_fixtures.h"

namespace quellon {
namespace {

using calc::Cx;
using namespace calctest;
constexpr double kPi = 3.14159265358979323846;
const Cx J{0.0, 1.0};

calc::PointResponse At(const Design& d, double f) {
    return calc::EvaluatePoint(calc::BuildModel(d), f, {d.LoadFrontRe[0], d.LoadFrontIm[0]},
                               {d.LoadBackRe[0], d.LoadBackIm[0]}, calc::NoDispersion());
}

// Attenuation in Np/m of a material at f, from its stored law (dB/cm at LossFreq MHz, exponent).
double AlphaNpPerM(const AcousticMaterial& m, double f) {
    double dbPerCm = m.Loss;
    if (m.LossFreq > 0) dbPerCm *= std::pow(f / (m.LossFreq * 1e6), double(m.LossExp));
    return dbPerCm * 100.0 * std::log(10.0) / 20.0;
}

// Wave number and specific characteristic impedance of a viscoelastic line.
struct Line {
    Cx k, z;  // 1/m, rayl
};
Line LineOf(const AcousticMaterial& m, double f) {
    const double w = 2 * kPi * f;
    const Cx k = w / m.LongVel - J * AlphaNpPerM(m, f);
    return {k, m.Density * w / k};
}

// The specific impedance looking into a line of thickness d ended by zl:
// Z (zl + j Z tan kd) / (Z + j zl tan kd).
Cx Into(const Line& l, double d, Cx zl) {
    const Cx t = std::tan(l.k * d);
    return l.z * (zl + J * l.z * t) / (l.z + J * zl * t);
}

// The impedance into the front of an uncoupled, lossless plate is the closed form of the lossy
// line: a lossy face layer on the plate with a matched back (the plate is then transparent), or a
// lossy back layer with its load, seen through the plate.
TEST(CalcLossyLine, InputImpedanceIsTheClosedForm) {
    struct Case {
        const char* name;
        AcousticMaterial m;
        double thick;
    };
    const Case cases[] = {
        {"loss in proportion to f", Passive(3510, 2150, 33.5f, 5, 1), 0.4e-3},
        {"thick strongly attenuating backing", Passive(3510, 2150, 33.5f, 5, 1), 5e-3},
        {"loss independent of f", Passive(1140, 2650, 3, 0, 1), 0.13e-3},
        {"exponent 0", Passive(1140, 2650, 3, 5, 0), 0.13e-3},
        {"exponent 1/2", Passive(2000, 2700, 8, 5, 0.5f), 1e-3},
        {"exponent 1.3", Passive(3200, 1850, 20, 5, 1.3f), 0.2e-3},
        {"exponent 2", Passive(1289, 2250, 10, 20, 2), 0.03e-3},
    };
    const double zLoad = 1.48e6;
    for (const Case& c : cases) {
        for (bool face : {true, false}) {
            for (double f : {1e3, 0.2e6, 1.7e6, 5e6, 11.3e6}) {
                SCOPED_TRACE(std::string(c.name) + (face ? ", face" : ", back") + ", f = " + std::to_string(f));
                auto d = Plate();
                d->PZMatl[1].Coupling = 0;
                const double zp = d->PZMatl[1].Density * d->PZMatl[1].LongVel;
                const Line l = LineOf(c.m, f);
                Cx want;
                if (face) {
                    AddFace(*d, c.m, c.thick);
                    SetLoads(*d, zLoad, zp);
                    want = Into(l, c.thick, zp);
                } else {
                    // Through the layer to the back load, then back through the lossless plate.
                    AddBack(*d, c.m, c.thick);
                    SetLoads(*d, 0, zLoad);
                    const Line plate{2 * kPi * f / d->PZMatl[1].LongVel, zp};
                    want = Into(plate, d->PiezoThick[1], Into(l, c.thick, zLoad));
                }
                const Cx got = At(*d, f).zinAc;
                EXPECT_LE(std::abs(got - want), 1e-10 * std::abs(want) + 1e-12 * zp) << got << " vs " << want;
            }
        }
    }
}

// Without other losses the electrical power into the network leaves through the front load or is
// dissipated in the lossy face layer: EffTx = P_load / (P_load + P_layer), where the layer's
// dissipation is (w M'' / (2 A |M|^2)) times the integral of |F(x)|^2 over its thickness (strain
// = force / (M A), M = rho (w / k)^2), from the force and velocity at its loaded face.
TEST(CalcLossyLine, PowerInIsPowerOutPlusTheLayersDissipation) {
    struct Case {
        const char* name;
        AcousticMaterial m;
        double thick;
    };
    const Case cases[] = {
        {"alumina epoxy, loss in proportion to f", Passive(2000, 2700, 8, 5, 1), 0.13e-3},
        {"tungsten-oxide epoxy, a quarter wave thick at 5 MHz", Passive(3510, 2150, 33.5f, 5, 1), 0.1075e-3},
        {"loss independent of f", Passive(1140, 2650, 30, 0, 1), 0.4e-3},
        {"exponent 2", Passive(1289, 2250, 40, 5, 2), 0.3e-3},
    };
    for (const Case& c : cases) {
        for (double f : {0.05e6, 0.9e6, 2.3e6, 4.1e6, 7.9e6}) {
            SCOPED_TRACE(std::string(c.name) + ", f = " + std::to_string(f));
            auto d = Plate();
            AddFace(*d, c.m, c.thick, 1.2);
            SetLoads(*d, 1.48e6, 0);
            AddNet(*d, 3, 1.5e-6);
            const double area = d->ElementArea * 1.2;
            const double w = 2 * kPi * f;
            const Line l = LineOf(c.m, f);
            const Cx zc = l.z * area;  // mechanical
            const Cx modulus = c.m.Density * (w / l.k) * (w / l.k);
            // Unit velocity into the load at x = 0; x runs into the layer.
            const Cx fl = 1.48e6 * area;
            auto force = [&](double x) { return std::cos(l.k * x) * fl + J * zc * std::sin(l.k * x); };
            const int n = 4000;  // Simpson's rule, even number of intervals
            double integral = 0;
            for (int i = 0; i <= n; ++i) {
                const double wgt = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
                integral += wgt * std::norm(force(c.thick * i / n));
            }
            integral *= c.thick / (3.0 * n);
            const double dissipated = w * modulus.imag() / (2 * area * std::norm(modulus)) * integral;
            const double delivered = 0.5 * fl.real();
            ASSERT_GT(dissipated, 0.0);
            EXPECT_NEAR(At(*d, f).effTx, delivered / (delivered + dissipated), 1e-10);
        }
    }
}

// Every layer is reciprocal (determinant 1, so Z12 = Z21) and passive: the power it takes in,
// Re(F1 v1*) - Re(F2 v2*), is never negative whatever the state at its far face, and positive
// when it has loss. From a millihertz to far above its band, for every kind of attenuation law.
TEST(CalcLossyLine, EveryLayerIsPassiveAndReciprocal) {
    struct Case {
        const char* name;
        AcousticMaterial m;
        double thick;
    };
    const Case cases[] = {
        {"lossless", Passive(2000, 2700), 1e-3},
        {"loss in proportion to f", Passive(3510, 2150, 33.5f, 5, 1), 2e-3},
        {"loss independent of f", Passive(3510, 2150, 10, 0, 1), 2e-3},
        {"exponent 0.3", Passive(3200, 1850, 20, 5, 0.3f), 1e-3},
        {"exponent 1/2", Passive(3200, 1850, 20, 5, 0.5f), 1e-3},
        {"exponent 0.7", Passive(3200, 1850, 20, 5, 0.7f), 1e-3},
        {"exponent 5", Passive(1289, 2250, 10, 20, 5), 0.1e-3},
    };
    for (const Case& c : cases) {
        auto d = Plate();
        AddFace(*d, c.m, c.thick, 0.8);
        const calc::TransducerModel model = calc::BuildModel(*d);
        ASSERT_EQ(model.face.size(), 1u);
        for (double f : {1e-3, 1.0, 1e3, 0.1e6, 1e6, 5e6, 20e6, 60e6}) {
            for (double disp : {1.0, 0.93}) {
                SCOPED_TRACE(std::string(c.name) + ", f = " + std::to_string(f) + ", dispersion " +
                             std::to_string(disp));
                double logScale = 0;
                const calc::Mat2 m = calc::PassiveLayerMatrix(model.face[0], f, disp, logScale);
                const double s2 = std::exp(2 * logScale);
                // det of the carried matrix is exp(-2 logScale); it is a difference of products
                // of its entries, so compare to the rounding of those products.
                const double products = std::abs(m.a * m.d) + std::abs(m.b * m.c);
                EXPECT_LE(std::abs(calc::Det(m) - 1.0 / s2), 1e-15 * products);
                // Absorbed power as a Hermitian form in the far state x = (F2, v2):
                // x^H (s2 M^H P M - P) x with P = [0 1/2; 1/2 0].
                const Cx m11 = m.a, m12 = m.b, m21 = m.c, m22 = m.d;
                const double h11 = s2 * (std::conj(m11) * m21).real();
                const double h22 = s2 * (std::conj(m12) * m22).real();
                const Cx h12 = s2 * 0.5 * (std::conj(m11) * m22 + std::conj(m21) * m12) - 0.5;
                const double z = model.face[0].z;
                // scaled to a force of z per unit velocity so the entries are comparable
                const double a = h11 * z, b = h22 / z;
                const double hb = std::abs(h12);
                const double lmin = 0.5 * (a + b - std::sqrt((a - b) * (a - b) + 4 * hb * hb));
                // each entry is s2 times products of the carried entries, less a constant
                const double rounding =
                    1e-14 * (1 + s2 * (std::abs(m11) + std::abs(m12) / z) * (std::abs(m21) * z + std::abs(m22)));
                EXPECT_GE(lmin, -rounding);
                if (c.m.Loss > 0 && f >= 0.1e6) {
                    // a matched far face absorbs strictly
                    EXPECT_GT(a + b + 2 * h12.real(), rounding);
                }
            }
        }
    }
}

// At exactly 0 Hz no value is NaN, the acoustic input impedance is passive and the limit of its
// neighbours for every attenuation law: a loss falling faster than the square root of frequency
// leaves the layer a rigid link, exactly the square root leaves a finite creep term, a slower one
// (or a loss independent of frequency) leaves a layer that carries no static force.
TEST(CalcLossyLine, ZeroHertzIsTheLimitForEveryLossLaw) {
    struct Case {
        const char* name;
        float lossFreq, lossExp;
        bool noForce;
    };
    const Case cases[] = {
        {"independent of f", 0, 1, true},   {"exponent 0", 5, 0, true},
        {"exponent 0.3", 5, 0.3f, true},    {"exponent 1/2", 5, 0.5f, false},
        {"exponent 0.8", 5, 0.8f, false},   {"exponent 1", 5, 1, false},
        {"exponent 2", 5, 2, false},
    };
    for (const Case& c : cases) {
        for (bool face : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (face ? ", face layer" : ", back layer"));
            auto d = Plate();
            const AcousticMaterial m = Passive(3510, 2150, 33.5f, c.lossFreq, c.lossExp);
            if (face)
                AddFace(*d, m, 3e-3, 1.1);
            else
                AddBack(*d, m, 3e-3, 1.1);
            AddFace(*d, Passive(1140, 2650, 3, 5, 1), 0.13e-3);
            SetLoads(*d, 1.48e6, 4e6);
            const calc::PointResponse z0 = At(*d, 0.0);
            for (Cx v : {z0.zinAc, z0.zinElec, z0.txTF, z0.rxTF}) {
                ASSERT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag()));
            }
            EXPECT_GE(z0.zinAc.real(), 0.0);
            if (c.noForce) {
                EXPECT_EQ(z0.zinAc, Cx(0.0));
            }
            const Cx near = At(*d, 1e-10).zinAc;
            const Cx nearer = At(*d, 1e-15).zinAc;
            EXPECT_LE(std::abs(nearer - z0.zinAc), 1e-3 * 3510 * 2150);
            EXPECT_LE(std::abs(nearer - z0.zinAc), std::abs(near - z0.zinAc) + 1e-12 * std::abs(z0.zinAc));
            for (double f : {1e-9, 1e-3, 1.0, 1e3, 1e6}) EXPECT_GE(At(*d, f).zinAc.real(), 0.0) << f;
        }
    }
}

}  // namespace
}  // namespace quellon
