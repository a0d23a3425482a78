// Sample rate and time limits of the time record, the aliasing check, and Roundit (module FFT).
#include "signal/sample_rate.h"

#include <algorithm>
#include <cmath>

#include "model/session.h"
#include "util/checked_math.h"
#include "signal/excitation.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

// Plots 17, 27 and 34 are the excitation-response views, the same three that EnableConvolve turns
// into their impulse responses.
bool IsExcitationResponsePlot(int16_t plotNo) { return plotNo == 17 || plotNo == 27 || plotNo == 34; }

// Cuts toward zero rather than rounding: x = 1.23456 with n = 3 scales to 1234.56, truncates to
// 1234 and returns 1.234, and -1.23456 gives -1.234. CheckFinite raises when the scaled value
// overflows.
double RounditRaw(double x, int32_t n) {
    const double scaled = CheckFinite(x * std::pow(10.0, n));
    return std::trunc(scaled) * std::pow(10.0, -n);
}

}  // namespace

// Example: FreqLow 0, FreqHigh 1000, NumFreqPoints 100 and NumTimePoints 256 give FreqStep 10,
// SampleFreq 1000 x 256 / 100 = 2560 and TMax 255 / 2560, about 0.0996 s.
bool SampleRate(Session& s) {
    // Starts true, so when no burst is involved the result depends only on the trap.
    bool burstOk = true;
    const bool ok = Trapped(s.host, "SampleRate", "FFT", [&] {
        const Design& d = s.design;
        SignalState& g = s.sig;
        const double span = d.FreqHigh - d.FreqLow;
        g.FreqStep = CheckedDiv(span, d.NumFreqPoints);
        // The product is checked before the division, so an overflowing span x NumTimePoints
        // raises here.
        g.SampleFreq = CheckedDiv(CheckFinite(span * d.NumTimePoints), d.NumFreqPoints);
        g.TimeStart = 0;
        g.TMax = CheckedDiv(static_cast<double>(d.NumTimePoints) - 1, g.SampleFreq);
        g.FreqLowText = Format(CheckedDiv(d.FreqLow, d.FreqUnitScale), "##0.##0");
        g.FreqHighText = Format(CheckedDiv(d.FreqHigh, d.FreqUnitScale), "##0.##0");

        // Only the calculated tone burst (ExciteType 1) is regenerated; a burst read from a file
        // keeps its stored samples.
        if (IsExcitationResponsePlot(s.plot.PlotNo) && s.design.ExciteType == 1) {
            // The burst is regenerated whole or not at all: a generator that failed leaves the
            // design's stored samples, never a mix with samples of an earlier waveform.
            burstOk = CopyExciteToTemp(s) && CalcExciteWfm(s);
            const int32_t last = g.TempLastIndex;
            // The index is bounds-checked before copying, so a generator result that would not fit
            // ExciteWfm leaves the design unchanged.
            if (burstOk && last >= 0 && last < kWfmCap) {
                Design& dw = s.design;
                std::copy_n(g.ExciteTemp.begin(), last + 1, dw.ExciteWfm.begin());
                // Zeroing past the new last index means no sample of a longer earlier waveform
                // survives.
                std::fill(dw.ExciteWfm.begin() + last + 1, dw.ExciteWfm.end(), 0.0);
                dw.ExciteLastIndex = last;
                dw.GenPoints = last;
            }
        }
    });
    return ok && burstOk;
}

std::string AliasWarningText(Session& s) {
    const Design& d = s.design;
    const SignalState& g = s.sig;
    // The factor first: it is the part that can fail, before anything is shown.
    const double factor =
        Roundit(s.host, CheckedDiv(d.NumTimePoints, static_cast<double>(d.NumTimePoints) - 2.0 * d.NumFreqPoints), 3);
    const char* kEol = "\n\r";
    std::string t;
    t += "Frequency limits are currently " + GeneralNumber(CheckedDiv(d.FreqLow, d.FreqUnitScale)) + " to " +
         GeneralNumber(CheckedDiv(d.FreqHigh, d.FreqUnitScale)) + d.FreqUnitName + "." + kEol;
    t += "No. of points in frequency and time domains: " + GeneralNumber(d.NumFreqPoints) + "; " +
         GeneralNumber(d.NumTimePoints) + "." + kEol;
    t += "The resultant waveform sample rate is " + GeneralNumber(CheckedDiv(g.SampleFreq, d.FreqUnitScale)) +
         d.FreqUnitName + "." + kEol;
    t += std::string("The time waveform will be undersampled, which will result in aliasing.") + kEol;
    t += std::string("To avoid undersampling, you must enter an upper frequency limit which is") + kEol;
    t += "at least " + GeneralNumber(factor) + " x (lower frequency limit).  Using a factor of 2 x (lower" + kEol;
    t += std::string("limit) will result in a more satisfactory waveform plot in most cases.") + kEol + kEol;
    t += "Choose OK to continue, Cancel to exit.";
    return t;
}

void ValidIFT(Session& s, Flag& abort) {
    Trapped(s.host, "ValidIFT", "FFT", [&] {
        // Cleared first, so abort is 0 when no warning is needed and when building the text fails.
        abort = kFalse;
        // Example: FreqHigh 1000 against SampleFreq 2560 gives 2000 < 2560, so no warning is
        // shown.
        if (2.0 * s.design.FreqHigh > s.sig.SampleFreq) {
            const std::string text = AliasWarningText(s);
            const Answer a = s.host.MsgBox(text, kMbOkCancel | kMbCritical | kMbDefaultButton2, "WARNING:  ALIASING ERROR");
            if (a != Answer::Ok) abort = kTrue;
        }
    });
}

// Starts at 0, so a trapped fault in RounditRaw returns 0.
double Roundit(Host& host, double x, int32_t n) {
    double result = 0;
    Trapped(host, "Roundit", "FFT", [&] { result = RounditRaw(x, n); });
    return result;
}

}  // namespace quellon
