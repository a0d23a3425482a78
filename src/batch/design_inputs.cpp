// Input paths of sweeps and optimisations, and writing their values into a design.
#include "batch/design_inputs.h"

#include <charconv>
#include <cmath>

#include "model/load_entry.h"
#include "model/piezo_constants.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon::batch {

namespace {

// Maps one field name to its kind in each of the three layer groups; kNone in a column means that
// group has no such field.
struct FieldName {
    const char* name;
    InputKind face, back, piezo;  // the kind in each group; Count = not in that group
};

// Value -1 lies outside every enumerator, which start at 0, so it compares unequal to any real
// kind.
constexpr InputKind kNone = static_cast<InputKind>(-1);

// Fields of the layer groups, in the order docs/sweeps.md lists them.
constexpr FieldName kLayerFields[] = {
    {"thickness_mm", InputKind::FaceThicknessMm, InputKind::BackThicknessMm, InputKind::PiezoThicknessMm},
    {"thickness_wl", InputKind::FaceThicknessWl, InputKind::BackThicknessWl, InputKind::PiezoThicknessWl},
    {"velocity", InputKind::FaceVelocity, InputKind::BackVelocity, InputKind::PiezoVelocity},
    {"density", InputKind::FaceDensity, InputKind::BackDensity, InputKind::PiezoDensity},
    {"impedance_mrayl", InputKind::FaceImpedance, InputKind::BackImpedance, kNone},
    {"loss_db_cm", InputKind::FaceLoss, InputKind::BackLoss, kNone},
    {"kt", kNone, kNone, InputKind::PiezoKt},
    {"permittivity", kNone, kNone, InputKind::PiezoPermittivity},
    {"tan_de", kNone, kNone, InputKind::PiezoTanDe},
    {"tan_dm", kNone, kNone, InputKind::PiezoTanDm},
};

struct ScalarName {
    const char* name;
    InputKind kind;
};
// Matched against the whole path text before any indexed parse, so these names need no brackets.
constexpr ScalarName kScalars[] = {
    {"load.front_mrayl", InputKind::LoadFront}, {"load.back_mrayl", InputKind::LoadBack},
    {"xmtr_z", InputKind::XmtrZ},         {"rcvr_z", InputKind::RcvrZ},
    {"element.area_mm2", InputKind::ElementArea},
};

// These range tests rely on the enumerator order in the header: each group's kinds are contiguous,
// so reordering the enum changes what they accept.
bool IsFace(InputKind k) { return k >= InputKind::FaceThicknessMm && k <= InputKind::FaceLoss; }
bool IsBack(InputKind k) { return k >= InputKind::BackThicknessMm && k <= InputKind::BackLoss; }
bool IsPiezo(InputKind k) { return k >= InputKind::PiezoThicknessMm && k <= InputKind::PiezoTanDm; }
// Wavelength kinds need a design frequency and are applied in the last pass of ApplyInputs.
bool IsWavelength(InputKind k) {
    return k == InputKind::FaceThicknessWl || k == InputKind::BackThicknessWl || k == InputKind::PiezoThicknessWl;
}

// "group[n].field" -> group, n, field. Only plain decimal digits are an index.
bool SplitIndexed(const std::string& t, std::string& group, int& n, std::string& field) {
    const size_t open = t.find('[');
    const size_t close = t.find(']');
    // Only the first '[' and first ']' count; close < open + 2 refuses "[]", close > open + 3
    // refuses more than two characters, so an index has one or two digits ("face[10]" passes,
    // "network[100]" does not).
    if (open == std::string::npos || close == std::string::npos || close < open + 2 || close > open + 3) return false;
    // A dot must follow the bracket directly; "face[1]." passes with an empty field, which then
    // matches no name.
    if (close + 1 >= t.size() || t[close + 1] != '.') return false;
    group = t.substr(0, open);
    const char* b = t.data() + open + 1;
    const char* e = t.data() + close;
    // Rejects signs and spaces that from_chars would otherwise accept, such as "-1".
    for (const char* c = b; c != e; ++c)
        if (*c < '0' || *c > '9') return false;
    // Two digits cannot overflow an int; leading zeros are kept, so "07" gives 7.
    auto [ptr, ec] = std::from_chars(b, e, n);
    if (ec != std::errc() || ptr != e) return false;
    // The field is everything after the dot, further dots included.
    field = t.substr(close + 2);
    return true;
}

[[noreturn]] void Bad(const std::string& why) { throw QuellonError(kErrInvalidCall, why); }

}  // namespace

