// The response engine against closed forms and conservation laws: the unloaded plate, energy,
// quarter- and half-wave layers, a matched lossless transducer, 0 Hz, symmetries.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "calc/response_engine.h"
#include "calc/transducer_model.h"
#include "calc_fixtures.h"
#include "model/session.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon {
namespace {

using calc::Cx;
using namespace calctest;
constexpr double kPi = 3.14159265358979323846;

calc::PointResponse At(const Design& d, double f) {
    return calc::EvaluatePoint(calc::BuildModel(d), f, {d.LoadFrontRe[0], d.LoadFrontIm[0]},
                               {d.LoadBackRe[0], d.LoadBackIm[0]}, calc::NoDispersion());
}

// Z = (1 / j w C0) (1 - kt^2 tan x / x), x = pi f / (2 fp), compared as an admittance so that the
// pole at fp is the exact zero Y = 0.
TEST(CalcEngine, UnloadedLosslessPlateMatchesClosedForm) {
    auto d = Plate();
    const PiezoMaterial& m = d->PZMatl[1];
    const double t = d->PiezoThick[1];
    const double fp = m.LongVel / (2 * t);
    const double c0 = d->ElementArea * m.DielConst * 8.85e-12 / t;
    const double kt2 = m.Coupling * m.Coupling;
    const double fractions[] = {0.0, 1e-9, 0.25, 0.5, 0.77, 1.0, 1.3, 1.5, 2.0, 2.5, 3.0, 3.5, 4.0};
    for (double q : fractions) {
        const double f = q * fp;
        SCOPED_TRACE("f = " + std::to_string(q) + " fp");
        const Cx z = At(*d, f).zinElec;
        const double x = kPi * f / (2 * fp);
        const double w = 2 * kPi * f;
        // Y = j w C0 x cos x / (x cos x - kt^2 sin x), finite everywhere on this list
        const Cx yRef =
            q == 0 ? Cx{0.0} : Cx{0.0, w * c0} * (x * std::cos(x)) / (x * std::cos(x) - kt2 * std::sin(x));
        const Cx y = 1.0 / z;
        EXPECT_LE(std::abs(y - yRef), 1e-12 * 2 * kPi * fp * c0) << "Y = " << y << ", expected " << yRef;
    }
    // At 0 Hz the element is an open circuit, stored as -j 1E30 ohm.
    EXPECT_EQ(At(*d, 0.0).zinElec, Cx(0.0, -calc::kInfiniteImpedance));
}

// Two identical layers in series with the same polarity are one layer of twice the thickness: the
// floating middle electrode changes nothing in one dimension.
TEST(CalcEngine, SeriesPairEqualsDoubleThickness) {
    auto one = Plate();
    one->PZMatl[1] = Pzt(7750, 4350, 830, 0.486, 0.02, 0.013);
    one->PiezoThick[1] = 0.8e-3;
    AddFace(*one, Passive(2000, 2700, 8, 5, 1), 0.13e-3);
    SetLoads(*one, 1.5e6, 5e6);
    auto two = Plate();
    *two = *one;
    two->NumPiezoLayers = 2;
    two->PiezoConnect = 1;
    two->PZMatl[2] = one->PZMatl[1];
    two->PiezoThick[1] = two->PiezoThick[2] = 0.4e-3;
    two->PiezoPolarity[1] = two->PiezoPolarity[2] = 1;
    for (double f : {0.3e6, 1.2e6, 2.7183e6, 4.4e6}) {
        const auto a = At(*one, f), b = At(*two, f);
        EXPECT_LE(std::abs(a.zinElec - b.zinElec), 1e-12 * std::abs(a.zinElec));
        EXPECT_LE(std::abs(a.txTF - b.txTF), 1e-12 * std::abs(a.txTF));
        EXPECT_LE(std::abs(a.rxTF - b.rxTF), 1e-12 * std::abs(a.rxTF));
    }
}

// Reversing every polarity reverses the sign of the transmit and receive responses and nothing else.
TEST(CalcEngine, PolarityReversalFlipsOnlyTheSign) {
    for (int connect : {0, 1, 2}) {
        auto d = Plate();
        SetLoads(*d, 1.5e6, 3e6);
        if (connect) {
            d->NumPiezoLayers = 2;
            d->PiezoConnect = int16_t(connect);
            d->PZMatl[2] = Pzt(7500, 4600, 635, 0.51, 0.004, 0.002);
            d->PiezoThick[2] = 0.6e-3;
            d->PiezoPolarity[2] = 2;
        }
        auto flipped = Plate();
        *flipped = *d;
        for (int i = 1; i <= d->NumPiezoLayers; ++i)
            flipped->PiezoPolarity[i] = d->PiezoPolarity[i] == 1 ? 2 : 1;
        for (double f : {0.7e6, 2.1e6, 3.3e6}) {
            const auto a = At(*d, f), b = At(*flipped, f);
            EXPECT_LE(std::abs(a.txTF + b.txTF), 1e-13 * std::abs(a.txTF));
            EXPECT_LE(std::abs(a.rxTF + b.rxTF), 1e-13 * std::abs(a.rxTF));
            EXPECT_LE(std::abs(a.twoWayTF - b.twoWayTF), 1e-13 * std::abs(a.twoWayTF));
            EXPECT_EQ(a.zinElec, b.zinElec);
        }
    }
}

// The same transducer seen from the other side: face and back stacks, loads and piezo layers swapped.
std::unique_ptr<Design> Mirrored(const Design& d) {
    auto m = Plate();
    *m = d;
    m->NumFaceLayers = d.NumBackLayers;
    m->NumBackLayers = d.NumFaceLayers;
    for (int k = 1; k <= kMaxStackLayers; ++k) {
        m->FaceMatl[k] = d.BackMatl[k];
        m->BackMatl[k] = d.FaceMatl[k];
        m->FaceThick[k] = d.BackThick[k];
        m->BackThick[k] = d.FaceThick[k];
        m->FaceArea[k] = d.BackArea[k];
        m->BackArea[k] = d.FaceArea[k];
    }
    SetLoads(*m, d.ZLoadBack, d.ZLoadFront);
    if (d.NumPiezoLayers == 2) {
        std::swap(m->PZMatl[1], m->PZMatl[2]);
        std::swap(m->PiezoThick[1], m->PiezoThick[2]);
        std::swap(m->PiezoPolarity[1], m->PiezoPolarity[2]);
    }
    return m;
}

// Without losses the electrical power into the network leaves through the two loads; without a
// back load every watt taken from an incident wave reaches the receiver.
TEST(CalcEngine, EnergyIsConservedWithoutLosses) {
    struct Case {
        const char* name;
        void (*build)(Design&);
    };
    const Case cases[] = {
        {"bare plate", [](Design& d) { SetLoads(d, 1.5e6, 4e6); }},
        {"two matching layers, backing layer, L-C network",
         [](Design& d) {
             AddFace(d, Passive(3510, 2150), 0.105e-3);
             AddFace(d, Passive(1050, 2337), 0.117e-3, 1.2);
             AddBack(d, Passive(3200, 1850), 1.5e-3, 0.8);
             SetLoads(d, 1.48e6, 2e6);
             AddNet(d, 3, 2.2e-6);
             AddNet(d, 6, 300e-12);
             AddNet(d, 8, 1, 1.7);
         }},
        {"series pair with lossless cable",
         [](Design& d) {
             d.NumPiezoLayers = 2;
             d.PiezoConnect = 1;
             d.PZMatl[2] = Pzt(7500, 4600, 635, 0.51);
             d.PiezoThick[2] = 0.6e-3;
             d.PiezoPolarity[2] = 1;
             AddFace(d, Passive(2000, 2700), 0.2e-3);
             SetLoads(d, 1.48e6, 7e6);
             AddNet(d, 7, 50, 2, 0, 10);
             AddNet(d, 4, 20e-6);
         }},
        {"parallel pair, circuit E and stacked layers",
         [](Design& d) {
             d.NumPiezoLayers = 2;
             d.PiezoConnect = 2;
             d.PZMatl[2] = Pzt(7500, 4600, 635, 0.51);
             d.PiezoThick[2] = 0.45e-3;
             d.PiezoPolarity[2] = 2;
             AddBack(d, Passive(2000, 2700), 0.3e-3, 1.1);
             SetLoads(d, 1.48e6, 3e6);
             AddNet(d, 13, 0, 1e-6, 2e-9, 50e-12);
             AddNet(d, 17, 1, 2);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Plate();
        c.build(*d);
        auto m = Mirrored(*d);
        for (double f : {0.41e6, 1.9e6, 2.3e6, 3.05e6, 5.5e6}) {
            EXPECT_NEAR(At(*d, f).effTx + At(*m, f).effTx, 1.0, 1e-12) << f;
        }
        auto nb = Plate();
        *nb = *d;
        SetLoads(*nb, d->ZLoadFront, 0.0);
        for (double f : {0.41e6, 2.3e6, 5.5e6}) EXPECT_NEAR(At(*nb, f).effRx, 1.0, 1e-9) << f;
    }
}

// A lossless element conjugate-matched at one frequency by a series reactance delivers all the
// available power: the two-way response is 0.25 there, and the insertion loss 0 dB.
TEST(CalcEngine, MatchedLosslessTransducerGivesOneQuarter) {
    auto d = Plate();
    SetLoads(*d, 1.5e6, 0);
    const double f0 = 2.0e6;
    const Cx ze = At(*d, f0).zinElec;
    d->XmtrZ = d->RcvrZ = ze.real();
    const double w = 2 * kPi * f0;
    if (ze.imag() < 0)
        AddNet(*d, 3, -ze.imag() / w);
    else
        AddNet(*d, 5, 1.0 / (w * ze.imag()));
    const auto r = At(*d, f0);
    EXPECT_NEAR(std::abs(r.twoWayTF), 0.25, 1e-12);
    EXPECT_NEAR(r.effTx, 1.0, 1e-12);
    EXPECT_NEAR(r.effRx, 1.0, 1e-12);
}

// A quarter-wave layer of impedance sqrt(Z1 Z2) between semi-infinite media transmits all power at
// its design frequency; a half-wave layer is transparent. The piezoelectric layer without coupling
// and with a matched backing is the semi-infinite medium 1.
TEST(CalcEngine, QuarterWaveMatchesAndHalfWaveIsTransparent) {
    const double zp = 7500.0 * 4600.0, zl = 1.48e6, f0 = 3e6;
    struct Case {
        const char* name;
        double zLayer, thicknessWaves, expectZin;
    };
    const Case cases[] = {
        {"quarter wave", std::sqrt(zp * zl), 0.25, zl},
        {"three quarter waves", std::sqrt(zp * zl), 0.75, zl},
        {"half wave", 3e6, 0.5, zp},
        {"full wave", 9e6, 1.0, zp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Plate();
        d->PZMatl[1].Coupling = 0;
        const double v = 2500.0;
        AddFace(*d, Passive(c.zLayer / v, v), c.thicknessWaves * v / f0);
        SetLoads(*d, c.thicknessWaves == 0.5 || c.thicknessWaves == 1.0 ? 4e6 : zl, zp);
        // Looking in from the front: through the layer into the matched piezo medium, or (half
        // waves) into the load side's own medium reflected unchanged.
        const auto r = At(*d, f0);
        if (c.expectZin == zl) {
            EXPECT_LE(std::abs(r.zinAc - Cx(zl)), 1e-10 * zl);
            const Cx gamma = (r.zinAc - zl) / (r.zinAc + zl);
            EXPECT_NEAR(1 - std::norm(gamma), 1.0, 1e-15);
        } else {
            EXPECT_LE(std::abs(r.zinAc - Cx(zp)), 1e-10 * zp);
        }
    }
}

// 0 Hz is an exact point: transfer functions and efficiencies vanish, the acoustic impedance is the
// backing seen through the layers, the electrical impedance the network's own DC path; and every
// value is the limit of its neighbours.
TEST(CalcEngine, ZeroFrequencyIsTheLimit) {
    struct Case {
        const char* name;
        void (*build)(Design&);
        Cx zinElec0;
    };
    const Case cases[] = {
        {"bare loaded plate", [](Design& d) { SetLoads(d, 1.5e6, 4e6); }, Cx(0, -calc::kInfiniteImpedance)},
        {"shunt resistor",
         [](Design& d) {
             SetLoads(d, 1.5e6, 4e6);
             AddNet(d, 1, 7);
             AddNet(d, 2, 1000);
         },
         Cx(1007, 0)},
        {"shunt inductor after a transformer",
         [](Design& d) {
             SetLoads(d, 1.5e6, 0);
             AddNet(d, 1, 3);
             AddNet(d, 8, 2, 1);
             AddNet(d, 4, 1e-6);
         },
         Cx(3, 0)},
        {"lossy layers with frequency-independent loss",
         [](Design& d) {
             AddBack(d, Passive(3000, 2000, 10, 5, 0), 3e-3, 0.7);
             AddFace(d, Passive(1100, 2500, 4, 5, 0), 0.3e-3, 1.3);
             SetLoads(d, 1.5e6, 2e6);
             AddNet(d, 5, 1e-9);
         },
         Cx(0, -calc::kInfiniteImpedance)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = Plate();
        c.build(*d);
        const auto z = At(*d, 0.0);
        const auto near = At(*d, 1e-3);
        EXPECT_EQ(z.txTF, Cx(0.0));
        EXPECT_EQ(z.rxTF, Cx(0.0));
        EXPECT_EQ(z.effTx, 0.0);
        EXPECT_EQ(z.effRx, 0.0);
        // the transfer functions grow from 0 at least in proportion to frequency (a power of it)
        const auto twice = At(*d, 2e-3);
        for (double ratio :
             {std::abs(twice.txTF) / std::abs(near.txTF), std::abs(twice.rxTF) / std::abs(near.rxTF)}) {
            EXPECT_NEAR(ratio, std::exp2(std::round(std::log2(ratio))), 1e-6);
            EXPECT_GE(ratio, 2.0 - 1e-6);
        }
        // (a layer whose loss does not fall with frequency carries no static force: its ZinAc
        // rises from 0 in proportion to f, about 0.3 rayl at 1 mHz)
        EXPECT_LE(std::abs(z.zinAc - near.zinAc), 1e-6 * std::abs(z.zinAc) + 1.0);
        if (c.zinElec0.imag() == 0) {
            EXPECT_LE(std::abs(z.zinElec - c.zinElec0), 1e-12 * std::abs(c.zinElec0));
            EXPECT_LE(std::abs(near.zinElec - c.zinElec0), 1e-6 * std::abs(c.zinElec0));
        } else {
            EXPECT_EQ(z.zinElec, c.zinElec0);
            EXPECT_GT(std::abs(near.zinElec), 1e9);
        }
    }
}

// Every passive network element is a reciprocal two-port: determinant 1 at every frequency.
TEST(CalcNetwork, EveryElementHasDeterminantOne) {
    Design d;
    const double rows[][5] = {{1, 50},
                              {2, 75},
                              {3, 2e-6},
                              {4, 3e-6},
                              {5, 1e-9},
                              {6, 2e-10},
                              {7, 50, 3, 120, 10},
                              {8, 3, 2},
                              {9, 0.5e-6, 1500, 40e-6, 30e-12},
                              {10, 30, 1e-6, 50e-12},
                              {11, 3, 0.5e-6, 20e-12},
                              {12, 40, 0.2e-6, 30e-12},
                              {13, 2, 0.4e-6, 2e-9, 15e-12},
                              {14, 200, 20e-6, 10e-12},
                              {15, 500, 30e-6, 5e-12},
                              {16, 100, 50e-6, 3e-12},
                              {17, 1, 4}};
    int r = 1;
    for (const auto& row : rows) {
        for (int c = 0; c < 5; ++c) d.ElNet[r][c] = row[c];
        ++r;
    }
    const auto net = calc::ReadNetwork(d);
    ASSERT_EQ(net.size(), 17u);
    for (const auto& e : net) {
        for (double f : {1e-5, 1e3, 0.77e6, 5e6, 40e6, 2e9}) {
            double logScale = 0;
            const calc::Mat2 m = calc::NetElementAbcd(e, 2 * kPi * f, logScale);
            const double e2 = std::exp(2 * logScale);
            const Cx det = calc::Det(m) * e2;
            // rounding of a d - b c is relative to the products themselves
            const double bound = 1e-13 * (std::abs(m.a * m.d) + std::abs(m.b * m.c)) * e2 + 1e-14;
            EXPECT_LE(std::abs(det - 1.0), bound) << "kind " << e.kind << " at " << f << " Hz";
        }
    }
}

// The circuit kinds against their impedances written out.
TEST(CalcNetwork, CircuitImpedances) {
    const double R = 47, L = 3.3e-6, Ca = 220e-12, Cb = 68e-12, f = 3.7e6, w = 2 * kPi * f;
    const Cx zl{0, w * L}, zca{0, -1 / (w * Ca)}, zcb{0, -1 / (w * Cb)};
    auto par = [](Cx a, Cx b) { return a * b / (a + b); };
    struct Case {
        int kind;
        bool shunt;
        Cx z;
    };
    const Case cases[] = {
        {10, false, par(par(Cx(R), zl), zca)},
        {11, false, par(R + zl, zca)},
        {12, false, zl + par(Cx(R), zca)},
        {13, false, par(R + zl + zca, zcb)},
        {14, true, par(R + zl, zca)},
        {15, true, zl + par(Cx(R), zca)},
        {16, true, R + zl + zca},
    };
    for (const Case& c : cases) {
        calc::NetElement e{1, c.kind, R, L, Ca, Cb};
        double s = 0;
        const calc::Mat2 m = calc::NetElementAbcd(e, w, s);
        const Cx got = c.shunt ? 1.0 / m.c : m.b;
        EXPECT_LE(std::abs(got - c.z), 1e-12 * std::abs(c.z)) << "kind " << c.kind;
    }
    // A cable of zero length is no cable; 1 km of 20 dB/km cable at its loss frequency, matched,
    // passes exp(-20 dB).
    calc::NetElement cable{1, 7, 50, 1000, 20, 10};
    double s = 0;
    const calc::Mat2 m = calc::NetElementAbcd(cable, 2 * kPi * 10e6, s);
    const Cx v2 = 1.0 / ((m.a * 50.0 + m.b) / 50.0 * std::exp(s));  // V2 / V1 into its own impedance
    EXPECT_NEAR(20 * std::log10(std::abs(v2)), -20.0, 1e-9);
}

TEST(CalcNetwork, RowsTheEngineCannotModelAreNamed) {
    struct Case {
        double row[5];
        const char* message;
    };
    const Case cases[] = {
        {{2, 0}, "Network row 2: a shunt resistor of 0 ohm shorts the network"},
        {{5, 0}, "Network row 2: a series capacitor of 0 F opens the network"},
        {{8, 0, 1}, "Network row 2: a transformer winding has 0 turns"},
        {{23, 1}, "Network row 2: unknown element kind 23"},
        {{7, 50, 1, 10, 0}, "Network row 2: the cable's loss frequency is 0 MHz"},
    };
    for (const Case& c : cases) {
        Design d;
        d.ElNet[1] = {1, 50, 0, 0, 0, 0};
        for (int i = 0; i < 5; ++i) d.ElNet[2][i] = c.row[i];
        try {
            calc::ReadNetwork(d);
            ADD_FAILURE() << c.message;
        } catch (const QuellonError& e) {
            EXPECT_EQ(e.number, 5);
            EXPECT_EQ(e.description, c.message);
        }
    }
    // The first empty row ends the network, whatever follows.
    Design d;
    d.ElNet[1] = {3, 1e-6, 0, 0, 0, 0};
    d.ElNet[3] = {99, 0, 0, 0, 0, 0};
    EXPECT_EQ(calc::ReadNetwork(d).size(), 1u);
}

}  // namespace
}  // namespace quellon

namespace quellon {
namespace {

// The command stores every array and the date, or, on a design it cannot calculate, reports under
// the standard trap and leaves the design as it was.
TEST(CalcCommand, StoresResponsesOrReportsAndKeepsTheDesign) {
    ScriptedHost host;
    Session s(host);
    s.design = *calctest::Plate();
    calctest::SetLoads(s.design, 1.5e6, 3e6);
    ASSERT_TRUE(calc::CalculateResponses(s));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(s.design.CalcDateTime.size(), 19u);  // YYYY-MM-DD HH:MM:SS
    EXPECT_EQ(host.waitCursorDepth, 0);
    const Cx z = At(s.design, s.design.FreqAt(123)).zinElec;
    EXPECT_EQ(s.design.ZinElecRe[123], z.real());
    EXPECT_EQ(s.design.ZinElecIm[123], z.imag());
    EXPECT_EQ(s.design.ZinElecRe[s.design.NumFreqPoints + 1], 0.0);

    const FreqArray before = s.design.TxTFRe;
    s.design.CalcDateTime = "earlier";
    calctest::AddFace(s.design, calctest::Passive(0, 2500), 1e-4);
    host.Expect("ERROR in CalculateResponses of CALCS");
    EXPECT_FALSE(calc::CalculateResponses(s));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "ERROR in CalculateResponses of CALCS");
    EXPECT_EQ(host.boxes[0].text, "Error: 5. Face layer 1: the density must be above 0");
    EXPECT_EQ(s.design.TxTFRe, before);
    EXPECT_EQ(s.design.CalcDateTime, "earlier");
}

TEST(CalcCommand, InputsTheModelCannotTakeAreNamed) {
    struct Case {
        void (*spoil)(Design&);
        const char* message;
    };
    const Case cases[] = {
        {[](Design& d) { d.NumPiezoLayers = 3; },
         "Piezoelectric element: the number of layers must be 1 or 2"},
        {[](Design& d) { d.PiezoThick[1] = 0; }, "Piezoelectric layer 1: the thickness must be above 0"},
        {[](Design& d) { d.PZMatl[1].DielConst = -1; },
         "Piezoelectric layer 1: the dielectric constant must be above 0"},
        {[](Design& d) { d.ElementArea = 0; }, "Element: the area must be above 0"},
        // The grid the design file reader takes, no other (FrequencyGrid).
        {[](Design& d) { d.NumFreqPoints = 16001; },
         "Frequency range: the number of frequency points must be 2 to 16000 (it is 16001)"},
        {[](Design& d) { d.NumFreqPoints = 1; },
         "Frequency range: the number of frequency points must be 2 to 16000 (it is 1)"},
        {[](Design& d) { d.FreqLow = -1; }, "Frequency range: the lower frequency limit must be 0 Hz or above"},
        {[](Design& d) { d.FreqHigh = d.FreqLow; },
         "Frequency range: the upper frequency limit must be above the lower one"},
        {[](Design& d) { d.FreqHigh = INFINITY; }, "Frequency range: the frequency limits must be finite numbers"},
        {[](Design& d) { calctest::AddBack(d, calctest::Passive(1000, 2000, -1), 1e-3); },
         "Back layer 1: the loss must not be negative"},
        {[](Design& d) { calctest::AddBack(d, calctest::Passive(1000, 2000), 1e-3, 0); },
         "Back layer 1: the relative area must be above 0"},
        {[](Design& d) {
             d.NumPiezoLayers = 2;
             d.PZMatl[2] = calctest::Pzt();
             d.PiezoThick[2] = 1e-3;
             d.PiezoConnect = 0;
         },
         "Piezoelectric element: two layers must be connected in series (1) or parallel (2)"},
        {[](Design& d) {
             d.VelDispPiezo = kTrue;
             d.VelDispData[0][7] = 0;
         },
         "Velocity dispersion slot 0: the relative velocity must be above 0"},
        {[](Design& d) { d.LoadFrontRe[3] = NAN; },
         "Overflow: the responses at 69000 Hz are not finite numbers"},
    };
    for (const Case& c : cases) {
        auto d = calctest::Plate();
        c.spoil(*d);
        calc::ResponseSet out;
        try {
            calc::CalcResponses(*d, out);
            ADD_FAILURE() << c.message;
        } catch (const QuellonError& e) {
            EXPECT_EQ(e.description, c.message);
        }
    }
}

}  // namespace
}  // namespace quellon

namespace quellon {
namespace {

// The whole-grid calculation advances layer phases from point to point; every stored point must
// still be the point evaluated on its own.
TEST(CalcCommand, GridWalkEqualsPointByPoint) {
    struct Case {
        const char* name;
        float lossExp;
        bool dispersion;
        double freqLow;
    };
    const Case cases[] = {{"loss proportional to f", 1, false, 0},
                          {"fractional loss exponent", 1.3f, false, 0.05e6},
                          {"constant loss", 0, false, 0.01e6},
                          {"dispersion in the face stack", 1, true, 0.05e6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = calctest::Plate();
        calctest::AddFace(*d, calctest::Passive(3510, 2150, 33.5f, 5, c.lossExp), 0.105e-3);
        calctest::AddFace(*d, calctest::Passive(1140, 2650, 3, 5, c.lossExp), 0.13e-3);
        calctest::AddBack(*d, calctest::Passive(3510, 2150, 33.5f, 5, c.lossExp), 4e-3);
        calctest::SetLoads(*d, 1.48e6, 413);
        d->FreqLow = c.freqLow;
        d->FreqHigh = 20e6;
        d->NumFreqPoints = 3001;
        if (c.dispersion) {
            d->VelDispFace = kTrue;
            for (int i = 0; i < kFreqCap; ++i) d->VelDispData[1][i] = d->VelDispData[2][i] = 1 + 1e-5 * i;
        }
        calc::ResponseSet out;
        calc::CalcResponses(*d, out);
        const calc::TransducerModel m = calc::BuildModel(*d);
        calc::DispersionFactors disp = calc::NoDispersion();
        for (int i = 0; i <= d->NumFreqPoints; ++i) {
            disp[1] = d->VelDispData[1][i];
            disp[2] = d->VelDispData[2][i];
            const auto r = calc::EvaluatePoint(m, d->FreqAt(i), {1.48e6, 0}, {413, 0}, disp);
            ASSERT_LE(std::abs(Cx(out.TwoWayTFRe[i], out.TwoWayTFIm[i]) - r.twoWayTF),
                      1e-12 * std::abs(r.twoWayTF))
                << i;
            ASSERT_LE(std::abs(Cx(out.ZinAcRe[i], out.ZinAcIm[i]) - r.zinAc), 1e-12 * std::abs(r.zinAc)) << i;
            ASSERT_LE(std::abs(Cx(out.ZinElecRe[i], out.ZinElecIm[i]) - r.zinElec),
                      1e-12 * std::abs(r.zinElec))
                << i;
            // Re(V I*) of a nearly reactive input cancels: the efficiency's own condition number is
            // 1 / power factor.
            const double pf = std::fabs(r.zinElec.real()) / std::abs(r.zinElec);
            ASSERT_NEAR(out.EffTx[i], r.effTx, 1e-14 / pf + 1e-12) << i;
        }
    }
}

}  // namespace
}  // namespace quellon
