// quellon-cli report: the design report as Print Report prints it (the plot, the page header on
// every page, the input report), into a PDF file.
#include "app/cli_report.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "model/file_utils.h"
#include "model/session.h"
#include "report/params_report.h"
#include "surfaces/report_print.h"
#include "util/host.h"

namespace quellon::cli {

int CmdReport(int argc, char** argv) {
    auto args = Parse(argc, argv, 2, {"--plot", "--form", "--detail", "--settings", "-o"}, {"--yes"});
    if (!args) return kExitUsage;
    const auto out = args->Get("-o");
    if (!out || out->empty()) return UsageError("report needs -o OUT.pdf");
    if (QFileInfo(QString::fromStdString(*out)).suffix().toLower() != "pdf")
        return UsageError("OUT must end in .pdf: " + *out);
    // Without --detail the report has the details level of the settings, as Print Report does.
    if (args->Has("--detail") && !DetailOption(*args, kDetailFull)) return kExitUsage;

    EnsureGuiApplication();
    ConsoleHost host(args->Has("--yes"));
    Session s(host);
    if (const int rc = ShowReportPlotForCommand(s, *args, "report"); rc != kExitOk) return rc;
    if (args->Has("--detail")) s.plot.ReportDetail = *DetailOption(*args, kDetailFull);

    if (FileExists(*out) &&
        host.MsgBox("Overwrite existing file?", kMbYesNo + kMbQuestion + kMbDefaultButton2, "Print Report") !=
            Answer::Yes) {
        std::cerr << "quellon-cli: " << *out << " exists and was not overwritten (use --yes to replace it)\n";
        return kExitFailed;
    }
    std::string error;
    if (!WriteReportPdf(s, *out, error)) {
        std::cerr << "quellon-cli: could not write " << *out << ": " << error << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace quellon::cli