bool ParseInputPath(const std::string& text, InputPath& out, std::string& why) {
    // Reset first, so a failed parse leaves kind, index and column at their defaults with only the
    // text set.
    out = InputPath{};
    out.text = text;
    for (const auto& s : kScalars)
        if (text == s.name) {
            out.kind = s.kind;
            return true;
        }
    std::string group, field;
    int n = 0;
    if (!SplitIndexed(text, group, n, field)) {
        why = "unknown input \"" + text + "\"";
        return false;
    }
    if (group == "network") {
        // Column 0 is never produced: CheckInputAgainst reads column 0 as the row's element
        // marker.
        const int column = field == "value" ? 1 : field == "value2" ? 2 : field == "value3" ? 3 : field == "value4" ? 4 : 0;
        if (column == 0 || n < 1 || n > kNetRows) {
            why = "unknown input \"" + text + "\" (network rows are 1 to 20, fields value, value2, value3, value4)";
            return false;
        }
        out.kind = InputKind::NetValue;
        out.index = n;
        out.column = column;
        return true;
    }
    // An unknown group gives -1 and is refused by the test below before its index matters.
    const int g = group == "face" ? 0 : group == "back" ? 1 : group == "piezo" ? 2 : -1;
    const int maxIndex = g == 2 ? kMaxPiezoLayers : kMaxStackLayers;
    if (g < 0 || n < 1 || n > maxIndex) {
        why = "unknown input \"" + text + "\" (face[1..10], back[1..10], piezo[1..2], network[1..20])";
        return false;
    }
    for (const auto& f : kLayerFields) {
        if (field != f.name) continue;
        const InputKind k = g == 0 ? f.face : g == 1 ? f.back : f.piezo;
        // A known field absent from this group, such as kt for a face layer, stops the search and
        // falls through to the "no field" message.
        if (k == kNone) break;
        out.kind = k;
        out.index = n;
        return true;
    }
    why = "unknown input \"" + text + "\" (no field \"" + field + "\" in " + group + " layers)";
    return false;
}

// Returns only the first problem found; scalar inputs pass without checks. The frequency test is
// written as !(x > 0) so a NaN frequency also fails.
std::string CheckInputAgainst(const InputPath& p, const Design& base) {
    if (IsFace(p.kind) && p.index > base.NumFaceLayers)
        return "the base design has " + std::to_string(base.NumFaceLayers) + " face layers";
    if (IsBack(p.kind) && p.index > base.NumBackLayers)
        return "the base design has " + std::to_string(base.NumBackLayers) + " back layers";
    if (IsPiezo(p.kind) && p.index > base.NumPiezoLayers)
        return "the base design has " + std::to_string(base.NumPiezoLayers) + " piezoelectric layers";
    if (p.kind == InputKind::NetValue && base.ElNet[p.index][0] == 0)
        return "network row " + std::to_string(p.index) + " of the base design holds no element";
    if (IsWavelength(p.kind) && !(base.DesignFreq > 0))
        return "a thickness in wavelengths needs a design frequency above 0";
    return {};
}

std::string CheckInputValue(const InputPath& p, double v) {
    // Checked before the switch, so NaN and infinities are refused for every kind, network values
    // included.
    if (!std::isfinite(v)) return "the value is not a finite number";
    switch (p.kind) {
        case InputKind::FaceLoss:
        case InputKind::BackLoss:
        case InputKind::LoadFront:
        case InputKind::LoadBack:
        case InputKind::PiezoTanDe:
        case InputKind::PiezoTanDm:
            return v >= 0 ? std::string() : "the value must not be below 0";
        case InputKind::PiezoKt:
            // An open interval: 0 and 1 themselves are refused.
            return v > 0 && v < 1 ? std::string() : "kt must lie between 0 and 1";
        case InputKind::NetValue:
            return std::string();  // transformer windings may be signed; the engine checks the rest
        default:
            // Covers thicknesses, velocities, densities, impedances, permittivity, the two source
            // and receiver impedances and the area.
            return v > 0 ? std::string() : "the value must be above 0";
    }
}

