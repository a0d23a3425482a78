// The excitation response: spectral product of the excitation and the impulse response (module FFT).
#include "signal/convolve.h"

#include <algorithm>
#include <cmath>

#include "model/session.h"
#include "signal/classic_math.h"
#include "signal/fft.h"
#include "signal/log10.h"
#include "util/error.h"

namespace quellon {

void Convolve(Session& s) {
    Trapped(s.host, "Convolve", "FFT", [&] {
        const Design& d = s.design;
        SignalState& g = s.sig;
        const int32_t n = d.NumTimePoints;
        const int32_t nf = d.NumFreqPoints;
        if (n > kWfmCap) Raise(kErrSubscript);
        const int32_t nUsed = std::max(n, 0);

        std::copy_n(g.ImpulseRe.begin(), nUsed, g.SpecWorkRe.begin());
        std::copy_n(g.ImpulseIm.begin(), nUsed, g.SpecWorkIm.begin());
        std::copy_n(d.ExciteWfm.begin(), nUsed, g.ExciteWork.begin());
        std::fill_n(g.ExciteIm.begin(), nUsed, 0.0);

        int32_t shift = 0;
        int32_t endBin = nf;
        if (d.FreqLow > 0.00001) {
            shift = ToLong(std::floor(ClassicDiv(n * d.FreqLow, g.SampleFreq) + 0.5));
            endBin = shift + nf;  // both well inside 32 bits: |shift| < 2^31, nf <= 16000 checked below
        }
        g.SpecShift = shift;

        FFTCalc(s.host, g.SpecWorkRe, g.SpecWorkIm, n);
        FFTCalc(s.host, g.ExciteWork, g.ExciteIm, n);

        if (nf > kMaxFreqPoints) Raise(kErrSubscript);
        std::fill_n(g.ImpulseSpecDb.begin(), std::max(nf + 1, 0), 0.0);
        std::fill_n(g.ExciteSpecDb.begin(), std::max(nf + 1, 0), 0.0);
        std::fill_n(g.ExcRespSpecDb.begin(), std::max(nf + 1, 0), 0.0);

        if (shift > kWfmCap) Raise(kErrSubscript);
        std::fill_n(g.ExcRespRe.begin(), std::max(shift, 0), 0.0);
        std::fill_n(g.ExcRespIm.begin(), std::max(shift, 0), 0.0);

        if (shift <= endBin) {
            // A band that reaches past the record (the user went on at the aliasing warning) or
            // past the arrays is the classic subscript error; bins from n up to the end are not
            // part of the transform and read as zero rather than as stale data.
            if (shift < 0 || endBin >= kWfmCap) Raise(kErrSubscript);
            for (int32_t b = std::max(n, shift); b <= endBin; ++b) {
                g.SpecWorkRe[b] = g.SpecWorkIm[b] = 0;
                g.ExciteWork[b] = g.ExciteIm[b] = 0;
            }
        }
        for (int32_t b = shift; b <= endBin; ++b) {
            const double hr = g.SpecWorkRe[b], hi = g.SpecWorkIm[b];
            const double er = g.ExciteWork[b], ei = g.ExciteIm[b];
            const double rr = CheckFinite(er * hr - ei * hi);
            const double ri = CheckFinite(er * hi + ei * hr);
            g.ExcRespRe[b] = rr;
            g.ExcRespIm[b] = ri;
            const int32_t k = b - shift;
            g.ImpulseSpecDb[k] = 10 * PlotLog10(CheckFinite(hr * hr + hi * hi));
            g.ExciteSpecDb[k] = 10 * PlotLog10(CheckFinite(er * er + ei * ei));
            g.ExcRespSpecDb[k] = 10 * PlotLog10(CheckFinite(rr * rr + ri * ri));
        }
        for (int32_t b = std::max(endBin + 1, 0); b < n; ++b) {
            g.ExcRespRe[b] = 0;
            g.ExcRespIm[b] = 0;
        }

        // One-sided excitation spectrum: its inverse is the analytic excitation, whose imaginary
        // part is the Hilbert transform of the stored waveform.
        const int32_t halfN = n / 2;
        for (int32_t b = std::max(halfN, 0); b < n; ++b) g.ExciteWork[b] = g.ExciteIm[b] = 0;
        for (int32_t b = 0; b < halfN; ++b) {
            g.ExciteWork[b] = 2 * g.ExciteWork[b];
            g.ExciteIm[b] = 2 * g.ExciteIm[b];
        }
        FFTInvCalc(s.host, g.ExciteWork, g.ExciteIm, n);
        FFTInvCalc(s.host, g.ExcRespRe, g.ExcRespIm, n);
    });
}

}  // namespace quellon
