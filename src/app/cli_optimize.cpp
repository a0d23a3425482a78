// quellon-cli optimize: maximises or minimises one figure over the ranges of a sweep file's inputs
// and writes the best design.
#include <iostream>
#include <memory>
#include <string>

#include "app/cli_common.h"
#include "batch/optimizer.h"
#include "batch/sweep_run.h"
#include "calc/response_engine.h"
#include "model/session.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon::cli {

// The steps run in order: read the sweep file, apply the overrides, check it, open and prepare the
// base design, optimize, print, then write only if an output is named.
int CmdOptimize(int argc, char** argv) {
    auto args = Parse(argc, argv, 2, {"-o", "--evaluations"}, {"--yes", "--quiet"});
    if (!args) return kExitUsage;
    if (args->positional.size() != 1) return UsageError("optimize needs a sweep file");
    try {
        batch::SweepDescription s = batch::ReadSweepFile(args->positional[0]);
        // --evaluations replaces the count from the sweep file, and only values from 10 to 1000000
        // are allowed.
        if (args->Has("--evaluations")) {
            auto n = IntValue(*args, "--evaluations");
            if (!n) return kExitUsage;
            if (*n < 10 || *n > 1000000) return UsageError("--evaluations must be 10 to 1000000");
            s.evaluations = static_cast<int>(*n);
        }
        // -o replaces the file's designOutput; an empty result means the best design is printed
        // but not written.
        const std::string output = args->Get("-o").value_or(s.designOutput);
        // The description is checked before the base design is opened.
        batch::CheckOptimizable(s);
        ConsoleHost host(args->Has("--yes"));
        auto session = std::make_unique<Session>(host);
        if (!OpenDesignForCommand(*session, s.basePath)) return kExitFailed;
        batch::PrepareBase(s, session->design);

        const bool quiet = args->Has("--quiet");
        // Progress goes to stderr on every 50th evaluation unless --quiet is given, so stdout
        // holds only the result.
        const batch::OptimizeResult r = batch::Optimize(s, session->design, [&](int n, double best) {
            if (!quiet && n % 50 == 0) std::cerr << "evaluation " << n << ": best " << batch::NumberField(best) << "\n";
        });
        std::cout << (r.feasible ? "Best design" : "No design met every bound; the nearest") << " after "
                  << r.evaluations << " evaluations (" << r.globalStage << ", then " << r.localStage << "):\n";
        // r.values follows the order of s.inputs, and r.figures is indexed by the Figure enum.
        for (size_t i = 0; i < s.inputs.size(); ++i)
            std::cout << "  " << s.inputs[i].path.text << " = " << batch::NumberField(r.values[i]) << "\n";
        for (int f = 0; f < batch::kFigureCount; ++f)
            std::cout << "  " << batch::FigureName(static_cast<batch::Figure>(f)) << " = "
                      << batch::NumberField(r.figures[f]) << "\n";
        if (!output.empty()) {
            std::vector<batch::InputPath> paths;
            for (const auto& in : s.inputs) paths.push_back(in.path);
            // The best values are applied to the session's design, its responses are recalculated
            // with the current timestamp, and it is marked changed before saving.
            batch::ApplyInputs(paths, r.values, session->design);
            calc::CalcDesignResponses(session->design, calc::CalcTimestampNow());
            session->design.DesignChanged = kTrue;
            if (!SaveDesignForCommand(*session, output, args->Has("--yes"))) return kExitFailed;
            std::cout << "Wrote " << output << "\n";
        }
        // A result that is not feasible exits with failure even when the nearest design was
        // written.
        return r.feasible ? kExitOk : kExitFailed;
    } catch (const std::exception& e) {
        std::cerr << "quellon-cli: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace quellon::cli
