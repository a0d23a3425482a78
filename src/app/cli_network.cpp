// quellon-cli network DESIGN: the network editor's list of the design's matching network.
// quellon-cli match DESIGN [--at FREQ] [--pick N] [-o OUT] [--yes]: the matching assistant.
#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <string>

#include "app/cli_common.h"
#include "calc/match_assistant.h"
#include "model/session.h"
#include "network/descriptions.h"
#include "util/error.h"
#include "util/format.h"
#include "util/host.h"

namespace quellon::cli {

namespace {

// "5e6", "5MHz", "2.25 MHz", "500kHz": a frequency in Hz, or nullopt.
std::optional<double> ParseFrequency(const std::string& text) {
    // from_chars accepts no leading spaces or '+', so " 5MHz" and "+5e6" are rejected.
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc()) return std::nullopt;
    const size_t used = static_cast<size_t>(end - text.data());
    std::string unit;
    // Every space after the number is dropped and the rest is lowercased, so "2.25 MHz", "2.25MHZ"
    // and "2.25 M Hz" all give the unit "mhz".
    for (size_t i = used; i < text.size(); ++i)
        if (text[i] != ' ') unit += static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    double scale = 0;
    if (unit.empty() || unit == "hz") scale = 1;
    if (unit == "khz") scale = 1e3;
    if (unit == "mhz") scale = 1e6;
    if (unit == "ghz") scale = 1e9;
    // A unit that is not recognised leaves scale at 0. The finite check catches overflow after
    // scaling, such as 1e308GHz. !(v > 0) rejects zero, negative values and NaN. For example,
    // "500kHz" gives 500 × 1e3 = 5e5.
    if (scale == 0 || !std::isfinite(v * scale) || !(v > 0)) return std::nullopt;
    return v * scale;
}

}  // namespace

int CmdNetwork(int argc, char** argv) {
    auto args = Parse(argc, argv, 2, {}, {"--yes"});
    if (!args) return kExitUsage;
    if (args->positional.size() != 1) return UsageError("network needs DESIGN");
    // --yes goes to the console host, which the session uses while opening the design.
    ConsoleHost host(args->Has("--yes"));
    Session session(host);
    if (!OpenDesignForCommand(session, args->positional[0])) return kExitFailed;
    // Prints the network's list items one per line, in the order ElNetListItems returns them.
    for (const std::string& item : network::ElNetListItems(session.design.ElNet)) std::cout << item << "\n";
    return kExitOk;
}

int CmdMatch(int argc, char** argv) {
    auto args = Parse(argc, argv, 2, {"--at", "--pick", "-o"}, {"--yes"});
    if (!args) return kExitUsage;
    if (args->positional.size() != 1) return UsageError("match needs DESIGN");
    const bool yes = args->Has("--yes");
    ConsoleHost host(yes);
    Session session(host);
    if (!OpenDesignForCommand(session, args->positional[0])) return kExitFailed;
    Design& d = session.design;

    // Without --at, the match is made at the design frequency.
    double freq = d.DesignFreq;
    if (auto at = args->Get("--at")) {
        auto f = ParseFrequency(*at);
        if (!f) return UsageError("--at needs a frequency above 0, such as 5e6 or 5MHz");
        freq = *f;
    }
    calc::MatchStudy study;
    try {
        study = calc::SuggestMatches(d, freq);
    } catch (const QuellonError& e) {
        std::cerr << "quellon-cli: no match suggested: " << e.description << "\n";
        return kExitFailed;
    }
    std::cout << "Matching at " << calc::FrequencyText(d, freq) << ": electrical input impedance "
              << calc::ImpedanceText(study.zIn) << ", transmitter " << GeneralNumber(d.XmtrZ) << " ohms\n";
    std::cout << "Present network: " << calc::FiguresText(d, study.present) << "\n";
    if (study.suggestions.empty()) {
        std::cout << "The input impedance already matches the transmitter: no network to suggest\n";
        // With nothing to suggest, no file can be written, so a request for -o ends as a failure
        // while a plain listing succeeds.
        return args->Get("-o") ? kExitFailed : kExitOk;
    }
    for (size_t i = 0; i < study.suggestions.size(); ++i) {
        const auto& s = study.suggestions[i];
        // Suggestions are numbered from 1, the same numbers that --pick takes.
        std::cout << i + 1 << ". " << s.text << ": " << calc::FiguresText(d, s.figures)
                  << (static_cast<int>(i) == study.best ? " (best)" : "") << "\n";
    }

    auto out = args->Get("-o");
    // Without -o, only the listing is printed, and --pick on its own is a usage error.
    if (!out) return args->Has("--pick") ? UsageError("--pick needs -o OUT") : kExitOk;
    // study.best is a 0-based index and pick is 1-based: with best = 2 the default pick is 3,
    // which selects suggestions[2].
    int pick = study.best + 1;
    if (args->Has("--pick")) {
        auto n = IntValue(*args, "--pick");
        if (!n) return kExitUsage;
        if (*n < 1 || *n > static_cast<long>(study.suggestions.size()))
            return UsageError("--pick must be 1 to " + std::to_string(study.suggestions.size()));
        pick = static_cast<int>(*n);
    }
    calc::InsertSuggestion(d.ElNet, study.suggestions[static_cast<size_t>(pick - 1)]);
    // The design is marked changed and its responses are recalculated before saving, so the file
    // holds responses for the new network; if the calculation fails, nothing is written.
    d.DesignChanged = kTrue;
    if (!calc::CalculateResponses(session)) {
        std::cerr << "quellon-cli: the responses with the new network could not be calculated\n";
        return kExitFailed;
    }
    if (!SaveDesignForCommand(session, *out, yes)) return kExitFailed;
    std::cout << "Inserted " << pick << " before the network's first element; the network is now:\n";
    for (const std::string& item : network::ElNetListItems(d.ElNet)) std::cout << item << "\n";
    return kExitOk;
}

}  // namespace quellon::cli
