// A one-line label for names and paths that may be longer than the dialog is wide.
#pragma once

#include <QLabel>
#include <QPainter>

namespace quellon::ui {

// Shows a text too long for it elided in the middle (a path keeps its file name), so that it never
// widens the dialog; text() and the tooltip hold the whole text.
class ElidedLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect r = contentsRect();
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width()));
    }
};

}  // namespace quellon::ui
