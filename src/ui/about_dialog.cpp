// frmAbout: the About box.
#include "ui/about_dialog.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSysInfo>
#include <QVBoxLayout>

#include "ui/icons.h"

namespace quellon::ui {

// The minor version is padded to at least two digits with '0': (4, 1) gives "Version 4.01 for" and
// (4, 12) gives "Version 4.12 for". A three-digit minor such as 123 stays whole, giving "4.123".
QString VersionLine(int major, int minor) {
    return QString("Version %1.%2 for").arg(major).arg(minor, 2, 10, QChar('0'));
}

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("frmAbout");
    setWindowTitle("About Quellon");
    setModal(true);

    auto* pict = new QLabel(this);
    pict->setObjectName("picIcon");
    pict->setPixmap(MakeIcon(Pict::Program).pixmap(64, 64));
    pict->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    // Each label's size is its default font's point size plus pointDelta, so the texts scale with
    // the platform font. Every label wraps its words.
    auto label = [&](const char* name, const QString& text, int pointDelta = 0, bool bold = false) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        QFont f = l->font();
        f.setPointSize(f.pointSize() + pointDelta);
        f.setBold(bold);
        l->setFont(f);
        l->setWordWrap(true);
        return l;
    };
    auto* product = label("lblProduct", "Quellon for Windows", 4, true);
    auto* version = label("lblVersion", VersionLine(QUELLON_VERSION_MAJOR, QUELLON_VERSION_MINOR));
    // qVersion() is the Qt version running the program, not the one it was built with.
    auto* systems = label("lblPlatform", "Linux and other desktops with Qt " + QString(qVersion()) + " (this one: " +
                                             QSysInfo::prettyProductName() + ")");
    auto* rights = label("lblCopyright", "Copyright \u00A9 the Quellon developers. All rights reserved.");
    auto* notice = label("lblDisclaimer",
                         "Quellon models piezoelectric ultrasonic transducers with one-dimensional layer "
                         "models. Its results are design estimates: verify a design by measurement "
                         "before you rely on it.",
                         -1);
    // This sets a floor for the width at which the disclaimer wraps, and so for the whole text
    // column.
    notice->setMinimumWidth(360);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdAbout");
    // As the default button, OK answers Enter. accept() closes the modal dialog with the Accepted
    // result.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* text = new QVBoxLayout;
    for (QLabel* l : {product, version, systems, rights}) text->addWidget(l);
    text->addSpacing(8);
    text->addWidget(notice);
    auto* top = new QHBoxLayout;
    top->addWidget(pict);
    top->addSpacing(12);
    // Stretch 1 gives the text column any extra width; the icon keeps its own size.
    top->addLayout(text, 1);
    auto* buttons = new QHBoxLayout;
    // The stretch in front pushes OK to the right edge.
    buttons->addStretch(1);
    buttons->addWidget(ok);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top);
    all->addSpacing(8);
    all->addLayout(buttons);
    // The dialog is sized to its contents first, so rect() below already has its final size.
    adjustSize();
    // Centred on the screen.
    if (const QScreen* sc = parent ? parent->screen() : QGuiApplication::primaryScreen())
        move(sc->availableGeometry().center() - rect().center());
}

}  // namespace quellon::ui
