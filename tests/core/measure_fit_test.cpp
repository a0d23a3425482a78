// The fit of piezoelectric constants: synthetic measurements made by the engine from known
// constants with 1 % complex noise, started 20 % off, are recovered; a fit that cannot converge says
// so and leaves the design alone; the accepted fit writes the layer and the lead.
#include "measure/piezo_fit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "calc/response_engine.h"
#include "calc/transducer_model.h"
#include "calc_fixtures.h"
#include "measure_fixtures.h"
#include "model/piezo_constants.h"
#include "network/element_catalogue.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon::measure {
namespace {

using measuretest::AirBackedPlate;
using measuretest::BackedPlateWithMatchingLayer;
using measuretest::Synthetic;
using measuretest::TwoLayerStack;

const std::vector<FitParam> kFive = {FitParam::Coupling, FitParam::DielConst, FitParam::TanDe, FitParam::TanDm,
                                     FitParam::LongVel};

// Moves the constants to be fitted 20 % away from the truth, alternately up and down.
std::unique_ptr<Design> StartedOff(const Design& truth, int layer, const std::vector<FitParam>& params = kFive) {
    // Coupling, the electrical loss tangent and velocity are raised by 20 %; permittivity, the
    // mechanical loss tangent and thickness are lowered by 20 %. Lead parameters fall to the
    // default branch and keep the design's values.
    auto d = std::make_unique<Design>(truth);
    PiezoMaterial& m = d->PZMatl[layer];
    for (FitParam p : params) {
        switch (p) {
            case FitParam::Coupling: m.Coupling *= 1.2; break;
            case FitParam::DielConst: m.DielConst *= 0.8; break;
            case FitParam::TanDe: m.TanDe *= 1.2; break;
            case FitParam::TanDm: m.TanDm *= 0.8; break;
            case FitParam::LongVel: m.LongVel *= 1.2; break;
            case FitParam::Thickness: d->PiezoThick[layer] *= 0.8; break;
            default: break;
        }
    }
    return d;
}

// Returns 0 for thickness and the lead parameters, so it serves only the five material constants.
double Truth(const Design& d, int layer, FitParam p) {
    const PiezoMaterial& m = d.PZMatl[layer];
    switch (p) {
        case FitParam::Coupling: return m.Coupling;
        case FitParam::DielConst: return m.DielConst;
        case FitParam::TanDe: return m.TanDe;
        case FitParam::TanDm: return m.TanDm;
        case FitParam::LongVel: return m.LongVel;
        default: return 0;
    }
}

TEST(PiezoFit, RecoversTheConstantsOfEveryKindOfStack) {
    struct Case {
        const char* name;
        std::unique_ptr<Design> truth;
    };
    Case cases[] = {{"air-backed plate", AirBackedPlate()},
                    {"backed plate with a matching layer", BackedPlateWithMatchingLayer()},
                    {"two-layer stack", TwoLayerStack()}};
    // Each stack is measured synthetically from its truth, started 20 % off on layer 1, and
    // fitted.
    for (Case& c : cases) {
        const MeasuredImpedance m = Synthetic(*c.truth);
        const auto start = StartedOff(*c.truth, 1);
        FitSetup setup;
        setup.params = kFive;
        const FitResult r = FitPiezoConstants(*start, m, setup);
        ASSERT_TRUE(r.converged) << c.name << ": " << r.message;
        // The frequency grid includes both ends, so it has NumFreqPoints + 1 points.
        EXPECT_EQ(r.points, c.truth->NumFreqPoints + 1);
        EXPECT_GT(r.rmsBefore, 0.1) << c.name;
        // rmsBefore above 0.1 shows the start is visibly off; rmsAfter below 0.012 brings the fit
        // down to about the 1 % noise.
        EXPECT_LT(r.rmsAfter, 0.012) << c.name;  // the noise itself is 1 %
        for (const FitValue& v : r.values) {
            const double want = Truth(*c.truth, 1, v.param);
            const bool loss = v.param == FitParam::TanDe || v.param == FitParam::TanDm;
            // The tolerance is 1 % for kt, permittivity and velocity, and 10 % for the two loss
            // tangents.
            EXPECT_NEAR(v.fitted, want, (loss ? 0.10 : 0.01) * want) << c.name << " " << FitParamKey(v.param);
            EXPECT_NEAR(v.start, Truth(*start, 1, v.param), 0) << c.name;
            // The standard error is of the size of the actual error: positive, and the truth lies
            // within a few of them.
            EXPECT_GT(v.stdError, 0) << c.name << " " << FitParamKey(v.param);
            // The truth must lie within six standard errors; the 1e-12 keeps the bound from being
            // zero.
            EXPECT_LT(std::fabs(v.fitted - want), 6 * v.stdError + 1e-12) << c.name << " " << FitParamKey(v.param);
        }
        EXPECT_EQ(r.after.size(), m.size());
        EXPECT_EQ(r.before.size(), m.size());
    }
}

TEST(PiezoFit, RecoversTheLeadAndWritesItAheadOfTheNetwork) {
    auto truth = AirBackedPlate();
    // The truth gets a 100 pF shunt capacitor row. The synthetic measurement adds a lead, which
    // the fit should find as 1.5 and 80e-9.
    calctest::AddNet(*truth, network::kNetShuntC, 100e-12);
    const MeasuredImpedance m = Synthetic(*truth, 1.5, 80e-9);
    FitSetup setup;
    setup.params = {FitParam::Coupling, FitParam::DielConst, FitParam::LongVel, FitParam::LeadR, FitParam::LeadL};
    // Only kt and permittivity start off, and velocity starts at its truth. The lead has no design
    // row yet, so its start is reported as 0.
    auto start = StartedOff(*truth, 1, {FitParam::Coupling, FitParam::DielConst});
    const FitResult r = FitPiezoConstants(*start, m, setup);
    ASSERT_TRUE(r.converged) << r.message;
    // values[3] and values[4] are the lead R and L by their position in setup.params.
    EXPECT_NEAR(r.values[3].fitted, 1.5, 0.15);
    EXPECT_NEAR(r.values[4].fitted, 80e-9, 8e-9);
    EXPECT_EQ(r.values[3].start, 0.0);

    ScriptedHost host;
    // ApplyFit puts the lead in the first two network rows, a series R then a series L. This
    // pushes the design's own shunt C row from row 1 down to row 3.
    ApplyFit(host, *start, setup, r);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(start->ElNet[1][0], network::kNetSeriesR);
    EXPECT_EQ(start->ElNet[1][1], r.values[3].fitted);
    EXPECT_EQ(start->ElNet[2][0], network::kNetSeriesL);
    EXPECT_EQ(start->ElNet[2][1], r.values[4].fitted);
    EXPECT_EQ(start->ElNet[3][0], network::kNetShuntC);  // the design's own row, moved down
    EXPECT_EQ(start->ElNet[3][1], 100e-12);
    EXPECT_EQ(start->PZMatl[1].Coupling, r.values[0].fitted);
    EXPECT_EQ(start->PZMatl[1].LongVel, r.values[2].fitted);
    // PiezoFp is recomputed from the new velocity, not left at its old value.
    EXPECT_NEAR(start->PiezoFp[1], start->PZMatl[1].LongVel / 2e-3, 1e-6);  // derived values follow
    // The written design reproduces the fitted model.
    const auto z = ModelImpedance(*start, m.freqHz);
    // The written design's impedance matches the fit's final model to 1e-9 relative, checked at
    // every 97th point.
    for (size_t i = 0; i < z.size(); i += 97) EXPECT_NEAR(std::abs(z[i] - r.after[i]), 0, 1e-9 * std::abs(z[i]));
}

TEST(PiezoFit, AFitThatCannotConvergeSaysSoAndChangesNothing) {
    const auto truth = AirBackedPlate();
    const MeasuredImpedance m = Synthetic(*truth);
    struct Case {
        const char* name;
        std::vector<FitParam> params;
        int maxIterations;
        const char* message;
    };
    const Case cases[] = {
        {"too few iterations", kFive, 1, "The fit did not converge in 1 iterations"},
        // Without loads only thickness / velocity and permittivity / thickness show: the three are
        // not determined separately.
        {"velocity and thickness in air", {FitParam::LongVel, FitParam::Thickness, FitParam::DielConst}, 200,
         "The fit did not converge: the measured band does not determine every chosen constant"},
    };
    // Neither case converges. ApplyFit must throw on the failed result and leave the constants,
    // thicknesses and network exactly as they were, still started off.
    for (const Case& c : cases) {
        auto start = StartedOff(*truth, 1, c.params);
        const Design before = *start;
        FitSetup setup;
        setup.params = c.params;
        setup.maxIterations = c.maxIterations;
        const FitResult r = FitPiezoConstants(*start, m, setup);
        EXPECT_FALSE(r.converged) << c.name;
        EXPECT_EQ(r.message, c.message) << c.name;
        ScriptedHost host;
        EXPECT_THROW(ApplyFit(host, *start, setup, r), QuellonError) << c.name;
        EXPECT_TRUE(start->PZMatl == before.PZMatl) << c.name;
        EXPECT_EQ(start->PiezoThick, before.PiezoThick) << c.name;
        EXPECT_EQ(start->ElNet, before.ElNet) << c.name;
    }
}

TEST(PiezoFit, CancelStopsAtOnceAndSaysSo) {
    const auto truth = AirBackedPlate();
    const MeasuredImpedance m = Synthetic(*truth);
    auto start = StartedOff(*truth, 1);
    FitSetup setup;
    setup.params = kFive;
    int calls = 0;
    // The callback gets the iteration and the rms and returns false to stop. The second call
    // returns false, so the fit makes exactly two calls and reports itself cancelled, not
    // converged.
    const FitResult r = FitPiezoConstants(*start, m, setup, [&](int, double rms) {
        EXPECT_GE(rms, 0);
        return ++calls < 2;
    });
    EXPECT_FALSE(r.converged);
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(r.message, "The fit was cancelled");
}

TEST(PiezoFit, SetupsThatCannotBeFittedAreRefusedWithAReason) {
    const auto truth = AirBackedPlate();
    const MeasuredImpedance m = Synthetic(*truth);
    struct Case {
        FitSetup setup;
        const char* message;
    };
    // The refusals are thrown, not returned in the result. The cases are an empty parameter list,
    // a layer 2 the design lacks, a key given twice, and a 5 to 6 MHz band holding no measured
    // points.
    const Case cases[] = {
        {{1, {}, 0, 1e300, 200}, "Choose at least one constant to fit"},
        {{2, kFive, 0, 1e300, 200}, "The design has no piezoelectric layer 2"},
        {{1, {FitParam::Coupling, FitParam::Coupling}, 0, 1e300, 200}, "Fit parameter \"kt\" is given twice"},
        {{1, kFive, 5e6, 6e6, 200},
         "The band holds 0 measured points; the fit needs at least as many as constants"},
    };
    for (const Case& c : cases) {
        try {
            FitPiezoConstants(*truth, m, c.setup);
            // Reached only when the setup was accepted, which fails the test with the message that
            // was expected.
            ADD_FAILURE() << c.message;
        } catch (const QuellonError& e) {
            EXPECT_EQ(e.description, c.message);
        }
    }
}

TEST(PiezoFit, ParameterListsOfTheCommandLine) {
    // Keys are case-insensitive ("THICK"). An empty list, a trailing comma, a repeated key or an
    // unknown key each throw.
    EXPECT_EQ(ParseFitParams("kt,eps,tande,tandm,vel"), kFive);
    EXPECT_EQ(ParseFitParams("THICK,rlead,llead"),
              (std::vector<FitParam>{FitParam::Thickness, FitParam::LeadR, FitParam::LeadL}));
    for (const char* bad : {"", "kt,", "kt,kt", "kt,foo"}) EXPECT_THROW(ParseFitParams(bad), QuellonError) << bad;
}

}  // namespace
}  // namespace quellon::measure