// values must hold at least one entry per path; indexes are used as given. Three passes let an
// impedance or a wavelength thickness use a velocity set in the same call whatever the path order;
// the flags record which derived parts to refresh at the end.
void ApplyInputs(const std::vector<InputPath>& paths, const std::vector<double>& values, Design& d) {
    bool piezo = false, front = false, back = false;
    for (size_t i = 0; i < paths.size(); ++i) {
        const InputPath& p = paths[i];
        const double v = values[i];
        const int k = p.index;
        switch (p.kind) {
            // Millimetres to metres: 0.5 mm is stored as 0.0005.
            case InputKind::FaceThicknessMm: d.FaceThick[k] = v * 1e-3; break;
            case InputKind::BackThicknessMm: d.BackThick[k] = v * 1e-3; break;
            case InputKind::PiezoThicknessMm: d.PiezoThick[k] = v * 1e-3; piezo = true; break;
            case InputKind::FaceVelocity: d.FaceMatl[k].LongVel = v; break;
            case InputKind::BackVelocity: d.BackMatl[k].LongVel = v; break;
            case InputKind::PiezoVelocity: d.PZMatl[k].LongVel = v; piezo = true; break;
            case InputKind::FaceDensity: d.FaceMatl[k].Density = v; break;
            case InputKind::BackDensity: d.BackMatl[k].Density = v; break;
            case InputKind::PiezoDensity: d.PZMatl[k].Density = v; piezo = true; break;
            // Losses are stored in single precision, so a value read back may differ slightly.
            case InputKind::FaceLoss: d.FaceMatl[k].Loss = static_cast<float>(v); break;
            case InputKind::BackLoss: d.BackMatl[k].Loss = static_cast<float>(v); break;
            case InputKind::PiezoKt: d.PZMatl[k].Coupling = v; piezo = true; break;
            case InputKind::PiezoPermittivity: d.PZMatl[k].DielConst = v; piezo = true; break;
            case InputKind::PiezoTanDe: d.PZMatl[k].TanDe = v; piezo = true; break;
            case InputKind::PiezoTanDm: d.PZMatl[k].TanDm = v; piezo = true; break;
            // MRayl to Rayl: 1.5 becomes 1.5e6.
            case InputKind::LoadFront: d.ZLoadFront = v * 1e6; front = true; break;
            case InputKind::LoadBack: d.ZLoadBack = v * 1e6; back = true; break;
            case InputKind::XmtrZ: d.XmtrZ = v; break;
            case InputKind::RcvrZ: d.RcvrZ = v; break;
            // Square millimetres to square metres; the area also marks the piezo layers for
            // set-up.
            case InputKind::ElementArea: d.ElementArea = v * 1e-6; piezo = true; break;
            case InputKind::NetValue: d.ElNet[k][p.column] = v; break;
            default: break;  // impedances and wavelengths below, after velocities
        }
    }
    // An impedance keeps the layer's velocity and sets its density: Z = rho v.
    for (size_t i = 0; i < paths.size(); ++i) {
        const InputPath& p = paths[i];
        if (p.kind == InputKind::FaceImpedance || p.kind == InputKind::BackImpedance) {
            AcousticMaterial& m = p.kind == InputKind::FaceImpedance ? d.FaceMatl[p.index] : d.BackMatl[p.index];
            if (!(m.LongVel > 0)) Bad(p.text + ": the layer's velocity must be above 0");
            // Density = Z / v with Z in Rayl: 3 MRayl at 2500 m/s gives 3e6 / 2500 = 1200. A
            // velocity that is zero, negative or NaN throws instead.
            m.Density = values[i] * 1e6 / m.LongVel;
        }
    }
    for (size_t i = 0; i < paths.size(); ++i) {
        const InputPath& p = paths[i];
        if (!IsWavelength(p.kind)) continue;
        // Tested only when a wavelength path is present, so other inputs never need a design
        // frequency.
        if (!(d.DesignFreq > 0)) Bad(p.text + ": the design frequency must be above 0");
        const int k = p.index;
        const double vel = p.kind == InputKind::FaceThicknessWl   ? d.FaceMatl[k].LongVel
                           : p.kind == InputKind::BackThicknessWl ? d.BackMatl[k].LongVel
                                                                  : d.PZMatl[k].LongVel;
        // Thickness = wavelengths x velocity / frequency: 0.25 at 3000 m/s and 5 MHz gives 0.25 x
        // 3000 / 5e6 = 1.5e-4 m.
        const double t = values[i] * vel / d.DesignFreq;
        if (p.kind == InputKind::FaceThicknessWl) d.FaceThick[k] = t;
        else if (p.kind == InputKind::BackThicknessWl) d.BackThick[k] = t;
        else {
            d.PiezoThick[k] = t;
            piezo = true;
        }
    }
    if (piezo) {
        ScriptedHost host;
        host.failOnUnexpected = false;
        // PiezoLayers runs on a scripted host that does not fail on unexpected calls and collects
        // its message boxes; a false result or any box raises QuellonError, with the first box's
        // text when there is one.
        const bool ok = PiezoLayers(host, d);
        if (!ok || !host.boxes.empty())
            Bad(host.boxes.empty() ? "the piezoelectric layers cannot be set up" : host.boxes.front().text);
    }
    if (front || back) {
        load_entry::WorkingCopy w = load_entry::FromDesign(d);
        // Both loads are copied into the working copy, the unchanged one too, before it is applied
        // back to refresh the derived loads.
        w.front.Z = d.ZLoadFront;
        w.back.Z = d.ZLoadBack;
        load_entry::ApplyTo(w, d);
    }
}

