// Published results the engine must reproduce (sources in docs/response-model.md):
//  - the electrical impedance of a thickness-mode plate loaded on both faces (Kino, Acoustic Waves,
//    1987, section 1.4), and its radiation resistance at the half-wave resonance,
//    R = 4 kt^2 Zc / (pi w0 C0 (Z1 + Z2));
//  - the resonance relation of the IEEE Standard on Piezoelectricity (ANSI/IEEE Std 176-1987):
//    kt^2 = (pi/2) (fs/fp) tan((pi/2) (fp - fs) / fp) for a free plate;
//  - the light-loading mechanical quality factor of a half-wave resonator, Qm = pi Zc / (2 (Z1 + Z2))
//    (Kino, same section), within the few per cent the approximation holds.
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

calc::PointResponse At(const Design& d, double f) {
    return calc::EvaluatePoint(calc::BuildModel(d), f, {d.LoadFrontRe[0], 0.0}, {d.LoadBackRe[0], 0.0},
                               calc::NoDispersion());
}

struct PlateData {
    double c0, zc, kt2, fp;
};
PlateData Of(const Design& d) {
    const PiezoMaterial& m = d.PZMatl[1];
    const double t = d.PiezoThick[1];
    return {d.ElementArea * m.DielConst * 8.85e-12 / t, m.Density * m.LongVel, m.Coupling * m.Coupling,
            m.LongVel / (2 * t)};
}

// Z = (1/(j w C0)) [1 + (kt^2/kd) (j (z1 + z2) sin kd - 2 (1 - cos kd)) / ((1 + z1 z2) sin kd - j (z1 + z2)
// cos kd)] with z1, z2 the loads over the plate's own specific impedance.
TEST(CalcLiterature, KinoLoadedPlateImpedance) {
    const double loads[][2] = {{1.5e6, 0}, {1.5e6, 5e6}, {30e6, 30e6}, {0.4e3, 12e6}};
    for (const auto& zz : loads) {
        auto d = Plate();
        SetLoads(*d, zz[0], zz[1]);
        const PlateData p = Of(*d);
        const double z1 = zz[0] / p.zc, z2 = zz[1] / p.zc;
        for (double q : {0.137, 0.5, 0.81, 1.0, 1.23, 2.0, 2.77, 3.0}) {
            const double f = q * p.fp, w = 2 * kPi * f, kd = kPi * q;
            const Cx j{0, 1};
            const Cx ratio = (j * (z1 + z2) * std::sin(kd) - 2 * (1 - std::cos(kd))) /
                             ((1 + z1 * z2) * std::sin(kd) - j * (z1 + z2) * std::cos(kd));
            const Cx zRef = (1.0 / (j * w * p.c0)) * (1.0 + p.kt2 / kd * ratio);
            const Cx z = At(*d, f).zinElec;
            EXPECT_LE(std::abs(z - zRef), 1e-11 * std::abs(zRef))
                << "f = " << q << " fp, loads " << zz[0] << ", " << zz[1];
        }
        // The radiation resistance at the half-wave resonance, exactly.
        const double w0 = 2 * kPi * p.fp;
        const double rRef = 4 * p.kt2 * p.zc / (kPi * w0 * p.c0 * (zz[0] + zz[1]));
        EXPECT_NEAR(At(*d, p.fp).zinElec.real(), rRef, 1e-11 * rRef);
    }
}

// The free plate's series resonance fs (impedance zero) and parallel resonance fp (impedance pole)
// give back kt by the standard's formula.
TEST(CalcLiterature, Ieee176ResonanceRelation) {
    for (double kt : {0.1, 0.3, 0.486, 0.51, 0.7}) {
        auto d = Plate();
        d->PZMatl[1].Coupling = kt;
        const PlateData p = Of(*d);
        // Im Z changes sign from - to + across fs, below fp.
        double lo = 0.5 * p.fp, hi = p.fp * (1 - 1e-9);
        for (int it = 0; it < 200 && hi - lo > 1e-9; ++it) {
            const double mid = 0.5 * (lo + hi);
            (At(*d, mid).zinElec.imag() < 0 ? lo : hi) = mid;
        }
        const double fs = 0.5 * (lo + hi);
        const double kt2 = (kPi / 2) * (fs / p.fp) * std::tan((kPi / 2) * (p.fp - fs) / p.fp);
        EXPECT_NEAR(std::sqrt(kt2), kt, 1e-9) << "kt " << kt;
        // And the pole itself sits at fp = v / 2t: the admittance vanishes there.
        EXPECT_LT(std::abs(1.0 / At(*d, p.fp).zinElec), 1e-12 * 2 * kPi * p.fp * p.c0);
    }
}

// A weakly coupled half-wave plate lightly loaded on both faces rings with Qm = pi Zc / (2 (Z1 + Z2)):
// the -3 dB width of its transmit response is fp / Qm.
TEST(CalcLiterature, LightLoadingQualityFactor) {
    auto d = Plate();
    d->PZMatl[1].Coupling = 0.05;
    const PlateData p = Of(*d);
    const double zl = p.zc / 200;
    SetLoads(*d, zl, zl);
    d->XmtrZ = 0;
    const double qm = kPi * p.zc / (2 * (zl + zl));
    double peak = 0, fPeak = 0;
    for (int i = -2000; i <= 2000; ++i) {
        const double f = p.fp * (1 + i * 1e-5);
        const double m = std::abs(At(*d, f).txTF);
        if (m > peak) peak = m, fPeak = f;
    }
    auto edge = [&](double dir) {
        double a = fPeak, b = fPeak + dir * 0.2 * p.fp;
        for (int it = 0; it < 100; ++it) {
            const double mid = 0.5 * (a + b);
            (std::abs(At(*d, mid).txTF) > peak / std::sqrt(2.0) ? a : b) = mid;
        }
        return a;
    };
    const double width = edge(+1) - edge(-1);
    EXPECT_NEAR(fPeak / width, qm, 0.03 * qm);
}

}  // namespace
}  // namespace quellon
