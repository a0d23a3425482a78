// The GUI application the drawing commands need, made on first use.
#include <QCoreApplication>
#include <QGuiApplication>
#include <iostream>
#include <memory>

#include "app/cli_common.h"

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

}  // namespace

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

}  // namespace quellon::cli
