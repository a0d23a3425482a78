// The core procedures the main window calls, in one place.
#include "ui/core_bridge.h"

#include "plot/surface.h"

#include "model/design_file.h"
#include "model/settings_file.h"
#include "signal/excitation.h"
#include "calc/response_engine.h"
#include "plot/core_hooks.h"
#include "plot/plot_select.h"
#include "report/graph_data.h"
#include "report/statistics_text.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::ui::core {

void ReadSettings(Session& s) { ReadPzSetup(s); }
void WriteSettings(Session& s) { writePzSetup(s); }
void ReadDesign(Session& s, const std::string& path) { ReadDesignFile(s, path); }
void WriteDesign(Session& s, const std::string& path) { WriteDesignFile(s, path); }
void InstallHooks(Session& s) { InstallCoreHooks(s); }
void ExciteViews(Session& s, int16_t source) { EnableConvolve(s, source); }
void SelectPlot(Session& s) { PlotSelect(s); }
void ChoosePlotType(Session& s, int index) { PlotTypeChosen(s, index); }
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
std::string GraphDataText(Session& s) { return GraphDataToClipboard(s); }
void WriteGraphData(Session& s, const std::string& path) { quellon::SaveGraphData(s, path); }
std::string StatisticsText(Session& s) { return quellon::StatisticsText(s); }
std::string AttenLabel(Session& s, int which) {
    AttenLabels l = AttenLabelTexts(s);
    switch (which) {
        case 0: return l.length;
        case 1: return l.rate;
        case 2: return l.freq;
        default: return l.exponent;
    }
}
bool CanCalculate() { return true; }
bool CalculateResponses(Session& s) { return calc::CalculateResponses(s); }

}  // namespace quellon::ui::core
