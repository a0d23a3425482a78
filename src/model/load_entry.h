// The rules of the acoustic loads dialog (frmAcoustLoad) that need no widgets: the working copy of
// the two media and the impedance text.
#pragma once

#include <string>
#include <string_view>

#include "model/design.h"

namespace quellon::load_entry {

struct Medium {
    double Z = 0;  // rayl
    bool complex = false;
    std::string file, comment;
    FreqArray re, im;  // kFreqCap factors
};

struct WorkingCopy {
    Medium front, back;
};

// Copies the real impedances, complex flags, file names, comments and tables of both media.
WorkingCopy FromDesign(const Design& d);

// Writes the working copy into d and rebuilds the effective loads of points 0..NumFreqPoints as
// CmplxLoad does (a real medium's file name and comment become "blank" and "none").
void ApplyTo(const WorkingCopy& w, Design& d);

// Impedance field text of a load in rayl: MRayl in "##0.##0", or in full when that picture would
// be more than 1 % off (0.0004 MRayl of air would show as 0.0).
std::string ImpedanceText(double rayl);
// Load in rayl from the field text (MRayl, read with SafeVal: "abc" gives 0).
double ImpedanceFromText(std::string_view text);

}  // namespace quellon::load_entry
