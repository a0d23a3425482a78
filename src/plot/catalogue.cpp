// The plot catalogue and the plot-type list kinds.
#include "plot/catalogue.h"

#include <array>

#include "model/design.h"
#include "model/plot_state.h"
#include "util/format.h"

namespace quellon {

namespace {

using S = PlotSource;
using X = PlotExtra;
using K = ListKind;
using R = RightNames;

// Axis names of the frequency plots of the scale list: linear and decibel unit.
constexpr AxisNames Scale(const char* name, const char* unit, const char* unitLog, R right) {
    // The left axis keeps the same name for both list entries and only the unit changes, so
    // "Linear" and "Log" of plot 12 read "Vr/Vi" in "V/V" and "Vr/Vi" in "dB"; the peak unit stays
    // empty and no excitation unit is set.
    return {name, unit, name, unitLog, right, "", nullptr};
}
// Axis names of the impedance plots: the names come from the form.
constexpr AxisNames Impedance(const char* unit, const char* admittanceUnit) {
    // The form supplies both axis names, so they stay empty here; the slot that the other builders
    // use for the decibel unit carries the admittance unit instead, for the Y forms.
    return {"", unit, "", admittanceUnit, R::Kept, "", nullptr};
}
// Axis names of the waveform plots: the linear name, its unit, the decibel name and unit, the unit
// after the peak value and the unit of the excitation panel.
constexpr AxisNames Waveform(const char* name, const char* unit, const char* nameLog, const char* unitLog,
                             const char* peakUnit, const char* exciteUnit = nullptr) {
    // The waveform plots keep their right-axis names as they are, because the waveform form
    // chooses the second trace; only the excitation-response rows pass the sixth argument, and the
    // impulse-response rows leave it as nullptr.
    return {name, unit, nameLog, unitLog, R::Kept, peakUnit, exciteUnit};
}
// All three dispersion plots share these names, and both entries use the same name and unit, since
// a dispersion plot has no decibel entry.
constexpr AxisNames kDispersion{"Velocity", "normalized", "Velocity", "normalized", R::Kept, "", nullptr};

// number, title, list, source, attenuation factor and passes, polar, delay, extra step, waveform,
// convolve, second trace, decibel factor of the scale list, statistics, axis names.
const std::vector<PlotInfo>& Plots() {
    // The table is built once, on the first call, and is never changed afterwards, so pointers to
    // its rows stay valid for the life of the program. Each field sits at a fixed position: for
    // example, row 13 has attenuation factor 10 with one pass, a polar step, decibel factor 10 for
    // "Log", and statistics on. The two reflection rows, 12 and 22, are the only ones with
    // statistics off.
    static const std::vector<PlotInfo> kPlots = {
        {11, "Electrical Input Impedance", K::ImpedanceForms, S::ZinElec, 0, 0, false, false, X::None, false,
         false, true, 0, true, Impedance("Ohms", "Siemens")},
        {12, "Voltage Reflection Coefficient - V(refl)/V(inc)", K::Scale, S::ElecRefl, 0, 0, true, false,
         X::None, false, false, true, 20, false, Scale("Vr/Vi", "V/V", "dB", R::Theta)},
        {13, "Transmit Efficiency - Po(acoustic)/Pi(electric)", K::Scale, S::EffTx, 10, 1, true, false,
         X::None, false, false, false, 10, true, Scale("Po/Pi", "W/W", "dB", R::Kept)},
        {14, "Transmit Transfer Function - P(Pascals)/V(Tx)", K::Scale, S::TxTF, 20, 1, true, true, X::None,
         false, false, true, 20, true, Scale("Po/Vi", "Pa/V", "dB", R::PhaseMode)},
        {15, "Transmit Power Transfer Function - Pout(acoust)/Pavail(elec)", K::Scale, S::TxTF, 20, 1, false,
         false, X::TxPowerRatio, false, false, false, 10, true, Scale("Po/Pav", "W/W", "dB", R::Kept)},
        {16, "Transmit Impulse Response - P(Pascals)/V(Tx)", K::WaveformForms, S::TxTF, 20, 1, false, false,
         X::None, true, false, true, 0, true, Waveform(" Po/Vi", "Pa/V", "Po/Vi", "dB", "Pa/V")},
        {17, "Transmit Excitation Response - P(Pascals)/V(Tx)", K::WaveformForms, S::TxTF, 20, 1, false,
         false, X::None, true, true, true, 0, true,
         Waveform(" Po/Vi", "Pa/V", "Po/Vi", "dB", "Pa/V", "Volts")},
        {21, "Acoustical Input Impedance", K::ImpedanceForms, S::ZinAc, 0, 0, false, false, X::None, false,
         false, true, 0, true, Impedance("Rayls", "Rayls^-1")},
        {22, "Pressure Reflection Coefficient - P(refl)/P(inc)", K::Scale, S::AcRefl, 0, 0, true, false,
         X::None, false, false, true, 20, false, Scale("Pr/Pi", "Pa/Pa", "dB", R::Theta)},
        {23, "Receive Efficiency - Po(electric)/Pi(acoustic)", K::Scale, S::EffRx, 10, 1, true, false,
         X::None, false, false, false, 10, true, Scale("Po/Pi", "W/W", "dB", R::Kept)},
        {24, "Receive Transfer Function - V(Rx)/P(Pascals)", K::Scale, S::RxTFDoubled, 20, 1, true, true,
         X::None, false, false, true, 20, true, Scale("Vo/Pi", "V/MPa", "dB V/MPa", R::PhaseMode)},
        {25, "Receive Power Transfer Function - Pout(elec)/Pavail(acoust)", K::Scale, S::RxTF, 20, 1, false,
         false, X::RxPowerRatio, false, false, false, 10, true, Scale("Po/Pav", "W/W", "dB", R::Kept)},
        {26, "Receive Impulse Response - V(Rx)/P(Pascals)", K::WaveformForms, S::RxTFDoubled, 20, 1, false,
         false, X::None, true, false, true, 0, true,
         Waveform("Vo/Pi", "V/MPa", "Vo/Pi", "dB V/MPa", "V/MPa")},
        {27, "Receive Excitation Response - V(Rx)/P(Pascals)", K::WaveformForms, S::RxTFDoubled, 20, 1, false,
         false, X::None, true, true, true, 0, true,
         Waveform("Vo/Pi", "V/MPa", "Vo/Pi", "dB V/MPa", "V/MPa", "MPa")},
        {31, "Two-way Transfer Function - V(Rx)/V(Tx)", K::Scale, S::TwoWay, 20, 2, true, true, X::None,
         false, false, true, 20, true, Scale("Vo/Vi", "V/V", "dB", R::PhaseMode)},
        {32, "Two-way Insertion Loss - V(Rx)/V(Tx)", K::Scale, S::TwoWay, 20, 2, true, true, X::InsertionLoss,
         false, false, true, 20, true, Scale("Vo/Vi", "V/V", "dB", R::PhaseMode)},
        {33, "Pulse-Echo (Two-way) Impulse Response - V(Rx)/V(Tx)", K::WaveformForms, S::TwoWay, 20, 2, false,
         false, X::None, true, false, true, 0, true, Waveform(" Vo/Vi", "V/V", "Vo/Vi", "dB", "V/V")},
        {34, "Pulse-Echo (Two-way) Excitation Response - V(Rx)/V(Tx)", K::WaveformForms, S::TwoWay, 20, 2,
         false, false, X::None, true, true, true, 0, true,
         Waveform(" Vo/Vi", "V/V", "Vo/Vi", "dB", "V/V", "Volts")},
        {41, "Front Port Acoustic Load Impedance", K::ImpedanceForms, S::LoadFront, 0, 0, false, false,
         X::None, false, false, true, 0, true, Impedance("Rayls", "Rayls^-1")},
        {42, "Rear Port Acoustic Load Impedance", K::ImpedanceForms, S::LoadBack, 0, 0, false, false, X::None,
         false, false, true, 0, true, Impedance("Rayls", "Rayls^-1")},
        {51, "Velocity dispersion in face layer", K::FaceLayers, S::DispFace, 0, 0, true, false, X::None,
         false, false, false, 0, true, kDispersion},
        {52, "Velocity dispersion in piezoelectric layer", K::PiezoLayer, S::DispPiezo, 0, 0, true, false,
         X::None, false, false, false, 0, true, kDispersion},
        {53, "Velocity dispersion in back layer", K::BackLayers, S::DispBack, 0, 0, true, false, X::None,
         false, false, false, 0, true, kDispersion},
    };
    return kPlots;
}

// Plot numbers index this table directly.
const std::array<const PlotInfo*, kPlotNumbers>& PlotsByNumber() {
    // The table is filled once from Plots(), and the value-initialised array leaves nullptr at
    // every number that has no row, such as 18 or 35.
    static const std::array<const PlotInfo*, kPlotNumbers> table = [] {
        std::array<const PlotInfo*, kPlotNumbers> t{};
        // at() throws std::out_of_range on first use if any catalogue number is not below
        // kPlotNumbers, so plot 53 needs kPlotNumbers to be at least 54. If two rows shared a
        // number, the later row would win.
        for (const auto& p : Plots()) t.at(static_cast<size_t>(p.number)) = &p;
        return t;
    }();
    return table;
}

// The position in this list is the index stored in PlotTypeListIndex, so reordering rows changes
// which form a remembered index selects. The two Log rows are polar forms with the magnitude in
// decibels.
const ImpedanceForm kImpedanceForms[] = {
    {"Z, Theta", false, true, false, "Z", "Theta"},
    {"Y, Theta", true, true, false, "Y", "Theta"},
    {"R + jX", false, false, false, "R", "X"},
    {"G + jB", true, false, false, "G", "B"},
    {"Log Z, Theta", false, true, true, "Log Z", "Theta"},
    {"Log Y, Theta", true, true, true, "Log Y", "Theta"},
};

// Positions 0..2 draw a single trace, 3..5 add the imaginary part or |waveform|, and 6..8 add the
// spectrum. Each group repeats the order Signed, Envelope, LogEnvelope.
const WaveformForm kWaveformForms[] = {
    {"Waveform", WaveShape::Signed, WaveSecond::None},
    {"Envelope", WaveShape::Envelope, WaveSecond::None},
    {"Log Envelope", WaveShape::LogEnvelope, WaveSecond::None},
    {"Re & Im Waveform", WaveShape::Signed, WaveSecond::Imaginary},
    {"Envelope & |Waveform|", WaveShape::Envelope, WaveSecond::Magnitude},
    {"Log Envelope & |Wfm|", WaveShape::LogEnvelope, WaveSecond::Magnitude},
    {"Waveform & Spectrum", WaveShape::Signed, WaveSecond::Spectrum},
    {"Envelope & Spectrum", WaveShape::Envelope, WaveSecond::Spectrum},
    {"Log Envel & Spectrum", WaveShape::LogEnvelope, WaveSecond::Spectrum},
};

template <typename T, size_t N>
const T* Entry(const T (&rows)[N], int entry) {
    // The bounds check turns any out-of-range position into nullptr: entry 6 of the six impedance
    // forms, or -1, gives no form.
    return entry >= 0 && entry < static_cast<int>(N) ? &rows[entry] : nullptr;
}

}  // namespace

const std::vector<PlotInfo>& PlotCatalogue() { return Plots(); }

const PlotInfo* FindPlot(int number) {
    // The range check keeps the index inside the array; numbers in range that have no row still
    // return nullptr from the table.
    if (number < 0 || number >= kPlotNumbers) return nullptr;
    return PlotsByNumber()[static_cast<size_t>(number)];
}

// The result is dereferenced without a check; every PlotId enumerator has a catalogue row, so only
// a value cast from an unlisted number would find none.
const PlotInfo& PlotOf(PlotId id) { return *FindPlot(PlotNumber(id)); }

const ImpedanceForm* FindImpedanceForm(int entry) { return Entry(kImpedanceForms, entry); }

const WaveformForm* FindWaveformForm(int entry) { return Entry(kWaveformForms, entry); }

bool IsTimePlot(int n) {
    // An unknown number is treated as not a time plot, rather than failing.
    const PlotInfo* p = FindPlot(n);
    return p && p->waveform;
}

bool IsExcitationPlot(int n) {
    const PlotInfo* p = FindPlot(n);
    return p && p->convolve;
}

bool HasRememberedListIndex(int n) {
    const PlotInfo* p = FindPlot(n);
    return p && (p->listKind == ListKind::ImpedanceForms || p->listKind == ListKind::Scale ||
                 p->listKind == ListKind::WaveformForms);
}

// The face slot is FaceDispSel itself, while BackDispSel already includes the kBackDispSlotBase
// offset and is returned unchanged; the piezoelectric layer always uses slot 0.
int DispersionSlot(const PlotInfo& info, const PlotState& p) {
    switch (info.source) {
        case PlotSource::DispFace:
            return p.FaceDispSel;
        case PlotSource::DispPiezo:
            return 0;
        case PlotSource::DispBack:
            return p.BackDispSel;
        default:
            return -1;
    }
}

std::string PlotTitleOf(const PlotInfo& info, const PlotState& p) {
    std::string title = info.title;
    if (info.source == PlotSource::DispFace) title += LeadingBlank(p.FaceDispSel);
    // The back layer number shown is the slot minus the base, so a BackDispSel of 13 appends layer
    // 2 to the title.
    if (info.source == PlotSource::DispBack) title += LeadingBlank(p.BackDispSel - kBackDispSlotBase);
    return title;
}

// The lists have these sizes: six impedance forms, two scale entries, nine waveform forms, and one
// entry per layer. A layer count of zero or less yields an empty list.
std::vector<std::string> PlotTypeEntries(const Design& d, ListKind kind) {
    switch (kind) {
        case ListKind::ImpedanceForms: {
            std::vector<std::string> v;
            for (const auto& f : kImpedanceForms) v.push_back(f.entry);
            return v;
        }
        case ListKind::Scale:
            return {"Linear", "Log"};
        case ListKind::WaveformForms: {
            std::vector<std::string> v;
            for (const auto& f : kWaveformForms) v.push_back(f.entry);
            return v;
        }
        case ListKind::FaceLayers: {
            std::vector<std::string> v;
            // The number of entries is the smaller of NumFaceLayers and kMaxStackLayers, so a
            // design with more layers than the cap still lists only kMaxStackLayers.
            for (int n = 1; n <= d.NumFaceLayers && n <= kMaxStackLayers; ++n)
                v.push_back("Face Layer " + LeadingBlank(n));
            return v;
        }
        case ListKind::PiezoLayer:
            return {"Piezo Layer"};
        case ListKind::BackLayers: {
            std::vector<std::string> v;
            for (int n = 1; n <= d.NumBackLayers && n <= kMaxStackLayers; ++n)
                v.push_back("Back Layer " + LeadingBlank(n));
            return v;
        }
        default:
            return {};
    }
}

}  // namespace quellon
