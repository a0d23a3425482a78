// A surface that records what is drawn, for tests. Text is measured with a fixed, deterministic
// metric so that positions can be checked exactly.
#pragma once

#include <string>
#include <vector>

#include "plot/surface.h"

namespace quellon {

class RecordingSurface : public Surface {
public:
    struct Pen {
        Colour colour;
        int width = 1;
        LineStyle style = LineStyle::Solid;
        DrawMode mode = DrawMode::Copy;
    };
    struct LineRec {
        PointD a, b;  // user coordinates
        Pen pen;
        int window = 0;  // index into windows (the coordinate window in force)
        int run = -1;    // trace run number for lines drawn as part of a polyline, else -1
    };
    struct TextRec {
        std::string text;
        PointD at;  // user coordinates of the top-left corner
        double fontSize = 0;
        bool underline = false;
        int window = 0;
    };
    struct Window {
        double x1, y1, x2, y2;
    };

    // A device of width x height units at the given resolution (defaults: the main window's plot
    // picture at its design size, 609 x 425 pixels at 96 dpi).
    explicit RecordingSurface(SurfaceKind kind, double width = 609, double height = 425, double dpi = 96);

    std::vector<LineRec> lines;
    std::vector<TextRec> texts;
    std::vector<Window> windows;  // every Scale call that changed the window, in order
    int clears = 0;
    int pages = 0;

    // Forget everything recorded (the state of the surface stays).
    void Reset();
    // Texts equal to t, in order.
    std::vector<TextRec> TextsEqual(const std::string& t) const;
    const TextRec* FindText(const std::string& t) const;

    // The fake metric: every character is 0.5 x font size device units wide, a line is
    // 1.5 x font size high.
    static constexpr double kCharWidthPerPoint = 0.5;
    static constexpr double kLineHeightPerPoint = 1.5;

    double DeviceWidth() const override { return width_; }
    double DeviceHeight() const override { return height_; }
    double DeviceDpi() const override { return dpi_; }

protected:
    void DoClear() override;
    void DoLine(PointD a, PointD b) override;
    void DoPolyline(std::span<const PointD> points) override;
    void DoText(PointD topLeft, std::string_view text) override;
    void DoNewPage() override { ++pages; }
    void MeasureText(std::string_view text, double& width, double& height) const override;

private:
    int CurrentWindow();
    Pen CurrentPen() const;
    double width_, height_, dpi_;
    int runs_ = 0;
};

}  // namespace quellon
