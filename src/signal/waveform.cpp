// Time responses from stored transfer functions (module FFT).
#include "signal/waveform.h"

#include <algorithm>
#include <cmath>

#include "model/session.h"
#include "util/checked_math.h"
#include "signal/fft.h"
#include "signal/sample_rate.h"
#include "util/error.h"

namespace quellon {

void Waveform(Session& s) {
    Trapped(s.host, "Waveform", "FFT", [&] {
        SignalState& g = s.sig;
        ValidIFT(s, g.IFTAborted);
        // When the warning is cancelled, the impulse arrays and the time record stay as they were.
        if (g.IFTAborted != 0) return;
        const int32_t nt = s.design.NumTimePoints;
        const int32_t nf = s.design.NumFreqPoints;
        if (nt > kWfmCap) Raise(kErrSubscript);
        // Only the first nt entries are cleared. A negative count clears none, and bins above nf
        // stay zero for the transform.
        std::fill_n(g.ImpulseRe.begin(), std::max(nt, 0), 0.0);
        std::fill_n(g.ImpulseIm.begin(), std::max(nt, 0), 0.0);
        if (nf > kMaxFreqPoints) Raise(kErrSubscript);
        const std::vector<Cpx>& work = s.plot.WorkData;
        // The loop includes nf, so nf + 1 bins (0..nf) are read, and WorkData must hold at least
        // that many. Each bin is doubled.
        for (int32_t k = 0; k <= nf; ++k) {
            g.ImpulseRe[k] = CheckFinite(2 * work[k].re);
            g.ImpulseIm[k] = CheckFinite(2 * work[k].im);
        }
        WaveformIFT(s);
    });
}

// The inverse transform of nt points runs in place. When FreqLow is above 1E-5, each sample is
// then multiplied by e^(i n omega), which moves the band up from 0 to FreqLow.
void WaveformIFT(Session& s) {
    Trapped(s.host, "WaveformIFT", "FFT", [&] {
        const Design& d = s.design;
        SignalState& g = s.sig;
        const int32_t nt = d.NumTimePoints;
        // FFTInvCalc reports its own faults. On failure the arrays are left untouched, and the
        // frequency shift below still runs.
        FFTInvCalc(s.host, g.ImpulseRe, g.ImpulseIm, nt);
        if (d.FreqLow > 0.00001) {
            // This reduces to 2 pi FreqLow / SampleFreq radians per sample. For example, FreqLow
            // 500 with SampleFreq 2560 gives about 1.227.
            const double omega = CheckedDiv(d.FreqLow * 6.28318530717958 * d.NumFreqPoints,
                                            (d.FreqHigh - d.FreqLow) * nt);
            if (nt > kWfmCap) Raise(kErrSubscript);
            double* re = g.ImpulseRe.data();
            double* im = g.ImpulseIm.data();
            for (int32_t n = 0; n < nt; ++n) {
                const double phi = n * omega;
                const double c = std::cos(phi), sn = std::sin(phi);
                const double a = re[n], b = im[n];
                // This is the complex product (a + ib)(c + i sn), with each part checked for
                // overflow.
                re[n] = CheckFinite(c * a - sn * b);
                im[n] = CheckFinite(c * b + sn * a);
            }
        }
    });
}

}  // namespace quellon
