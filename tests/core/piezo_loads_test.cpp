// Piezoelectric layer constants, stack slot 0, and the effective acoustic loads.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/loads.h"
#include "model/piezo_constants.h"
#include "model/session.h"
#include "util/format.h"
#include "util/host.h"

namespace quellon {
namespace {

// Sets up one lossy layer that the expected values trace: velocity 4000, density 7500, relative
// permittivity 1000, a 0.5 factor in h, tan delta e 0.02 and tan delta m 0.01. It also leaves
// leftovers in slot 2 (a name, thickness 0.5, polarity -1) and sets PiezoConnect 2, so a one-layer
// run can be seen resetting them.
void OneLayer(Design& d) {
    d.NumPiezoLayers = 1;
    d.PZMatl[1] = {"PZT", 4000, 1800, 7500, 1000, 0.5, 0.02, 0.01, "v", "s"};
    d.PiezoThick[1] = 0.001;
    d.ElementArea = 1e-4;
    d.PZMatl[2].Name = "leftover";
    d.PiezoThick[2] = 0.5;
    d.PiezoPolarity[2] = -1;
    d.PiezoConnect = 2;
}

TEST(Piezo, OneLayerIsSplitIntoTwoHalves) {
    ScriptedHost host;
    Session s(host);
    Design& d = s.design;
    OneLayer(d);
    ASSERT_TRUE(PiezoConstants(s));
    ASSERT_TRUE(PiezoLayers(s));
    // Half-wave frequency: velocity over twice the thickness, 4000 / 0.002 = 2 MHz.
    EXPECT_DOUBLE_EQ(d.PiezoFp[1], 2000000.0);
    // Clamped capacitance: 1000 x 8.85e-12 x area 1e-4 / thickness 0.001 = 8.85e-10 F.
    EXPECT_DOUBLE_EQ(d.PiezoC0[1], 8.85e-10);
    const double h = 0.5 * 4000 * std::sqrt(7500 / (1000 * 8.85e-12));
    const double Z = 7500.0 * 4000;
    // The loss term is (1 - kt^2) / (C0 tan delta e), with Z the specific impedance density x
    // velocity.
    EXPECT_DOUBLE_EQ(d.PiezoLossTerm[1], (1 - h * h * 1000 * 8.85e-12 / (Z * 4000)) / (8.85e-10 * 0.02));
    // The constant is written as the expected value uses it, so DOUBLE_EQ can hold bit for bit.
    EXPECT_DOUBLE_EQ(d.PiezoTransRatio[1], h / (2000000.0 * 6.28318530717958 * Z * 1e-4));
    // The factor in the loss term reduces to 1 - 0.5^2, so the 0.5 in the material acts as kt.
    EXPECT_NEAR(1 - h * h * 1000 * 8.85e-12 / (Z * 4000), 0.75, 1e-12);  // 1 - kt^2
    // A single layer is split into two halves of 0.0005 m that fill slot 0 of both stacks, with
    // area 1.
    EXPECT_EQ(d.FaceThick[0], 0.0005);
    EXPECT_EQ(d.BackThick[0], 0.0005);
    EXPECT_EQ(d.FaceArea[0], 1.0);
    EXPECT_EQ(d.BackArea[0], 1.0);
    // With one layer there is no connection: it resets to 0, "None", and both acoustic sides see
    // the same impedance.
    EXPECT_EQ(d.PiezoConnect, 0);
    EXPECT_EQ(d.PiezoConnectName, "None");
    EXPECT_EQ(d.PiezoFrontZ, d.PiezoRearZ);
    // The leftover slot 2 is replaced by the blank material, thickness 0 and polarity +1.
    EXPECT_EQ(d.PZMatl[2], (PiezoMaterial{"None", 2000, 1000, 1000, 1, 0, 0, 0, "None", "None"}));
    EXPECT_EQ(d.PiezoThick[2], 0.0);
    EXPECT_EQ(d.PiezoPolarity[2], 1);
    EXPECT_TRUE(host.boxes.empty());
}

// With two layers the face stack starts with half of layer 2 (0.0001 m) and the back stack with
// half of layer 1. The front impedance and velocity come from layer 2, the rear impedance from
// layer 1, and connection 2 is kept.
TEST(Piezo, TwoLayersFeedBothStacks) {
    ScriptedHost host;
    Session s(host);
    Design& d = s.design;
    OneLayer(d);
    d.NumPiezoLayers = 2;
    d.PZMatl[2] = {"PVDF", 2200, 1000, 1780, 12, 0.2, 0.2, 0.1, "", ""};
    d.PiezoThick[2] = 0.0002;
    ASSERT_TRUE(PiezoConstants(s));
    ASSERT_TRUE(PiezoLayers(s));
    EXPECT_EQ(d.BackThick[0], 0.0005);
    EXPECT_EQ(d.FaceThick[0], 0.0001);
    EXPECT_EQ(d.PiezoFrontZ, 1780.0 * 2200);
    EXPECT_EQ(d.PiezoFrontVel, 2200);
    EXPECT_EQ(d.PiezoRearZ, 7500.0 * 4000);
    EXPECT_EQ(d.PiezoConnect, 2);
    EXPECT_DOUBLE_EQ(d.PiezoFp[2], 2200 / 0.0004);
}

// ElementArea 0 makes C0 zero, so the loss term's division fails with error 11. Fp was already
// written, C0 is stored as 0, and the sentinels 123 and 456 show that the later constants are
// never reached.
TEST(Piezo, AFailingStepKeepsWhatWasComputed) {
    ScriptedHost host;
    Session s(host);
    Design& d = s.design;
    OneLayer(d);
    d.ElementArea = 0;  // the loss term divides by a clamped capacitance of 0
    d.PiezoLossTerm[1] = 123;
    d.PiezoTransRatio[1] = 456;
    EXPECT_FALSE(PiezoConstants(s));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "ERROR in PiezoConstants of CALCS");
    EXPECT_EQ(host.boxes[0].text, "Error: 11. Division by zero");
    EXPECT_DOUBLE_EQ(d.PiezoFp[1], 2000000.0);
    EXPECT_EQ(d.PiezoC0[1], 0.0);
    EXPECT_EQ(d.PiezoLossTerm[1], 123);
    EXPECT_EQ(d.PiezoTransRatio[1], 456);

