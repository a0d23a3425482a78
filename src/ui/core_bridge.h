// The core procedures the main window calls, in one place.
#pragma once

#include <string>

#include "model/session.h"

namespace quellon::ui::core {

void ReadSettings(Session&);                          // ReadPzSetup
void WriteSettings(Session&);                         // writePzSetup
// ReadDesignFile: true on a good read; it reports its own errors.
[[nodiscard]] bool ReadDesign(Session&, const std::string& path);
// WriteDesignFile: true when the file was written; it asks before overwriting and reports its errors.
[[nodiscard]] bool WriteDesign(Session&, const std::string& path);
void InstallHooks(Session&);                          // the core's own hooks (sample rate, ...)
void ExciteViews(Session&, int16_t source);           // EnableConvolve: the excitation views
void SelectPlot(Session&);                            // PlotSelect with PlotNo
void ChoosePlotType(Session&, int index);             // the plot-type list's handler
void DrawPlot(Session&);                              // PlotGraphOn on the window's picture
void DrawEmptyAxes(Session&);                         // empty axes of the not-valid state
// The cursor line at render.CursorX (drawn twice it disappears) and the readout of
// render.CursorIndex (on) or its erasure (off).
void DrawCursorLine(Session&);
void PrintCursor(Session&, bool on);
std::string GraphDataText(Session&);                  // Copy Graph Data
void WriteGraphData(Session&, const std::string& path);
std::string StatisticsText(Session&);                 // Copy Statistics
std::string AttenLabel(Session&, int which);          // texts of the four attenuation labels
bool CanCalculate();
bool CalculateResponses(Session&);  // true when the responses were stored

}  // namespace quellon::ui::core
