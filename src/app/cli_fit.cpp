// quellon-cli fit DESIGN MEASURED --params LIST [--band LOW:HIGH] [--layer N] [-o OUT] [--yes]: fits
// constants of a piezoelectric layer to a measured electrical impedance and prints start, fitted
// value and standard error of each; with -o writes the fitted design with its responses calculated.
#include <cctype>
#include <charconv>
#include <cmath>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "app/cli_common.h"
#include "calc/response_engine.h"
#include "measure/piezo_fit.h"
#include "model/session.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon::cli {

namespace {

// "0", "5e6", "5MHz", "500kHz": a frequency of 0 Hz or more, or nullopt.
std::optional<double> BandFrequency(std::string_view text) {
    // from_chars reads the leading number and stops at the first character it cannot use. The
    // rest, with spaces dropped and lowercased, is the unit. For example, "500 kHz" gives v=500,
    // unit "khz" and 5e5 Hz; "5e6" has no unit and gives 5e6.
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc()) return std::nullopt;
    std::string unit;
    for (const char* p = end; p != text.data() + text.size(); ++p)
        if (*p != ' ') unit += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    // The scale stays 0 when no unit matches, so an unknown unit such as "mhzz" is refused by the
    // test below.
    double scale = 0;
    if (unit.empty() || unit == "hz") scale = 1;
    if (unit == "khz") scale = 1e3;
    if (unit == "mhz") scale = 1e6;
    if (unit == "ghz") scale = 1e9;
    // "-1MHz" parses but is refused by v < 0, while 0 is kept. "inf" and "nan" fail isfinite, and
    // so does an overflowing product.
    if (scale == 0 || !std::isfinite(v * scale) || v < 0) return std::nullopt;
    return v * scale;
}

// The value is stored in the fit's own units and converted to the displayed unit by the
// parameter's scale, with six significant digits.
std::string Shown(double stored, measure::FitParam p) {
    std::ostringstream s;
    s << std::setprecision(6) << stored * measure::FitParamShownScale(p);
    return s.str();
}

void PrintTable(const measure::FitResult& r, std::ostream& out) {
    // std::left sticks to the stream, while each setw covers only the next item. The label pads to
    // 28 columns and start and fitted to 14; the error column is last and unpadded.
    out << std::left << std::setw(28) << "Constant" << std::setw(14) << "Start" << std::setw(14) << "Fitted"
        << "Standard error\n";
    for (const measure::FitValue& v : r.values) {
        std::string label = measure::FitParamLabel(v.param);
        // FitParamUnit returns a C string; an empty one means no unit, so no brackets are
        // appended.
        if (*measure::FitParamUnit(v.param)) label += std::string(" (") + measure::FitParamUnit(v.param) + ")";
        // Without convergence only the start column carries values; fitted and standard error are
        // printed as "-".
        out << std::setw(28) << label << std::setw(14) << Shown(v.start, v.param) << std::setw(14)
            << (r.converged ? Shown(v.fitted, v.param) : "-") << (r.converged ? Shown(v.stdError, v.param) : "-")
            << "\n";
    }
    // setprecision(4) stays on the stream after this function returns.
    out << std::setprecision(4) << "Relative RMS residual: start " << r.rmsBefore;
    if (r.converged) out << ", fitted " << r.rmsAfter;
    out << " (" << r.points << " points, " << r.iterations << " iterations)\n";
}

}  // namespace

int CmdFit(int argc, char** argv) {
    // The four value options must each be followed by a value; --yes is the only flag.
    auto args = Parse(argc, argv, 2, {"--params", "--band", "--layer", "-o"}, {"--yes"});
    if (!args) return kExitUsage;
    if (args->positional.size() != 2) return UsageError("fit needs DESIGN and MEASURED");
    const auto list = args->Get("--params");
    if (!list) return UsageError("fit needs --params, such as kt,eps,tande,tandm,vel");
    measure::FitSetup setup;
    // A bad parameter list throws QuellonError. Its description is shown as a usage error with
    // exit 2, before any file is read.
    try {
        setup.params = measure::ParseFitParams(*list);
    } catch (const QuellonError& e) {
        return UsageError(e.description);
    }
    if (auto band = args->Get("--band")) {
        // The band is split at the first colon. For example, "1MHz:3MHz" gives 1e6 and 3e6. Text
        // without a colon, an unreadable side, or LOW not below HIGH (equal included) is a usage
        // error.
        const size_t colon = band->find(':');
        const auto low = colon == std::string::npos ? std::nullopt : BandFrequency(std::string_view(*band).substr(0, colon));
        const auto high =
            colon == std::string::npos ? std::nullopt : BandFrequency(std::string_view(*band).substr(colon + 1));
        if (!low || !high || !(*low < *high))
            return UsageError("--band needs LOW:HIGH with LOW below HIGH, such as 1MHz:3MHz");
        setup.bandLowHz = *low;
        setup.bandHighHz = *high;
    }
    // Without --layer, setup.layer keeps its FitSetup default. A non-integer value has already
    // been reported by IntValue, hence the bare kExitUsage.
    if (args->Has("--layer")) {
        const auto layer = IntValue(*args, "--layer");
        if (!layer) return kExitUsage;
        if (*layer != 1 && *layer != 2) return UsageError("--layer needs 1 or 2");
        setup.layer = static_cast<int>(*layer);
    }
    const bool yes = args->Has("--yes");
    ConsoleHost host(yes);
    Session session(host);
    // The design is read before the measured impedance. Both are needed before fitting, and each
    // failure gives exit 1.
    if (!OpenDesignForCommand(session, args->positional[0])) return kExitFailed;
    measure::MeasuredImpedance measured;
    if (!measure::LoadMeasuredImpedance(host, args->positional[1], measured)) return kExitFailed;

    measure::FitResult r;
    try {
        // The fit itself may refuse by throwing. A fit that runs but does not converge returns
        // normally with converged false.
        r = measure::FitPiezoConstants(session.design, measured, setup);
    } catch (const QuellonError& e) {
        std::cerr << "quellon-cli: no fit: " << e.description << "\n";
        return kExitFailed;
    }
    // The table is printed even when the fit did not converge, so the start values and the
    // starting residual are still shown.
    std::cout << "Fit of piezoelectric layer " << setup.layer << " to " << measured.name << "\n";
    PrintTable(r, std::cout);
    // Non-convergence gives exit 1 whether or not -o was given, and nothing is written.
    if (!r.converged) {
        std::cerr << "quellon-cli: " << r.message << "; nothing was written\n";
        return kExitFailed;
    }
    if (auto out = args->Get("-o")) {
        try {
            // ApplyFit changes session.design in place. The responses are then recalculated, so
            // the saved file carries responses of the fitted constants, not the old ones.
            measure::ApplyFit(host, session.design, setup, r);
        } catch (const QuellonError& e) {
            std::cerr << "quellon-cli: the fit was not written: " << e.description << "\n";
            return kExitFailed;
        }
        if (!calc::CalculateResponses(session)) {
            std::cerr << "quellon-cli: the responses of the fitted design could not be calculated\n";
            return kExitFailed;
        }
        if (!SaveDesignForCommand(session, *out, yes)) return kExitFailed;
    }
    return kExitOk;
}

}  // namespace quellon::cli
