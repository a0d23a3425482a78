// Drawings into PNG, PDF and SVG files.
#include "surfaces/picture_files.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>

#include "surfaces/painter_surface.h"

namespace quellon {

// QFileInfo::suffix takes the text after the last dot, lowercased here, so "Plot.PNG" gives Png
// and "a.b.svg" gives Svg. A name without a dot, or one such as "plot.jpg", gives Unknown.
PictureFormat PictureFormatOf(const std::string& path) {
    const QString suffix = QFileInfo(QString::fromStdString(path)).suffix().toLower();
    if (suffix == "png") return PictureFormat::Png;
    if (suffix == "pdf") return PictureFormat::Pdf;
    if (suffix == "svg") return PictureFormat::Svg;
    return PictureFormat::Unknown;
}

// The tighter of the two sides sets the scale, clamped to 0.75..16. For example, 1218 x 850 gives
// scale 2 and 192 dpi, 1218 x 425 gives min(2, 1) and 96 dpi, and 300 x 200 gives 0.49, raised to
// 0.75, so 72 dpi.
double WindowPictureDpi(QSize size) {
    const double scale = std::min(size.width() / 609.0, size.height() / 425.0);
    return 96.0 * std::clamp(scale, 0.75, 16.0);
}

bool WritePicture(const std::string& path, PictureFormat format, SurfaceKind kind, QSize size, double dpi,
                  const std::function<bool(Surface&)>& draw, std::string& error) {
    // QSaveFile writes into a temporary file. The target changes only at commit(), and
    // cancelWriting() throws the temporary away.
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString().toStdString();
        return false;
    }
    bool drawn = false;
    switch (format) {
        case PictureFormat::Png: {
            PainterSurface surface(kind, size, dpi);
            drawn = draw(surface);
            // Image() ends the painting first, so the encoded picture is complete. When draw()
            // returned false nothing is encoded and the !drawn check below cancels.
            if (drawn && !surface.Image().save(&file, "PNG")) {
                // A failed encoding can leave the file with no error text, so a fixed reason
                // stands in.
                error = file.errorString().isEmpty() ? "the image could not be encoded"
                                                     : file.errorString().toStdString();
                file.cancelWriting();
                return false;
            }
            break;
        }
        case PictureFormat::Pdf: {
            QPdfWriter writer(&file);
            writer.setResolution(static_cast<int>(dpi + 0.5));
            // The page in points is pixels x 72 / resolution, taken after the rounding above. For
            // example, 1200 pixels at 300 dpi give 288 points, four inches.
            const QSizeF points(size.width() * 72.0 / writer.resolution(),
                                size.height() * 72.0 / writer.resolution());
            // ExactMatch keeps the computed size rather than the nearest standard page, and zero
            // margins let the drawing fill it.
            writer.setPageLayout(
                QPageLayout(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch),
                            QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
            writer.setCreator("Quellon");
            PainterSurface surface(kind, &writer);
            drawn = draw(surface);
            // The PDF content is complete only after the painting ends, and that must happen
            // before commit() below.
            surface.Finish();
            break;
        }
        case PictureFormat::Svg: {
            QSvgGenerator generator;
            generator.setOutputDevice(&file);
            generator.setSize(size);
            // Size and view box are both in pixels, so one drawing unit is one unit of the view
            // box.
            generator.setViewBox(QRect(QPoint(0, 0), size));
            generator.setResolution(static_cast<int>(dpi + 0.5));
            generator.setTitle("Quellon plot");
            PainterSurface surface(kind, &generator);
            drawn = draw(surface);
            surface.Finish();
            break;
        }
        case PictureFormat::Unknown:
            error = "unknown picture format (use .png, .pdf or .svg)";
            file.cancelWriting();
            return false;
    }
    // This check applies to every format: a drawing that was not completed leaves any existing
    // file as it was.
    if (!drawn) {
        error = "the drawing was not completed";
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace quellon
