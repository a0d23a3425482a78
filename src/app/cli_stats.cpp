// quellon-cli stats: the Copy Statistics text of one plot.
#include "app/cli_common.h"
#include "app/cli_plot.h"
#include "model/session.h"
#include "report/statistics_text.h"
#include "util/error.h"

namespace quellon::cli {

int CmdStats(int argc, char** argv) {
    auto args = Parse(argc, argv, 2, {"--plot", "--form", "--settings"}, {"--yes"});
    if (!args) return kExitUsage;
    ConsoleHost host(args->Has("--yes"));
    Session s(host);
    if (const int rc = ShowPlotForCommand(s, *args, "stats"); rc != kExitOk) return rc;
    std::string text;
    // The text is built with errors trapped as the desktop's Copy Statistics handler traps them.
    // If that fails, the clipboard is left unchanged; otherwise the text goes to the host's
    // clipboard, not to stdout.
    if (!Trapped(host, "mnuEditCopyStats_Click", "frmPzMain", [&] { text = StatisticsText(s); })) return kExitFailed;
    host.SetClipboardText(text);
    return kExitOk;
}

}  // namespace quellon::cli
