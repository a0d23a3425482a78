// The rules of the face and back layer dialog (frmFaceEntry) that need no widgets: the working
// copy of one stack, layer count changes, velocity dispersion slots, thickness conversions, and
// the range rules of every entry field.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/design.h"
#include "model/dispersion_file.h"

namespace quellon::plate_entry {

enum class Stack { Face, Back };

// Dispersion slot of layer k (1..10) of a stack: k for the face stack, k + 11 for the back stack.
int DispSlot(Stack stack, int layer);

// A working copy of one stack. Arrays are indexed by layer number 1..10 (index 0 unused: slot 0 of
// the design's stack arrays belongs to the piezoelectric element and is never touched here).
struct WorkingCopy {
    Stack stack = Stack::Face;
    std::string PlateKind;  // "Face" or "Back"
    int16_t TempNumPlates = 0;
    int16_t TempPlateLayer = 0;  // layer shown in the material view (0 counts as 1)
    std::array<AcousticMaterial, kMaxStackLayers + 1> TempAcMatl{};
    std::array<double, kMaxStackLayers + 1> TempPlateThick{};  // m
    std::array<double, kMaxStackLayers + 1> TempPlateArea{};   // relative
    bool TempVelDispPlates = false;
    // The stack's ten dispersion slots, by layer number.
    std::array<std::string, kMaxStackLayers + 1> DispFile{}, DispComment{};
    std::vector<FreqArray> DispData;  // kMaxStackLayers + 1 columns of kFreqCap values

    DispersionSlotRef Slot(int layer) {
        return {DispFile[static_cast<size_t>(layer)], DispComment[static_cast<size_t>(layer)],
                DispData[static_cast<size_t>(layer)]};
    }
};

// Copies layers 1..10 (material, thickness, area), the count, the dispersion flag and the stack's
// ten dispersion slots of the design.
WorkingCopy FromDesign(const Design& d, Stack stack);

// Writes the working copy into d: the count, layers 1..count (materials, thicknesses and areas of
// layers above the count stay as they are in d), the dispersion flag and the ten slots.
void ApplyTo(const WorkingCopy& w, Design& d);

// The material a new layer gets: "Blank", 2000 m/s, 1000 m/s, 1000 kg/m^3, no loss (reference 1
// MHz, exponent 1), vendor, formula and source "Blank", comments "None".
AcousticMaterial BlankMaterial();

// One more layer (at most 10): it gets the blank material, area 1 and thickness 0. False at 10.
bool LayerUp(WorkingCopy& w);
// One layer less (the removed layer's data stay in the copy). At 0 velocity dispersion is switched
// off (SetVelDisp false). False when there was no layer.
bool LayerDown(WorkingCopy& w);
// Switches velocity dispersion for the stack; off resets the ten slots (values 1.0, no file name
// or comment).
void SetVelDisp(WorkingCopy& w, bool on);

// Thickness conversions at the design centre frequency fd. A velocity of 0 counts as 1 m/s, a
// frequency of 0 as 1 Hz.
double MmToLambda(double mm, double fd, double longVel);
double LambdaToMm(double lambdas, double fd, double longVel);

// The result of an entry rule: the value to store and, when the typed text was out of range, the
// text that replaces it in the field.
struct Entry {
    double value = 0;
    bool rewritten = false;
    std::string text;
};

// Thickness in mm or in wavelengths: a negative value becomes 0, shown "0.00000".
Entry ThicknessEntry(std::string_view text);
// Relative area: a negative value becomes 1, shown "1.0000".
Entry AreaEntry(std::string_view text);

enum class MatlField { LongVel, ShearVel, Density, Loss, LossFreq, LossExp };
// The range rule of a numeric material field; longVel is the layer's longitudinal velocity (the
// shear velocity's upper limit is longVel x sqrt(2) x 0.5, Poisson's ratio 0).
Entry MaterialEntry(MatlField field, std::string_view text, double longVel);
// The same for a value already held (filling the fields): a value within range is kept exactly.
Entry MaterialValue(MatlField field, double value, double longVel);

// Poisson's ratio from the velocities (0 when longVel is not above 0).
double PoissonRatio(double longVel, double shearVel);
// Shear velocity that keeps Poisson's ratio sigma at a new longitudinal velocity.
double ShearForPoisson(double longVel, double sigma);

// The three captions of "Derived parameters".
struct Derived {
    double poisson = 0;
    std::string longZ, shearZ, poissonText;
};
Derived DerivedParas(double longVel, double shearVel, double density);

// Longitudinal impedance of a material in MRayl as the grid shows it ("#0.00").
std::string ZText(const AcousticMaterial& m);

}  // namespace quellon::plate_entry
