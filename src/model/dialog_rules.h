// The rules of the piezoelectric layer, element size and terminations dialogs that need no
// widgets: the displayed relations, unit conversions, entry clamps, the element size step and the
// velocity dispersion file reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/design.h"

namespace quellon {

// ---- Relations shown by the piezoelectric layer dialog (numbers as typed in its fields) ------

// Longitudinal or shear impedance in MRayl: density x velocity / 1E6.
double ImpedanceMRayl(double density, double velocity);
// Poisson's ratio from the two velocities; 0 when longVel is not above 0. A shear velocity at or
// above the longitudinal one gives a large negative ratio instead of a division by zero.
double PoissonRatio(double longVel, double shearVel);
// Shear velocity that keeps Poisson's ratio sigma at a new longitudinal velocity.
double ShearVelForPoisson(double longVel, double sigma);
// Largest shear velocity accepted (Poisson's ratio 0).
double MaxShearVel(double longVel);
// Parallel resonant frequency in Hz of a layer d mm thick; 0 when d is not above 0.
double ParallelFreq(double longVel, double mm);
// Thickness in wavelengths at designFreq from d mm; a velocity of 0 counts as 1 m/s.
double MmToLambdas(double mm, double designFreq, double longVel);
// Thickness in mm from n wavelengths at designFreq; a frequency of 0 counts as 1 Hz.
double LambdasToMm(double lambdas, double designFreq, double longVel);

// ---- Entry clamps -----------------------------------------------------------------------------

// The clamped number fields of the piezoelectric material view.
enum class PiezoField { LongVel, ShearVel, Density, DielConst, Coupling, TanDe, TanDm };

// The text that replaces a field holding value when it is out of range (longVel is the layer's
// longitudinal velocity, which bounds the shear velocity), or nothing when the value is accepted.
std::optional<std::string> ClampPiezoField(PiezoField f, double value, double longVel);

// The polarity box's text as the design reads a polarity: "+" for 1, "-" for any other value
// (design files may hold other values than 1 and -1).
std::string PolarityText(int16_t polarity);
// A click on the polarity box: 1 becomes -1, anything else 1.
int16_t ReversedPolarity(int16_t polarity);

// ---- Element size and shape ---------------------------------------------------------------------

// Captions of the two dimensions for a shape code (1 disk, 2 ring, 3 rectangle); the second is
// empty for the disk, whose second box is hidden.
struct ShapeCaptions {
    std::string dim1, dim2;
    bool secondShown = true;
};
std::optional<ShapeCaptions> CaptionsForShape(int16_t shape);

// The element size step of OK: shape, absolute dimensions read from the two texts (empty or
// non-numeric text is 0), area and size text by shape (a ring's diameters are put in order, a
// zero area becomes 1E-20 m^2). An unknown shape code keeps the area and text.
void SetElementSize(Design& d, int16_t shape, std::string_view dim1Text, std::string_view dim2Text);

// ---- Velocity dispersion data file --------------------------------------------------------------

// A dispersion file read in full: the first line as comment, then one number per frequency point
// (at most kFreqCap; later lines are not read).
struct DispersionFile {
    std::string comment;
    std::vector<double> values;
};

// Reads a dispersion file. Throws QuellonError: 53 when the file cannot be opened, 62 when it
// has no comment line, 13 when a data line is not one number or the file holds bytes that are
// not text. Blank lines at the end of the file are ignored.
DispersionFile ReadDispersionFile(const std::string& path);
// The same on text already in memory (the file reader and the fuzz target use it).
DispersionFile ParseDispersionText(std::string_view text);

}  // namespace quellon
