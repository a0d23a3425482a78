// The drawing surface every plot, cursor and report is drawn on: a user coordinate window, lines
// with a pen, text at a current position, text metrics in user units. The window picture, the
// report preview, the printer and image files all implement it; tests record on it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace quellon {

// What a surface stands for; the layout (coordinate windows, font sizes, clearing, dotted second
// trace) depends on it.
enum class SurfaceKind {
    Picture,  // the main window's plot picture (also image files of "what the window shows")
    Preview,  // the picture of the print-preview window
    Printer,
};

enum class LineStyle { Solid, Dotted };
enum class DrawMode { Copy, Xor };  // Xor: drawing the same line twice restores what was there

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(Colour, Colour) = default;
};
inline constexpr Colour kBlack{0, 0, 0};
inline constexpr Colour kWhite{255, 255, 255};
inline constexpr Colour kBlue{0, 0, 255};
inline constexpr Colour kCyan{0, 255, 255};  // the cursor colour: in XOR mode on white it shows red

struct PointD {
    double x = 0, y = 0;
    friend bool operator==(PointD, PointD) = default;
};

// The common state lives here; a device implements the protected hooks. Coordinates passed to
// the hooks are user coordinates; the device maps them through Map().
class Surface {
public:
    explicit Surface(SurfaceKind kind) : kind_(kind) {}
    virtual ~Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    SurfaceKind Kind() const { return kind_; }
    bool IsPrinter() const { return kind_ == SurfaceKind::Printer; }
    // The report preview and the printer (the page layouts); false for the window picture.
    bool IsPage() const { return kind_ != SurfaceKind::Picture; }

    // User coordinate window: (x1, y1) is the top-left corner, (x2, y2) the bottom-right one. y grows
    // upwards when y1 > y2, and then text heights come out negative.
    void Scale(double x1, double y1, double x2, double y2);
    double ScaleLeft() const { return x1_; }
    double ScaleTop() const { return y1_; }
    double ScaleWidth() const { return x2_ - x1_; }
    double ScaleHeight() const { return y2_ - y1_; }

    // Fills the surface with the background and puts the current position at the top-left corner.
    void Clear();

    // Pen
    void SetForeColor(Colour c) { foreColor_ = c; }
    void SetDrawWidth(int w) { drawWidth_ = w < 1 ? 1 : w; }
    void SetDrawStyle(LineStyle s) { drawStyle_ = s; }
    void SetDrawMode(DrawMode m) { drawMode_ = m; }
    Colour ForeColor() const { return foreColor_; }
    int DrawWidth() const { return drawWidth_; }
    LineStyle DrawStyle() const { return drawStyle_; }
    DrawMode GetDrawMode() const { return drawMode_; }

    // Keep the drawing when the window is covered. Every surface here keeps it (the screen draws
    // into a backing image); the flag is recorded for the layouts that set it.
    void SetAutoRedraw(bool on) { autoRedraw_ = on; }
    bool AutoRedraw() const { return autoRedraw_; }

    // Font
    void SetFontSize(double points);
    void SetFontUnderline(bool on) { fontUnderline_ = on; }
    double FontSize() const { return fontSize_; }
    bool FontUnderline() const { return fontUnderline_; }

    // Current position (the top-left of the next text; the end of the last line).
    double CurrentX = 0, CurrentY = 0;

    // A line with the current pen; the current position moves to its end.
    void Line(double x1, double y1, double x2, double y2);
    // A connected run of lines (a trace); the current position moves to its last point. Raster
    // devices may reduce it to what their pixels can show.
    void Polyline(std::span<const PointD> points);

    // Prints the text at the current position on an opaque background; the current position moves
    // to the end of the text on the same line.
    void Print(std::string_view text);
    // Prints the text, then moves to the start of the next line (left edge, one text height on).
    void PrintLine(std::string_view text);
    // Starts a new printed page (printer only; nothing elsewhere). The position goes to the top-left.
    void NewPage();

    // Text metrics in user units, signed like the window (negative heights when y grows upwards).
    double TextWidth(std::string_view text) const;
    double TextHeight(std::string_view text) const;

    // The surface's height in twips (1/1440 inch), the picture's own unit for the font rule of the
    // report preview.
    double HeightTwips() const;

    // Device size in device units (pixels, or points of a page) used for the mapping.
    virtual double DeviceWidth() const = 0;
    virtual double DeviceHeight() const = 0;
    // Device units per inch.
    virtual double DeviceDpi() const = 0;

    // Device position of a user point.
    PointD Map(double x, double y) const;

protected:
    virtual void DoClear() = 0;
    virtual void DoLine(PointD a, PointD b) = 0;
    // Default: one DoLine per segment.
    virtual void DoPolyline(std::span<const PointD> points);
    virtual void DoText(PointD topLeft, std::string_view text) = 0;
    virtual void DoNewPage() {}
    // Width and height of a text in device units with the current font.
    virtual void MeasureText(std::string_view text, double& width, double& height) const = 0;

private:
    SurfaceKind kind_;
    double x1_ = 0, y1_ = 0, x2_ = 1, y2_ = 1;
    Colour foreColor_ = kBlack;
    int drawWidth_ = 1;
    LineStyle drawStyle_ = LineStyle::Solid;
    DrawMode drawMode_ = DrawMode::Copy;
    bool autoRedraw_ = false;
    double fontSize_ = 8;
    bool fontUnderline_ = false;
};

}  // namespace quellon
