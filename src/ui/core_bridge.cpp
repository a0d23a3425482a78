// The core procedures the main window calls, in one place.
#include "ui/core_bridge.h"

#include "plot/surface.h"

#include "util/error.h"
#include "util/format.h"

namespace quellon::ui::core {

void ReadSettings(Session&) {}
void WriteSettings(Session&) {}
// Until the design file lands the file commands say so instead of pretending.
void ReadDesign(Session&, const std::string&) { throw QuellonError(5, "Design files cannot be read yet."); }
void WriteDesign(Session&, const std::string&) { throw QuellonError(5, "Design files cannot be written yet."); }
void InstallHooks(Session&) {}
void SelectPlot(Session&) {}
void ChoosePlotType(Session&, int) {}
void DrawPlot(Session& s) {
    if (s.render.Picture) s.render.Picture->Clear();
}
void DrawEmptyAxes(Session& s) {
    if (!s.render.Picture) return;
    Surface& p = *s.render.Picture;
    p.Clear();
    p.Scale(-2, 11, 12, -2);
    p.Line(0, 0, 10, 0);
    p.Line(10, 0, 10, 10);
    p.Line(10, 10, 0, 10);
    p.Line(0, 10, 0, 0);
}
void DrawCursorLine(Session&) {}
void PrintCursor(Session&, bool) {}
std::string GraphDataText(Session&) { return {}; }
void WriteGraphData(Session&, const std::string&) {}
std::string StatisticsText(Session&, const std::string&) { return {}; }
std::string AttenLabel(Session&, int) { return {}; }
bool CanCalculate() { return false; }
void CalculateResponses(Session&) {}

}  // namespace quellon::ui::core
