// Drawings into PNG, PDF and SVG files through the painter surface. The file appears only when
// the whole drawing was written: a temporary file replaces the target at the end.
#pragma once

#include <QSize>
#include <functional>
#include <string>

#include "plot/surface.h"

namespace quellon {

enum class PictureFormat { Png, Pdf, Svg, Unknown };

// The format named by a file's extension (.png, .pdf, .svg; any case).
PictureFormat PictureFormatOf(const std::string& path);

// The resolution at which a picture of this size has the proportions of the main window's plot
// picture at its design size (609 x 425 pixels at 96 dpi): texts keep their size relative to the
// plot, so a large image looks like the window's picture, only sharper.
double WindowPictureDpi(QSize size);

// Draws with draw() on a surface of the given kind, size (pixels, or units of 1/dpi inch for
// PDF and SVG) and resolution, and writes the file. Raster pictures reduce long traces to what
// their pixels show; PDF and SVG get every segment. When draw() returns false nothing is written
// (an existing file stays as it was). On failure returns false with a reason.
bool WritePicture(const std::string& path, PictureFormat format, SurfaceKind kind, QSize size, double dpi,
                  const std::function<bool(Surface&)>& draw, std::string& error);

}  // namespace quellon
