// The drawing surface on QPainter: a raster image kept as the window's backing store (window
// picture, print preview, PNG files), or any paint device drawn in vectors (printer, PDF, SVG).
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "plot/surface.h"

class QPaintDevice;

namespace quellon {

class PainterSurface : public Surface {
public:
    // A raster picture of size pixels; dpi gives the size of a point for the fonts (96 on a
    // usual screen; more makes text larger on an image of the same size).
    PainterSurface(SurfaceKind kind, QSize size, double dpi = 96);
    // A vector device (QPrinter, QPdfWriter, QSvgGenerator), not owned. Every segment is drawn.
    PainterSurface(SurfaceKind kind, QPaintDevice* device);
    ~PainterSurface() override;

    bool IsRaster() const { return device_ == nullptr; }

    // The picture (raster only). Ends the painting in progress so that the image is complete;
    // the next drawing resumes it.
    const QImage& Image();
    // A new blank picture of another size (raster only); the drawing is lost.
    void Resize(QSize size);
    void SetDpi(double dpi);

    // Reduce traces to what a pixel column can show (raster only; on by default). The pixels are
    // the same either way; tests and the benchmark switch it off to compare.
    void SetDecimation(bool on) { decimate_ = on; }

    // The font face of all texts (sizes and underline come from the surface state).
    void SetFontFamily(const QString& family);

    // Ends the painting: a printer, PDF or SVG document is complete only after this.
    void Finish();

    // Called after each drawing operation of a raster picture, e.g. to schedule a repaint.
    std::function<void()> onChanged;

    double DeviceWidth() const override;
    double DeviceHeight() const override;
    double DeviceDpi() const override;

protected:
    void DoClear() override;
    void DoLine(PointD a, PointD b) override;
    void DoPolyline(std::span<const PointD> points) override;
    void DoText(PointD topLeft, std::string_view text) override;
    void DoNewPage() override;
    void MeasureText(std::string_view text, double& width, double& height) const override;

private:
    QPainter& Painter();
    QPaintDevice* Target();
    QFont CurrentFont() const;
    QPen CurrentPen() const;
    QPoint Pixel(PointD user) const;
    int PixelWidth() const;
    void RasterLine(QPoint a, QPoint b, QRgb colour, bool xorMode, bool skipFirst);
    void Changed();

    QPaintDevice* device_ = nullptr;  // vector device, or null for the own image
    QImage image_;
    double dpi_ = 96;
    QPainter painter_;
    bool decimate_ = true;
    QString fontFamily_;
    std::vector<QPoint> pixels_;  // scratch for traces
    std::vector<QPoint> reduced_;
    std::vector<QPointF> points_;  // scratch for vector traces
};

// Reduces a run of pixel positions to at most four per pixel column (the first, the lowest, the
// highest and the last of each group of consecutive points in the same column, in their order).
// Drawn as a connected line, the result lights the same pixels as the input.
void DecimateColumns(const std::vector<QPoint>& in, std::vector<QPoint>& out);

}  // namespace quellon
