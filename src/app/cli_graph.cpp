// quellon-cli graph-data: the graph data of one plot as "Save Graph Data to File" writes it, or
// as "Copy Graph Data" puts it on the clipboard. Also the steps shared by the plot subcommands.
#include <iostream>

#include "app/cli_common.h"
#include "app/cli_plot.h"
#include "model/file_utils.h"
#include "model/session.h"
#include "model/settings_file.h"
#include "plot/catalogue.h"
#include "plot/core_hooks.h"
#include "plot/plot_select.h"
#include "report/graph_data.h"

namespace quellon::cli {

namespace {

// The program folder is tried first, then ../share/quellon beside it. If neither file exists, the
// first path is returned, and the caller's existence test reports it as not found.
std::string DefaultSettingsPath() {
    const std::string folder = ProgramFolder();
    for (const std::string& candidate : {folder + "/PZSETUP", folder + "/../share/quellon/PZSETUP"})
        if (FileExists(candidate)) return candidate;
    return folder + "/PZSETUP";
}

// Why the desktop would not offer plot n for this design (its View entry is disabled), or "".
std::string Unavailable(const Design& d, int n) {
    // Plots 51 and 53 need at least one face or back layer. Excitation plots need ExciteType other
    // than 0.
    if (n == 51 && d.NumFaceLayers < 1) return "the design has no face layers";
    if (n == 53 && d.NumBackLayers < 1) return "the design has no back layers";
    if (IsExcitationPlot(n) && d.ExciteType == 0) return "the design has no excitation waveform";
    return "";
}

}  // namespace

// Usage problems (argument count, --plot, --form) are all reported with exit 2 before any file is
// read. File and availability failures come after and give exit 1.
int ShowPlotForCommand(Session& s, const Args& args, std::string_view command) {
    const std::string cmd(command);
    if (args.positional.size() != 1) return UsageError(cmd + " needs exactly one DESIGN");
    if (!args.Has("--plot")) return UsageError(cmd + " needs --plot N");
    const auto plot = IntValue(args, "--plot");
    if (!plot) return kExitUsage;
    // The range listed in the message must match what IsPlotNumber accepts.
    if (!IsPlotNumber(static_cast<int>(*plot)))
        return UsageError("--plot " + std::to_string(*plot) +
                          " is not a plot number (11-17, 21-27, 31-34, 41, 42, 51-53)");
    std::optional<long> form;
    if (args.Has("--form")) {
        form = IntValue(args, "--form");
        if (!form) return kExitUsage;
        // Only the lower bound of --form can be checked here. The upper bound depends on the
        // plot's type list, which exists only after PlotSelect below.
        if (*form < 0) return UsageError("--form needs an entry index from 0");
    }

    // The core hooks and the program folder are set before the settings are read.
    InstallCoreHooks(s);
    s.ProgramFolder = ProgramFolder();
    const std::string settings = args.Has("--settings") ? *args.Get("--settings") : DefaultSettingsPath();
    if (!FileExists(settings)) {
        std::cerr << "quellon-cli: settings file " << settings << " not found\n";
        return kExitFailed;
    }
    s.SettingsPath = settings;
    // SettingsPath is cleared and WriteSettingsOnChange switched off whether the read succeeded or
    // not. Later plot and form changes on this session can therefore never write the settings
    // file.
    const bool settingsRead = ReadPzSetup(s);
    // The command line never writes settings.
    s.SettingsPath.clear();
    s.plot.WriteSettingsOnChange = false;
    if (!settingsRead) {
        std::cerr << "quellon-cli: could not read the settings file " << settings << "\n";
        return kExitFailed;
    }

    const std::string& design = args.positional[0];
    if (!OpenDesignForCommand(s, design)) return kExitFailed;
    const int n = static_cast<int>(*plot);
    // Availability depends on the design's layers and excitation, so it can only be checked after
    // the design is opened.
    if (const std::string why = Unavailable(s.design, n); !why.empty()) {
        std::cerr << "quellon-cli: plot " << n << " is not available: " << why << "\n";
        return kExitFailed;
    }

    s.plot.PlotNo = static_cast<int16_t>(n);
    // A false PlotSelect fails here only when the aliasing question was declined, or when no
    // plot-type entry is selected. A false return with a list index of 0 or more carries on.
    const bool selected = PlotSelect(s);
    if (!selected && IsTrue(s.sig.IFTAborted)) {
        std::cerr << "quellon-cli: the time response was cancelled at the aliasing warning "
                     "(--yes continues)\n";
        return kExitFailed;
    }
    if (!selected && s.plot.PlotTypeListIndex < 0) {
        std::cerr << "quellon-cli: plot " << n << " could not be shown\n";
        return kExitFailed;
    }
    if (form) {
        const auto& list = s.plot.PlotTypeList;
        // An out-of-range form lists every form with its index and counts as a usage error (exit
        // 2). For example, --form 5 on a three-entry list prints entries 0 to 2.
        if (*form >= static_cast<long>(list.size())) {
            std::string entries;
            for (size_t i = 0; i < list.size(); ++i) entries += "\n  " + std::to_string(i) + "  " + list[i];
            std::cerr << "quellon-cli: plot " << n << " has no form " << *form
                      << "; its forms are:" << entries << "\n";
            return kExitUsage;
        }
        // PlotTypeChosen is called only when the form differs from the one the settings already
        // selected.
        if (*form != s.plot.PlotTypeListIndex && !PlotTypeChosen(s, static_cast<int>(*form))) {
            std::cerr << "quellon-cli: form " << *form << " of plot " << n << " could not be shown\n";
            return kExitFailed;
        }
    }
    return kExitOk;
}

int CmdGraphData(int argc, char** argv) {
    auto args = Parse(argc, argv, 2, {"--plot", "--form", "--settings", "-o"}, {"--clipboard", "--yes"});
    if (!args) return kExitUsage;
    // At least one output is needed. With both, the file is written first, and the clipboard text
    // is produced only if that succeeded.
    if (!args->Has("-o") && !args->Has("--clipboard"))
        return UsageError("graph-data needs -o OUT or --clipboard");

    ConsoleHost host(args->Has("--yes"));
    Session s(host);
    if (const int rc = ShowPlotForCommand(s, *args, "graph-data"); rc != kExitOk) return rc;

    if (auto out = args->Get("-o")) {
        // Existence is tested before saving, so a failed save can be told apart: a declined
        // overwrite or a write error.
        const bool existed = FileExists(*out);
        if (!SaveGraphData(s, *out)) {
            if (existed && !args->Has("--yes"))
                std::cerr << "quellon-cli: " << *out
                          << " exists and was not overwritten (use --yes to replace it)\n";
            else
                std::cerr << "quellon-cli: could not write the graph data file " << *out << "\n";
            return kExitFailed;
        }
    }
    if (args->Has("--clipboard")) {
        const GraphDataResult clip = GraphDataToClipboard(s);
        // Incomplete graph data gives exit 1, and no clipboard text is set.
        if (!clip.complete) return kExitFailed;
        host.SetClipboardText(clip.text);
    }
    return kExitOk;
}

}  // namespace quellon::cli
