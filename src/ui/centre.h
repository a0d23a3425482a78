// Dialogs open centred on the screen of the window that owns them.
#pragma once

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace quellon::ui {

// Moves w (sized to its contents first) so that its frame is centred on the available area of
// owner's screen, or of w's own, or of the primary screen.
inline void CentreOnScreen(QWidget& w, const QWidget* owner = nullptr) {
    w.adjustSize();
    QScreen* sc = owner && owner->screen() ? owner->screen() : w.screen();
    if (!sc) sc = QGuiApplication::primaryScreen();
    if (!sc) return;
    QRect r = w.frameGeometry();
    r.moveCenter(sc->availableGeometry().center());
    w.move(r.topLeft());
}

}  // namespace quellon::ui
