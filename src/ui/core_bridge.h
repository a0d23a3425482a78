// The core procedures the main window calls, in one place.
#pragma once

#include <string>

#include "model/design_file.h"
#include "model/session.h"

namespace quellon::ui::core {

// ReadPzSetup / writePzSetup. Both report their own fault; a line that did not read keeps the
// bundled default, so the window goes on the same way whatever the result.
void ReadSettings(Session&);
void WriteSettings(Session&);
// ReadDesignFile (reports its own errors). True only when the file replaced the design; on false
// the session's design is exactly as it was.
[[nodiscard]] bool ReadDesign(Session&, const std::string& path);
// WriteDesignFile (asks before overwriting unless the caller has). True only when the file was written.
[[nodiscard]] bool WriteDesign(Session&, const std::string& path, Overwrite overwrite = Overwrite::Ask);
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
[[nodiscard]] bool CalculateResponses(Session&);  // true when the responses were stored
// The engine's responses for d's inputs into d, CalcDateTime kept (the undo history calculating a
// state's responses again). False with the reason in `error`; d is then unchanged.
[[nodiscard]] bool RecalculateResponses(Design& d, std::string& error);

}  // namespace quellon::ui::core
