// quellon-cli inputs: the text Copy Input Data puts on the clipboard (or, with --detail partial,
// the input list window's text). Also the steps shared by the report subcommands.
#include <iostream>

#include "app/cli_plot.h"
#include "app/cli_report.h"
#include "model/file_utils.h"
#include "model/session.h"
#include "model/settings_file.h"
#include "report/params_report.h"

namespace quellon::cli {

namespace {

// The settings file the plot subcommands read when --settings is not given.
std::string SettingsPathFor(const Args& args) {
    if (auto given = args.Get("--settings")) return *given;
    const std::string folder = ProgramFolder();
    for (const std::string& candidate : {folder + "/PZSETUP", folder + "/../share/quellon/PZSETUP"})
        if (FileExists(candidate)) return candidate;
    return folder + "/PZSETUP";
}

}  // namespace

std::optional<int16_t> DetailOption(const Args& args, int16_t fallback) {
    const auto value = args.Get("--detail");
    if (!value) return fallback;
    if (*value == "full") return kDetailFull;
    if (*value == "partial") return kDetailPartial;
    UsageError("--detail needs full or partial, not '" + *value + "'");
    return std::nullopt;
}

int ShowReportPlotForCommand(Session& s, Args args, std::string_view command) {
    if (!args.Has("--plot")) {
        // The remembered plot, read quietly: ShowPlotForCommand reads the file again and reports.
        ScriptedHost quiet;
        quiet.failOnUnexpected = false;
        Session scratch(quiet);
        scratch.SettingsPath = SettingsPathFor(args);
        int16_t plot = SettingsDefaults::kPlotNo;
        if (FileExists(scratch.SettingsPath) && ReadPzSetup(scratch)) plot = scratch.plot.PlotNo;
        args.options["--plot"] = std::to_string(plot);
    }
    return ShowPlotForCommand(s, args, command);
}

int CmdInputs(int argc, char** argv) {
    auto args = Parse(argc, argv, 2, {"--detail", "--plot", "--settings"}, {"--yes"});
    if (!args) return kExitUsage;
    // Copy Input Data always copies the full report.
    const auto detail = DetailOption(*args, kDetailFull);
    if (!detail) return kExitUsage;
    ConsoleHost host(args->Has("--yes"));
    Session s(host);
    if (const int rc = ShowReportPlotForCommand(s, *args, "inputs"); rc != kExitOk) return rc;
    const ParasText text = ParasToClipboard(s, *detail);
    if (!text.complete) return kExitFailed;
    host.SetClipboardText(text.text);
    return kExitOk;
}

}  // namespace quellon::cli
