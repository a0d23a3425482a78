// Curves drawn over the current plot in a second colour: a measured electrical impedance over the
// model's, in every form of the impedance plot, with a legend naming both.
#pragma once

#include <string>

#include "model/plot_state.h"
#include "plot/surface.h"

namespace quellon {

struct Session;
struct ImpedanceForm;

inline constexpr Colour kOverlayColour{204, 0, 0};        // the overlay's first trace
inline constexpr Colour kOverlaySecondColour{230, 130, 0};  // its second trace (right axis)
inline constexpr Colour kOverlay2Colour{0, 140, 60};        // a second overlay's first trace
inline constexpr Colour kOverlay2SecondColour{150, 0, 170};  // and its second trace

// The drawn pair (y1, y2) of an impedance r + j x in an impedance form, exactly as the model's
// own conversion makes it.
Cpx ImpedanceFormPair(const ImpedanceForm& form, double r, double x);

// Rebuilds PlotState::Overlays for the current plot and list entry: the measured impedance
// (PlotState::Measured) over the electrical impedance plot in every form; nothing over other plots
// or without a measurement.
void BuildOverlays(Session& s);

// Another design's response in the current plot and list entry, through the same selection and
// conversion on a scratch session, at that design's own grid frequencies. Empty (no pairs) for the
// time plots and when the other design cannot show the plot; its errors are not reported.
OverlayTrace DesignOverlay(const Session& s, const Design& other, const std::string& name);

// Appends an overlay with pairs to PlotState::Overlays, filling its values at the design's grid
// points (linear between its own points, NaN outside them). An overlay without pairs is dropped.
void AddOverlay(Session& s, OverlayTrace o);

// Draws the overlays over the single-panel plot (clipped at the frame), then the legend naming the
// model and each overlay. Nothing without overlays.
void OverlaysOn(Session& s, Surface& surface);

}  // namespace quellon
