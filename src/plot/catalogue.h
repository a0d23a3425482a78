// The catalogue of the 23 plots: number, title, plot-type list kind, source response, preparation
// steps and whether a second trace is drawn; and the entries of the six plot-type list kinds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quellon {

struct Design;
struct Session;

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

struct PlotInfo {
    int16_t number;
    const char* title;  // dispersion plots 51 and 53 append the layer number
    int16_t listKind;   // 1..6, see PlotTypeEntries
    PlotSource source;
    int16_t attenFactor;  // decibel factor of AttenCalc (10 or 20); 0 = no attenuation step
    int16_t attenPasses;  // 1 one way, 2 two way
    bool polar;           // PolarConvert
    bool delay;           // PhaseDelay
    PlotExtra extra;
    bool waveform;  // Waveform (inverse transform)
    bool convolve;  // Convolve with the excitation
    bool secondTrace;
};

// All 23 plots in menu order.
const std::vector<PlotInfo>& PlotCatalogue();
// The plot of that number, or nullptr.
const PlotInfo* FindPlot(int number);

// Plots drawn over time: 16, 17, 26, 27, 33, 34.
bool IsTimePlot(int number);
// The three-panel excitation-response plots: 17, 27, 34.
bool IsExcitationPlot(int number);
// Plots whose list entry is remembered in PlotListIndex: 11..17, 21..27, 31..34, 41, 42.
bool HasRememberedListIndex(int number);

// Entries of a plot-type list kind (1 impedance forms, 2 scale, 3 waveform forms, 4 face layers,
// 5 piezo, 6 back layers); any other kind gives no entries.
std::vector<std::string> PlotTypeEntries(const Design& d, int kind);

}  // namespace quellon
