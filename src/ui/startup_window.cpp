// frmStartup: the splash window shown for one second before the main window.
#include "ui/startup_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include "ui/about_dialog.h"
#include "ui/icons.h"

namespace quellon::ui {

// Built as a frameless splash window, with delete-on-close switched off so closing only hides it
// and the object lives until whoever created it destroys it.
StartupWindow::StartupWindow(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("frmStartup");
    setWindowTitle("Quellon for Windows");
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The id selector paints only the window's own background, while every label on it gets white
    // text.
    setStyleSheet("#frmStartup { background: #1d3c5e; } QLabel { color: white; }");
    auto* icon = new QLabel(this);
    icon->setPixmap(MakeIcon(Pict::Program).pixmap(96, 96));
    icon->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel("Quellon for Windows", this);
    name->setObjectName("lblProductName");
    QFont f = name->font();
    // The product name is eight points larger than the default label font and bold.
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    name->setFont(f);
    name->setAlignment(Qt::AlignCenter);
    auto* what = new QLabel("Piezoelectric ultrasonic transducer design", this);
    what->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(VersionLine(QUELLON_VERSION_MAJOR, QUELLON_VERSION_MINOR) + " Linux", this);
    version->setObjectName("lblVersion");
    version->setAlignment(Qt::AlignCenter);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(40, 28, 40, 28);
    l->addWidget(icon);
    l->addSpacing(8);
    l->addWidget(name);
    l->addWidget(what);
    l->addSpacing(12);
    l->addWidget(version);
    // Sizing to the layout now gives rect() its final extent, which ShowAndWait needs for
    // centring.
    adjustSize();
}

void StartupWindow::ShowAndWait(int msec) {
    // Centred on the primary screen's available area, without the taskbar; with no primary screen
    // the window keeps its position.
    if (const QScreen* sc = QGuiApplication::primaryScreen())
        move(sc->availableGeometry().center() - rect().center());
    show();
    // Override cursors stack, so this push is matched by exactly one restoreOverrideCursor below.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QElapsedTimer t;
    t.start();
    // Each pass handles events for at most 20 ms and then sleeps 10 ms, so the splash repaints
    // without spinning the CPU; the total wait is at least msec and can run over by about one
    // pass.
    while (t.elapsed() < msec) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    QApplication::restoreOverrideCursor();
}

}  // namespace quellon::ui
