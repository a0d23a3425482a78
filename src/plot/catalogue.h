// The catalogue of the 23 plots: number and name, title, plot-type list kind, source response,
// preparation steps, second trace, statistics and axis names; and the entries of the six
// plot-type list kinds. Scaling, conversions, labels and selection read these rows instead of
// testing plot numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quellon {

struct Design;
struct Session;
struct PlotState;

// The response copied into WorkData before the preparation steps.
enum class PlotSource {
    ZinElec,      // (ZinElecRe, ZinElecIm)
    ElecRefl,     // (Z - XmtrZ) / (Z + XmtrZ), Z the electrical input impedance
    EffTx,        // (EffTx, 0)
    TxTF,         // (TxTFRe, TxTFIm)
    ZinAc,        // (ZinAcRe, ZinAcIm)
    AcRefl,       // (Zac - ZL) / (Zac + ZL), ZL the effective front load
    EffRx,        // (EffRx, 0)
    RxTFDoubled,  // (2 RxTFRe, 2 RxTFIm): per MPa of incident pressure
    RxTF,         // (RxTFRe, RxTFIm), not doubled
    TwoWay,       // (TwoWayTFRe, TwoWayTFIm)
    LoadFront,    // (LoadFrontRe, LoadFrontIm)
    LoadBack,     // (LoadBackRe, LoadBackIm)
    DispFace,     // (VelDispData slot FaceDispSel, 0)
    DispPiezo,    // (VelDispData slot 0, 0)
    DispBack,     // (VelDispData slot BackDispSel, 0)
};

// A step that follows the attenuation and polar steps.
enum class PlotExtra { None, TxPowerRatio, RxPowerRatio, InsertionLoss };

// The plots by name. The values are the plot numbers the View menu, the settings file, the
// command line and PlotNo use.
enum class PlotId : int16_t {
    ElecImpedance = 11,        // electrical input impedance
    ElecReflection = 12,       // voltage reflection coefficient
    TxEfficiency = 13,         // transmit efficiency
    TxTransfer = 14,           // transmit transfer function
    TxPower = 15,              // transmit power transfer function
    TxImpulse = 16,            // transmit impulse response
    TxExcitation = 17,         // transmit excitation response
    AcImpedance = 21,          // acoustical input impedance
    AcReflection = 22,         // pressure reflection coefficient
    RxEfficiency = 23,         // receive efficiency
    RxTransfer = 24,           // receive transfer function
    RxPower = 25,              // receive power transfer function
    RxImpulse = 26,            // receive impulse response
    RxExcitation = 27,         // receive excitation response
    TwoWayTransfer = 31,       // two-way transfer function
    InsertionLoss = 32,        // two-way insertion loss
    PulseEcho = 33,            // pulse-echo impulse response
    PulseEchoExcitation = 34,  // pulse-echo excitation response
    FrontLoad = 41,            // front port acoustic load impedance
    BackLoad = 42,             // rear port acoustic load impedance
    DispFace = 51,             // velocity dispersion in a face layer
    DispPiezo = 52,            // velocity dispersion in the piezoelectric layer
    DispBack = 53,             // velocity dispersion in a back layer
};

constexpr int16_t PlotNumber(PlotId id) { return static_cast<int16_t>(id); }
constexpr bool IsPlot(int number, PlotId id) { return number == PlotNumber(id); }

// The plot-type list a plot offers.
enum class ListKind : int16_t {
    None = 0,
    ImpedanceForms = 1,  // "Z, Theta" .. "Log Y, Theta"
    Scale = 2,           // "Linear", "Log"
    WaveformForms = 3,   // "Waveform" .. "Log Envel & Spectrum"
    FaceLayers = 4,      // "Face Layer  1" .. one per face layer
    PiezoLayer = 5,      // "Piezo Layer"
    BackLayers = 6,      // "Back Layer  1" .. one per back layer
};

// The entries of the "Linear"/"Log" list by position.
enum class ScaleForm : int { Linear = 0, Log = 1 };

