// Fit of a piezoelectric layer's constants to a measured electrical impedance.
#include "measure/piezo_fit.h"

#include <ceres/ceres.h>

#include <Eigen/Dense>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>

#include "calc/response_engine.h"
#include "calc/transducer_model.h"
#include "model/design_validity.h"
#include "model/piezo_constants.h"
#include "network/element_catalogue.h"
#include "util/error.h"

namespace quellon::measure {

namespace {

using Cx = std::complex<double>;

// One row of the parameter table. key is the name FitParamFromKey matches. shownScale turns stored
// units into the shown unit, for example thickness in m times 1e3 gives mm and lead inductance in
// H times 1e9 gives nH. lowest and highest bound the solver in stored units.
struct ParamInfo {
    FitParam p;
    const char* key;
    const char* label;
    const char* unit;
    double shownScale;
    double zeroScale;    // the solver's unit when the start value is 0
    double lowest;       // bounds in stored units
    double highest;
};

// Marks a parameter with no upper limit. FitPiezoConstants sets no upper bound for such a
// parameter.
constexpr double kHuge = std::numeric_limits<double>::max();

// Info indexes this array by the enum's integer value, so the rows must stay in FitParam's
// declared order.
constexpr ParamInfo kParams[kFitParams] = {
    {FitParam::Coupling, "kt", "Coupling kt", "", 1, 0.1, 1e-4, 0.99},
    {FitParam::DielConst, "eps", "Dielectric constant", "", 1, 100, 1, kHuge},
    {FitParam::TanDe, "tande", "Tan delta e", "", 1, 0.01, 0, 1},
    {FitParam::TanDm, "tandm", "Tan delta m", "", 1, 0.01, 0, 1},
    {FitParam::LongVel, "vel", "Longitudinal velocity", "m/s", 1, 1000, 1, kHuge},
    {FitParam::Thickness, "thick", "Thickness", "mm", 1e3, 1e-3, 1e-9, kHuge},
    {FitParam::LeadR, "rlead", "Lead resistance", "ohm", 1, 1, 0, kHuge},
    {FitParam::LeadL, "llead", "Lead inductance", "nH", 1e9, 1e-7, 0, kHuge},
};

const ParamInfo& Info(FitParam p) { return kParams[static_cast<int>(p)]; }

// The value a parameter has in the design (the lead is not part of the design: 0).
double StartValue(const Design& d, int layer, FitParam p) {
    // layer is used as given as the index into PZMatl and PiezoThick. FitPiezoConstants checks
    // that it lies between 1 and NumPiezoLayers.
    const PiezoMaterial& m = d.PZMatl[layer];
    switch (p) {
        case FitParam::Coupling: return m.Coupling;
        case FitParam::DielConst: return m.DielConst;
        case FitParam::TanDe: return m.TanDe;
        case FitParam::TanDm: return m.TanDm;
        case FitParam::LongVel: return m.LongVel;
        case FitParam::Thickness: return d.PiezoThick[layer];
        case FitParam::LeadR:
        case FitParam::LeadL: return 0.0;
    }
    return 0.0;
}

// Writes a layer value; the lead goes to leadR / leadL.
void SetValue(Design& d, int layer, FitParam p, double v, double& leadR, double& leadL) {
    PiezoMaterial& m = d.PZMatl[layer];
    switch (p) {
        case FitParam::Coupling: m.Coupling = v; break;
        case FitParam::DielConst: m.DielConst = v; break;
        case FitParam::TanDe: m.TanDe = v; break;
        case FitParam::TanDm: m.TanDm = v; break;
        case FitParam::LongVel: m.LongVel = v; break;
        case FitParam::Thickness: d.PiezoThick[layer] = v; break;
        case FitParam::LeadR: leadR = v; break;
        case FitParam::LeadL: leadL = v; break;
    }
}

// Linear interpolation of a grid array at a fractional index, held at the ends.
double AtGrid(const FreqArray& a, double pos, int points) {
    // pos is a fractional grid index, with 0 at grid.low. !(pos > 0) also sends NaN to a[0], and
    // pos >= points gives the last entry, a[points]. Example: pos 2.25 gives a[2] + 0.25·(a[3] −
    // a[2]).
    if (!(pos > 0)) return a[0];
    if (pos >= points) return a[points];
    const int i = static_cast<int>(pos);
    const double t = pos - i;
    return a[i] + t * (a[i + 1] - a[i]);
}

// Everything the model needs at the measured frequencies that does not depend on the fitted values.
struct PointInputs {
    std::vector<double> freqHz;
    std::vector<Cx> loadFront, loadBack;
    std::vector<calc::DispersionFactors> disp;
};

// Loads and dispersion factors depend only on frequency, so they are interpolated once here. Every
// solver evaluation then reuses them, and only the fitted values change between calls.
PointInputs Prepare(const Design& d, const std::vector<double>& freqHz) {
    const FrequencyGrid grid = calc::CheckedGrid(d);
    PointInputs in;
    in.freqHz = freqHz;
    const bool anyDisp = IsTrue(d.VelDispPiezo) || IsTrue(d.VelDispFace) || IsTrue(d.VelDispBack);
    for (double f : freqHz) {
        // Example: low 1 MHz, step 0.1 MHz and f 1.25 MHz give pos 2.5, halfway between grid
        // points 2 and 3.
        const double pos = (f - grid.low) / grid.StepHz();
        in.loadFront.emplace_back(AtGrid(d.LoadFrontRe, pos, grid.points), AtGrid(d.LoadFrontIm, pos, grid.points));
        in.loadBack.emplace_back(AtGrid(d.LoadBackRe, pos, grid.points), AtGrid(d.LoadBackIm, pos, grid.points));
        calc::DispersionFactors disp = calc::NoDispersion();
        // With no dispersion option set, the factors stay at NoDispersion. A non-positive or
        // non-finite interpolated factor is replaced by 1.
        if (anyDisp)
            for (int s = 0; s < kDispSlots; ++s) {
                const double v = AtGrid(d.VelDispData[s], pos, grid.points);
                disp[s] = v > 0 && std::isfinite(v) ? v : 1.0;
            }
        in.disp.push_back(disp);
    }
    return in;
}

void Evaluate(const Design& d, const PointInputs& in, double leadR, double leadL, std::vector<Cx>& out) {
    // The model is rebuilt from the current design on every call, because the fitted values change
    // the design between calls. It is then evaluated at each prepared point.
    const calc::TransducerModel model = calc::BuildModel(d);
    out.resize(in.freqHz.size());
    for (size_t i = 0; i < in.freqHz.size(); ++i) {
        const double f = in.freqHz[i];
        const Cx z = calc::EvaluatePoint(model, f, in.loadFront[i], in.loadBack[i], in.disp[i]).zinElec;
        // The lead is added in series as R + jωL. Example: 10 nH at 1 MHz adds about 0.0628 ohm of
        // reactance.
        out[i] = z + Cx{leadR, calc::kTwoPi * f * leadL};
    }
}

// With w = 1/|Zmeasured| this is the RMS of the relative error. Example: one point measured at 100
// ohm and modelled at 110 ohm gives 0.1. An empty set gives 0.
double RelativeRms(const std::vector<Cx>& model, const std::vector<Cx>& meas, const std::vector<double>& w) {
    double sum = 0;
    for (size_t i = 0; i < meas.size(); ++i) sum += std::norm(model[i] - meas[i]) * w[i] * w[i];
    return meas.empty() ? 0.0 : std::sqrt(sum / meas.size());
}

// The residuals of the solver: per measured point the real and imaginary parts of
// (Zmodel - Zmeasured) / |Zmeasured|, so that points near resonance and antiresonance weigh alike.
struct Residuals {
    int layer;
    std::vector<FitParam> params;
    // scale[k] turns the solver's value x[0][k] into the stored value of params[k].
    std::vector<double> scale;
    // in, meas and weight refer to locals of FitPiezoConstants, which stay alive for the whole
    // solver run.
    const PointInputs& in;
    const std::vector<Cx>& meas;
    const std::vector<double>& weight;
    // work is a copy of the design that is changed in place on each call. Only the fitted fields
    // are rewritten, so all other fields keep the design's values.
    mutable Design work;
    mutable std::vector<Cx> z;

