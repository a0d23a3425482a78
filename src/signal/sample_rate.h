// Sample rate and time limits of the time record, the aliasing check, and Roundit (module FFT).
#pragma once

#include <cstdint>
#include <string>

#include "model/design.h"

namespace quellon {

struct Session;
class Host;

// FreqStep, SampleFreq, TimeStart, TMax and the frequency-limit texts from the design; with an
// excitation-response plot showing a calculated tone burst, regenerates the burst (unscaled) into
// the design's ExciteWfm: whole (samples 0 .. GenPoints, ExciteLastIndex = GenPoints, zeros after),
// or, when it cannot be generated, not at all (the stored samples stay). Standard trap "ERROR in
// SampleRate of FFT": a zero NumFreqPoints or sample rate stops it with the values computed so far
// kept. Returns true when every step succeeded.
[[nodiscard]] bool SampleRate(Session& s);

// The aliasing check run before every inverse transform: when 2 FreqHigh > SampleFreq, the
// eight-line warning (OK/Cancel, critical, Cancel default). abort is 0 to go on, -1 when the
// answer was not OK. A factor that divides by zero (NumTimePoints = 2 NumFreqPoints) is reported
// under the standard trap, no warning is shown and abort stays 0.
void ValidIFT(Session& s, Flag& abort);

// The warning's text for the current design (exposed for tests and the command line).
std::string AliasWarningText(Session& s);

// x cut toward zero to n decimals: Fix(x 10^n) 10^-n. Standard trap "ERROR in Roundit of FFT";
// returns 0 after an error.
double Roundit(Host& host, double x, int32_t n);

}  // namespace quellon
