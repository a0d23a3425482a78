// The matching assistant: L-networks against their closed form, a bundled design whose suggested
// match raises the two-way peak, and the network's effect on the calculated electrical input
// impedance against the engine's own two-port of each element.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>

#include "calc/match_assistant.h"
#include "calc/network_model.h"
#include "calc/response_engine.h"
#include "model/design_file.h"
#include "model/session.h"
#include "network/element_table.h"
#include "network/l_match.h"
#include "plot/statistics.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon {
namespace {

using Cx = std::complex<double>;
using network::LMatch;

std::unique_ptr<Session> OpenSample(ScriptedHost& host, const char* name) {
    auto s = std::make_unique<Session>(host);
    EXPECT_TRUE(ReadDesignFile(*s, std::string(QUELLON_SOURCE_DIR) + "/data/DATA/" + name));
    return s;
}

// Reactance of a series element and susceptance of a shunt element at w.
double Reactance(const network::LMatchElement& e, double w) {
    return e.kind == network::kNetSeriesL ? w * e.value : -1.0 / (w * e.value);
}
double Susceptance(const network::LMatchElement& e, double w) {
    return e.kind == network::kNetShuntC ? w * e.value : -1.0 / (w * e.value);
}
bool IsSeries(int kind) { return kind == network::kNetSeriesL || kind == network::kNetSeriesC; }

// Textbook L-match on resistor-capacitor loads. With Q = sqrt(Rbig / Rsmall - 1):
//  - series R-C load below the source resistance: shunt (at the source) |B| = Q / Rs, series
//    reactance +/- Q R - X (the load capacitor's reactance cancelled);
//  - parallel R-C load above it: series (at the source) |X| = Q Rs, shunt susceptance
//    +/- Q / Rp - w C.
TEST(NetworkMatch, LNetworksOnResistorCapacitorLoadsFollowTheClosedForm) {
    struct Case {
        const char* name;
        bool parallel;
        double r, c, rs, f;
    };
    const Case cases[] = {
        {"series 10 ohm, 1 nF into 50 ohm at 5 MHz", false, 10, 1e-9, 50, 5e6},
        {"series 2 ohm, 220 pF into 50 ohm at 1 MHz", false, 2, 220e-12, 50, 1e6},
        {"parallel 200 ohm, 100 pF into 50 ohm at 5 MHz", true, 200, 100e-12, 50, 5e6},
        {"parallel 1000 ohm, 47 pF into 75 ohm at 20 MHz", true, 1000, 47e-12, 75, 20e6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double w = 2 * M_PI * c.f;
        const Cx zc{0, -1 / (w * c.c)};
        const Cx load = c.parallel ? 1.0 / (1.0 / c.r + 1.0 / zc) : c.r + zc;
        const auto matches = network::LMatches(load, c.rs, w);
        int closedForm = 0;
        for (const LMatch& m : matches) {
            // Every suggestion matches: the source sees Rs.
            const Cx zin = network::LMatchInput(m, load, w);
            EXPECT_NEAR(zin.real(), c.rs, 1e-9 * c.rs);
            EXPECT_NEAR(zin.imag(), 0, 1e-9 * c.rs);
            ASSERT_EQ(m.elements.size(), 2u);
            if (c.parallel == m.shuntAtSource) continue;  // the other order, where it exists
            ++closedForm;
            const double q = std::sqrt(c.parallel ? c.r / c.rs - 1 : c.rs / c.r - 1);
            const auto& series = IsSeries(m.elements[0].kind) ? m.elements[0] : m.elements[1];
            const auto& shunt = IsSeries(m.elements[0].kind) ? m.elements[1] : m.elements[0];
            EXPECT_EQ(IsSeries(m.elements[0].kind), c.parallel);  // series first: at the source
            if (c.parallel) {
                EXPECT_NEAR(std::fabs(Reactance(series, w)), q * c.rs, 1e-9 * c.rs);
                const double b = Susceptance(shunt, w) + w * c.c;  // the load capacitor's cancelled
                EXPECT_NEAR(std::fabs(b), q / c.r, 1e-9 / c.r);
                EXPECT_GT(b * Reactance(series, w), 0);  // one L and one C in effect: a low or high pass
            } else {
                EXPECT_NEAR(std::fabs(Susceptance(shunt, w)), q / c.rs, 1e-9 / c.rs);
                const double x = Reactance(series, w) - 1 / (w * c.c);
                EXPECT_NEAR(std::fabs(x), q * c.r, 1e-9 * c.r);
                EXPECT_GT(x * Susceptance(shunt, w), 0);
            }
        }
        EXPECT_EQ(closedForm, 2);  // both signs of Q
    }
}

TEST(NetworkMatch, NoLNetworkForALoadWithoutResistance) {
    EXPECT_TRUE(network::LMatches({0, -50}, 50, 1e7).empty());
    EXPECT_TRUE(network::LMatches({10, 5}, 0, 1e7).empty());
    // A load that needs one element only: the other is left out.
    const auto one = network::LMatches({50, -20}, 50, 1e7);
    ASSERT_FALSE(one.empty());
    EXPECT_EQ(one[0].elements.size(), 1u);
    EXPECT_EQ(one[0].elements[0].kind, network::kNetSeriesL);
}

// The suggested match of a bundled design without a network raises its two-way peak, and the
// input impedance with it at the design frequency is the transmitter's.
TEST(NetworkMatch, SuggestedMatchRaisesTheTwoWayPeakOfABundledDesign) {
    ScriptedHost host;
    host.failOnUnexpected = true;
    auto s = OpenSample(host, "Imaging 5MHz.dat");
    const Design& d = s->design;
    ASSERT_EQ(network::UsedRows(d.ElNet), 0);
    const calc::MatchStudy study = calc::SuggestMatches(d, d.DesignFreq);
    ASSERT_GE(study.suggestions.size(), 2u);
    ASSERT_GE(study.best, 0);
    const auto& best = study.suggestions[study.best];
    EXPECT_GT(best.figures.peak, 1.2 * study.present.peak) << best.text;
    EXPECT_LT(best.figures.insertionLossDb, study.present.insertionLossDb);

    Design matched = d;
    calc::InsertSuggestion(matched.ElNet, best);
    EXPECT_EQ(network::UsedRows(matched.ElNet), static_cast<int>(best.rows.size()));
    const Cx z = calc::ElectricalInputImpedance(matched, d.DesignFreq);
    EXPECT_NEAR(z.real(), d.XmtrZ, 0.01 * d.XmtrZ);  // values rounded to 4 digits
    EXPECT_NEAR(z.imag(), 0, 0.01 * d.XmtrZ);

    // The figures are the statistics panel's: the -6 dB crossings of |TwoWayTF|.
    calc::ResponseSet r;
    calc::CalcResponses(matched, r);
    std::vector<double> mag(d.NumFreqPoints + 1);
    for (int i = 0; i <= d.NumFreqPoints; ++i) mag[i] = std::hypot(r.TwoWayTFRe[i], r.TwoWayTFIm[i]);
    double mx, mn;
    ArrayMaxMin(mag, 0, d.NumFreqPoints, mx, mn);
    EXPECT_DOUBLE_EQ(best.figures.peak, mx);
    float low, high;
    CrossLevel(mag, 0, d.NumFreqPoints, 0.5 * mx, low, high);
    const double step = (d.FreqHigh - d.FreqLow) / d.NumFreqPoints;
    EXPECT_NEAR(best.figures.lowHz, d.FreqLow + low * step, 1e-5 * d.DesignFreq);
    EXPECT_NEAR(best.figures.highHz, d.FreqLow + high * step, 1e-5 * d.DesignFreq);
}

TEST(NetworkMatch, RefusesWithTheReason) {
    ScriptedHost host;
    host.failOnUnexpected = true;
    auto s = OpenSample(host, "Imaging 5MHz.dat");
    Design d = s->design;
    auto reason = [](const Design& x, double f) -> std::string {
        try {
            calc::SuggestMatches(x, f);
        } catch (const QuellonError& e) {
            return e.description;
        }
        return "";
    };
    EXPECT_EQ(reason(d, 0), "The matching frequency must be above 0");
    d.XmtrZ = 0;
    EXPECT_EQ(reason(d, 5e6), "The transmitter impedance must be above 0 ohm");
    d.XmtrZ = 50;
    for (int r = 1; r <= 19; ++r) d.ElNet[r] = {1, 0.1};
    EXPECT_EQ(reason(d, 5e6), "The network has no room for two more elements");
}

// Network rows entered as the element dialog stores them change the calculated electrical input
// impedance exactly as the engine's two-port of each element says: with the element's impedance
// Z0 (no network) and the chain [A B; C D] of the rows, Zin = (A Z0 + B) / (C Z0 + D).
TEST(NetworkMatch, NetworkTransformsTheInputImpedanceAsItsTwoPort) {
    ScriptedHost host;
    host.failOnUnexpected = true;
    auto s = OpenSample(host, "Imaging 5MHz.dat");
    Design bare = s->design;
    network::ClearTable(bare.ElNet);
    calc::ResponseSet r0;
    calc::CalcResponses(bare, r0);

    struct Case {
        int kind;
        std::array<double, 4> typed;
    };
    const Case kinds[] = {{1, {12}},          {2, {400}},           {3, {1.5}},          {4, {3.3}},
                          {5, {820}},         {6, {150}},           {7, {50, 2, 50, 10}}, {8, {1, 2}},
                          {9, {0.2, 5000, 40, 15}}, {10, {100, 2, 300}}, {11, {10, 2, 300}}, {12, {10, 2, 300}},
                          {13, {10, 2, 300, 47}}, {14, {10, 2, 300}}, {15, {10, 2, 300}}, {16, {10, 2, 300}},
                          {17, {2}}};
    for (const auto& k : kinds) {
        SCOPED_TRACE("kind " + std::to_string(k.kind));
        Design d = bare;
        network::StoreElement(d.ElNet[1], k.kind, k.typed);
        network::StoreElement(d.ElNet[2], network::kNetSeriesR, {5});
        calc::ResponseSet r;
        calc::CalcResponses(d, r);
        const auto net = calc::ReadNetwork(d);
        ASSERT_EQ(net.size(), 2u);
        for (int i : {1, bare.NumFreqPoints / 3, bare.NumFreqPoints / 2, bare.NumFreqPoints}) {
            const double w = 2 * M_PI * d.FreqAt(i);
            double logScale = 0;
            const calc::Mat2 m = calc::NetElementAbcd(net[0], w, logScale) * calc::NetElementAbcd(net[1], w, logScale);
            const Cx z0{r0.ZinElecRe[i], r0.ZinElecIm[i]};
            const Cx want = (m.a * z0 + m.b) / (m.c * z0 + m.d);
            const Cx got{r.ZinElecRe[i], r.ZinElecIm[i]};
            EXPECT_NEAR(std::abs(got - want), 0, 1e-9 * std::abs(want)) << "point " << i;
        }
    }
}

}  // namespace
}  // namespace quellon
