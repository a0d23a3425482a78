// Fit of a piezoelectric layer's constants (and optionally its thickness and a series lead) to a
// measured electrical impedance, by nonlinear least squares (Ceres Solver).
#pragma once

#include <complex>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "measure/measured_impedance.h"
#include "model/design.h"

namespace quellon::measure {

enum class FitParam { Coupling, DielConst, TanDe, TanDm, LongVel, Thickness, LeadR, LeadL };
constexpr int kFitParams = 8;

// The short names of the command line ("kt", "eps", "tande", "tandm", "vel", "thick", "rlead",
// "llead") and the names shown in tables.
const char* FitParamKey(FitParam p);
const char* FitParamLabel(FitParam p);   // "Coupling kt", "Dielectric constant", ...
const char* FitParamUnit(FitParam p);    // "", "", "", "", "m/s", "mm", "ohm", "nH"
double FitParamShownScale(FitParam p);   // shown = stored x scale (1000 for mm, 1E9 for nH)
std::optional<FitParam> FitParamFromKey(std::string_view key);

// Parses "kt,eps,tande" into parameters; raises QuellonError 5 naming an unknown or repeated key.
std::vector<FitParam> ParseFitParams(std::string_view list);

struct FitSetup {
    int layer = 1;                  // piezoelectric layer 1 (rear) or 2 (front)
    std::vector<FitParam> params;   // each at most once
    double bandLowHz = 0;           // measured points with bandLowHz <= f <= bandHighHz take part
    double bandHighHz = 1e300;
    int maxIterations = 200;
};

struct FitValue {
    FitParam param{};
    double start = 0;     // stored units (m, ohm, H)
    double fitted = 0;
    double stdError = 0;  // from the Jacobian at the solution, scaled by the residual variance
};

struct FitResult {
    bool converged = false;
    bool cancelled = false;
    std::string message;  // why it did not converge; empty when it did
    std::vector<FitValue> values;
    int points = 0;       // measured points in the band
    int iterations = 0;
    double rmsBefore = 0;  // RMS of |Zmodel - Zmeasured| / |Zmeasured| over the band
    double rmsAfter = 0;
    std::vector<std::complex<double>> before, after;  // the model at every measured frequency
};

// The electrical input impedance of the design (plus a series lead R + j w L) at the given
// frequencies. The effective loads and dispersion factors are taken from the design's grid,
// interpolated linearly between its points and held at its ends. Raises QuellonError for a
// design the engine cannot take.
std::vector<std::complex<double>> ModelImpedance(const Design& d, const std::vector<double>& freqHz,
                                                 double leadR = 0, double leadL = 0);

// Called after every solver iteration with its number and the relative RMS residual; returning
// false cancels the fit.
using FitProgress = std::function<bool(int iteration, double rms)>;

// Fits; never changes d. Raises QuellonError 5 for a setup that cannot be fitted (no parameter,
// no point in the band, a layer the design does not have, a design the engine cannot take).
FitResult FitPiezoConstants(const Design& d, const MeasuredImpedance& m, const FitSetup& setup,
                            const FitProgress& progress = {});

// Writes the fitted values into the design: the layer's material constants and thickness, and a
// fitted lead as a series resistor and a series inductor inserted before row 1 of the network
// (the instrument side). Then brings the piezoelectric derived values up to date (host takes their
// reports). Raises QuellonError 5, leaving d unchanged, when the result did not converge or the
// network has no room for the lead.
void ApplyFit(Host& host, Design& d, const FitSetup& setup, const FitResult& r);

}  // namespace quellon::measure
