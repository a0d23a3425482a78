// Sample rate and time limits of the time record, the aliasing check, and Roundit (module FFT).
#include "signal/sample_rate.h"

#include <algorithm>
#include <cmath>

#include "model/session.h"
#include "signal/classic_math.h"
#include "signal/excitation.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

bool IsExcitationResponsePlot(int16_t plotNo) { return plotNo == 17 || plotNo == 27 || plotNo == 34; }

double RounditRaw(double x, int32_t n) {
    const double scaled = CheckFinite(x * std::pow(10.0, n));
    return std::trunc(scaled) * std::pow(10.0, -n);
}

}  // namespace

void SampleRate(Session& s) {
    Trapped(s.host, "SampleRate", "FFT", [&] {
        const Design& d = s.design;
        SignalState& g = s.sig;
        const double span = d.FreqHigh - d.FreqLow;
        g.FreqStep = ClassicDiv(span, d.NumFreqPoints);
        g.SampleFreq = ClassicDiv(CheckFinite(span * d.NumTimePoints), d.NumFreqPoints);
        g.TimeStart = 0;
        g.TMax = ClassicDiv(static_cast<double>(d.NumTimePoints) - 1, g.SampleFreq);
        g.FreqLowText = Format(ClassicDiv(d.FreqLow, d.FreqUnitScale), "##0.##0");
        g.FreqHighText = Format(ClassicDiv(d.FreqHigh, d.FreqUnitScale), "##0.##0");

        if (IsExcitationResponsePlot(s.plot.PlotNo) && s.design.ExciteType == 1) {
            CopyExciteToTemp(s);
            CalcExciteWfm(s);
            Design& dw = s.design;
            const int32_t last = dw.ExciteLastIndex;
            if (last >= kWfmCap) Raise(kErrSubscript);
            const int32_t copied = std::max(last + 1, 0);
            std::copy_n(g.ExciteTemp.begin(), copied, dw.ExciteWfm.begin());
            std::fill(dw.ExciteWfm.begin() + copied, dw.ExciteWfm.end(), 0.0);
        }
    });
}

std::string AliasWarningText(Session& s) {
    const Design& d = s.design;
    const SignalState& g = s.sig;
    // The factor first: it is the part that can fail, before anything is shown.
    const double factor =
        Roundit(s.host, ClassicDiv(d.NumTimePoints, static_cast<double>(d.NumTimePoints) - 2.0 * d.NumFreqPoints), 3);
    const char* kEol = "\n\r";
    std::string t;
    t += "Frequency limits are currently " + GeneralNumber(ClassicDiv(d.FreqLow, d.FreqUnitScale)) + " to " +
         GeneralNumber(ClassicDiv(d.FreqHigh, d.FreqUnitScale)) + d.FreqUnitName + "." + kEol;
    t += "No. of points in frequency and time domains: " + GeneralNumber(d.NumFreqPoints) + "; " +
         GeneralNumber(d.NumTimePoints) + "." + kEol;
    t += "The resultant waveform sample rate is " + GeneralNumber(ClassicDiv(g.SampleFreq, d.FreqUnitScale)) +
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
        abort = kFalse;
        if (2.0 * s.design.FreqHigh > s.sig.SampleFreq) {
            const std::string text = AliasWarningText(s);
            const Answer a = s.host.MsgBox(text, kMbOkCancel | kMbCritical | kMbDefaultButton2, "WARNING:  ALIASING ERROR");
            if (a != Answer::Ok) abort = kTrue;
        }
    });
}

double Roundit(Host& host, double x, int32_t n) {
    double result = 0;
    Trapped(host, "Roundit", "FFT", [&] { result = RounditRaw(x, n); });
    return result;
}

}  // namespace quellon
