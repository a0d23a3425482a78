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

namespace {

// Qt's own chatter about the environment is not the user's business; everything else passes.
QtMessageHandler previousHandler = nullptr;

void QuietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (message.startsWith("QStandardPaths: ")) return;
    if (previousHandler)
        previousHandler(type, context, message);
    else
        std::cerr << qPrintable(qFormatLogMessage(type, context, message)) << "\n";
}

// Fonts and painting need a GUI application; without a display the offscreen platform serves.
void EnsureGuiApplication() {
    if (QCoreApplication::instance()) return;
    previousHandler = qInstallMessageHandler(QuietMessages);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "quellon-cli";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

}  // namespace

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
