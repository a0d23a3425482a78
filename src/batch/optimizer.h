// The optimiser driver: maximises or minimises one figure over the ranges of the inputs, subject
// to bounds on other figures, with a global stage and then a local one (NLopt).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/sweep_file.h"

namespace quellon::batch {

struct OptimizeResult {
    std::vector<double> values;  // of the best design, one per input
    FigureValues figures{};
    bool feasible = false;       // every bound met (else: the design nearest to meeting them)
    int evaluations = 0;
    std::string globalStage, localStage;  // the algorithms' names
};

// Checks what an optimisation needs beyond a sweep: an objective and a range for every input.
// Throws SweepFileError naming the entry.
void CheckOptimizable(const SweepDescription& s);

// Runs the optimisation on a copy of base. progress (optional) sees each evaluation's number and
// the best objective so far. Deterministic: the same description gives the same result.
OptimizeResult Optimize(const SweepDescription& s, const Design& base,
                        const std::function<void(int evaluation, double best)>& progress = {});

}  // namespace quellon::batch
