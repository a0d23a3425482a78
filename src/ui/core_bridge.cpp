// The core procedures the main window calls, in one place.
#include "ui/core_bridge.h"

#include "plot/surface.h"

#include "model/design_file.h"
#include "model/settings_file.h"
#include "signal/excitation.h"
#include "signal/signal_hooks.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::ui::core {

void ReadSettings(Session& s) { ReadPzSetup(s); }
void WriteSettings(Session& s) { writePzSetup(s); }
void ReadDesign(Session& s, const std::string& path) { ReadDesignFile(s, path); }
void WriteDesign(Session& s, const std::string& path) { WriteDesignFile(s, path); }
void InstallHooks(Session& s) { InstallSignalHooks(s); }
void ExciteViews(Session& s, int16_t source) { EnableConvolve(s, source); }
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