// An entry of the impedance forms: which quantity, in which form.
struct ImpedanceForm {
    const char* entry;
    bool admittance;  // Y = 1 / Z instead of Z
    bool polar;       // magnitude and phase (else real and imaginary part)
    bool decibels;    // the magnitude in decibels
    const char* leftName;
    const char* rightName;
};

// How a waveform form draws its first trace.
enum class WaveShape { Signed, Envelope, LogEnvelope };
// What a waveform form draws as its second trace.
enum class WaveSecond { None, Imaginary, Magnitude, Spectrum };
// An entry of the waveform forms.
struct WaveformForm {
    const char* entry;
    WaveShape shape;
    WaveSecond second;
};

// The impedance form or waveform form at a list position, or nullptr beyond the list.
const ImpedanceForm* FindImpedanceForm(int entry);
const WaveformForm* FindWaveformForm(int entry);

// What the right-hand axis names of a frequency plot follow.
enum class RightNames {
    Kept,       // single trace: the names stay as they are
    Theta,      // "Theta" in "Degrees"
    PhaseMode,  // "Theta" in "Degrees", or "Delay" in "sec" in delay mode
};

// Axis names and units of a plot. Impedance plots take theirs from the form and the two units;
// waveform plots name the right axis after the form.
struct AxisNames {
    const char* left;        // the left axis name of the linear entries
    const char* unit;        // its unit; of an impedance, the impedance unit
    const char* leftLog;     // the left axis name of the decibel entries
    const char* unitLog;     // their unit; of an impedance, the admittance unit
    RightNames right;        // frequency plots of the scale list
    const char* peakUnit;    // waveform plots: the unit after the peak value ("" otherwise)
    const char* exciteUnit;  // excitation-response plots: the unit of the excitation panel
};

struct PlotInfo {
    int16_t number;
    const char* title;  // dispersion plots 51 and 53 append the layer number
    ListKind listKind;
    PlotSource source;
    int16_t attenFactor;  // decibel factor of AttenCalc (10 or 20); 0 = no attenuation step
    int16_t attenPasses;  // 1 one way, 2 two way
    bool polar;           // PolarConvert
    bool delay;           // PhaseDelay
    PlotExtra extra;
    bool waveform;  // Waveform (inverse transform)
    bool convolve;  // Convolve with the excitation
    bool secondTrace;
    int16_t decibelFactor;  // the scale list's "Log": 20 log10 of an amplitude, 10 log10 of a power
    bool statistics;        // centre frequency and bandwidth are shown (not for reflections)
    AxisNames axes;

    PlotId id() const { return static_cast<PlotId>(number); }
    bool Is(PlotId p) const { return id() == p; }
};

// All 23 plots in menu order.
const std::vector<PlotInfo>& PlotCatalogue();
// The plot of that number, or nullptr.
const PlotInfo* FindPlot(int number);
const PlotInfo& PlotOf(PlotId id);

// Plots drawn over time: 16, 17, 26, 27, 33, 34.
bool IsTimePlot(int number);
// The three-panel excitation-response plots: 17, 27, 34.
bool IsExcitationPlot(int number);
// Plots whose list entry is remembered in PlotListIndex: those of the impedance, scale and
// waveform lists (11..17, 21..27, 31..34, 41, 42). The dispersion plots remember their layer.
bool HasRememberedListIndex(int number);

// Back layer k of the dispersion plot has dispersion slot kBackDispSlotBase + k (BackDispSel).
constexpr int16_t kBackDispSlotBase = 11;

// The dispersion slot a dispersion plot shows (face layer FaceDispSel, slot 0 of the
// piezoelectric layer, back slot BackDispSel); -1 for the other plots.
int DispersionSlot(const PlotInfo& info, const PlotState& p);

// The title drawn above the plot: the catalogue's, with the layer number of a face or back layer.
std::string PlotTitleOf(const PlotInfo& info, const PlotState& p);

// Entries of a plot-type list kind; ListKind::None (and any value beyond the kinds) gives none.
std::vector<std::string> PlotTypeEntries(const Design& d, ListKind kind);

}  // namespace quellon
