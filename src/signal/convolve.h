// The excitation response: spectral product of the excitation and the impulse response (module FFT).
#pragma once

namespace quellon {

struct Session;

// Runs right after a successful Waveform for the excitation-response plots. From sig.ImpulseRe /
// ImpulseIm and design.ExciteWfm (first NumTimePoints samples) it writes the analytic excitation
// response (ExcRespRe / ExcRespIm), the Hilbert transform of the excitation (ExciteIm), the band's
// position in the transform grid (SpecShift) and the power spectra in dB over the design band
// (ImpulseSpecDb, ExciteSpecDb, ExcRespSpecDb, 0..NumFreqPoints; a zero power gives -380 dB).
// The convolution is circular over the record. Standard trap "ERROR in Convolve of FFT".
void Convolve(Session& s);

}  // namespace quellon
