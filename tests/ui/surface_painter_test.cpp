// The QPainter surface: exact XOR restore, decimated traces equal to full ones pixel for pixel,
// text metrics in user units.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QSvgGenerator>
#include <cmath>
#include <random>
#include <vector>

#include "surfaces/painter_surface.h"

namespace quellon {
namespace {

// Something like a plot: frame, ticks, a trace and texts, so XOR meets black, white and grey.
void DrawScene(PainterSurface& s) {
    s.Scale(-2, 11, 12, -2);
    s.Clear();
    s.Line(0, 0, 10, 0);
    s.Line(10, 0, 10, 10);
    s.Line(10, 10, 0, 10);
    s.Line(0, 10, 0, 0);
    std::vector<PointD> trace;
    for (int k = 0; k <= 2000; ++k) trace.push_back({k / 200.0, 5 + 4 * std::sin(k / 37.0)});
    s.Polyline(trace);
    s.SetForeColor(kBlue);
    s.Line(0, 3, 10, 7);
    s.SetForeColor(kBlack);
    s.CurrentX = 4;
    s.CurrentY = 10.75;
    s.Print("Transmit Transfer Function");
}

TEST(PainterSurface, XorLineDrawnTwiceRestoresEveryPixel) {
    for (double dpi : {96.0, 192.0, 300.0}) {  // lines one, two and three pixels wide
        SCOPED_TRACE(dpi);
        PainterSurface s(SurfaceKind::Picture, QSize(609, 425), dpi);
        DrawScene(s);
        const QImage before = s.Image().copy();
        s.SetDrawMode(DrawMode::Xor);
        s.SetForeColor(kCyan);
        struct Case {
            double x1, y1, x2, y2;
            LineStyle style;
        };
        const Case cases[] = {
            {5.3, 0, 5.3, 10, LineStyle::Dotted},  // the cursor line
            {0, 0, 10, 10, LineStyle::Solid},      // diagonal over the trace
            {-5, 5, 20, 5.5, LineStyle::Dotted},   // leaves the picture on both sides
            {9.99, -1.9, 9.99, 10.9, LineStyle::Solid}, {3, 3, 3, 3, LineStyle::Solid},  // a single point
        };
        for (const Case& c : cases) {
            s.SetDrawStyle(c.style);
            s.Line(c.x1, c.y1, c.x2, c.y2);
            EXPECT_NE(s.Image(), before) << "the line must show: " << c.x1 << "," << c.y1;
            s.Line(c.x1, c.y1, c.x2, c.y2);
            EXPECT_EQ(s.Image(), before) << "drawn twice must restore: " << c.x1 << "," << c.y1;
        }
        // On white the cyan XOR pen shows red: the cursor line reads red on the white plot.
        s.SetDrawStyle(LineStyle::Solid);
        s.Line(7.5, 1, 7.5, 9);
        const QImage& img = s.Image();
        PointD d = s.Map(7.5, 5);
        EXPECT_EQ(img.pixel(static_cast<int>(std::floor(d.x)), static_cast<int>(std::floor(d.y))),
                  qRgb(255, 0, 0));
    }
}

// A trace in device-sized steps: many points per pixel column, jumps, flats, and returns.
std::vector<PointD> Trace(int kind, int n) {
    std::mt19937 rng(1234 + kind);
    std::normal_distribution<double> noise(0, 1);
    std::vector<PointD> pts;
    double walk = 5;
    for (int k = 0; k < n; ++k) {
        double x = 10.0 * k / (n - 1);
        double y = 5;
        switch (kind) {
            case 0:
                y = 5 + 4.9 * std::sin(k * 0.003) * std::exp(-k / 30000.0);
                break;  // ringing pulse
            case 1:
                y = 5 + 2 * noise(rng);
                break;  // noise
            case 2:
                walk += 0.05 * noise(rng);
                y = walk;
                break;  // random walk
            case 3:
                y = (k / 997) % 2 ? 9.5 : 0.5;
                break;  // square wave
            case 4:
                y = 5;
                break;  // flat
            case 5:
                y = 5 + 5 * std::sin(k * 0.9);
                break;  // aliased tone
        }
        pts.push_back({x, std::clamp(y, 0.0, 10.0)});
    }
    return pts;
}

TEST(PainterSurface, DecimatedTraceEqualsFullTracePixelForPixel) {
    const QSize sizes[] = {QSize(1200, 800), QSize(609, 425), QSize(300, 200)};
    for (QSize size : sizes) {
        for (double dpi : {96.0, 192.0}) {
            for (int kind = 0; kind <= 5; ++kind) {
                for (int n : {65536, 5000, 700}) {
                    auto pts = Trace(kind, n);
                    PainterSurface full(SurfaceKind::Picture, size, dpi),
                        reduced(SurfaceKind::Picture, size, dpi);
                    full.SetDecimation(false);
                    for (PainterSurface* s : {&full, &reduced}) {
                        s->Scale(-2, 11, 12, -2);
                        s->Clear();
                        s->Polyline(pts);
                        // A second trace in another colour over the first, and a run that stops midway.
                        s->SetForeColor(kBlue);
                        s->Polyline(std::span(pts).subspan(n / 3, n / 3));
                    }
                    const QImage& a = full.Image();
                    const QImage& b = reduced.Image();
                    int diffs = 0;
                    if (a != b)
                        for (int y = 0; y < a.height(); ++y)
                            for (int x = 0; x < a.width(); ++x)
                                if (a.pixel(x, y) != b.pixel(x, y)) {
                                    if (diffs < 5)
                                        ADD_FAILURE()
                                            << "pixel " << x << "," << y << " full " << std::hex
                                            << a.pixel(x, y) << " reduced " << b.pixel(x, y) << std::dec;
                                    ++diffs;
                                }
                    EXPECT_EQ(diffs, 0) << "trace kind " << kind << ", " << n << " points, " << size.width()
                                        << "x" << size.height() << " at " << dpi << " dpi";
                }
            }
        }
    }
}

// Vector output is not reduced: a trace of n points is one polyline of n points, and an XOR line
// shows the colour XOR gives on white.
TEST(PainterSurface, VectorDevicesGetEverySegment) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        svg.setSize(QSize(1200, 800));
        svg.setViewBox(QRect(0, 0, 1200, 800));
        PainterSurface s(SurfaceKind::Picture, &svg);
        s.Scale(-2, 11, 12, -2);
        s.Polyline(Trace(1, 5000));
        s.SetDrawMode(DrawMode::Xor);
        s.SetForeColor(kCyan);
        s.Line(5, 0, 5, 10);
        s.Finish();
    }
    const QString text = QString::fromUtf8(buffer.data());
    const qsizetype at = text.indexOf("points=\"");
    ASSERT_GE(at, 0);
    const qsizetype end = text.indexOf('"', at + 8);
    const QString points = text.mid(at + 8, end - at - 8).trimmed();
    EXPECT_EQ(points.split(' ', Qt::SkipEmptyParts).size(), 5000);
    EXPECT_TRUE(text.contains("stroke=\"#ff0000\"")) << "cyan XOR on white paper is red";
}

