// The drawing surface on QPainter.
#include "surfaces/painter_surface.h"

#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPaintDevice>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace quellon {

namespace {

constexpr double kPixelLimit = 1.0e6;  // user points far outside map here, keeping ints safe

QRgb ToRgb(Colour c) { return qRgb(c.r, c.g, c.b); }

// The colour an XOR pen shows on white paper.
Colour XorOnWhite(Colour c) {
    return {static_cast<uint8_t>(255 ^ c.r), static_cast<uint8_t>(255 ^ c.g),
            static_cast<uint8_t>(255 ^ c.b)};
}

QString ToQString(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

void DecimateColumns(const std::vector<QPoint>& in, std::vector<QPoint>& out) {
    out.clear();
    const size_t n = in.size();
    size_t i = 0;
    while (i < n) {
        const int col = in[i].x();
        size_t lo = i, hi = i, j = i + 1;
        while (j < n && in[j].x() == col) {
            if (in[j].y() < in[lo].y()) lo = j;
            if (in[j].y() > in[hi].y()) hi = j;
            ++j;
        }
        const size_t last = j - 1;
        size_t keep[4] = {i, std::min(lo, hi), std::max(lo, hi), last};
        for (size_t k : keep)
            if (out.empty() || out.back() != in[k]) out.push_back(in[k]);
        i = j;
    }
}

PainterSurface::PainterSurface(SurfaceKind kind, QSize size, double dpi)
    : Surface(kind), fontFamily_(QStringLiteral("DejaVu Sans")) {
    SetAutoRedraw(true);
    dpi_ = dpi > 0 ? dpi : 96;
    Resize(size);
}

PainterSurface::PainterSurface(SurfaceKind kind, QPaintDevice* device)
    : Surface(kind), device_(device), fontFamily_(QStringLiteral("DejaVu Sans")) {
    dpi_ = device->logicalDpiY();
}

PainterSurface::~PainterSurface() { Finish(); }

void PainterSurface::Resize(QSize size) {
    if (!IsRaster()) return;
    Finish();
    size = size.expandedTo(QSize(1, 1));
    image_ = QImage(size, QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(dpi_ / 0.0254));
    image_.setDotsPerMeterX(dpm);
    image_.setDotsPerMeterY(dpm);
    image_.fill(Qt::white);
}

void PainterSurface::SetDpi(double dpi) {
    if (!IsRaster() || !(dpi > 0)) return;
    Finish();
    dpi_ = dpi;
    const int dpm = static_cast<int>(std::lround(dpi_ / 0.0254));
    image_.setDotsPerMeterX(dpm);
    image_.setDotsPerMeterY(dpm);
}

void PainterSurface::SetFontFamily(const QString& family) { fontFamily_ = family; }

const QImage& PainterSurface::Image() {
    Finish();
    return image_;
}

void PainterSurface::Finish() {
    if (painter_.isActive()) painter_.end();
}

QPaintDevice* PainterSurface::Target() { return device_ ? device_ : static_cast<QPaintDevice*>(&image_); }

QPainter& PainterSurface::Painter() {
    if (!painter_.isActive()) {
        painter_.begin(Target());
        painter_.setRenderHint(QPainter::Antialiasing, false);
        painter_.setRenderHint(QPainter::TextAntialiasing, true);
    }
    return painter_;
}

double PainterSurface::DeviceWidth() const { return device_ ? device_->width() : image_.width(); }
double PainterSurface::DeviceHeight() const { return device_ ? device_->height() : image_.height(); }
double PainterSurface::DeviceDpi() const { return device_ ? device_->logicalDpiY() : dpi_; }

QFont PainterSurface::CurrentFont() const {
    QFont f(fontFamily_);
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(FontSize());
    f.setUnderline(FontUnderline());
    return f;
}

QPen PainterSurface::CurrentPen() const {  // vector devices; raster lines are drawn here
    Colour c = GetDrawMode() == DrawMode::Xor ? XorOnWhite(ForeColor()) : ForeColor();
    QPen pen(QColor(c.r, c.g, c.b));
    pen.setStyle(DrawStyle() == LineStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
    // A drawing width of 1 is one screen pixel (1/96 inch) on paper, not one printer dot.
    pen.setWidthF(DrawWidth() * DeviceDpi() / 96.0);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

namespace {

// The pixel containing a user point, with the mapping's factors computed once (the same arithmetic
// as Surface::Map, so single lines and traces land on the same pixels).
struct PixelMap {
    double x1, y1, fx, fy;
    explicit PixelMap(const Surface& s)
        : x1(s.ScaleLeft()),
          y1(s.ScaleTop()),
          fx(s.DeviceWidth() / s.ScaleWidth()),
          fy(s.DeviceHeight() / s.ScaleHeight()) {}
    static int Cell(double d) {
        // NaN fails both comparisons and lands far outside.
        if (!(d > -kPixelLimit)) return static_cast<int>(-kPixelLimit);
        if (!(d < kPixelLimit)) return static_cast<int>(kPixelLimit);
        const int i = static_cast<int>(d);  // toward zero; one less below zero when not whole
        return d < i ? i - 1 : i;
    }
    QPoint operator()(PointD u) const { return {Cell((u.x - x1) * fx), Cell((u.y - y1) * fy)}; }
};

}  // namespace

QPoint PainterSurface::Pixel(PointD user) const { return PixelMap(*this)(user); }

void PainterSurface::Changed() {
    if (IsRaster() && onChanged) onChanged();
}

void PainterSurface::DoClear() {
    if (IsRaster()) {
        Finish();
        image_.fill(Qt::white);
    } else if (!IsPrinter()) {
        Painter().fillRect(QRectF(0, 0, DeviceWidth(), DeviceHeight()), Qt::white);
    }
    Changed();
}

int PainterSurface::PixelWidth() const {
    // A drawing width counts screen pixels of 1/96 inch, so a picture at a higher resolution keeps
    // the proportions of lines to texts.
    return std::max(1, static_cast<int>(std::lround(DrawWidth() * dpi_ / 96.0)));
}

void PainterSurface::DoLine(PointD a, PointD b) {
    if (IsRaster()) {
        RasterLine(Pixel(a), Pixel(b), ToRgb(ForeColor()), GetDrawMode() == DrawMode::Xor, false);
    } else {
        PointD da = Map(a.x, a.y), db = Map(b.x, b.y);
        QPainter& p = Painter();
        p.setPen(CurrentPen());
        p.drawLine(QPointF(da.x, da.y), QPointF(db.x, db.y));
    }
    Changed();
}

void PainterSurface::DoPolyline(std::span<const PointD> points) {
    if (IsRaster()) {
        const PixelMap map(*this);
        pixels_.resize(points.size());
        for (size_t i = 0; i < points.size(); ++i) pixels_[i] = map(points[i]);
        const bool x = GetDrawMode() == DrawMode::Xor;
        const std::vector<QPoint>* run = &pixels_;
        if (decimate_ && !x) {
            DecimateColumns(pixels_, reduced_);
            run = &reduced_;
        }
        const QRgb c = ToRgb(ForeColor());
        // With XOR a shared corner must change once, so every segment after the first skips its
        // first pixel.
        for (size_t i = 1; i < run->size(); ++i) RasterLine((*run)[i - 1], (*run)[i], c, x, x && i > 1);
    } else {
        points_.clear();
        points_.reserve(points.size());
        for (const PointD& u : points) {
            PointD d = Map(u.x, u.y);
            points_.emplace_back(d.x, d.y);
        }
        QPainter& p = Painter();
        p.setPen(CurrentPen());
        p.drawPolyline(points_.data(), static_cast<int>(points_.size()));
    }
    Changed();
}

void PainterSurface::RasterLine(QPoint a, QPoint b, QRgb colour, bool xorMode, bool skipFirst) {
    const int w = image_.width(), h = image_.height();
    const int t = PixelWidth();
    const int lo = -(t - 1) / 2, hi = lo + t - 1;  // offsets across the line
    int x0 = a.x(), y0 = a.y(), x1 = b.x(), y1 = b.y();
    if ((x0 + hi < 0 && x1 + hi < 0) || (y0 + hi < 0 && y1 + hi < 0) || (x0 + lo >= w && x1 + lo >= w) ||
        (y0 + lo >= h && y1 + lo >= h))
        return;
    // The pixels are written directly. The image is never shared while it is drawn on (Image()
    // ends the painting first), so this is the buffer the painter draws into.
    uchar* bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    const bool dotted = DrawStyle() == LineStyle::Dotted;
    const QRgb mask = colour & 0x00FFFFFFu;
    const QRgb solid = 0xFF000000u | mask;
    // Bresenham over both end points: the same end points always light the same pixels, so an XOR
    // line drawn twice restores them and a trace reduced per column lights the same ones. A wide
    // line in copy mode puts a t x t square on every pixel of the path (the squares of two paths
    // cover what the squares of their union cover, which keeps the reduced trace exact). An XOR
    // line must not change a pixel twice: it repeats the path side by side instead, across x when it
    // is steep (one pixel per row), across y when it is flat (one per column).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    const bool steep = -dy >= dx;
    auto put = [&](int px, int py) {
        if (px < 0 || px >= w || py < 0 || py >= h) return;
        auto* p = reinterpret_cast<QRgb*>(bits + py * stride) + px;
        *p = xorMode ? (*p ^ mask) : solid;
    };
    int err = dx + dy;
    for (int step = 0;; ++step) {
        const bool on = (!dotted || (step % (4 * t)) < 2 * t) && !(skipFirst && step == 0);
        if (on) {
            if (t == 1) {
                put(x0, y0);
            } else if (xorMode) {
                for (int o = lo; o <= hi; ++o) put(steep ? x0 + o : x0, steep ? y0 : y0 + o);
            } else {
                for (int oy = lo; oy <= hi; ++oy)
                    for (int ox = lo; ox <= hi; ++ox) put(x0 + ox, y0 + oy);
            }
        }
        if (x0 == x1 && y0 == y1) break;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
        // Past the picture in the direction of travel: nothing more can show.
        if ((sx > 0 && x0 + lo >= w) || (sx < 0 && x0 + hi < 0) || (sy > 0 && y0 + lo >= h) ||
            (sy < 0 && y0 + hi < 0))
            break;
    }
}

void PainterSurface::DoText(PointD topLeft, std::string_view text) {
    QPainter& p = Painter();
    const QFont font = CurrentFont();
    p.setFont(font);
    QFontMetricsF fm(font, Target());
    PointD d = Map(topLeft.x, topLeft.y);
    double x = d.x, y = d.y;
    if (IsRaster()) {
        x = std::round(x);
        y = std::round(y);
    }
    const double lineHeight = fm.height();
    p.setPen(QPen(QColor(0, 0, 0)));
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const QString s = ToQString(line);
        const double width = fm.horizontalAdvance(s);
        // The opaque background: the text cell is cleared first, as blanks erase older text.
        p.fillRect(QRectF(x, y, width, lineHeight), Qt::white);
        p.drawText(QPointF(x, y + fm.ascent()), s);
        y += lineHeight;
        start = end + 1;
    }
    Changed();
}

void PainterSurface::DoNewPage() {
    if (auto* paged = dynamic_cast<QPagedPaintDevice*>(device_)) paged->newPage();
}

void PainterSurface::MeasureText(std::string_view text, double& width, double& height) const {
    QFontMetricsF fm(CurrentFont(), device_ ? device_ : static_cast<const QPaintDevice*>(&image_));
    width = 0;
    int lines = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        width = std::max(width, fm.horizontalAdvance(ToQString(line)));
        ++lines;
        start = end + 1;
    }
    height = lines * fm.height();
}

}  // namespace quellon
