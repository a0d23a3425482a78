// Plot engine state held by the session: plot number and list choices, working arrays, statistics
// tables, axis scales and labels. The plot layer owns the procedures that act on it; the settings
// file reads and writes part of it.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"

namespace quellon {

struct Cpx {
    double re = 0, im = 0;
};

// An electrical impedance at its own frequencies (a measurement): shown over the model's impedance.
struct ImpedanceTrace {
    std::string name;            // the legend's text
    std::vector<double> freqHz;  // strictly increasing
    std::vector<double> re, im;  // ohm
    bool empty() const { return freqHz.empty(); }
    size_t size() const { return freqHz.size(); }
};

// A curve drawn over the current plot in a second colour, with the plot's axes and form.
struct OverlayTrace {
    std::string name;            // the legend's text
    std::vector<double> xHz;     // frequency of each pair
    std::vector<Cpx> pairs;      // (y1, y2) in the units of PlotData
    std::vector<Cpx> onGrid;     // the same at the design's grid points 0..NumFreqPoints; NaN outside
};

constexpr int kPlotNumbers = 60;  // plot numbers 11..53 index PlotListIndex directly

// The values of the bundled settings file (data/PZSETUP): where every session starts, and what the
// settings writer puts in place of a value the settings reader would refuse.
struct SettingsDefaults {
    static constexpr int16_t kPlotNo = 14;
    static constexpr int16_t kFaceDispSel = 1;
    static constexpr int16_t kBackDispSel = 12;
    static constexpr int16_t kReportDetail = 1;
    static constexpr int16_t kPhaseMode = 0;
    static constexpr int16_t kTitleFontIndex = 1;
    static constexpr double kLogRange = 60;
    static constexpr float kTimeWindowPct = 15;
    static constexpr float kAmplWindowPct = 100;
    // Display forms of the bundled file: entry 1 for plots 14, 15, 24, 25, 31 and 32, else entry 0.
    static constexpr std::array<int16_t, kPlotNumbers> PlotListIndex() {
        std::array<int16_t, kPlotNumbers> a{};
        for (int plot : {14, 15, 24, 25, 31, 32}) a[plot] = 1;
        return a;
    }
};

// Statistics tables of text cells (rows x columns), shown by the statistics grids.
constexpr int kCFBWRows = 6, kCFBWCols = 4;
constexpr int kPulseWidthRows = 5, kPulseWidthCols = 2;
using CFBWTableType = std::array<std::array<std::string, kCFBWCols>, kCFBWRows>;
using PulseWidthTableType = std::array<std::array<std::string, kPulseWidthCols>, kPulseWidthRows>;

struct PlotState {
    PlotState();

    // ---- Remembered in the settings file -------------------------------------------------
    // A session starts from the bundled settings file's values (SettingsDefaults), so a settings
    // file that is missing or damaged leaves every choice the program can show.
    int16_t PlotNo = SettingsDefaults::kPlotNo;          // current plot number (11..53)
    std::array<int16_t, kPlotNumbers> PlotListIndex = SettingsDefaults::PlotListIndex();  // per plot number
    int16_t FaceDispSel = SettingsDefaults::kFaceDispSel;  // face layer of plot 51 = its dispersion slot (1..10)
    int16_t BackDispSel = SettingsDefaults::kBackDispSel;  // dispersion slot of plot 53: back layer k is 11 + k
    int16_t ReportDetail = SettingsDefaults::kReportDetail;  // 1 full, 2 partial input report
    int16_t PhaseMode = SettingsDefaults::kPhaseMode;        // 0 phase within +/-180, 1 unwrapped, 2 delay
    int16_t TitleFontIndex = SettingsDefaults::kTitleFontIndex;  // title text 8 + 2 x index points
    double LogRange = SettingsDefaults::kLogRange;               // dB range of logarithmic axes (1..200)
    float TimeWindowPct = SettingsDefaults::kTimeWindowPct;  // % of the time record shown when TimeAuto (0.25..99.5)
    float AmplWindowPct = SettingsDefaults::kAmplWindowPct;  // % of the span used by amplitude autoscale (5..100)

    // ---- Derived by a successful settings read -------------------------------------------
    int16_t LastPlotNo = 0;     // plot number of the previous PlotSelect
    std::string CursorBlank;    // 102 blanks: erases the cursor readout
    int16_t LastListIndex = 0;  // list entry chosen last; -1 after the settings read

    // Whether a choice in the plot-type list (and the display dialogs) rewrites the settings
    // file. The desktop leaves it on; the command line turns it off and never writes settings.
    bool WriteSettingsOnChange = true;

