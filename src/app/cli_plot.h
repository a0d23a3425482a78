// Shared steps of the plot subcommands (graph-data, stats, render): open a design as File Open
// does, read the settings, show plot N in display form E exactly as the user's choices would.
#pragma once

#include <string>
#include <string_view>

#include "app/cli_common.h"
#include "util/host.h"

namespace quellon {
struct Session;
}

namespace quellon::cli {

// Value options and flags every plot subcommand accepts.
inline const std::vector<std::string> kPlotValueOptions = {"--plot", "--form", "--settings"};

// With args holding DESIGN as the only positional item, --plot N, optionally --form E and
// --settings FILE: installs the core hooks, reads the settings (FILE, else the bundled PZSETUP of
// the program folder; never written back), opens DESIGN, selects plot N and, when given, entry E
// of its plot-type list. Returns kExitOk, or the exit status to end with after printing the reason
// to stderr (2 for a usage error, 1 when the work failed or the aliasing warning was declined).
int ShowPlotForCommand(Session& s, const Args& args, std::string_view command);

}  // namespace quellon::cli
