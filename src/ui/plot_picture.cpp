// Picture1: shows the plot's backing image.
#include "ui/plot_picture.h"

#include <QMouseEvent>
#include <QPainter>

#include "surfaces/painter_surface.h"

namespace quellon::ui {

// The surface starts at 1×1 pixels and 96 dpi until FitBacking sizes it. Every change to the
// surface schedules a repaint.
PlotPicture::PlotPicture(QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<PainterSurface>(SurfaceKind::Picture, QSize(1, 1), 96)) {
    // paintEvent covers the whole widget, either with the image or with white strips, so Qt need
    // not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_->onChanged = [this] { update(); };
}

PlotPicture::~PlotPicture() = default;

const QImage& PlotPicture::image() const { return surface_->Image(); }

// For example, a 400×300 widget at ratio 1.5 wants a 600×450 image at 144 dpi. Size and ratio are
// both compared, so a ratio change alone also refits the image.
bool PlotPicture::FitBacking() {
    qreal dpr = devicePixelRatioF();
    QSize want(std::max(1, qRound(width() * dpr)), std::max(1, qRound(height() * dpr)));
    if (surface_->Image().size() == want && dpr == dpr_) return false;
    dpr_ = dpr;
    surface_->SetDpi(96.0 * dpr);
    surface_->Resize(want);
    return true;
}

void PlotPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QImage& img = surface_->Image();
    // Dividing by dpr_ maps device pixels back to widget units.
    QRectF shown(0, 0, img.width() / dpr_, img.height() / dpr_);
    p.drawImage(shown, img);
    // Any strip the image does not cover (while a resize is on its way) stays white.
    if (shown.width() < width()) p.fillRect(QRectF(shown.right(), 0, width() - shown.width(), height()), Qt::white);
    if (shown.height() < height()) p.fillRect(QRectF(0, shown.bottom(), width(), height() - shown.height()), Qt::white);
}

void PlotPicture::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit doubleClicked();
}

}  // namespace quellon::ui