// Reverses ApplyInputs' units: a wavelength thickness is t x f / v, so 1.5e-4 m at 5 MHz and 3000
// m/s reads back as 0.25.
double InputValueOf(const InputPath& p, const Design& d) {
    const int k = p.index;
    switch (p.kind) {
        case InputKind::FaceThicknessMm: return d.FaceThick[k] * 1e3;
        case InputKind::BackThicknessMm: return d.BackThick[k] * 1e3;
        case InputKind::PiezoThicknessMm: return d.PiezoThick[k] * 1e3;
        case InputKind::FaceThicknessWl: return d.FaceThick[k] * d.DesignFreq / d.FaceMatl[k].LongVel;
        case InputKind::BackThicknessWl: return d.BackThick[k] * d.DesignFreq / d.BackMatl[k].LongVel;
        case InputKind::PiezoThicknessWl: return d.PiezoThick[k] * d.DesignFreq / d.PZMatl[k].LongVel;
        case InputKind::FaceVelocity: return d.FaceMatl[k].LongVel;
        case InputKind::BackVelocity: return d.BackMatl[k].LongVel;
        case InputKind::PiezoVelocity: return d.PZMatl[k].LongVel;
        case InputKind::FaceDensity: return d.FaceMatl[k].Density;
        case InputKind::BackDensity: return d.BackMatl[k].Density;
        case InputKind::PiezoDensity: return d.PZMatl[k].Density;
        case InputKind::FaceImpedance: return d.FaceMatl[k].Density * d.FaceMatl[k].LongVel * 1e-6;
        case InputKind::BackImpedance: return d.BackMatl[k].Density * d.BackMatl[k].LongVel * 1e-6;
        case InputKind::FaceLoss: return d.FaceMatl[k].Loss;
        case InputKind::BackLoss: return d.BackMatl[k].Loss;
        case InputKind::PiezoKt: return d.PZMatl[k].Coupling;
        case InputKind::PiezoPermittivity: return d.PZMatl[k].DielConst;
        case InputKind::PiezoTanDe: return d.PZMatl[k].TanDe;
        case InputKind::PiezoTanDm: return d.PZMatl[k].TanDm;
        case InputKind::LoadFront: return d.ZLoadFront * 1e-6;
        case InputKind::LoadBack: return d.ZLoadBack * 1e-6;
        case InputKind::XmtrZ: return d.XmtrZ;
        case InputKind::RcvrZ: return d.RcvrZ;
        case InputKind::ElementArea: return d.ElementArea * 1e6;
        case InputKind::NetValue: return d.ElNet[k][p.column];
    }
    // Reached only for a kind outside the enumerators listed.
    return 0;
}

}  // namespace quellon::batch
