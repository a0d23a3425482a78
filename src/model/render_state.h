// Drawing and cursor state held by the session (owned by the plot renderer).
#pragma once

#include <cstdint>

#include "model/design.h"

namespace quellon {

class Surface;

struct RenderState {
    // The main window's plot picture: PlotConvertDataType draws here (through the DrawPlot hook
    // that InstallRenderer connects). Null when nothing shows the plot; the window or the command
    // line sets it and keeps the surface alive while it is set.
    Surface* Picture = nullptr;

    // The cursor of the main window's plot.
    Flag CursorOn = kFalse;   // the cursor line and readout are shown
    int32_t CursorIndex = 0;  // point index under the cursor (the scroll bar's value)
    int32_t CursorMin = 0;    // the scroll bar's range when the cursor was switched on
    int32_t CursorMax = 0;
    double CursorX = 0;  // the cursor line's x in plot coordinates (0..10)

    // Light grid lines at 1-2-5 steps with their values on both axes of every panel (a display
    // option of the window, off unless chosen). Every surface draws them the same way.
    bool GridLines = false;
};

}  // namespace quellon
