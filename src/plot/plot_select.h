// Plot selection: PlotSelect turns the stored response of the current plot into WorkData, applies
// its preparation, sets the title, fills the plot-type list and selects the remembered entry;
// PlotTypeChosen is the core of the list's selection handler (remember, save settings, convert).
#pragma once

#include <cstdint>

#include "model/session.h"
#include "plot/catalogue.h"

namespace quellon {

// Clears the plot-type list and fills it with the entries of a list kind (ListKind::None leaves it
// empty). No entry is selected afterwards.
void PlotTypeLoad(Session& s, ListKind kind);

// Selects plot n (callers pass PlotNo; n becomes PlotNo). Returns true when the plot was
// prepared and its list entry chosen and converted without a reported error. When the user
// cancels at the aliasing warning, returns false and leaves the previous plot in place: list,
// working data, flags and plot number as they were.
bool PlotSelect(Session& s, int16_t& n);
inline bool PlotSelect(Session& s) { return PlotSelect(s, s.plot.PlotNo); }

// The user (or PlotSelect) chose entry index of the plot-type list: remember it for the current
// plot, rewrite the settings file (when the session allows and has a settings path), then
// PlotConvertDataType. The window switches its cursor off before and refreshes after. Returns
// false when an error was reported.
bool PlotTypeChosen(Session& s, int index);

}  // namespace quellon
