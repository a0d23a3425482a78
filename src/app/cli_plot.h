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

// The console host that also notices the standard error reports ("ERROR in ..."). Exit statuses come
// from the results of the steps; only the drawing (PlotGraphOn) and the clipboard text
// (GraphDataToClipboard) give none yet, and for those two steps a report means failure.
class PlotCommandHost : public ConsoleHost {
public:
    explicit PlotCommandHost(bool yesToAll) : ConsoleHost(yesToAll) {}
    Answer MsgBox(std::string_view prompt, int style, std::string_view title) override {
        if (title.substr(0, 9) == "ERROR in ") ++errorReports;
        return ConsoleHost::MsgBox(prompt, style, title);
    }
    int errorReports = 0;
};

// Value options and flags every plot subcommand accepts.
inline const std::vector<std::string> kPlotValueOptions = {"--plot", "--form", "--settings"};

// With args holding DESIGN as the only positional item, --plot N, optionally --form E and
// --settings FILE: installs the core hooks, reads the settings (FILE, else the bundled PZSETUP of
// the program folder; never written back), opens DESIGN, selects plot N and, when given, entry E
// of its plot-type list. Returns kExitOk, or the exit status to end with after printing the reason
// to stderr (2 for a usage error, 1 when the work failed or the aliasing warning was declined).
int ShowPlotForCommand(Session& s, const Args& args, std::string_view command);

}  // namespace quellon::cli
