// Shared steps of the report subcommands (inputs, report): the plot whose statistics and
// excitation the report carries, and the details level.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "app/cli_common.h"

namespace quellon {
struct Session;
}

namespace quellon::cli {

// As ShowPlotForCommand, with --plot optional: without it the plot is the one the settings file
// remembers (the plot the desktop shows when it opens a design).
int ShowReportPlotForCommand(Session& s, Args args, std::string_view command);

// --detail full|partial: 1 or 2, fallback when the option is absent; nullopt (after a usage
// message) for any other value.
std::optional<int16_t> DetailOption(const Args& args, int16_t fallback);

}  // namespace quellon::cli
