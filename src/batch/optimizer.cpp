// Optimisation over input ranges: NLopt's global search, then a local refinement from its best.
#include "batch/optimizer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <nlopt.hpp>

#include "util/error.h"

namespace quellon::batch {

namespace {

// Stands for a missing figure or violated design, and is the starting best goal and violation
// before any point is recorded.
constexpr double kPenalty = 1e30;

class Problem {
public:
    // The description and progress function are held by reference and must outlive the Problem;
    // work_ starts as a copy of base and each point's inputs are written over it.
    Problem(const SweepDescription& s, const Design& base,
            const std::function<void(int, double)>& progress)
        : s_(s), work_(std::make_unique<Design>(base)), progress_(progress) {
        for (const auto& in : s.inputs) paths_.push_back(in.path);
        best_.values.resize(s.inputs.size());
    }

    // Input values of the unit-cube point x.
    std::vector<double> ValuesAt(const std::vector<double>& x) const {
        std::vector<double> v(x.size());
        for (size_t i = 0; i < x.size(); ++i) {
            const SweepInput& in = s_.inputs[i];
            const double t = std::clamp(x[i], 0.0, 1.0);
            // Log scale interpolates exponents: from 1 to 100 at t = 0.5 gives exp(0 + 0.5 x ln
            // 100) = 10. x is clamped first, so points outside the unit cube map to the range
            // ends.
            v[i] = in.logScale ? std::exp(std::log(in.from) + t * (std::log(in.to) - std::log(in.from)))
                               : in.from + t * (in.to - in.from);
        }
        return v;
    }

    // The figures at x, calculated once per point however many times NLopt asks.
    const FigureValues& FiguresAt(const std::vector<double>& x) {
        // Exact equality with the last point: the objective and every constraint at one x share
        // one calculation.
        if (x == lastX_) return last_;
        lastX_ = x;
        // Filled before the try, so a refused design leaves every figure NaN.
        last_.fill(std::numeric_limits<double>::quiet_NaN());
        const std::vector<double> values = ValuesAt(x);
        try {
            ApplyInputs(paths_, values, *work_);
            last_ = calc_.Calculate(*work_, s_.NeedsPulse());
        } catch (const QuellonError&) {
            // A design the engine refuses counts as the worst: NaN figures below.
        }
        // Every new point is recorded, refused designs included, so Evaluations counts distinct
        // calculated points.
        Record(values);
        return last_;
    }

    // Minimised: the objective, negated for a maximisation; a design without it is the worst.
    double Objective(const std::vector<double>& x) {
        const double f = FiguresAt(x)[int(s_.objective)];
        if (std::isnan(f)) return kPenalty;
        return s_.maximize ? -f : f;
    }

    // Bound b as c(x) <= 0, scaled by the bound's size so that the local stage sees similar slopes.
    double Constraint(const std::vector<double>& x, size_t b) {
        // Two constraints per bound: even indexes are the lower limit, odd the upper, so b = 3 is
        // bound 1's maximum.
        const Bound& bound = s_.bounds[b / 2];
        const double f = FiguresAt(x)[int(bound.figure)];
        const bool lower = b % 2 == 0;
        const double limit = lower ? bound.min : bound.max;
        // An infinite (or NaN) limit always counts as met, which makes one-sided bounds possible.
        if (!std::isfinite(limit)) return -1;
        if (std::isnan(f)) return kPenalty;
        const double scale = std::max(std::fabs(limit), 1e-300);
        // Relative violation: min 50 with figure 40 gives (50 - 40) / 50 = 0.2, positive and so
        // violated.
        return (lower ? limit - f : f - limit) / scale;
    }

    OptimizeResult& Best() { return best_; }
    int Evaluations() const { return evaluations_; }

private:
    // Sums relative shortfalls over all bounds at the last point; a NaN bound figure gives the
    // penalty, and infinite limits add nothing because their comparisons are false.
    double Violation() const {
        double v = 0;
        for (const Bound& b : s_.bounds) {
            const double f = last_[int(b.figure)];
            if (std::isnan(f)) return kPenalty;
            if (f < b.min) v += (b.min - f) / std::max(std::fabs(b.min), 1e-300);
            if (f > b.max) v += (f - b.max) / std::max(std::fabs(b.max), 1e-300);
        }
        return v;
    }

    void Record(const std::vector<double>& values) {
        ++evaluations_;
        const double f = last_[int(s_.objective)];
        const double goal = std::isnan(f) ? kPenalty : (s_.maximize ? -f : f);
        const double violation = Violation();
        const bool feasible = violation == 0 && !std::isnan(f);
        bool better;
        // Ranking: any feasible point beats any infeasible one; feasible points compare by goal,
        // infeasible ones by violation and then goal.
        if (!haveBest_) better = true;
        else if (feasible != best_.feasible) better = feasible;
        else if (feasible) better = goal < bestGoal_;
        else better = violation < bestViolation_ || (violation == bestViolation_ && goal < bestGoal_);
        if (better) {
            haveBest_ = true;
            best_.values = values;
            best_.figures = last_;
            best_.feasible = feasible;
            bestGoal_ = goal;
            bestViolation_ = violation;
        }
        // Reports the count and the best objective, its sign restored for a maximisation.
        if (progress_) progress_(evaluations_, s_.maximize ? -bestGoal_ : bestGoal_);
    }

