// Time responses from stored transfer functions (module FFT).
#pragma once

namespace quellon {

struct Session;

// The analytic time response of the transfer function in session.plot.WorkData(0..NumFreqPoints)
// into sig.ImpulseRe / ImpulseIm (0..NumTimePoints-1): the aliasing check, the one-sided spectrum
// doubled at the start of the record, the inverse transform and the band-offset correction. When
// the user cancels at the aliasing warning sig.IFTAborted is -1 and the arrays are untouched.
// Standard trap "ERROR in Waveform of FFT".
void Waveform(Session& s);

// The second half of Waveform, in place on ImpulseRe / ImpulseIm: inverse transform, then each
// sample n times e^(i n w), w = 2 pi FreqLow / SampleFreq, when FreqLow > 0.00001 Hz. Standard trap
// "ERROR in WaveformIFT of FFT" (FreqHigh = FreqLow divides by zero).
void WaveformIFT(Session& s);

}  // namespace quellon