    bool operator()(double const* const* x, double* r) const {
        // The lead values restart at 0 on each call, so a lead that is not fitted contributes
        // nothing.
        double leadR = 0, leadL = 0;
        for (size_t k = 0; k < params.size(); ++k) SetValue(work, layer, params[k], x[0][k] * scale[k], leadR, leadL);
        try {
            Evaluate(work, in, leadR, leadL, z);
        } catch (const QuellonError&) {
            return false;  // values the model cannot take: the solver steps back
        }
        for (size_t i = 0; i < meas.size(); ++i) {
            const Cx e = (z[i] - meas[i]) * weight[i];
            // A non-finite residual is reported as a failed evaluation, just like an exception
            // from the model.
            if (!std::isfinite(e.real()) || !std::isfinite(e.imag())) return false;
            r[2 * i] = e.real();
            r[2 * i + 1] = e.imag();
        }
        return true;
    }
};

class Progress : public ceres::IterationCallback {
public:
    Progress(const FitProgress& cb, size_t points) : cb_(cb), points_(points) {}
    ceres::CallbackReturnType operator()(const ceres::IterationSummary& s) override {
        if (!cb_) return ceres::SOLVER_CONTINUE;
        // Ceres's cost is half the sum of squared residuals, so sqrt(2·cost/points) equals
        // RelativeRms at the current values.
        const double rms = points_ ? std::sqrt(2.0 * s.cost / points_) : 0.0;
        // When the callback returns false the solve is aborted. cancelled records that the user
        // chose this, which distinguishes it from a solver failure.
        if (!cb_(s.iteration, rms)) {
            cancelled = true;
            return ceres::SOLVER_ABORT;
        }
        return ceres::SOLVER_CONTINUE;
    }
    bool cancelled = false;

private:
    // Only a reference is stored, so the FitProgress passed in must outlive the solve.
    const FitProgress& cb_;
    size_t points_;
};

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

const char* FitParamKey(FitParam p) { return Info(p).key; }
const char* FitParamLabel(FitParam p) { return Info(p).label; }
const char* FitParamUnit(FitParam p) { return Info(p).unit; }
double FitParamShownScale(FitParam p) { return Info(p).shownScale; }

// The key is lowered first, so matching ignores case but is otherwise exact. "KT" finds Coupling,
// while "kt " does not.
std::optional<FitParam> FitParamFromKey(std::string_view key) {
    const std::string k = Lower(key);
    for (const auto& info : kParams)
        if (k == info.key) return info.p;
    return std::nullopt;
}

std::vector<FitParam> ParseFitParams(std::string_view list) {
    std::vector<FitParam> out;
    size_t i = 0;
    // The <= test makes the text after the last comma a key as well. An empty list or a trailing
    // comma therefore yields an empty key, which is unknown. Keys are not trimmed, so "kt, eps"
    // fails on " eps". Example: "kt,Eps" gives Coupling then DielConst.
    while (i <= list.size()) {
        size_t j = list.find(',', i);
        if (j == std::string_view::npos) j = list.size();
        const std::string_view key = list.substr(i, j - i);
        const auto p = FitParamFromKey(key);
        if (!p) {
            std::string known;
            for (const auto& info : kParams) known += std::string(known.empty() ? "" : ", ") + info.key;
            throw QuellonError(kErrInvalidCall, "Unknown fit parameter \"" + std::string(key.substr(0, 40)) +
                                                    "\" (known: " + known + ")");
        }
        if (std::find(out.begin(), out.end(), *p) != out.end())
            throw QuellonError(kErrInvalidCall, "Fit parameter \"" + std::string(key) + "\" is given twice");
        out.push_back(*p);
        i = j + 1;
    }
    return out;
}

// Uses the same preparation and evaluation path as the fit, with the lead added in series.
std::vector<Cx> ModelImpedance(const Design& d, const std::vector<double>& freqHz, double leadR, double leadL) {
    const PointInputs in = Prepare(d, freqHz);
    std::vector<Cx> z;
    Evaluate(d, in, leadR, leadL, z);
    return z;
}

FitResult FitPiezoConstants(const Design& d, const MeasuredImpedance& m, const FitSetup& setup,
                            const FitProgress& progress) {
    if (setup.params.empty()) throw QuellonError(kErrInvalidCall, "Choose at least one constant to fit");
    if (setup.layer < 1 || setup.layer > d.NumPiezoLayers || setup.layer > kMaxPiezoLayers)
        throw QuellonError(kErrInvalidCall, "The design has no piezoelectric layer " + std::to_string(setup.layer));
    for (size_t k = 0; k < setup.params.size(); ++k)
        for (size_t j = 0; j < k; ++j)
            if (setup.params[j] == setup.params[k])
                throw QuellonError(kErrInvalidCall, std::string("Fit parameter \"") + FitParamKey(setup.params[k]) +
                                                        "\" is given twice");
    // The fit reads re and im at each index of freqHz, so all three must have the same length.
    if (m.freqHz.size() != m.re.size() || m.freqHz.size() != m.im.size()) Raise(kErrSubscript);

    // The points in the band, and their weights.
    std::vector<double> freq;
    std::vector<Cx> meas;
    std::vector<double> weight;
    for (size_t i : PointsInBand(m, setup.bandLowHz, setup.bandHighHz)) {
        const Cx z{m.re[i], m.im[i]};
        const double a = std::abs(z);
        // Points whose magnitude is zero or not finite cannot be weighted by 1/|Z|, so they are
        // skipped.
        if (!(a > 0) || !std::isfinite(a)) continue;
        freq.push_back(m.freqHz[i]);
        meas.push_back(z);
        weight.push_back(1.0 / a);
    }
    const size_t n = setup.params.size();
    // Each point gives two residuals, but the check only requires at least one point per fitted
    // constant.
    if (freq.size() < n)
        throw QuellonError(kErrInvalidCall, "The band holds " + std::to_string(freq.size()) +
                                                " measured points; the fit needs at least as many as constants");

    const PointInputs in = Prepare(d, freq);
    FitResult res;
    res.points = static_cast<int>(freq.size());

    // Ownership passes from here: by Ceres's default, the cost function owns residuals and the
    // problem owns the cost function, so neither is deleted here.
    auto* residuals = new Residuals{setup.layer, setup.params, {}, in, meas, weight, d, {}};
    std::vector<double> x(n), lower(n), upper(n);
    for (size_t k = 0; k < n; ++k) {
        const FitParam p = setup.params[k];
        const double start = StartValue(d, setup.layer, p);
        // Each constant is solved as a multiple of its start value, which keeps all unknowns near
        // 1. DielConst 1200 gives scale 1200, x = 1 and a lower bound of 1/1200. A zero start uses
        // zeroScale instead, so TanDe 0 gives scale 0.01 and x = 0.
        const double scale = start != 0 && std::isfinite(start) ? std::fabs(start) : Info(p).zeroScale;
        residuals->scale.push_back(scale);
        x[k] = start / scale;
        lower[k] = Info(p).lowest / scale;
        upper[k] = Info(p).highest == kHuge ? kHuge : Info(p).highest / scale;
        // Start values outside the bounds are moved inside them. Example: Coupling 0 gives scale
        // 0.1 and lower bound 1e-3, so x becomes 1e-3, which is a stored value of 1e-4.
        x[k] = std::clamp(x[k], lower[k], upper[k]);
        // fitted starts equal to the start value and the standard error starts at 0, so a fit that
        // ends early still holds meaningful entries.
        res.values.push_back({p, start, start, 0});
    }
    // The model at the start (also checks that the engine takes the design).
    double leadR0 = 0, leadL0 = 0;
    {
        Design startDesign = d;
        for (size_t k = 0; k < n; ++k)
            SetValue(startDesign, setup.layer, setup.params[k], x[k] * residuals->scale[k], leadR0, leadL0);
        // A QuellonError from the start design is not caught here and reaches the caller, unlike
        // inside Residuals.
        Evaluate(startDesign, in, leadR0, leadL0, res.before);
    }
    res.rmsBefore = RelativeRms(res.before, meas, weight);

    auto* cost = new ceres::DynamicNumericDiffCostFunction<Residuals, ceres::CENTRAL>(residuals);
    cost->AddParameterBlock(static_cast<int>(n));
    cost->SetNumResiduals(static_cast<int>(2 * freq.size()));
    ceres::Problem problem;
    // With no loss function this is plain least squares. The problem keeps the pointer x.data(),
    // so x must not be resized after this point.
    problem.AddResidualBlock(cost, nullptr, x.data());
    for (size_t k = 0; k < n; ++k) {
        problem.SetParameterLowerBound(x.data(), static_cast<int>(k), lower[k]);
        // A parameter without an upper limit (kHuge) gets only its lower bound.
        if (upper[k] != kHuge) problem.SetParameterUpperBound(x.data(), static_cast<int>(k), upper[k]);
    }

    ceres::Solver::Options opt;
    opt.minimizer_type = ceres::TRUST_REGION;
    opt.trust_region_strategy_type = ceres::LEVENBERG_MARQUARDT;
    opt.linear_solver_type = ceres::DENSE_QR;
    // At least one iteration is allowed, even when the setting is 0 or negative.
    opt.max_num_iterations = std::max(1, setup.maxIterations);
    opt.function_tolerance = 1e-10;
    opt.gradient_tolerance = 1e-12;
    opt.parameter_tolerance = 1e-10;
    opt.num_threads = 1;
    opt.logging_type = ceres::SILENT;
    opt.minimizer_progress_to_stdout = false;
    Progress cb(progress, freq.size());
    opt.callbacks.push_back(&cb);
    // x is written back once, when Solve returns, not after every iteration.
    opt.update_state_every_iteration = false;

    ceres::Solver::Summary summary;
    ceres::Solve(opt, &problem, &summary);
    res.iterations = static_cast<int>(summary.iterations.size());
    res.cancelled = cb.cancelled;

    double leadR = 0, leadL = 0;
    Design fitted = d;
    for (size_t k = 0; k < n; ++k) {
        // Fitted values are filled in even when the fit was cancelled or failed. Those paths then
        // report the before curve as the after curve.
        res.values[k].fitted = x[k] * residuals->scale[k];
        SetValue(fitted, setup.layer, setup.params[k], res.values[k].fitted, leadR, leadL);
    }
    if (res.cancelled) {
        res.message = "The fit was cancelled";
        res.after = res.before;
        res.rmsAfter = res.rmsBefore;
        return res;
    }
    // NO_CONVERGENCE is Ceres's end at the iteration limit. Any other non-convergent end, such as
    // residuals refusing the start values, gets the second message.
    if (summary.termination_type != ceres::CONVERGENCE) {
        res.message = summary.termination_type == ceres::NO_CONVERGENCE
                          ? "The fit did not converge in " + std::to_string(opt.max_num_iterations) + " iterations"
                          : "The fit did not converge: the model cannot be evaluated near the start values";
        res.after = res.before;
        res.rmsAfter = res.rmsBefore;
        return res;
    }
    Evaluate(fitted, in, leadR, leadL, res.after);
    res.rmsAfter = RelativeRms(res.after, meas, weight);

    // Standard errors: the covariance (J^T J)^-1 at the solution from the singular values of J,
    // times the residual variance. Singular values that spread by more than 1E6 leave a direction
    // the measurement does not fix (thickness, velocity and permittivity of a plate in air, for one).
    ceres::CRSMatrix crs;
    double finalCost = 0;
    // The parameter block points at x, which now holds the solution, so the Jacobian is taken
    // there. A failed evaluation leaves determined false.
    bool determined = problem.Evaluate(ceres::Problem::EvaluateOptions(), &finalCost, nullptr, nullptr, &crs);
    Eigen::MatrixXd jac = Eigen::MatrixXd::Zero(crs.num_rows, crs.num_cols);
    for (int row = 0; determined && row < crs.num_rows; ++row)
        for (int k = crs.rows[row]; k < crs.rows[row + 1]; ++k) jac(row, crs.cols[k]) = crs.values[k];
    // J is taken with respect to the scaled unknowns. The covariance is C = V·diag(1/s²)·Vᵀ, so
    // only V and the singular values s are needed: C_kk = Σ_j V(k,j)²/s_j².
    const Eigen::JacobiSVD<Eigen::MatrixXd> svd(jac, Eigen::ComputeThinV);
    const Eigen::VectorXd sv = svd.singularValues();
    // A size mismatch means the Jacobian was empty. A smallest singular value at or below 1e-6
    // times the largest marks a constant the band does not determine.
    if (sv.size() != static_cast<Eigen::Index>(n) || !(sv.minCoeff() > 1e-6 * sv.maxCoeff())) determined = false;
    // The degrees of freedom are the 2N residuals minus the n constants, with a minimum of 1.
    // Example: 10 points and 3 constants give 17.
    const size_t dof = 2 * freq.size() > n ? 2 * freq.size() - n : 1;
    const double variance = 2.0 * finalCost / static_cast<double>(dof);
    if (determined) {
        const Eigen::MatrixXd v = svd.matrixV();
        for (size_t k = 0; k < n; ++k) {
            double ckk = 0;
            for (size_t j = 0; j < n; ++j) ckk += v(k, j) * v(k, j) / (sv(j) * sv(j));
            // The error is found in scaled units and multiplied by scale to return it to stored
            // units.
            res.values[k].stdError = std::sqrt(ckk * variance) * residuals->scale[k];
            if (!std::isfinite(res.values[k].stdError)) determined = false;
        }
    }
    // An undetermined fit keeps its after curve and rmsAfter but leaves converged false, so
    // ApplyFit will refuse it.
    if (!determined) {
        res.message = "The fit did not converge: the measured band does not determine every chosen constant";
        return res;
    }
    res.converged = true;
    return res;
}

void ApplyFit(Host& host, Design& d, const FitSetup& setup, const FitResult& r) {
    if (!r.converged) throw QuellonError(kErrInvalidCall, r.message.empty() ? "The fit did not converge" : r.message);
    // Changes go to a copy, so d stays unchanged if the network has no room.
    Design out = d;
    double leadR = 0, leadL = 0;
    bool lead = false;
    for (const FitValue& v : r.values) {
        SetValue(out, setup.layer, v.param, v.fitted, leadR, leadL);
        // Both lead rows are added when either lead value is fitted, and the one not fitted keeps
        // 0.
        lead = lead || v.param == FitParam::LeadR || v.param == FitParam::LeadL;
    }
    if (lead) {
        int used = 0;
        while (used < kNetRows && out.ElNet[used + 1][0] != 0) ++used;
        const int add = 2;
        if (used + add > kNetRows)
            throw QuellonError(kErrInvalidCall, "The network has no room for the lead's two rows");
        // Rows are moved from the bottom up so that none is overwritten before it moves. Example:
        // with 3 used rows, 3 goes to 5, 2 to 4 and 1 to 3, then rows 1 and 2 take the series
        // resistor and the series inductor.
        for (int row = used; row >= 1; --row) out.ElNet[row + add] = out.ElNet[row];
        out.ElNet[1] = {double(network::kNetSeriesR), leadR, 0, 0, 0, 0};
        out.ElNet[2] = {double(network::kNetSeriesL), leadL, 0, 0, 0, 0};
    }
    // PiezoConstants and PiezoLayers are called on the updated design after the assignment, and
    // their return values are discarded.
    d = std::move(out);
    (void)PiezoConstants(host, d);
    (void)PiezoLayers(host, d);
}

}  // namespace quellon::measure