    const SweepDescription& s_;
    std::unique_ptr<Design> work_;
    FigureCalculator calc_;
    std::vector<InputPath> paths_;
    const std::function<void(int, double)>& progress_;
    std::vector<double> lastX_;
    FigureValues last_{};
    OptimizeResult best_;
    bool haveBest_ = false;
    double bestGoal_ = kPenalty, bestViolation_ = kPenalty;
    int evaluations_ = 0;
};

// The gradient argument is ignored; the algorithms used are derivative-free and pass no gradient
// to fill.
double ObjectiveThunk(const std::vector<double>& x, std::vector<double>&, void* data) {
    return static_cast<Problem*>(data)->Objective(x);
}

struct ConstraintData {
    Problem* problem;
    size_t index;
};

double ConstraintThunk(const std::vector<double>& x, std::vector<double>&, void* data) {
    auto* c = static_cast<ConstraintData*>(data);
    return c->problem->Constraint(x, c->index);
}

// Runs one stage; NLopt's own stopping reasons (budget, tolerance, a round-off stall) all end the
// stage normally, the best point is kept by Problem either way.
void RunStage(nlopt::opt& opt, std::vector<double>& x) {
    double f = 0;
    try {
        opt.optimize(x, f);
    } catch (const nlopt::roundoff_limited&) {
    } catch (const nlopt::forced_stop&) {
    } catch (const std::invalid_argument& e) {
        // Other NLopt and standard exceptions propagate unchanged.
        throw QuellonError(kErrInvalidCall, std::string("the optimiser refused the problem: ") + e.what());
    }
}

}  // namespace

// Log-scale ranges are not checked here for a from above 0.
void CheckOptimizable(const SweepDescription& s) {
    if (!s.hasObjective) throw SweepFileError("maximize: missing (give maximize or minimize with a figure name)");
    for (size_t i = 0; i < s.inputs.size(); ++i) {
        const SweepInput& in = s.inputs[i];
        if (!in.isRange)
            throw SweepFileError("inputs[" + std::to_string(i) + "]: the optimiser needs a range (from and to), not a list of values");
        if (!(in.from < in.to))
            throw SweepFileError("inputs[" + std::to_string(i) + "].to: must be above from");
    }
}

OptimizeResult Optimize(const SweepDescription& s, const Design& base,
                        const std::function<void(int, double)>& progress) {
    CheckOptimizable(s);
    Problem problem(s, base, progress);
    const unsigned n = static_cast<unsigned>(s.inputs.size());
    // 70% of the budget, at least 5: 200 evaluations give the global stage 140.
    const int globalBudget = std::max(5, s.evaluations * 7 / 10);
    const bool bounded = !s.bounds.empty();

    std::vector<ConstraintData> constraints;
    // Filled completely before any address is taken below, so the pointers into the vector stay
    // valid.
    for (size_t b = 0; b < 2 * s.bounds.size(); ++b) constraints.push_back({&problem, b});

    nlopt::srand(20261213);  // the global stage's random choices repeat from run to run
    // ISRES takes the inequality constraints; DIRECT-L is used without bounds.
    nlopt::opt global(bounded ? nlopt::GN_ISRES : nlopt::GN_DIRECT_L, n);
    global.set_lower_bounds(0.0);
    global.set_upper_bounds(1.0);
    global.set_min_objective(ObjectiveThunk, &problem);
    if (bounded)
        for (auto& c : constraints) global.add_inequality_constraint(ConstraintThunk, &c, 0.0);
    global.set_maxeval(globalBudget);
    // The global search starts at the centre of the unit cube.
    std::vector<double> x(n, 0.5);
    RunStage(global, x);

    // The local stage starts from the best design found (feasible first).
    OptimizeResult& best = problem.Best();
    for (unsigned i = 0; i < n; ++i) {
        const SweepInput& in = s.inputs[i];
        const double v = best.values[i];
        // Inverts ValuesAt so the local stage starts at the best values found.
        x[i] = in.logScale ? (std::log(v) - std::log(in.from)) / (std::log(in.to) - std::log(in.from))
                           : (v - in.from) / (in.to - in.from);
        x[i] = std::clamp(x[i], 0.0, 1.0);
    }
    nlopt::opt local(nlopt::LN_COBYLA, n);
    local.set_lower_bounds(0.0);
    local.set_upper_bounds(1.0);
    local.set_min_objective(ObjectiveThunk, &problem);
    for (auto& c : constraints) local.add_inequality_constraint(ConstraintThunk, &c, 0.0);
    // The remainder of the budget, at least 5, so the total can exceed the requested evaluations.
    local.set_maxeval(std::max(5, s.evaluations - problem.Evaluations()));
    local.set_xtol_rel(1e-6);
    // The first step is 5% of each input's range in unit-cube terms.
    local.set_initial_step(0.05);
    RunStage(local, x);

    // Copied from Problem's record, so it holds the best point of either stage.
    OptimizeResult out = problem.Best();
    out.evaluations = problem.Evaluations();
    out.globalStage = global.get_algorithm_name();
    out.localStage = local.get_algorithm_name();
    return out;
}

}  // namespace quellon::batch