    // ---- Selection (PlotSelect) ----------------------------------------------------------
    std::string PlotTitle;      // drawn above the graph, used by the exports
    Flag AmplAuto = kTrue;      // automatic amplitude scaling
    Flag FreqAuto = kTrue;      // automatic frequency window
    Flag TimeAuto = kTrue;      // automatic time window (TimeWindowPct of the record)
    Flag SecondTrace = kTrue;   // a second trace on the right-hand axis
    Flag HasSpectrum = kFalse;  // a waveform plot also shows its spectrum

    // Plot-type list: entries and the selected index (-1 none). The window's list mirrors it.
    std::vector<std::string> PlotTypeList;
    int PlotTypeListIndex = -1;

    // ---- Conversion (PlotConvertDataType) ------------------------------------------------
    // WorkData: prepared response, points 0..NumFreqPoints; (Re, Im), or (magnitude, phase in
    // degrees) after PolarConvert, or (magnitude, delay in s) after PhaseDelay with delay mode.
    std::vector<Cpx> WorkData;     // kFreqCap points
    std::vector<Cpx> PlotData;     // kWfmCap pairs (y1 left axis, y2 right axis) that are drawn
    std::vector<Cpx> ImpulseData;  // kWfmCap: impulse panel of the excitation-response plots
    std::vector<Cpx> ExciteData;   // kWfmCap: excitation panel of the excitation-response plots
    std::vector<double> StatData = std::vector<double>(kWfmCap);  // linear magnitudes for the statistics
    // The spectrum magnitudes of a waveform plot's spectrum forms, for their centre-frequency
    // statistics (StatData keeps the pulse-width input).
    std::vector<double> SpectrumStat = std::vector<double>(kFreqCap);

    Flag LogScale = kFalse;        // y1 is in decibels
    Flag ShowCFBW = kFalse;        // centre frequency / bandwidth statistics are valid
    Flag ShowPulseWidth = kFalse;  // pulse width statistics are valid
    Flag ShowAtten = kFalse;       // the attenuation frame may be shown (with AttenEnable)

    // ---- Statistics (CFBWCalc, PulseWidthCalc) -------------------------------------------
    // CFBWTable: rows 0 and 1 the grid's titles, row 2 units, rows 3..5 one per level.
    // PulseWidthTable: row 0 titles, row 1 units, rows 2..4 one per level.
    CFBWTableType CFBWTable{{{"Level", "Center", "Band", "Band"}, {"", "Freq", "Width", "Width"}}};
    PulseWidthTableType PulseWidthTable{{{"Level", "Width"}}};
    float PeakAmpl = 0;     // peak magnitude of the last waveform analysed
    float ImpulsePeak = 0;  // impulse peak kept for the excitation-response plots

    // Peak description of the current waveform plot (kept for the exports) and the text of the
    // main window's peak caption label (one or two lines).
    std::string PeakText;
    std::string PeakCaption = "Peak ampl = 00.00 dB re 1V/V";

    // ---- Axis scaling --------------------------------------------------------------------
    float Y1Max = 0, Y1Min = 0, Y2Max = 0, Y2Min = 0;        // amplitude ranges, left and right
    float Y1Engr = 1, Y2Engr = 1;                            // engineering multipliers (powers of 1000)
    std::string Y1Prefix, Y2Prefix;                          // their prefixes ("m", "K", ...)
    std::string Y1MaxText, Y1MinText, Y2MaxText, Y2MinText;  // value / multiplier, "##0.##0"

    std::string LeftName, LeftUnit, RightName, RightUnit;  // axis names and units
    std::string PeakUnit;                                  // unit after a waveform's peak

    int32_t PlotFirst = 0, PlotLast = 0;  // first and last point index shown (x window)
    float FStart = 0, FStop = 0;          // frequency window, Hz
    std::string FStartText, FStopText;
    double TStart = 0, TStop = 0;  // time window, s
    std::string TStartText, TStopText, TMaxText;

    // Time display unit (GetTimeScale). Scale 0 means none chosen yet; GetTimeScale falls back to
    // seconds when it cannot choose and none was chosen before.
    std::string TimeUnitName;
    double TimeUnitScale = 0.0;
    // ---- Overlays (session state, never saved with the design) ---------------------------
    ImpedanceTrace Measured;             // a measured electrical impedance, empty when none
    std::vector<OverlayTrace> Overlays;  // what the current plot and form draw over the model
};

}  // namespace quellon
