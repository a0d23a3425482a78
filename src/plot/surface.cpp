// The device-independent part of the drawing surface: coordinate window, current position, text
// metrics in user units.
#include "plot/surface.h"

#include <cmath>

namespace quellon {

void Surface::Scale(double x1, double y1, double x2, double y2) {
    // A window of no extent cannot map anything; keep the previous one rather than divide by zero.
    if (x2 == x1 || y2 == y1 || !std::isfinite(x1 + x2 + y1 + y2)) return;
    x1_ = x1;
    y1_ = y1;
    x2_ = x2;
    y2_ = y2;
}

void Surface::Clear() {
    DoClear();
    CurrentX = x1_;
    CurrentY = y1_;
}

void Surface::SetFontSize(double points) {
    if (std::isfinite(points) && points >= 1) fontSize_ = points;
}

PointD Surface::Map(double x, double y) const {
    // Devices that map many points hoist the two factors; the arithmetic must stay this one.
    const double fx = DeviceWidth() / (x2_ - x1_), fy = DeviceHeight() / (y2_ - y1_);
    return {(x - x1_) * fx, (y - y1_) * fy};
}

void Surface::Line(double x1, double y1, double x2, double y2) {
    DoLine({x1, y1}, {x2, y2});
    CurrentX = x2;
    CurrentY = y2;
}

void Surface::Polyline(std::span<const PointD> points) {
    if (points.empty()) return;
    if (points.size() > 1) DoPolyline(points);
    CurrentX = points.back().x;
    CurrentY = points.back().y;
}

void Surface::DoPolyline(std::span<const PointD> points) {
    for (size_t i = 1; i < points.size(); ++i) DoLine(points[i - 1], points[i]);
}

void Surface::Print(std::string_view text) {
    DoText({CurrentX, CurrentY}, text);
    CurrentX += TextWidth(text);
}

void Surface::PrintLine(std::string_view text) {
    double h = TextHeight(text.empty() ? std::string_view("X") : text);
    if (!text.empty()) DoText({CurrentX, CurrentY}, text);
    CurrentX = x1_;
    CurrentY += h;
}

void Surface::NewPage() {
    DoNewPage();
    CurrentX = x1_;
    CurrentY = y1_;
}

double Surface::TextWidth(std::string_view text) const {
    double w = 0, h = 0;
    MeasureText(text, w, h);
    return w * ScaleWidth() / DeviceWidth();
}

double Surface::TextHeight(std::string_view text) const {
    double w = 0, h = 0;
    MeasureText(text.empty() ? std::string_view("X") : text, w, h);
    return h * ScaleHeight() / DeviceHeight();
}

double Surface::HeightTwips() const { return DeviceHeight() * 1440.0 / DeviceDpi(); }

}  // namespace quellon
