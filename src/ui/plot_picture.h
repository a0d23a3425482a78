// Picture1: shows the plot's backing image. Uncovering the window repaints from the image; the
// plot is redrawn only when the design, the plot or the picture's size changes.
#pragma once

#include <QImage>
#include <QWidget>

namespace quellon::ui {

class PlotPicture : public QWidget {
    Q_OBJECT
public:
    explicit PlotPicture(QWidget* parent = nullptr);

    // The backing image, in device pixels of the picture's screen.
    QImage& image() { return image_; }
    const QImage& image() const { return image_; }
    // Makes the backing image match the widget's size; true when it was reallocated (and cleared).
    bool FitBacking();

signals:
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    QImage image_;
};

}  // namespace quellon::ui
