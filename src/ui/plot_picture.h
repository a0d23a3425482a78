// Picture1: shows the plot's backing image, the raster picture the plot is drawn on. Uncovering
// the window repaints from the image; the plot is redrawn only when the design, the plot or the
// picture's size changes.
#pragma once

#include <QImage>
#include <QWidget>
#include <memory>

namespace quellon {
class PainterSurface;
}

namespace quellon::ui {

class PlotPicture : public QWidget {
    Q_OBJECT
public:
    explicit PlotPicture(QWidget* parent = nullptr);
    ~PlotPicture() override;

    PainterSurface& surface() { return *surface_; }
    // The picture exactly as shown, in device pixels.
    const QImage& image() const;
    // Makes the backing image match the widget's size in device pixels; true when it was
    // reallocated (and so cleared).
    bool FitBacking();

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    std::unique_ptr<PainterSurface> surface_;
    qreal dpr_ = 1;
};

}  // namespace quellon::ui
