// The rules of the face and back layer dialog that need no widgets.
#include "model/plate_entry.h"

#include <algorithm>
#include <cmath>

#include "util/format.h"

namespace quellon::plate_entry {

// Face layer k uses slot k and back layer k uses k + kMaxStackLayers + 1. With ten layers, back
// layer 3 lands in slot 14, and the two stacks never share a slot.
int DispSlot(Stack stack, int layer) { return stack == Stack::Face ? layer : layer + kMaxStackLayers + 1; }

WorkingCopy FromDesign(const Design& d, Stack stack) {
    const bool face = stack == Stack::Face;
    WorkingCopy w;
    w.stack = stack;
    w.PlateKind = face ? "Face" : "Back";
    // The count is clamped to 0..kMaxStackLayers so the dialog never shows more layers than the
    // arrays hold.
    w.TempNumPlates = std::clamp<int16_t>(face ? d.NumFaceLayers : d.NumBackLayers, 0, kMaxStackLayers);
    w.TempVelDispPlates = IsTrue(face ? d.VelDispFace : d.VelDispBack);
    // Every column starts at 1.0. A slot that the design's VelDispData does not reach stays at
    // 1.0, and a shorter design column is only partly overwritten.
    w.DispData.assign(kMaxStackLayers + 1, FreqArray(kFreqCap, 1.0));
    for (int k = 1; k <= kMaxStackLayers; ++k) {
        w.TempAcMatl[k] = face ? d.FaceMatl[k] : d.BackMatl[k];
        w.TempPlateThick[k] = face ? d.FaceThick[k] : d.BackThick[k];
        w.TempPlateArea[k] = face ? d.FaceArea[k] : d.BackArea[k];
        const size_t slot = static_cast<size_t>(DispSlot(stack, k));
        w.DispFile[k] = d.VelDispFile[slot];
        w.DispComment[k] = d.VelDispComment[slot];
        if (slot < d.VelDispData.size()) {
            const FreqArray& src = d.VelDispData[slot];
            std::copy_n(src.begin(), std::min(src.size(), w.DispData[k].size()), w.DispData[k].begin());
        }
    }
    return w;
}

void ApplyTo(const WorkingCopy& w, Design& d) {
    const bool face = w.stack == Stack::Face;
    // The count is clamped as in FromDesign, so a count past kMaxStackLayers writes ten layers.
    const int n = std::clamp<int>(w.TempNumPlates, 0, kMaxStackLayers);
    (face ? d.NumFaceLayers : d.NumBackLayers) = static_cast<int16_t>(n);
    for (int k = 1; k <= n; ++k) {
        (face ? d.FaceMatl : d.BackMatl)[k] = w.TempAcMatl[k];
        (face ? d.FaceThick : d.BackThick)[k] = w.TempPlateThick[k];
        (face ? d.FaceArea : d.BackArea)[k] = w.TempPlateArea[k];
    }
    (face ? d.VelDispFace : d.VelDispBack) = ToFlag(w.TempVelDispPlates);
    // VelDispData is grown to kDispSlots with columns of 1.0 so that every slot the loop below
    // writes exists; an existing longer vector is kept.
    if (d.VelDispData.size() < kDispSlots) d.VelDispData.resize(kDispSlots, FreqArray(kFreqCap, 1.0));
    // All ten slots are written whatever the count or the dispersion flag, so slots of layers
    // above the count are overwritten too.
    for (int k = 1; k <= kMaxStackLayers; ++k) {
        const size_t slot = static_cast<size_t>(DispSlot(w.stack, k));
        d.VelDispFile[slot] = w.DispFile[k];
        d.VelDispComment[slot] = w.DispComment[k];
        d.VelDispData[slot] = w.DispData[k];
    }
}

AcousticMaterial BlankMaterial() {
    AcousticMaterial m;
    m.Name = "Blank";
    m.LongVel = 2000;
    m.ShearVel = 1000;
    m.Density = 1000;
    m.Loss = 0;
    m.LossFreq = 1;
    m.LossExp = 1;
    m.Vendor = "Blank";
    m.Formula = "Blank";
    m.Comments = "None";
    m.DataSource = "Blank";
    return m;
}

bool LayerUp(WorkingCopy& w) {
    // At the limit nothing changes. The new layer overwrites whatever LayerDown left at that
    // index, so lowering then raising the count does not restore a removed layer.
    if (w.TempNumPlates >= kMaxStackLayers) return false;
    const int n = ++w.TempNumPlates;
    w.TempAcMatl[n] = BlankMaterial();
    w.TempPlateArea[n] = 1.0;
    w.TempPlateThick[n] = 0.0;
    return true;
}

bool LayerDown(WorkingCopy& w) {
    if (w.TempNumPlates <= 0) return false;
    --w.TempNumPlates;
    if (w.TempNumPlates == 0) SetVelDisp(w, false);
    return true;
}

void SetVelDisp(WorkingCopy& w, bool on) {
    w.TempVelDispPlates = on;
    if (on) return;
    // Switching on leaves the slots as they were; only switching off clears them.
    for (int k = 1; k <= kMaxStackLayers; ++k) ClearDispersionSlot(w.Slot(k));
}

// Metres times frequency over velocity: 0.5 mm at 2 MHz and 2000 m/s is 0.5 wavelengths.
double MmToLambda(double mm, double fd, double longVel) {
    const double v = longVel == 0 ? 1.0 : longVel;
    return (mm / 1000) * fd / v;
}

// This undoes MmToLambda: 0.5 wavelengths at 2 MHz and 2000 m/s give back 0.5 mm. A velocity of 0
// is not replaced here, so it gives 0 mm.
double LambdaToMm(double lambdas, double fd, double longVel) {
    const double f = fd == 0 ? 1.0 : fd;
    return lambdas * 1000 * longVel / f;
}

namespace {

Entry Kept(double v) { return {v, false, {}}; }
// The stored value is the replacement text read back, so it matches what the field shows.
Entry Replaced(std::string text) {
    const double v = SafeVal(text);
    return {v, true, std::move(text)};
}

// At this shear velocity, v / sqrt 2, the squared velocity ratio is 0.5 and PoissonRatio gives 0.
double MaxShear(double longVel) { return longVel * std::sqrt(2.0) * 0.5; }

}  // namespace

Entry ThicknessEntry(std::string_view text) {
    const double v = SafeVal(text);
    return v < 0 ? Replaced(Format(0, "#0.00000")) : Kept(v);
}

Entry AreaEntry(std::string_view text) {
    const double v = SafeVal(text);
    return v < 0 ? Replaced(Format(1.0, "#0.0000")) : Kept(v);
}

Entry MaterialValue(MatlField field, double v, double longVel) {
    switch (field) {
        case MatlField::LongVel:
            // Longitudinal velocity has only a floor of 1 and no upper limit.
            if (v < 1) return Replaced(Format(1, "#0.0"));
            break;
        case MatlField::ShearVel: {
            if (v < 0) return Replaced(Format(0, "#0.0"));
            const double top = MaxShear(longVel);
            // For example, longVel 3000.1 gives a limit of about 2121.391, shown as 2121.4, which
            // is above it, so 2121.3 is used.
            if (v > top) {
                std::string t = Format(top, "#0.0");
                // The shown limit may round up beyond the limit: then one tenth less.
                if (SafeVal(t) > top) t = GeneralNumber(SafeVal(t) - 0.1);
                return Replaced(t);
            }
            break;
        }
        case MatlField::Density:
            // Each bounded field checks its low side first; a value exactly at a bound is kept.
            if (v < 1) return Replaced("1");
            if (v > 100000) return Replaced("100000");
            break;
        case MatlField::Loss:
            if (v < 0) return Replaced(Format(0, "#0.00"));
            if (v > 1000) return Replaced(Format(1000, "#0.00"));
            break;
        case MatlField::LossFreq:
            if (v < 0) return Replaced(Format(0, "0.0000"));
            if (v > 100000) return Replaced(Format(100000, "#0.0000"));
            break;
        case MatlField::LossExp:
            if (v < 0) return Replaced(Format(0, "#0.0000"));
            if (v > 5) return Replaced(Format(5, "#0.0000"));
            break;
    }
    return Kept(v);
}

Entry MaterialEntry(MatlField field, std::string_view text, double longVel) {
    return MaterialValue(field, SafeVal(text), longVel);
}

double PoissonRatio(double longVel, double shearVel) {
    if (!(longVel > 0)) return 0;
    // r = (vs/vl)^2 and sigma = (1 - 2r) / (2(1 - r)), so 2000 and 1000 m/s give r 0.25 and sigma
    // 0.333. A shear velocity at or above the longitudinal one holds r just below 1, giving a very
    // large negative ratio instead of a division by zero.
    double r = (shearVel / longVel) * (shearVel / longVel);
    if (!(r < 1)) r = 0.99999999999;
    return (1 - 2 * r) / ((1 - r) * 2);
}

double ShearForPoisson(double longVel, double sigma) {
    // This inverts PoissonRatio: sigma 0.333 gives q 0.25 and half the longitudinal velocity. A
    // sigma above 0.5 makes q negative, which is held at 0, so the shear velocity becomes 0.
    const double q = (1 - 2 * sigma) / ((1 - sigma) * 2);
    return longVel * std::sqrt(std::max(q, 0.0));
}

Derived DerivedParas(double longVel, double shearVel, double density) {
    Derived out;
    out.poisson = PoissonRatio(longVel, shearVel);
    // Impedance is density times velocity over 1e6: 1000 kg/m^3 and 2000 m/s give 2 MRayl.
    out.longZ = "Longit. impedance " + Format(density * longVel / 1000000, "#0.000 MRayls");
    out.shearZ = "Shear impedance " + Format(density * shearVel / 1000000, "#0.000 MRayls");
    out.poissonText = "Poisson's ratio " + Format(out.poisson, "0.000");
    return out;
}

// The same impedance with two decimals and no caption.
std::string ZText(const AcousticMaterial& m) { return Format(m.Density * m.LongVel / 1000000, "#0.00"); }

}  // namespace quellon::plate_entry
