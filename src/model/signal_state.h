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

    // Convolve's working arrays (no result afterwards): the impulse response's spectrum, and the
    // real part of the excitation with its spectrum.
    std::vector<double> SpecWorkRe = std::vector<double>(kWfmCap);
    std::vector<double> SpecWorkIm = std::vector<double>(kWfmCap);
    std::vector<double> ExciteWork = std::vector<double>(kWfmCap);

    // Excitation dialog working values (CopyExciteToTemp fills them from the design)
    int16_t TempSource = 0;        // 0 none, 1 tone burst, 2 file
    int16_t TempWaveType = 1;      // 1 sine, 2 square
    float TempFreq = 0;            // Hz
    float TempCycles = 0;
    float TempDelay = 0;           // s
    float TempPhase = 0;           // degrees
    int32_t TempLastIndex = 0;     // L: the waveform is ExciteTemp(0..L)
    std::string TempFile, TempFileText;  // excitation file name and its first line
    std::vector<double> ExciteTemp;  // kWfmCap
};

}  // namespace quellon
