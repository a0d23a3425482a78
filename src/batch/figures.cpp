// Centre frequency, bandwidths, insertion loss, pulse length, sensitivity and impedance of a design.
#include "batch/figures.h"

#include <cmath>
#include <limits>

#include "plot/statistics.h"
#include "signal/fft.h"
#include "util/error.h"

namespace quellon::batch {

namespace {

constexpr const char* kNames[kFigureCount] = {
    "centre_frequency_hz", "bandwidth_6db_percent", "bandwidth_20db_percent", "insertion_loss_db",
    "pulse_length_20db_s", "tx_sensitivity_pa_per_v", "impedance_re_ohm", "impedance_im_ohm",
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Linear interpolation of a over the grid at frequency f (held at the ends).
double At(const Design& d, const FreqArray& a, double f) {
    const int n = d.NumFreqPoints;
    const double step = (d.FreqHigh - d.FreqLow) / n;
    double pos = (f - d.FreqLow) / step;
    if (!(pos > 0)) return a[0];
    if (pos >= n) return a[n];
    const int i = static_cast<int>(pos);
    const double t = pos - i;
    return a[i] + t * (a[i + 1] - a[i]);
}

}  // namespace

const char* FigureName(Figure f) { return kNames[static_cast<int>(f)]; }

bool FigureByName(const std::string& name, Figure& out) {
    for (int i = 0; i < kFigureCount; ++i)
        if (name == kNames[i]) {
            out = static_cast<Figure>(i);
            return true;
        }
    return false;
}

std::vector<Figure> AllFigures() {
    std::vector<Figure> v;
    for (int i = 0; i < kFigureCount; ++i) v.push_back(static_cast<Figure>(i));
    return v;
}

FigureCalculator::FigureCalculator() : mag_(kFreqCap) {}

FigureValues FigureCalculator::Calculate(const Design& d, bool withPulse) {
    FigureValues out;
    out.fill(kNaN);
    calc::CalcResponses(d, r_);
    const int n = d.NumFreqPoints;
    const double step = (d.FreqHigh - d.FreqLow) / n;
    double peak = 0;
    for (int i = 0; i <= n; ++i) {
        // sqrt of the square sum: these magnitudes are far from overflow, and hypot costs several times more.
        mag_[i] = std::sqrt(r_.TwoWayTFRe[i] * r_.TwoWayTFRe[i] + r_.TwoWayTFIm[i] * r_.TwoWayTFIm[i]);
        if (mag_[i] > peak) peak = mag_[i];
    }
    out[int(Figure::ImpedanceRe)] = At(d, r_.ZinElecRe, d.DesignFreq);
    out[int(Figure::ImpedanceIm)] = At(d, r_.ZinElecIm, d.DesignFreq);
    if (!(peak > 0) || !std::isfinite(peak)) return out;
    out[int(Figure::InsertionLossDb)] = 20 * std::log10(0.25 / peak);
    // The bands as the statistics panel finds them: the outermost crossings of the level.
    for (const auto& [level, fig] : {std::pair{0.5, Figure::Bandwidth6dB}, std::pair{0.1, Figure::Bandwidth20dB}}) {
        float low, high;
        CrossLevel(mag_, 0, n, level * peak, low, high);
        if (low > high) continue;
        const double fl = d.FreqLow + low * step, fh = d.FreqLow + high * step;
        const double centre = (fl + fh) / 2;
        if (centre > 0) out[int(fig)] = (fh - fl) / centre * 100;
        if (fig == Figure::Bandwidth6dB) {
            out[int(Figure::CentreHz)] = centre;
            out[int(Figure::TxSensitivity)] =
                std::hypot(At(d, r_.TxTFRe, centre), At(d, r_.TxTFIm, centre));
        }
    }
    if (!withPulse) return out;

    // The pulse-echo impulse response as the waveform plots build it: the one-sided spectrum
    // doubled at the start of the record, inversely transformed; its envelope is the magnitude.
    const int nt = d.NumTimePoints;
    if (nt < n + 1 || nt > kMaxFftSize)
        throw QuellonError(kErrInvalidCall, "the time record of " + std::to_string(nt) +
                                                " points cannot hold the pulse of " + std::to_string(n + 1) +
                                                " frequency points");
    re_.assign(nt, 0.0);
    im_.assign(nt, 0.0);
    for (int k = 0; k <= n; ++k) {
        re_[k] = 2 * r_.TwoWayTFRe[k];
        im_[k] = 2 * r_.TwoWayTFIm[k];
    }
    FFTTransform(re_, im_, nt, 1);
    double top = 0;
    for (int i = 0; i < nt; ++i) {
        re_[i] = std::sqrt(re_[i] * re_[i] + im_[i] * im_[i]);
        if (re_[i] > top) top = re_[i];
    }
    if (!(top > 0)) return out;
    float t1, t2;
    CrossLevel(re_, 0, nt / 2, 0.1 * top, t1, t2);
    if (t1 <= t2) {
        const double sampleFreq = (d.FreqHigh - d.FreqLow) * nt / n;
        out[int(Figure::PulseLength20dB)] = (t2 - t1) / sampleFreq;
    }
    return out;
}

}  // namespace quellon::batch
