// The core procedures the main window calls, in one place.
#include "ui/core_bridge.h"


#include "model/design_file.h"
#include "model/settings_file.h"
#include "signal/excitation.h"
#include "calc/response_engine.h"
#include "plot/core_hooks.h"
#include "plot/plot_graph.h"
#include "plot/plot_select.h"
#include "report/graph_data.h"
#include "report/statistics_text.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::ui::core {

void ReadSettings(Session& s) {
    if (!ReadPzSetup(s)) return;  // reported; the lines that did not read keep their defaults
}
void WriteSettings(Session& s) {
    if (!writePzSetup(s)) return;  // reported; the old file stays
}
bool ReadDesign(Session& s, const std::string& path) { return ReadDesignFile(s, path); }
bool WriteDesign(Session& s, const std::string& path, Overwrite overwrite) {
    return WriteDesignFile(s, path, overwrite);
}
void InstallHooks(Session& s) {
    InstallCoreHooks(s);
    InstallRenderer(s);
}
void ExciteViews(Session& s, int16_t source) { EnableConvolve(s, source); }
void SelectPlot(Session& s) { PlotSelect(s); }
void ChoosePlotType(Session& s, int index) { PlotTypeChosen(s, index); }
void DrawPlot(Session& s) {
    // A failed drawing has been reported; the window keeps what was drawn.
    if (s.render.Picture && !PlotGraphOn(s, *s.render.Picture)) return;
}
void DrawEmptyAxes(Session& s) {
    if (!s.render.Picture) return;
    Surface& p = *s.render.Picture;
    p.Clear();
    p.Scale(-2, 11, 12, -2);
    AxisDrawOn(p);
}
void DrawCursorLine(Session& s) {
    if (s.render.Picture) CursorLineOn(*s.render.Picture, s.render.CursorX);
}
void PrintCursor(Session& s, bool on) {
    if (s.render.Picture) CursorPrint(s, *s.render.Picture, on);
}
// After a reported error the clipboard takes the lines built before it, as a partial copy.
std::string GraphDataText(Session& s) { return GraphDataToClipboard(s).text; }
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

bool RecalculateResponses(Design& d, std::string& error) {
    try {
        calc::CalcDesignResponses(d, d.CalcDateTime);
        return true;
    } catch (const QuellonError& e) {
        error = e.description;
        return false;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

}  // namespace quellon::ui::core
