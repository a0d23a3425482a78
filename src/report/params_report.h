// The input-parameter report: every input of the design in a fixed order of sections,
// as tab-separated text for the clipboard (ParasToClipboard) and drawn on a page (PrintParasOn).
// The rows are built once here; the two forms differ only in how they set them out.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"

namespace quellon {

struct Session;
struct ReportPage;

// DetailLevel: Full prints the material-property rows of the piezoelectric table, Partial leaves
// them out. Kept in the settings file as PlotState::ReportDetail.
inline constexpr int16_t kDetailFull = 1;
inline constexpr int16_t kDetailPartial = 2;

// The module of the report's error traps ("ERROR in PrintParasOn of PRINTIT").
inline constexpr const char* kPrintModule = "PRINTIT";

// ---- Rows shared by both forms ------------------------------------------------------------

// One row of the piezoelectric table. With one layer value2 is empty and never written.
struct PiezoRow {
    std::string label, value1, value2, unit;
};

// The table's header row: PARAMETER, VALUE (text form: "VALUE "), UNITS with one layer;
// PARAMETER, FRONT LAYER, REAR LAYER, UNITS with two.
PiezoRow PiezoHeaderRow(const Design& d, bool textForm);

// The table's rows in order. The first four (thickness, Fp, material, polarity) always; the
// material-property rows from "Longitudinal impedance" to "Data source" only at kDetailFull.
// With two layers value1 is the front layer (layer 2) and value2 the rear layer (layer 1), under
// the headers FRONT LAYER and REAR LAYER. The polarity row is "Polarity" with one layer and
// "Polarity & connection" (signs per layer, PiezoConnectName in the unit column) with two. The
// text form spells two labels "Longititudinal impedance" and "Clamped capacit. Co". Raises 11 for
// a zero FreqUnitScale.
std::vector<PiezoRow> PiezoRows(const Design& d, int16_t detail, bool textForm);

// The layer tables have twelve columns.
using LayerCells = std::array<std::string, 12>;
enum class Stack { Face, Back };

// The three header rows of a layer table ("FACE"/"BACK", "PLATE", "No." in the first column).
// The text form uses " N", " " and " mm" in place of "   N", "  " and "  mm".
std::array<LayerCells, 3> LayerHeaderRows(Stack stack, bool textForm);

// Layer k (1..10) of a stack: number, material name, the nine numbers, an empty last column.
// Raises 11 when the layer's longitudinal velocity is zero (its thickness in wavelengths).
LayerCells LayerRow(const Design& d, Stack stack, int k);

// A load impedance: above 10000 rayl Format(z/1E+06, "0.000  ") " MRayls", else Format(z, "0.0  ")
// " Rayls"; the text form uses "0.000 " and "0.0 ".
std::string LoadImpedanceText(double rayl, bool textForm);

// The excitation line after "EXCITATION WAVEFORM": the file (ExciteType 2) or the tone burst
// (ExciteType 1); empty for any other source. Uses the plot's time unit.
std::string ExcitationText(const Session& s);

// The descriptions of the network rows from row 1 up to the first empty row; empty when row 1 is.
std::vector<std::string> NetworkDescriptions(const Design& d);
inline constexpr const char* kNoNetworkText = "No electrical matching network";

// "Data file: NEW - Not saved" while DesignChanged, else "Data file: " DesignFileName.
std::string DataFileText(const Design& d);

// ---- Text form ----------------------------------------------------------------------------

// TabPrnClip / TabPrnStrClip: the label cut to 30 characters and padded to 31, a tab, value 1, a
// tab, (value 2 and a tab with two layers), the unit, CR LF.
std::string TabPrnClip(const PiezoRow& row, bool twoLayers);
// TPStrClip / TPNumClip: the twelve cells joined by tabs, the material name (column 2) cut or
// padded to exactly 15 characters, CR LF.
std::string TPStrClip(const LayerCells& cells);

// The Copy Input Data text (CR LF line ends) at a details level. Each part runs under its own
// trap ("ERROR in ParasToClipboard of PRINTIT", PiezoParasToClip, FacePlatesToClip,
// BackPlatesToClip, ElNetToClip) and the text carries on after a reported error; complete is
// false when any part stopped.
struct ParasText {
    std::string text;
    bool complete = false;
};
[[nodiscard]] ParasText ParasToClipboard(Session& s, int16_t detail);

// ---- Drawn form ---------------------------------------------------------------------------

// The report drawn at the current position of the page (every section in order), with the plot
// statistics and the attenuation of the current plot, at the details level s.plot.ReportDetail.
// Parts trap their errors (PrintParasOn, PrintPiezoParasOn, PrintFacePlatesOn,
// PrintBackPlatesOn, PrintElNetOn) and the report carries on; returns false when any stopped.
bool PrintParasOn(Session& s, ReportPage& page);

}  // namespace quellon
