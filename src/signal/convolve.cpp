// The excitation response: spectral product of the excitation and the impulse response (module FFT).
#include "signal/convolve.h"

#include <algorithm>
#include <cmath>

#include "model/session.h"
#include "model/design_validity.h"
#include "util/checked_math.h"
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

        // The band's first and last bin of the record. A valid grid (0 <= FreqLow < FreqHigh, 2 to
        // 16000 points) gives 0 <= shift; a band that ends beyond the arrays is refused before any
        // bin index is formed, so no index arithmetic can overflow.
        const FrequencyGrid grid = FrequencyGrid::Of(d);
        if (nf > kMaxFreqPoints) Raise(kErrSubscript);
        int32_t shift = 0;
        if (grid.low > 0.00001) {
            const double first = std::floor(CheckedDiv(n * grid.low, g.SampleFreq) + 0.5);
            if (!(first >= 0 && first + nf < kWfmCap)) Raise(kErrSubscript);
            shift = static_cast<int32_t>(first);
        }
        const int32_t endBin = shift + nf;
        g.SpecShift = shift;

        FFTCalc(s.host, g.SpecWorkRe, g.SpecWorkIm, n);
        FFTCalc(s.host, g.ExciteWork, g.ExciteIm, n);

        std::fill_n(g.ImpulseSpecDb.begin(), std::max(nf + 1, 0), 0.0);
        std::fill_n(g.ExciteSpecDb.begin(), std::max(nf + 1, 0), 0.0);
        std::fill_n(g.ExcRespSpecDb.begin(), std::max(nf + 1, 0), 0.0);

        if (shift > kWfmCap) Raise(kErrSubscript);
        std::fill_n(g.ExcRespRe.begin(), std::max(shift, 0), 0.0);
        std::fill_n(g.ExcRespIm.begin(), std::max(shift, 0), 0.0);

        if (shift <= endBin) {
            // A band that reaches past the record (the user went on at the aliasing warning) is
            // kept inside the arrays above; bins from n up to the end are not part of the
            // transform and read as zero rather than as stale data.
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
