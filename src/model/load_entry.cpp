// The rules of the acoustic loads dialog that need no widgets.
#include "model/load_entry.h"

#include <algorithm>
#include <cmath>

#include "util/format.h"

namespace quellon::load_entry {

namespace {

// Always returns exactly kFreqCap values. A shorter source is padded with 0.0 and a longer one is
// cut, so the working copy can be indexed up to kFreqCap - 1 whatever the design held.
FreqArray Copied(const FreqArray& src) {
    FreqArray out(kFreqCap, 0.0);
    std::copy_n(src.begin(), std::min(src.size(), out.size()), out.begin());
    return out;
}

// Writes points 0 through n inclusive, so re and im need n + 1 entries. A complex medium scales
// its table by Z (Z 1.5e6 and factor 0.8 give 1.2e6); a real one gives Z and 0 whatever its table
// holds.
void Effective(const Medium& m, int n, FreqArray& re, FreqArray& im) {
    for (int i = 0; i <= n; ++i) {
        re[i] = m.complex ? m.Z * m.re[i] : m.Z;
        im[i] = m.complex ? m.Z * m.im[i] : 0.0;
    }
}

}  // namespace

WorkingCopy FromDesign(const Design& d) {
    WorkingCopy w;
    w.front = {d.ZLoadFront,    IsTrue(d.ZFrontComplex), d.ZFrontFile,
               d.ZFrontComment, Copied(d.ZFrontRe),      Copied(d.ZFrontIm)};
    w.back = {d.ZLoadBack,    IsTrue(d.ZBackComplex), d.ZBackFile,
              d.ZBackComment, Copied(d.ZBackRe),      Copied(d.ZBackIm)};
    return w;
}

void ApplyTo(const WorkingCopy& w, Design& d) {
    d.ZLoadFront = w.front.Z;
    d.ZFrontComplex = ToFlag(w.front.complex);
    // For a real medium only the file name and comment are reset; its tables are still written
    // back as they are.
    d.ZFrontFile = w.front.complex ? w.front.file : "blank";
    d.ZFrontComment = w.front.complex ? w.front.comment : "none";
    d.ZFrontRe = w.front.re;
    d.ZFrontIm = w.front.im;
    d.ZLoadBack = w.back.Z;
    d.ZBackComplex = ToFlag(w.back.complex);
    d.ZBackFile = w.back.complex ? w.back.file : "blank";
    d.ZBackComment = w.back.complex ? w.back.comment : "none";
    d.ZBackRe = w.back.re;
    d.ZBackIm = w.back.im;
    // Each effective-load array is grown, never shrunk, to kFreqCap with zeros, because Effective
    // indexes them directly.
    for (FreqArray* a : {&d.LoadFrontRe, &d.LoadFrontIm, &d.LoadBackRe, &d.LoadBackIm})
        if (a->size() < static_cast<size_t>(kFreqCap)) a->resize(kFreqCap, 0.0);
    // Unlike CmplxLoad, an out-of-range count is clamped rather than reported: -3 gives 0, so
    // point 0 alone is written.
    const int n = std::clamp<int>(d.NumFreqPoints, 0, kMaxFreqPoints);
    Effective(w.front, n, d.LoadFrontRe, d.LoadFrontIm);
    Effective(w.back, n, d.LoadBackRe, d.LoadBackIm);
}

std::string ImpedanceText(double rayl) {
    const double mrayl = rayl / 1000000;
    std::string text = Format(mrayl, "##0.##0");
    // A small impedance (air, 0.0004 MRayl) would show as 0.0: show it in full instead.
    if (std::fabs(SafeVal(text) - mrayl) > 0.01 * std::fabs(mrayl)) text = GeneralNumber(mrayl);
    return text;
}

// There is no range check, so negative text gives a negative load.
double ImpedanceFromText(std::string_view text) { return SafeVal(text) * 1000000; }

}  // namespace quellon::load_entry