TEST(PainterSurface, DecimationKeepsFirstExtremesAndLastPerColumn) {
    std::vector<QPoint> in = {{0, 5}, {0, 9}, {0, 1}, {0, 4}, {1, 4}, {2, 7}, {2, 7}, {1, 3}};
    std::vector<QPoint> out;
    DecimateColumns(in, out);
    std::vector<QPoint> want = {{0, 5}, {0, 9}, {0, 1}, {0, 4}, {1, 4}, {2, 7}, {1, 3}};
    EXPECT_EQ(out, want);
}

TEST(PainterSurface, TextMetricsAreInUserUnitsAndFollowTheWindow) {
    PainterSurface s(SurfaceKind::Picture, QSize(700, 520));
    s.SetFontSize(8);
    s.Scale(0, 0, 700, 520);  // one unit per pixel, y downwards
    const double w8 = s.TextWidth("Frequency in MHz");
    const double h8 = s.TextHeight("X");
    EXPECT_GT(w8, 50);
    EXPECT_GT(h8, 8);
    s.SetFontSize(16);
    EXPECT_NEAR(s.TextWidth("Frequency in MHz"), 2 * w8, 0.15 * w8);

    s.SetFontSize(8);
    s.Scale(-2, 11, 12, -2);  // y upwards: heights are negative
    EXPECT_NEAR(s.TextWidth("Frequency in MHz"), w8 * 14 / 700, 1e-9);
    EXPECT_NEAR(s.TextHeight("X"), -h8 * 13 / 520, 1e-9);

    // A larger dpi makes the same point size larger on the same picture.
    s.SetDpi(192);
    EXPECT_NEAR(s.TextWidth("Frequency in MHz"), 2 * w8 * 14 / 700, 0.15 * w8 * 14 / 700);
}

TEST(PainterSurface, OpaqueTextErasesWhatIsBehindIt) {
    PainterSurface s(SurfaceKind::Picture, QSize(400, 300));
    s.Scale(0, 0, 400, 300);
    s.Clear();
    s.CurrentX = 10;
    s.CurrentY = 10;
    s.Print("12.345 mV/V at 2.5 MHz");
    const QImage written = s.Image().copy();
    s.CurrentX = 10;
    s.CurrentY = 10;
    s.Print(std::string(40, ' '));
    QImage blank(400, 300, QImage::Format_RGB32);
    blank.fill(Qt::white);
    EXPECT_NE(written, blank);
    EXPECT_EQ(s.Image().convertToFormat(QImage::Format_RGB32), blank);
}

}  // namespace
}  // namespace quellon
