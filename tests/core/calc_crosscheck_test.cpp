// The engine against two independent formulations (Mason and KLM three-ports in a global system)
// for lossy multilayer designs with networks, one and two piezoelectric layers, both connections
// and polarities, and velocity dispersion; and the reciprocity of transmit and receive.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "calc/transducer_model.h"
#include "calc_fixtures.h"
#include "calc_reference.h"

namespace quellon {
namespace {

using calc::Cx;
using namespace calctest;

// A named design builder, applied to a fresh Plate.
struct Case {
    std::string name;
    std::function<void(Design&)> build;
};

// Every case builds on this stack: one lossy piezoelectric layer, two face layers, two back layers
// and both loads set.
void LossyStack(Design& d) {
    d.PZMatl[1] = Pzt(7750, 4350, 830, 0.486, 0.02, 0.013);
    d.PiezoThick[1] = 0.45e-3;
    AddFace(d, Passive(3510, 2150, 33.5f, 5, 1), 0.105e-3);
    AddFace(d, Passive(1050, 2337, 1, 5, 1.3f), 0.117e-3, 1.15);
    AddBack(d, Passive(3510, 2150, 33.5f, 5, 1), 2e-3, 0.9);
    AddBack(d, Passive(2700, 6299, 0.05f, 5, 2), 1e-3, 0.9);
    SetLoads(d, 1.48e6, 413);
}

// Builds on the lossy stack, then replaces the single layer's thickness of 0.45e-3 with two
// thinner layers; the case names label connect 1 as series and 2 as parallel.
void TwoLayers(Design& d, int connect, int pol1, int pol2) {
    LossyStack(d);
    d.NumPiezoLayers = 2;
    d.PiezoConnect = int16_t(connect);
    d.PZMatl[2] = Pzt(7500, 4600, 635, 0.51, 0.004, 0.002);
    d.PiezoThick[1] = 0.21e-3;
    d.PiezoThick[2] = 0.25e-3;
    d.PiezoPolarity[1] = int16_t(pol1);
    d.PiezoPolarity[2] = int16_t(pol2);
}

const std::vector<Case>& Cases() {
    // A function-local static, built once and shared by both tests.
    static const std::vector<Case> cases = {
        {"single layer, cable and L-C tuning",
         [](Design& d) {
             LossyStack(d);
             AddNet(d, 7, 50, 1.5, 50, 10);
             AddNet(d, 3, 2.2e-6);
             AddNet(d, 6, 120e-12);
         }},
        {"series ++, transformer and resistor",
         [](Design& d) {
             TwoLayers(d, 1, 1, 1);
             AddNet(d, 1, 5);
             AddNet(d, 8, 1, 2);
             AddNet(d, 2, 800);
         }},
        {"series +-, shunt L and series C",
         [](Design& d) {
             TwoLayers(d, 1, 1, -1);
             AddNet(d, 4, 10e-6);
             AddNet(d, 5, 1e-9);
         }},
        {"parallel +-, non-ideal transformer and circuit A",
         [](Design& d) {
             TwoLayers(d, 2, 1, 0);
             AddNet(d, 9, 0.3e-6, 2000, 40e-6, 20e-12);
             AddNet(d, 10, 30, 1e-6, 50e-12);
         }},
        {"parallel -+, circuits B C E and shunt B C D, stacked layers",
         [](Design& d) {
             TwoLayers(d, 2, -1, 1);
             AddNet(d, 11, 3, 0.5e-6, 20e-12);
             AddNet(d, 12, 40, 0.2e-6, 30e-12);
             AddNet(d, 13, 2, 0.4e-6, 2e-9, 15e-12);
             AddNet(d, 14, 200, 20e-6, 10e-12);
             AddNet(d, 15, 500, 30e-6, 5e-12);
             AddNet(d, 16, 100, 50e-6, 3e-12);
             AddNet(d, 17, 1, 3);
         }},
        {"parallel ++ with velocity dispersion in every stack",
         [](Design& d) {
             TwoLayers(d, 2, 1, 1);
             d.VelDispPiezo = d.VelDispFace = d.VelDispBack = kTrue;
             // Each dispersion slot gets its own factor, 0.95 + 0.004 * s, constant over
             // frequency, before two slots are overridden.
             for (int s = 0; s < kDispSlots; ++s)
                 for (int i = 0; i < kFreqCap; ++i) d.VelDispData[s][i] = 0.95 + 0.004 * s;
             d.VelDispData[11].assign(kFreqCap, 0.97);  // rear piezo layer
             d.VelDispData[0].assign(kFreqCap, 1.02);   // front piezo layer
             AddNet(d, 3, 1e-6);
         }},
        {"single layer, unloaded back, negative polarity, no network",
         [](Design& d) {
             LossyStack(d);
             d.PiezoPolarity[1] = 2;
             // Removes the two back layers the lossy stack added, and SetLoads gives the back a
             // load of zero.
             d.NumBackLayers = 0;
             SetLoads(d, 1.48e6, 0);
             d.RcvrZ = 1000;
         }},
    };
    return cases;
}

// Relative to the larger magnitude; the 1e-300 term lets two exact zeros compare equal.
bool Near(Cx a, Cx b, double rel) {
    return std::abs(a - b) <= rel * std::max(std::abs(a), std::abs(b)) + 1e-300;
}

TEST(CalcCrossCheck, EngineMasonAndKlmAgreeTo1e9) {
    // Eleven frequencies from 0.137 to 19.1 MHz, so the check covers points well away from the
    // layer resonances as well as near them.
    const double freqs[] = {0.137e6, 0.93e6, 2.31e6, 3.77e6, 4.6e6, 5.05e6,
                            6.41e6,  7.9e6,  9.33e6, 13.7e6, 19.1e6};
    for (const Case& c : Cases()) {
        auto d = Plate();
        c.build(*d);
        const calc::TransducerModel m = calc::BuildModel(*d);
        calc::DispersionFactors disp = calc::NoDispersion();
        // Index 0 of each slot serves every frequency; this holds only because every case fills
        // each slot with a single value.
        for (int s = 0; s < kDispSlots; ++s) disp[s] = d->VelDispData[s][0];
        for (double f : freqs) {
            SCOPED_TRACE(c.name + " at " + std::to_string(f) + " Hz");
            // The loads at index 0 are used as purely real values, and the engine and both
            // references get the same ones.
            const Cx zf{d->LoadFrontRe[0], 0}, zb{d->LoadBackRe[0], 0};
            const calc::PointResponse e = calc::EvaluatePoint(m, f, zf, zb, disp);
            const auto mason = calcref::Reference(*d, f, zf, zb, calcref::PiezoForm::Mason);
            const auto klm = calcref::Reference(*d, f, zf, zb, calcref::PiezoForm::Klm);
            // Both formulations are held to the same 1e-9 tolerance against the engine.
            for (const auto* r : {&mason, &klm}) {
                EXPECT_PRED3(Near, e.zinElec, r->zinElec, 1e-9);
                EXPECT_PRED3(Near, e.zinAc, r->zinAc, 1e-9);
                EXPECT_PRED3(Near, e.txTF, r->txTF, 1e-9);
                EXPECT_PRED3(Near, e.rxTF, r->rxTF, 1e-9);
                EXPECT_PRED3(Near, e.twoWayTF, r->twoWay, 1e-9);
                // The floor of 1e-6 keeps a near-zero efficiency from demanding a tolerance that
                // rounding alone would break.
                EXPECT_NEAR(e.effTx, r->effTx, 1e-9 * std::max(1e-6, r->effTx));
                EXPECT_NEAR(e.effRx, r->effRx, 1e-9 * std::max(1e-6, r->effRx));
            }
        }
    }
}

// With equal terminations R, the receive and transmit responses of a reciprocal transducer obey
// V(receiver) / F(blocked) = (R / Z_L) x p(launched) / V(source) per unit area; checked on the
// independent solver, whose receive case is solved separately from its transmit case.
TEST(CalcCrossCheck, ReciprocityOfTransmitAndReceive) {
    for (const Case& c : Cases()) {
        auto d = Plate();
        c.build(*d);
        // Equal terminations, as the reciprocity relation above requires.
        d->XmtrZ = d->RcvrZ = 75;
        // The element area, scaled by the area factor of the outermost face layer, or by 1 when
        // there are no face layers.
        const double af = d->ElementArea * (d->NumFaceLayers ? d->FaceArea[d->NumFaceLayers] : 1.0);
        for (double f : {1.7e6, 4.4e6, 8.2e6}) {
            SCOPED_TRACE(c.name);
            const Cx zf{d->LoadFrontRe[0], 0}, zb{d->LoadBackRe[0], 0};
            const auto r = calcref::Reference(*d, f, zf, zb, calcref::PiezoForm::Mason);
            const Cx lhs = r.rxTF * 1e-6;
            // The right side of the relation: the transmit response times R and the area, divided
            // by the front load.
            const Cx rhs = r.txTF * d->RcvrZ * af / zf;
            EXPECT_PRED3(Near, lhs, rhs, 1e-9);
        }
    }
}

}  // namespace
}  // namespace quellon
