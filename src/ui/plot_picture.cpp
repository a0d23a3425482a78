// Picture1: shows the plot's backing image.
#include "ui/plot_picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace quellon::ui {

PlotPicture::PlotPicture(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

bool PlotPicture::FitBacking() {
    qreal dpr = devicePixelRatioF();
    QSize want(std::max(1, qRound(width() * dpr)), std::max(1, qRound(height() * dpr)));
    if (image_.size() == want && image_.devicePixelRatio() == dpr) return false;
    image_ = QImage(want, QImage::Format_RGB32);
    image_.setDevicePixelRatio(dpr);
    image_.fill(Qt::white);
    return true;
}

void PlotPicture::paintEvent(QPaintEvent* e) {
    QPainter p(this);
    if (image_.isNull()) {
        p.fillRect(rect(), Qt::white);
        return;
    }
    // The image is shown pixel for pixel; any strip it does not cover stays white.
    p.drawImage(QPointF(0, 0), image_);
    QRectF shown(0, 0, image_.width() / image_.devicePixelRatio(), image_.height() / image_.devicePixelRatio());
    if (shown.width() < width()) p.fillRect(QRectF(shown.right(), 0, width() - shown.width(), height()), Qt::white);
    if (shown.height() < height()) p.fillRect(QRectF(0, shown.bottom(), width(), height() - shown.height()), Qt::white);
    (void)e;
}

void PlotPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit doubleClicked();
}

}  // namespace quellon::ui
