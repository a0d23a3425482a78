// The inputs a sweep or an optimisation may vary, named by a path ("face[1].thickness_wl"), and
// how a value of one is written into a design.
#pragma once

#include <string>
#include <vector>

#include "model/design.h"

namespace quellon::batch {

enum class InputKind {
    FaceThicknessMm, FaceThicknessWl, FaceVelocity, FaceDensity, FaceImpedance, FaceLoss,
    BackThicknessMm, BackThicknessWl, BackVelocity, BackDensity, BackImpedance, BackLoss,
    PiezoThicknessMm, PiezoThicknessWl, PiezoVelocity, PiezoDensity, PiezoKt, PiezoPermittivity,
    PiezoTanDe, PiezoTanDm,
    LoadFront, LoadBack, XmtrZ, RcvrZ, ElementArea, NetValue,
};

struct InputPath {
    std::string text;  // as written in the sweep file
    InputKind kind{};
    int index = 0;     // layer 1..10, piezo layer 1..2, network row 1..20
    int column = 1;    // network column 1..4
};

// Parses a path; returns false and sets why ("unknown input ...") when it names no input.
bool ParseInputPath(const std::string& text, InputPath& out, std::string& why);

// Checks that the path names something the base design has (a layer it holds, a network row with
// an element). Returns an empty text when it does, else why not.
std::string CheckInputAgainst(const InputPath& p, const Design& base);

// The smallest value the input takes (thicknesses and impedances must stay above 0, losses and
// loss tangents at or above 0, kt inside 0..1); values outside are refused before any work.
std::string CheckInputValue(const InputPath& p, double value);

// Writes the values (one per path, same order) into d, then brings the derived parts up to date:
// element halves when a piezo input changed, the effective loads when a load changed. Thicknesses
// in wavelengths are applied last, at the design frequency with the layer's (possibly varied)
// velocity. Throws QuellonError when the design frequency is not above 0 for a wavelength input.
void ApplyInputs(const std::vector<InputPath>& paths, const std::vector<double>& values, Design& d);

// The value the input has in d (in the unit of the path), for printing the optimiser's start.
double InputValueOf(const InputPath& p, const Design& d);

}  // namespace quellon::batch