    d.ElementArea = 1e-4;
    // A zero thickness fails at the first division, so Fp keeps its earlier 2 MHz.
    d.PiezoThick[1] = 0;
    host.boxes.clear();
    EXPECT_FALSE(PiezoConstants(s));
    EXPECT_EQ(host.boxes[0].text, "Error: 11. Division by zero");
    EXPECT_DOUBLE_EQ(d.PiezoFp[1], 2000000.0);
}

// tan delta e = 0 or tan delta m = 0 is a lossless material, which a design file may carry: no
// error, an infinite loss term and quality factor, and every other constant as with losses.
TEST(Piezo, LosslessMaterialIsNoError) {
    const struct { double tanDe, tanDm; } cases[] = {{0, 0.01}, {0.02, 0}, {0, 0}};
    for (const auto& c : cases) {
        ScriptedHost host;
        Session s(host);
        Design& d = s.design;
        OneLayer(d);
        d.PZMatl[1].TanDe = c.tanDe;
        d.PZMatl[1].TanDm = c.tanDm;
        EXPECT_TRUE(PiezoConstants(s)) << c.tanDe << " " << c.tanDm;
        EXPECT_TRUE(PiezoLayers(s));
        EXPECT_TRUE(host.boxes.empty());
        const double h = 0.5 * 4000 * std::sqrt(7500 / (1000 * 8.85e-12));
        EXPECT_DOUBLE_EQ(d.PiezoTransRatio[1], h / (2000000.0 * 6.28318530717958 * 7500.0 * 4000 * 1e-4));
        if (c.tanDe == 0) {
            // Only tan delta e feeds the loss term, so it is infinite just when tan delta e is 0.
            EXPECT_EQ(d.PiezoLossTerm[1], std::numeric_limits<double>::infinity());
        }
        // QualityFactor is 1 / tan delta: 0.02 gives 50 and 0.01 gives 100, while 0 formats as
        // "Inf".
        EXPECT_EQ(Format(QualityFactor(d.PZMatl[1].TanDe), "0.0"), c.tanDe == 0 ? "Inf" : "50.0");
        EXPECT_EQ(Format(QualityFactor(d.PZMatl[1].TanDm), "0.0"), c.tanDm == 0 ? "Inf" : "100.0");
    }
}

TEST(Loads, RealAndComplexMedia) {
    ScriptedHost host;
    Session s(host);
    Design& d = s.design;
    d.NumFreqPoints = 3;
    // The complex front load is ZLoadFront times each (ZFrontRe, ZFrontIm) pair. At point 1 that
    // is 1.5e6 x (0.5, -0.2) = 750000 - 300000j.
    d.ZLoadFront = 1.5e6;
    d.ZLoadBack = 4e6;
    d.ZFrontComplex = kTrue;
    d.ZFrontFile = "water.lac";
    d.ZFrontComment = "water";
    d.ZFrontRe[0] = 1, d.ZFrontIm[0] = 0;
    d.ZFrontRe[1] = 0.5, d.ZFrontIm[1] = -0.2;
    // A real back load fills points 0 to NumFreqPoints with ZLoadBack and resets its file to
    // "blank" and its comment to "none".
    d.ZBackComplex = kFalse;
    d.ZBackFile = "old.lac";
    d.LoadBackRe[4] = 99;  // beyond NumFreqPoints: untouched
    ASSERT_TRUE(CmplxLoad(s));
    EXPECT_EQ(d.LoadFrontRe[0], 1500000.0);
    EXPECT_EQ(d.LoadFrontIm[0], 0.0);
    EXPECT_EQ(d.LoadFrontRe[1], 750000.0);
    EXPECT_EQ(d.LoadFrontIm[1], -300000.0);
    EXPECT_EQ(d.ZFrontFile, "water.lac");
    for (int i = 0; i <= 3; ++i) EXPECT_EQ(d.LoadBackRe[i], 4e6);
    EXPECT_EQ(d.LoadBackRe[4], 99);
    EXPECT_EQ(d.ZBackFile, "blank");
    EXPECT_EQ(d.ZBackComment, "none");

    // ComplexLoad writes the plain real front value (1.5e6, 0) but leaves the complex flag, file
    // name and ZFront table as they were.
    ASSERT_TRUE(ComplexLoad(s));
    EXPECT_EQ(d.LoadFrontRe[1], 1.5e6);
    EXPECT_EQ(d.LoadFrontIm[1], 0.0);
    EXPECT_EQ(d.ZFrontComplex, kTrue);
    EXPECT_EQ(d.ZFrontFile, "water.lac");
    EXPECT_EQ(d.ZFrontRe[1], 0.5);

    // A point count this large is refused with an error box, not written.
    d.NumFreqPoints = 20000;
    EXPECT_FALSE(CmplxLoad(s));
    EXPECT_EQ(host.boxes.back().title, "ERROR in CmplxLoad of CALCS");
}

TEST(Loads, ComplexProductWithTheConjugate) {
    Cpx a{3, 4}, b{1, -2}, p;
    double magA, magB;
    // p is a times the conjugate of b, and the magnitudes come back squared: 3 + 4j times 1 + 2j
    // gives -5 + 10j, |a|^2 = 25 and |b|^2 = 5.
    CmplxUtil(a, b, p, magA, magB);
    EXPECT_EQ(p.re, 3 * 1 + 4 * -2);
    EXPECT_EQ(p.im, 4 * 1 - 3 * -2);
    EXPECT_EQ(magA, 25);
    EXPECT_EQ(magB, 5);
    // p / |b|^2 is a / b.
    EXPECT_DOUBLE_EQ(p.re / magB, -1.0);
    EXPECT_DOUBLE_EQ(p.im / magB, 2.0);
    // The same -5 + 10j with a aliased as output shows both inputs are read before p is written.
    CmplxUtil(a, b, a, magA, magB);  // a result may be an input
    EXPECT_EQ(a.re, -5);
    EXPECT_EQ(a.im, 10);
}

}  // namespace
}  // namespace quellon
