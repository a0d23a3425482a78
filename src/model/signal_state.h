// Signal-processing state held by the session: time-record quantities, impulse and excitation
// responses, and the excitation dialog's working values.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/design.h"

namespace quellon {

struct SignalState {
    SignalState();

    // Written by SampleRate
    double FreqStep = 0, SampleFreq = 0, TimeStart = 0, TMax = 0;
    std::string FreqLowText, FreqHighText;

    // Time responses
    std::vector<double> ImpulseRe, ImpulseIm;  // kWfmCap
    Flag IFTAborted = kFalse;

    // Convolution outputs
    std::vector<double> ExcRespRe, ExcRespIm, ExciteIm;             // kWfmCap
    std::vector<double> ImpulseSpecDb, ExciteSpecDb, ExcRespSpecDb;  // kFreqCap
    int32_t SpecShift = 0;

    // Excitation dialog working values
    int16_t TempSource = 0;
    int16_t TempWaveType = 1;
    float TempFreq = 0, TempCycles = 0, TempDelay = 0, TempPhase = 0;
    int32_t TempLastIndex = 0;
    std::string TempFile, TempFileText;
    std::vector<double> ExciteTemp;  // kWfmCap
};

}  // namespace quellon
