// Plot engine state held by the session (plot number, list choices, working arrays, scales).
// The plot layer owns the procedures that act on it; the settings file reads and writes part of it.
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

constexpr int kPlotNumbers = 60;  // plot numbers 11..53 index PlotListIndex directly

struct PlotState {
    PlotState();

    // Remembered in the settings file
    int16_t PlotNo = 0;
    std::array<int16_t, kPlotNumbers> PlotListIndex{};
    int16_t FaceDispSel = 0, BackDispSel = 0;
    int16_t ReportDetail = 0, PhaseMode = 0, TitleFontIndex = 0;
    double LogRange = 0;
    float TimeWindowPct = 0, AmplWindowPct = 0;

    // Derived by a successful settings read
    int16_t LastPlotNo = 0;
    std::string CursorBlank;
    int16_t LastListIndex = 0;

    // Time display unit (GetTimeScale). Scale 0 means none chosen yet; GetTimeScale falls back to
    // seconds when it cannot choose and none was chosen before.
    std::string TimeUnitName;
    double TimeUnitScale = 0.0;

    // Selection
    std::string PlotTitle;
    Flag AmplAuto = kTrue;
    Flag SecondTrace = kTrue;
    Flag HasSpectrum = kFalse;

    // Plot-type list: entries and the selected index (-1 none)
    std::vector<std::string> PlotTypeList;
    int PlotTypeListIndex = -1;

    std::vector<Cpx> WorkData;   // kFreqCap points
    std::vector<Cpx> PlotData;   // kWfmCap points
    std::vector<Cpx> ImpulseData;
    std::vector<Cpx> ExciteData;
};

}  // namespace quellon
