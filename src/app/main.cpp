// quellon: the desktop program. Usage: quellon [DESIGN.dat]
// The optional design file is opened once the main window is up, as the File menu's list does.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>
#include <QWidget>
#include <cstring>
#include <iostream>

#include "model/folders.h"
#include "model/session.h"
#include "ui/main_window.h"
#include "ui/qt_host.h"
#include "ui/startup_window.h"
#include "util/format.h"

namespace {

// Prints the option summary to standard output; main calls it for --help or -h before exiting with
// 0, and after an unknown option before exiting with 2.
void Usage() {
    std::cout << "Usage: quellon [--no-splash] [--quit-when-idle] [DESIGN.dat]\n"
                 "Opens the Quellon main window; a design file given is opened after start-up.\n"
                 "  --no-splash       skip the one-second start-up window\n"
                 "  --quit-when-idle  end as soon as the window is up and the design drawn (timing)\n"
                 "  --empty-window    show an empty window instead and end (the timing baseline)\n";
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quellon");
    QApplication::setOrganizationName("Quellon");
    QApplication::setApplicationVersion(QString("%1.%2").arg(QUELLON_VERSION_MAJOR).arg(QUELLON_VERSION_MINOR));
    QGuiApplication::setDesktopFileName("quellon");

    // Defaults: the start-up window is shown, the program runs until the user quits, and no design
    // file is opened.
    bool splash = true, quitWhenIdle = false, emptyWindow = false;
    QString design;
    const QStringList args = QApplication::arguments();
    // Starts at 1 to skip the program name; options and the design file may come in any order.
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == "--no-splash") splash = false;
        else if (a == "--quit-when-idle") quitWhenIdle = true;
        else if (a == "--empty-window") emptyWindow = true;
        else if (a == "--help" || a == "-h") {
            Usage();
            return 0;
        } else if (a.startsWith("--")) {
            std::cerr << "quellon: unknown option " << a.toStdString() << "\n";
            Usage();
            return 2;
        } else if (design.isEmpty()) {
            // Made absolute here, so a relative name is resolved against the working directory at
            // start-up.
            design = QFileInfo(a).absoluteFilePath();
        } else {
            // A second file name ends the program with exit code 2 and no usage text.
            std::cerr << "quellon: only one design file can be opened\n";
            return 2;
        }
    }

    // Checked before any other set-up, so this path ignores the splash, quit and design arguments.
    if (emptyWindow) {
        // A bare Qt Widgets window with the same libraries loaded: what start-up costs without us.
        QWidget empty;
        empty.show();
        // The quit is queued from inside the first zero-time timer, so the event loop finishes at
        // least one more pass after the window is shown.
        QTimer::singleShot(0, &app, [] { QTimer::singleShot(0, qApp, &QApplication::quit); });
        return app.exec();
    }

    // The display separator is the first character of the system locale's decimal point;
    // QChar::toLatin1 gives 0 for a character outside Latin-1.
    quellon::SetDisplayDecimalSeparator(QLocale().decimalPoint().at(0).toLatin1());

    quellon::ui::QtHost host;
    // The session is built on the host, so the host must outlive it; both are declared before the
    // window.
    quellon::Session session(host);
    quellon::ProgramFolders folders = quellon::ResolveFolders(quellon::ExecutableFolder());
    session.ProgramFolder = folders.ProgramFolder;
    session.SettingsPath = folders.SettingsPath;

    quellon::ui::StartupWindow startup;
    // Blocks for the one second the usage text promises, before the main window is built.
    if (splash) startup.ShowAndWait(1000);

    quellon::ui::MainWindow window(session);
    // The host and help handler refer to the window by pointer and reference, so they are only
    // valid while the window exists.
    host.parent = &window;
    host.helpHandler = [&window](quellon::HelpRequest r) { window.OpenHelp(r); };
    // The start-up window is closed only after the main window is constructed, so it stays up
    // while that work runs.
    startup.close();
    window.Load();
    window.show();

    if (!design.isEmpty()) {
        std::string path = QDir::toNativeSeparators(design).toStdString();
        // Deferred to the running event loop so the file opens in a shown window; the path is
        // captured by value because the local string ends with main's scope.
        QTimer::singleShot(0, &window, [&window, path] { window.OpenPath(path); });
    }
    // Queued after the design's open timer, then re-queued once more, so the quit comes after the
    // design has been opened.
    if (quitWhenIdle) QTimer::singleShot(0, &app, [] { QTimer::singleShot(0, qApp, &QApplication::quit); });
    return app.exec();
}
