// The network element catalogue and its storage rules.
#include "network/element_catalogue.h"

#include <cmath>

#include "util/format.h"

namespace quellon::network {

namespace {

// Entry scales (typed unit to stored SI value) and shown scales (the reverse).
constexpr double kMicro = 1E-06, kMega = 1E+06, kPico = 1E-12, kTera = 1E+12;

// Ohms are stored as typed (scale 1) and as an absolute value; a zero becomes the given
// replacement.
constexpr ElField Ohms(const char* label, int col, double zero) {
    return {label, "Ohms", col, 1, 1, Storage::Abs, true, zero};
}
// A typed 2.2 uH is stored as 2.2E-06 H and shown again multiplied by 1E+06; a zero is stored as
// 1E-12 H.
constexpr ElField MicroHenry(const char* label, int col) {
    return {label, "uH", col, kMicro, kMega, Storage::Abs, true, 1E-12};
}
// A typed 100 pF is stored as 1E-10 F; a zero is stored as 1E-14 F.
constexpr ElField PicoFarad(const char* label, int col) {
    return {label, "pF", col, kPico, kTera, Storage::Abs, true, 1E-14};
}
// Fills the slots after a kind's fieldCount. StoreElement and ShownValue never reach it, because
// both stop at fieldCount.
constexpr ElField kNone{"", "", 0, 1, 1, Storage::Abs, false, 0};

// Resistor, inductor and capacitor of the seven circuit kinds.
constexpr ElField kCircR = Ohms("Resistor R", 1, 1E-06);
constexpr ElField kCircL = MicroHenry("Inductor L", 2);
constexpr ElField kCircCa = PicoFarad("Capacitor Ca", 3);

// FindKind returns kKinds[code], so the entries must stay in kind-code order. The cable's length
// and attenuation may be stored as zero, the ideal transformer keeps the sign of its turns, and
// the piezo layers field writes column 2.
const ElKind kKinds[kNetKinds] = {
    {kNetBlank, "Blank", 0, {kNone, kNone, kNone, kNone}},
    {kNetSeriesR, "Series R", 1, {Ohms("Series resistor", 1, 1E-06), kNone, kNone, kNone}},
    {kNetShuntR, "Shunt R", 1, {Ohms("Shunt resistor", 1, 1E-06), kNone, kNone, kNone}},
    {kNetSeriesL, "Series L", 1, {MicroHenry("Series inductor", 1), kNone, kNone, kNone}},
    {kNetShuntL, "Shunt L", 1, {MicroHenry("Shunt inductor", 1), kNone, kNone, kNone}},
    {kNetSeriesC, "Series C", 1, {PicoFarad("Series capacitor", 1), kNone, kNone, kNone}},
    {kNetShuntC, "Shunt C", 1, {PicoFarad("Shunt capacitor", 1), kNone, kNone, kNone}},
    {kNetCable,
     "Coaxial cable",
     4,
     {Ohms("Cable impedance", 1, 0.01),
      ElField{"Length", "Meters", 2, 1, 1, Storage::Abs, false, 0},
      ElField{"Attenuation", "dB/kilometer", 3, 1, 1, Storage::Abs, false, 0},
      ElField{" Loss frequency", "MHz", 4, 1, 1, Storage::Abs, true, 1}}},
    {kNetIdealXfmr,
     "Ideal transformer",
     2,
     {ElField{"Primary winding", "Turns", 1, 1, 1, Storage::Signed, true, 0.001},
      ElField{"Secondary winding", "Turns", 2, 1, 1, Storage::Signed, true, 0.001}, kNone, kNone}},
    {kNetXfmr,
     "Non-ideal transformer",
     4,
     {MicroHenry("Series inductor L (1 of 2)", 1), Ohms("Shunt resistor R", 2, 1),
      MicroHenry("Shunt inductor L", 3), PicoFarad("Shunt capacitor C", 4)}},
    {kNetSeriesA, "Series Circuit A", 3, {kCircR, kCircL, kCircCa, kNone}},
    {kNetSeriesB, "Series Circuit B", 3, {kCircR, kCircL, kCircCa, kNone}},
    {kNetSeriesCircC, "Series Circuit C", 3, {kCircR, kCircL, kCircCa, kNone}},
    {kNetSeriesE, "Series Circuit E", 4, {kCircR, kCircL, kCircCa, PicoFarad("Capacitor Cb", 4)}},
    {kNetShuntB, "Shunt Circuit B", 3, {kCircR, kCircL, kCircCa, kNone}},
    {kNetShuntCircC, "Shunt Circuit C", 3, {kCircR, kCircL, kCircCa, kNone}},
    {kNetShuntD, "Shunt Circuit D", 3, {kCircR, kCircL, kCircCa, kNone}},
    {kNetPiezoLayers,
     "Multiple Identical Piezoelectric Layers",
     1,
     {ElField{"Piezoelectric material", "Layers", 2, 1, 1, Storage::LayerCount, true, 1}, kNone, kNone, kNone}},
};

}  // namespace

// Codes outside 0..kNetKinds-1 give null; code 0 gives the Blank entry.
const ElKind* FindKind(int code) {
    if (code < 0 || code >= kNetKinds) return nullptr;
    return &kKinds[code];
}

int KindCode(double column0) {
    // The negated test also rejects NaN. Negative values, values of kNetKinds or more, and
    // non-integers such as 3.5 all give -1.
    if (!(column0 >= 0 && column0 < kNetKinds) || column0 != std::trunc(column0)) return -1;
    return static_cast<int>(column0);
}

// A blank or unknown kind leaves the row untouched, column 0 included. Columns past the kind's
// fields keep whatever they held.
void StoreElement(ElNetRow& row, int kind, const std::array<double, kMaxElFields>& typed) {
    const ElKind* k = FindKind(kind);
    if (k == nullptr || kind == kNetBlank) return;
    row[0] = kind;
    for (int i = 0; i < k->fieldCount; ++i) {
        const ElField& f = k->fields[static_cast<size_t>(i)];
        double v = typed[static_cast<size_t>(i)];
        switch (f.storage) {
            case Storage::Abs:
                // The value is scaled first and then made positive, so -2.2 typed as uH is stored
                // as 2.2E-06.
                v = std::fabs(v * f.entryScale);
                break;
            case Storage::Signed:
                v *= f.entryScale;
                break;
            case Storage::LayerCount:
                // The layer count drops its sign and fraction: 3.7 gives 3, -2 gives 2, and 0.4
                // gives 0, which the zero rule then turns into 1.
                v = std::trunc(std::fabs(v));
                break;
        }
        // The test is for an exact zero after scaling; any tiny non-zero value is stored as it is.
        if (f.replaceZero && v == 0) v = f.zeroValue;
        row[static_cast<size_t>(f.column)] = v;
    }
    // The layer count lives in column 2, and column 1 is always set to 1 for this kind.
    if (kind == kNetPiezoLayers) row[1] = 1;
}

// Returns "0" for an unknown kind or a field index outside the kind's fields. A shown scale of 1
// skips the multiplication.
std::string ShownValue(const ElNetRow& row, int kind, int field) {
    const ElKind* k = FindKind(kind);
    if (k == nullptr || field < 0 || field >= k->fieldCount) return "0";
    const ElField& f = k->fields[static_cast<size_t>(field)];
    const double stored = row[static_cast<size_t>(f.column)];
    return GeneralNumber(f.shownScale == 1 ? stored : stored * f.shownScale);
}

}  // namespace quellon::network
