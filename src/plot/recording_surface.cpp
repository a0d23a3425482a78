// A surface that records primitives, for tests.
#include "plot/recording_surface.h"

#include <algorithm>

namespace quellon {

RecordingSurface::RecordingSurface(SurfaceKind kind, double width, double height, double dpi)
    : Surface(kind), width_(width), height_(height), dpi_(dpi) {}

// runs_ is not reset, so polyline run ids keep counting across resets.
void RecordingSurface::Reset() {
    lines.clear();
    texts.clear();
    windows.clear();
    clears = 0;
    pages = 0;
}

std::vector<RecordingSurface::TextRec> RecordingSurface::TextsEqual(const std::string& t) const {
    std::vector<TextRec> out;
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(out),
                 [&](const TextRec& r) { return r.text == t; });
    return out;
}

const RecordingSurface::TextRec* RecordingSurface::FindText(const std::string& t) const {
    auto it = std::find_if(texts.begin(), texts.end(), [&](const TextRec& r) { return r.text == t; });
    return it == texts.end() ? nullptr : &*it;
}

// A window is appended only when it differs from the last one recorded, so consecutive primitives
// under one scale share an index; returning to an earlier, non-last window adds a new entry.
int RecordingSurface::CurrentWindow() {
    Window w{ScaleLeft(), ScaleTop(), ScaleLeft() + ScaleWidth(), ScaleTop() + ScaleHeight()};
    if (windows.empty() || windows.back().x1 != w.x1 || windows.back().y1 != w.y1 ||
        windows.back().x2 != w.x2 || windows.back().y2 != w.y2)
        windows.push_back(w);
    return static_cast<int>(windows.size()) - 1;
}

RecordingSurface::Pen RecordingSurface::CurrentPen() const {
    return {ForeColor(), DrawWidth(), DrawStyle(), GetDrawMode()};
}

void RecordingSurface::DoClear() { ++clears; }

void RecordingSurface::DoLine(PointD a, PointD b) {
    lines.push_back({a, b, CurrentPen(), CurrentWindow(), -1});
}

// Each pair of consecutive points becomes one line record sharing a run id, while plain lines
// carry -1. A polyline of fewer than two points still uses up a run id but records nothing.
void RecordingSurface::DoPolyline(std::span<const PointD> points) {
    int run = runs_++;
    int w = CurrentWindow();
    for (size_t i = 1; i < points.size(); ++i)
        lines.push_back({points[i - 1], points[i], CurrentPen(), w, run});
}

void RecordingSurface::DoText(PointD topLeft, std::string_view text) {
    int w = CurrentWindow();
    texts.push_back({std::string(text), topLeft, FontSize(), FontUnderline(), w});
}

// Fixed width per character: "ab\ncde" at 10 points gives width 3 * kCharWidthPerPoint * 10 and
// height 2 * kLineHeightPerPoint * 10; a '\r' counts as nothing.
void RecordingSurface::MeasureText(std::string_view text, double& width, double& height) const {
    size_t lineCount = 1, longest = 0, cur = 0;
    for (char c : text) {
        if (c == '\n') {
            ++lineCount;
            longest = std::max(longest, cur);
            cur = 0;
        } else if (c != '\r') {
            ++cur;
        }
    }
    longest = std::max(longest, cur);
    width = static_cast<double>(longest) * kCharWidthPerPoint * FontSize();
    height = static_cast<double>(lineCount) * kLineHeightPerPoint * FontSize();
}

}  // namespace quellon
