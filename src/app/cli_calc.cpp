// quellon-cli calc IN OUT [--yes]: reads a design, calculates its responses from its inputs and
// writes it. quellon-cli calc --samples DIR [--yes]: writes the bundled sample designs into DIR.
#include <filesystem>
#include <iostream>

#include "app/cli_common.h"
#include "calc/response_engine.h"
#include "calc/sample_designs.h"
#include "model/session.h"
#include "util/host.h"

namespace quellon::cli {

namespace {

// The folder is tested with the error_code overload, so a missing or unreadable path gives the
// "not a folder" message and exit 1 rather than an exception. No file is written in that case.
int WriteSamples(const std::string& folder, bool yes) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        std::cerr << "quellon-cli: " << folder << " is not a folder\n";
        return kExitFailed;
    }
    // The ConsoleHost takes the --yes choice. This is why an existing sample file is replaced only
    // with --yes: without it the overwrite question is answered with its default, and the write
    // fails.
    ConsoleHost host(yes);
    Session session(host);
    const auto& samples = calc::SampleDesigns();
    // WriteSampleDesigns returns how many samples were written. A count short of the list size
    // means a failure.
    const int written = calc::WriteSampleDesigns(session, folder);
    if (written != static_cast<int>(samples.size())) {
        // On a shortfall the message names samples[written], the entry just after the ones
        // counted. This relies on the count being below the list size whenever the two differ.
        std::cerr << "quellon-cli: could not write " << samples[written].fileName << " into " << folder
                  << (yes ? "" : " (an existing file is replaced only with --yes)") << "\n";
        return kExitFailed;
    }
    // The file names are printed only after every sample was written, so stdout never lists a
    // partial set.
    for (const auto& sample : samples) std::cout << sample.fileName << "\n";
    return kExitOk;
}

}  // namespace

int CmdCalc(int argc, char** argv) {
    // Parsing starts at index 2, past the program name and "calc". --samples takes a value and
    // --yes is a flag; any other option is refused by Parse with exit 2.
    auto args = Parse(argc, argv, 2, {"--samples"}, {"--yes"});
    if (!args) return kExitUsage;
    const bool yes = args->Has("--yes");
    // --samples takes precedence and excludes IN and OUT. For example, "calc --samples out a.dsn"
    // is a usage error, not a sample run.
    if (auto folder = args->Get("--samples")) {
        if (!args->positional.empty()) return UsageError("calc --samples takes no IN and OUT");
        return WriteSamples(*folder, yes);
    }
    if (args->positional.size() != 2) return UsageError("calc needs IN and OUT");
    const std::string& in = args->positional[0];
    const std::string& out = args->positional[1];

    ConsoleHost host(yes);
    Session session(host);
    // The order is open, calculate, save. Each step has already printed its own reason on failure,
    // so only the exit code is returned here. OUT is not touched unless the responses were
    // calculated.
    if (!OpenDesignForCommand(session, in)) return kExitFailed;
    if (!calc::CalculateResponses(session)) {
        std::cerr << "quellon-cli: the responses of " << in << " could not be calculated\n";
        return kExitFailed;
    }
    if (!SaveDesignForCommand(session, out, yes)) return kExitFailed;
    return kExitOk;
}

}  // namespace quellon::cli
