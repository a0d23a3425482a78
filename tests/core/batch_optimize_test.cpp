// The optimiser driver: finds at least what a fine sweep finds, keeps to the bounds, says when no
// design meets them, and refuses descriptions it cannot optimise.
#include <gtest/gtest.h>

#include <string>

#include "batch/optimizer.h"
#include "batch/sweep_run.h"
#include "batch_fixtures.h"

namespace quellon::batch {
namespace {

// Every optimiser test parses its description through this helper, always with the same empty
// second argument.
SweepDescription Parsed(const std::string& json) { return ParseSweepDescription(json, ""); }

// The best figure f over the grid of s among the designs whose centre is at least minCentre.
double BestOfSweep(const SweepDescription& s, const Design& base, Figure f, double minCentre = 0) {
    // One working copy of the base is reused for every grid point; each point rewrites every swept
    // input, so no value from the previous point is left behind.
    auto work = std::make_unique<Design>(base);
    FigureCalculator calc;
    std::vector<double> values;
    // Starts far below any real figure so the first counted design replaces it; if no design meets
    // minCentre the result stays at -1e300, which the bounded test's ASSERT_GT(gridBest, 0.0)
    // turns into a failure.
    double best = -1e300;
    for (uint64_t k = 0; k < s.DesignCount(); ++k) {
        // ValuesOf fills values for the flat design index k, one entry per input in the order of
        // s.inputs.
        s.ValuesOf(k, values);
        std::vector<InputPath> paths;
        // The paths follow the same order as s.inputs, so values[i] is written through paths[i].
        for (const auto& in : s.inputs) paths.push_back(in.path);
        ApplyInputs(paths, values, *work);
        const FigureValues v = calc.Calculate(*work, false);
        // Only designs whose centre frequency reaches minCentre count; the default of 0 counts
        // every design with a centre at or above zero.
        if (v[int(Figure::CentreHz)] >= minCentre) best = std::max(best, v[int(f)]);
    }
    return best;
}

// The reference grid is 41 x 21 = 861 designs (thickness step 0.005, impedance log-spaced), while
// the optimiser gets 300 evaluations and must come within 0.5 of the grid best.
TEST(BatchOptimize, ReachesTheBestOfAFineSweepOverTwoInputs) {
    auto base = std::make_unique<Design>();
    batchtest::BuildPreparedBase(*base);
    const char* inputs = R"("inputs": [{"name": "face[1].thickness_wl", "from": 0.15, "to": 0.35, "steps": 41},
                                       {"name": "face[1].impedance_mrayl", "from": 3, "to": 8, "steps": 21, "scale": "log"}])";
    const SweepDescription grid = Parsed(std::string(R"({"base": "b.dat", )") + inputs + "}");
    const double gridBest = BestOfSweep(grid, *base, Figure::Bandwidth6dB);

    const SweepDescription s = Parsed(std::string(R"({"base": "b.dat", "maximize": "bandwidth_6db_percent",
        "evaluations": 300, )") + inputs + "}");
    const OptimizeResult r = Optimize(s, *base);
    EXPECT_TRUE(r.feasible);
    // The optimiser may overrun its evaluation budget by at most five.
    EXPECT_LE(r.evaluations, 300 + 5);
    EXPECT_GE(r.figures[int(Figure::Bandwidth6dB)], gridBest - 0.5) << "grid best " << gridBest;
    // The reported figures are those of the reported inputs.
    auto check = std::make_unique<Design>(*base);
    ApplyInputs({s.inputs[0].path, s.inputs[1].path}, r.values, *check);
    FigureCalculator calc;
    // Exact equality: the reported figures must be the very result of calculating the reported
    // inputs, not an approximation.
    EXPECT_EQ(calc.Calculate(*check, false)[int(Figure::Bandwidth6dB)], r.figures[int(Figure::Bandwidth6dB)]);
    // The same description gives the same design.
    EXPECT_EQ(Optimize(s, *base).values, r.values);
}

TEST(BatchOptimize, KeepsToTheBoundsOrSaysNoDesignMetThem) {
    auto base = std::make_unique<Design>();
    batchtest::BuildPreparedBase(*base);
    // A range with no steps, the form the optimiser takes.
    const char* inputs = R"("inputs": [{"name": "face[1].thickness_wl", "from": 0.1, "to": 0.4}])";
    const SweepDescription free = Parsed(std::string(R"({"base": "b.dat", "maximize": "bandwidth_6db_percent",
        "evaluations": 120, )") + inputs + "}");
    const OptimizeResult unbounded = Optimize(free, *base);
    ASSERT_TRUE(unbounded.feasible);

    // A centre frequency bound the free optimum breaks: the bounded optimum meets it and is at
    // least as good as the best design of a fine grid that meets it.
    const double minCentre = unbounded.figures[int(Figure::CentreHz)] + 0.02e6;
    const SweepDescription grid = Parsed(
        R"({"base": "b.dat", "inputs": [{"name": "face[1].thickness_wl", "from": 0.1, "to": 0.4, "steps": 301}]})");
    const double gridBest = BestOfSweep(grid, *base, Figure::Bandwidth6dB, minCentre);
    ASSERT_GT(gridBest, 0.0) << "the grid holds a design that meets the bound";
    const SweepDescription s = Parsed(std::string(R"({"base": "b.dat", "maximize": "bandwidth_6db_percent",
        "evaluations": 200, "bounds": [{"figure": "centre_frequency_hz", "min": )") + NumberField(minCentre) + "}], " +
        inputs + "}");
    const OptimizeResult r = Optimize(s, *base);
    EXPECT_TRUE(r.feasible);
    EXPECT_GE(r.figures[int(Figure::CentreHz)], minCentre);
    EXPECT_GE(r.figures[int(Figure::Bandwidth6dB)], gridBest - 0.5);
    // Adding a bound can only cost bandwidth; 1e-9 allows for rounding.
    EXPECT_LE(r.figures[int(Figure::Bandwidth6dB)], unbounded.figures[int(Figure::Bandwidth6dB)] + 1e-9);

    const SweepDescription impossible = Parsed(std::string(R"({"base": "b.dat", "minimize": "pulse_length_20db_s",
        "evaluations": 40, "bounds": [{"figure": "insertion_loss_db", "max": -100}], )") + inputs + "}");
    EXPECT_FALSE(Optimize(impossible, *base).feasible);
}

TEST(BatchOptimize, RefusesWhatItCannotOptimise) {
    // Each pair holds a description that parses and the start of the message CheckOptimizable must
    // give.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"base": "b.dat", "inputs": [{"name": "xmtr_z", "from": 1, "to": 100}]})", "maximize: missing"},
        {R"({"base": "b.dat", "maximize": "insertion_loss_db", "inputs": [{"name": "xmtr_z", "values": [1, 2]}]})",
         "inputs[0]: the optimiser needs a range (from and to), not a list of values"},
        {R"({"base": "b.dat", "maximize": "insertion_loss_db", "inputs": [{"name": "xmtr_z", "from": 5, "to": 5}]})",
         "inputs[0].to: must be above from"},
    };
    for (const auto& [json, message] : cases) {
        try {
            CheckOptimizable(Parsed(json));
            ADD_FAILURE() << json;
        } catch (const SweepFileError& e) {
            // rfind(message, 0) == 0 holds only when the message is a prefix of what().
            EXPECT_EQ(std::string(e.what()).rfind(message, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace quellon::batch
