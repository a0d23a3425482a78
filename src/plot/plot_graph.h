// Drawing the current plot on a surface: the panels and their coordinate windows, frame and ticks,
// labels, clipped traces, and the cursor readout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/plot_state.h"
#include "plot/surface.h"

namespace quellon {

struct Session;

// Panel modes of PlotItOn.
enum PlotMode : int {
    kModeSingle = 1,    // single plot
    kModeImpulse = 2,   // impulse response, top left of the excitation layout
    kModeExcite = 3,    // excitation waveform, top right
    kModeResponse = 4,  // excitation response, below at full width
    kModeXLabels = 5,   // AxisLabelOn only: redraw the x labels (after the cursor readout is erased)
};

// A user coordinate window: (x1, y1) top-left, (x2, y2) bottom-right.
struct PlotWindow {
    double x1, y1, x2, y2;
};

// The coordinate window of a panel (mode 1..4) on a kind of surface. The plot area is always
// 0..10 by 0..10; the margins hold the labels, and on a page the large bottom margin leaves room
// for the report text.
PlotWindow PanelWindow(SurfaceKind kind, int mode);

// Font size of the plot texts: 8 point on the window picture, 10 on the printer, and on the
// report preview floor(height in twips x 4 / 6735 + 0.5).
double PlotFontSize(const Surface& surface);

// Draws the whole current plot: PlotConvertDataType draws on the window picture, printing on
// the report preview or the printer. Runs under the standard trap ("ERROR in PlotGraphOn of
// PLOTIT"); returns false when the drawing stopped at a reported error.
[[nodiscard]] bool PlotGraphOn(Session& s, Surface& surface);

// Draws one panel: frame, labels and traces of data(first..last).
void PlotItOn(Session& s, Surface& surface, int32_t first, int32_t last, int mode,
              const std::vector<Cpx>& data);

// Frame and tick marks of the plot area (also the empty axes of the window without a design).
void AxisDrawOn(Surface& surface);

// The values at which grid lines stand on an axis shown from lo to hi (either order): multiples of
// a 1-2-5 step (1, 2, 5 x 10^k) chosen so that there are at most maxIntervals steps over the span,
// strictly inside it (the frame already marks the ends). Empty for a span that is empty or not
// finite.
std::vector<double> GridValues(double lo, double hi, int maxIntervals);
// The text of a grid value: as many decimals as the step needs, no "-0".
std::string GridValueText(double value, double step);
// The light grid lines and their values of a panel whose amplitude scale is set (Y1Min, Y1Max,
// Y1Engr) on the time or frequency window of the plot. Drawn only when render.GridLines is on;
// the pen is back to solid black afterwards.
void GridLinesOn(Session& s, Surface& surface, int mode);
inline constexpr Colour kGridColour{200, 200, 200};
inline constexpr Colour kGridTextColour{110, 110, 110};

// The excitation dialog's preview: the window 0..last by 1.05..-1.05, cleared, and one solid line
// of width 1 from (0, 0) through (i, wfm(i)) for i = 0..last. Nothing but the clearing for a last
// index below 1 or beyond the waveform.
void ExcitePreviewOn(Surface& surface, const std::vector<double>& wfm, int32_t last);

// Title, x labels, amplitude end values and axis names, peak caption. Mode 5 redraws only the x
// labels below the axis (no title, no amplitude labels).
void AxisLabelOn(Session& s, Surface& surface, int mode);

// The labels of the impulse panel (mode 2) and the excitation panel (mode 3).
void ExImAxisLabelOn(Session& s, Surface& surface, int mode);

// The y of the row below the x labels (the spectrum's frequency labels, the cursor readout).
double SecondRowY(const Surface& surface);

// The x at which text must start to be centred on x.
double CenterIt(const Surface& surface, std::string_view text, double x);

// Prints text with its top-left corner at (x, y), on an opaque background.
void PrintAt(Surface& surface, double x, double y, std::string_view text);

// One trace of the plot area: member y1 (second = false) or y2 of data(first..last), scaled from
// ymin..ymax onto 0..10 and clipped at the frame. Points are spread evenly over x = 0..10.
void ClippedTraceOn(Surface& surface, const std::vector<Cpx>& data, int32_t first, int32_t last, bool second,
                    double ymin, double ymax);

// The cursor readout below the plot: on = true prints it for the cursor's point, false erases it.
void CursorPrint(Session& s, Surface& surface, bool on);
// The two parts of the readout ("12.345 mV/V", " at 2.5 MHz"); empty when the cursor is off.
void CursorTexts(Session& s, bool on, std::string& yText, std::string& xText);

// Resets the cursor after the inputs changed: cursor button available, cursor off.
void ClearCursor(Session& s);

// The cursor line: a dotted XOR line across the plot area at x (0..10) in the cursor colour.
// Drawing it twice at the same x removes it. The pen is back to solid black copy afterwards.
void CursorLineOn(Surface& surface, double x);
// Switches the cursor on at a point index of the window PlotFirst..PlotLast: line and readout.
// Raises 11 when the window has a single point and 9 when the index is outside it.
void CursorShow(Session& s, Surface& surface, int32_t index);
// Moves the shown cursor to another point index: the old line goes, the new one and its readout
// come.
void CursorMove(Session& s, Surface& surface, int32_t index);
// Switches the cursor off: line and readout erased.
void CursorHide(Session& s, Surface& surface);

// Connects the session's DrawPlot hook to PlotGraphOn on the session's window picture.
void InstallRenderer(Session& s);

}  // namespace quellon
