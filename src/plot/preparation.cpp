// Attenuation, magnitude and phase, unwrapping and delay.
#include "plot/preparation.h"

#include <cmath>

#include "model/session.h"
#include "util/checked_math.h"
#include "util/error.h"

namespace quellon {

namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kHalfPi = 1.570796326794895;
constexpr double kDegPerRad = 57.2957795131;

// Number of frequency steps, checked against the fixed capacity of the frequency arrays.
int32_t CheckedFreqPoints(const Design& d) {
    if (d.NumFreqPoints < 0 || d.NumFreqPoints > kMaxFreqPoints) Raise(kErrSubscript);
    return d.NumFreqPoints;
}

}  // namespace

void AttenCalc(Session& s, int factor, int passes) {
    Trapped(s.host, "AttenCalc", "PLOTIT", [&] {
        const Design& d = s.design;
        if (!IsTrue(d.AttenEnable)) return;
        const int32_t n = CheckedFreqPoints(d);
        auto& w = s.plot.WorkData;
        for (int32_t i = 0; i <= n; ++i) {
            double f = CheckedDiv((d.FreqHigh - d.FreqLow) * i, n) + d.FreqLow;
            double ratio = CheckedDiv(f, d.AttenFreq);
            double att = CheckedPow(ratio, d.AttenExp) * (-passes) * d.AttenLength * d.AttenRate;
            double g = CheckedPow(10.0, att / factor);
            w[i].re = Checked(w[i].re * g);
            w[i].im = Checked(w[i].im * g);
        }
    });
}

void PolarConvert(Session& s, int32_t last, const std::vector<Cpx>& src, std::vector<Cpx>& dst,
                  double offset) {
    Trapped(s.host, "PolarConvert", "PLOTIT", [&] {
        if (last < 0) return;
        const long shift = std::lround(offset);
        if (static_cast<size_t>(last) >= dst.size()) Raise(kErrSubscript);
        if (shift < 0 || static_cast<size_t>(last + shift) >= src.size()) Raise(kErrSubscript);
        for (int32_t i = 0; i <= last; ++i) {
            const Cpx c = src[i + shift];
            const double mag = Checked(std::sqrt(c.re * c.re + c.im * c.im));
            double ph;
            if (c.re != 0) {
                ph = std::atan(c.im / c.re);
                if (c.re < 0) ph += Sgn(c.im) * kPi;
            } else {
                ph = Sgn(c.im) * kHalfPi;
            }
            dst[i] = {mag, ph * kDegPerRad};
        }
    });
}

void PhaseDelay(Session& s) {
    Trapped(s.host, "PhaseDelay", "PLOTIT", [&] {
        const int16_t mode = s.plot.PhaseMode;
        if (mode != 1 && mode != 2) return;
        const Design& d = s.design;
        const int32_t n = CheckedFreqPoints(d);
        if (n < 2) Raise(kErrSubscript);  // the end points are extrapolated from two neighbours
        auto& w = s.plot.WorkData;

        // Unwrap against the linear prediction from the two previous points. A jump shifts every
        // later point by 360 degrees; the shifts are accumulated and applied as each point is
        // reached, which keeps the pass linear in the number of points.
        double offset = 0;
        for (int32_t i = 2; i <= n; ++i) {
            const double predicted = 2 * w[i - 1].im - w[i - 2].im;
            double here = w[i].im + offset;
            const double step = here - predicted;
            if (step > 180) {
                offset -= 360;
                here -= 360;
            } else if (step < -180) {
                offset += 360;
                here += 360;
            }
            w[i].im = here;
        }
        w[0].im = 2 * w[1].im - w[2].im;
        if (mode != 2) return;

        // Delay: central difference of the phase over the frequency step, in seconds.
        const double delta = (d.FreqHigh - d.FreqLow) * (-360.0) / n;
        if (delta == 0) Raise(kErrDivZero);
        double previous = w[0].im;  // phase of point i-1 before it was overwritten
        for (int32_t i = 1; i <= n - 1; ++i) {
            const double here = w[i].im;
            w[i].im = Checked(((w[i + 1].im - previous) / 2) / delta);
            previous = here;
        }
        w[0].im = 2 * w[1].im - w[2].im;
        w[n].im = 2 * w[n - 1].im - w[n - 2].im;
        for (int32_t i = 0; i <= n; ++i)
            if (w[i].im < 0) w[i].im = 0;
    });
}

}  // namespace quellon
