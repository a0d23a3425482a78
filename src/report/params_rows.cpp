// The rows of the input-parameter report, shared by the text form and the drawn form.
#include "model/session.h"
#include "network/descriptions.h"
#include "report/params_report.h"
#include "util/checked_math.h"
#include "util/format.h"

namespace quellon {

namespace {

// Rows per layer in the order of the table's columns: value 1, then value 2 with two layers.
// With two layers the first value column is the front layer (layer 2), the second the rear (1).
std::array<int, 2> LayerOrder(const Design& d) {
    // A 0 in the second slot marks a single layer. PiezoRows tests for it to decide whether value2
    // is filled.
    return d.NumPiezoLayers >= 2 ? std::array{2, 1} : std::array{1, 0};
}

}  // namespace

PiezoRow PiezoHeaderRow(const Design& d, bool textForm) {
    if (d.NumPiezoLayers >= 2) return {"PARAMETER", "FRONT LAYER", "REAR LAYER", "UNITS"};
    return {"PARAMETER", textForm ? "VALUE " : "VALUE", "", "UNITS"};
}

std::vector<PiezoRow> PiezoRows(const Design& d, int16_t detail, bool textForm) {
    const auto order = LayerOrder(d);
    const bool two = order[1] != 0;
    std::vector<PiezoRow> rows;
    // A row of one value per layer, each from value(layer).
    auto add = [&](std::string label, auto value, std::string unit) {
        // The value function is called once per shown layer: with two layers first for layer 2,
        // then for layer 1.
        PiezoRow r{std::move(label), value(order[0]), two ? value(order[1]) : std::string(), std::move(unit)};
        rows.push_back(std::move(r));
    };
    auto num = [&](auto field, const char* pattern) {
        // The returned lambda holds d by reference. It is safe only because add calls it at once,
        // within PiezoRows.
        return [&d, field, pattern](int k) { return Format(field(d, k), pattern); };
    };

    // PiezoThick is scaled by 1000 for the mm column. For example, 0.0005 becomes "0.50000".
    add("Thickness", num([](const Design& x, int k) { return x.PiezoThick[k] * 1000; }, "0.00000"), "mm");
    // A zero FreqUnitScale makes CheckedDiv raise, which stops the whole table.
    add("Parallel frequency Fp",
        num([](const Design& x, int k) { return CheckedDiv(x.PiezoFp[k], x.FreqUnitScale); }, "0.00000"),
        d.FreqUnitName);
    add(
        "Material", [&d](int k) { return d.PZMatl[k].Name; }, "");
    // A polarity of 1 shows "+". Any other value shows "-".
    auto sign = [&d](int k) { return std::string(d.PiezoPolarity[k] == 1 ? "+" : "-"); };
    if (two)
        add("Polarity & connection", sign, d.PiezoConnectName);
    else
        add("Polarity", sign, "");
    // Below kDetailFull exactly four rows are returned. PrintPiezoParasOn counts its kept-together
    // block on that number.
    if (detail != kDetailFull) return rows;

    // The impedance is density times velocity in MRayls. For example, 7500 × 4000 × 1E-06 gives
    // "30.000".
    add(textForm ? "Longititudinal impedance" : "Longitudinal impedance",
        num([](const Design& x, int k) { return x.PZMatl[k].Density * x.PZMatl[k].LongVel * 1E-06; },
            "0.000"),
        "MRayls");
    add("Longitudinal velocity", num([](const Design& x, int k) { return x.PZMatl[k].LongVel; }, "0.0"),
        "m/sec");
    add("Shear velocity", num([](const Design& x, int k) { return x.PZMatl[k].ShearVel; }, "0.0"), "m/sec");
    add("Density", num([](const Design& x, int k) { return x.PZMatl[k].Density; }, "0.0"), "kg/m^3");
    add(textForm ? "Clamped capacit. Co" : "Clamped capacitance Co",
        num([](const Design& x, int k) { return x.PiezoC0[k] * 1E+12; }, "0.0"), "pF");
    add("Clamped dielectric const.",
        num([](const Design& x, int k) { return x.PZMatl[k].DielConst; }, "0.00"), "E33s");
    add("Thickness coupling kt", num([](const Design& x, int k) { return x.PZMatl[k].Coupling; }, "0.0000"),
        "");
    add("Electrical loss tangent", num([](const Design& x, int k) { return x.PZMatl[k].TanDe; }, "0.0000"),
        "tan de");
    add("Mechanical loss tangent", num([](const Design& x, int k) { return x.PZMatl[k].TanDm; }, "0.0000"),
        "tan dm");
    add(
        "Vendor", [&d](int k) { return d.PZMatl[k].Vendor; }, "");
    add(
        "Data source", [&d](int k) { return d.PZMatl[k].DataSource; }, "");
    return rows;
}

// Each row has twelve cells matching LayerCells, the last always empty. The text form trims the
// padding of three cells.
std::array<LayerCells, 3> LayerHeaderRows(Stack stack, bool textForm) {
    const bool face = stack == Stack::Face;
    return {{
        {face ? "FACE" : "BACK", "MATL", "SHEAR", "LONG.", "LONG", "LOSS", "LOSS", "LOSS", "REL.", "THICK",
         "THICK", ""},
        {"PLATE", "NAME", "VEL.", "VEL.", "IMPED.", "ALPHA", "AT F", textForm ? " N" : "   N", "AREA",
         "Lambdas", textForm ? " " : "  ", ""},
        {"No.", "", "m/sec", "m/sec", "MRayls", "dB/cm", "MHz", "", "", "At Fd", textForm ? " mm" : "  mm",
         ""},
    }};
}

LayerCells LayerRow(const Design& d, Stack stack, int k) {
    const bool face = stack == Stack::Face;
    // at() throws when k is beyond the stack's arrays, rather than reading past them.
    const AcousticMaterial& m =
        face ? d.FaceMatl.at(static_cast<size_t>(k)) : d.BackMatl.at(static_cast<size_t>(k));
    const double thick =
        face ? d.FaceThick.at(static_cast<size_t>(k)) : d.BackThick.at(static_cast<size_t>(k));
    const double area = face ? d.FaceArea.at(static_cast<size_t>(k)) : d.BackArea.at(static_cast<size_t>(k));
    return {
        GeneralNumber(k),
        m.Name,
        Format(m.ShearVel, "0.0"),
        Format(m.LongVel, "0.0"),
        Format(m.Density * m.LongVel / 1E+06, "0.000"),
        Format(m.Loss, "0.000"),
        Format(m.LossFreq, "0.000"),
        Format(m.LossExp, "0.00"),
        Format(area, "0.000"),
        Format(CheckedDiv(d.DesignFreq * thick, m.LongVel), "0.00000"),
        Format(thick * 1000, "0.00000"),
        "",
    };
}

std::string LoadImpedanceText(double rayl, bool textForm) {
    // The switch to MRayls is strict, so exactly 10000 still prints in Rayls. For example, 1.5E+06
    // gives "1.500" in MRayls.
    if (rayl > 10000) return Format(rayl / 1E+06, textForm ? "0.000 " : "0.000  ") + " MRayls";
    return Format(rayl, textForm ? "0.0 " : "0.0  ") + " Rayls";
}

std::string ExcitationText(const Session& s) {
    const Design& d = s.design;
    if (d.ExciteType == 2)
        return "File name: " + d.ExciteFile + " Length: " + GeneralNumber(d.ExciteLastIndex) +
               " Comment: " + d.ExciteComment;
    // An empty result makes the drawn report skip the excitation section altogether.
    if (d.ExciteType != 1) return "";
    // A GenWaveType of 1 is a sine burst. Any other value is reported as a square burst.
    std::string t = d.GenWaveType == 1 ? "Sine wave burst " : "Square wave burst ";
    t += Format(CheckedDiv(d.GenFreq, d.FreqUnitScale), "0.#### ") + d.FreqUnitName + ", ";
    t += Format(d.GenCycles, "0.#### ") + "cycles, ";
    t += "delay: " + Format(CheckedDiv(d.GenDelay, s.plot.TimeUnitScale), "0.#### ") + s.plot.TimeUnitName +
         ", ";
    t += "phase: " + Format(d.GenPhase, "0.#### ") + "degrees, ";
    t += GeneralNumber(d.GenPoints) + " points";
    return t;
}

std::vector<std::string> NetworkDescriptions(const Design& d) {
    std::vector<std::string> out;
    // Row 0 is never read. The scan stops at kNetRows or at the first row whose column 0 is zero,
    // so rows after a gap are not listed.
    for (int r = 1; r <= kNetRows && d.ElNet[static_cast<size_t>(r)][0] != 0; ++r)
        out.push_back(network::GetElNetString(d.ElNet, r));
    return out;
}

std::string DataFileText(const Design& d) {
    // While DesignChanged is set, the stored file name is not shown, even if it is present.
    return IsTrue(d.DesignChanged) ? "Data file: NEW - Not saved" : "Data file: " + d.DesignFileName;
}

}  // namespace quellon
