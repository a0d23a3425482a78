// Two-element L-networks that match a load impedance to a resistive source.
#include "network/l_match.h"

#include <algorithm>
#include <cmath>

#include "network/element_catalogue.h"

namespace quellon::network {

namespace {

using Cx = std::complex<double>;

// A reactance (ohm) or susceptance (siemens) this small next to the source resistance is taken
// as no element at all.
constexpr double kNegligible = 1e-12;

void AddSeries(LMatch& m, double x, double w, double sourceR) {
    if (std::fabs(x) <= kNegligible * sourceR) return;
    if (x > 0)
        m.elements.push_back({kNetSeriesL, x / w});
    else
        m.elements.push_back({kNetSeriesC, 1.0 / (w * -x)});
}

void AddShunt(LMatch& m, double b, double w, double sourceR) {
    if (std::fabs(b) * sourceR <= kNegligible) return;
    if (b > 0)
        m.elements.push_back({kNetShuntC, b / w});
    else
        m.elements.push_back({kNetShuntL, 1.0 / (w * -b)});
}

}  // namespace

std::vector<LMatch> LMatches(Cx zLoad, double sourceR, double w) {
    std::vector<LMatch> out;
    const double r = zLoad.real(), x = zLoad.imag();
    if (!(r > 0) || !(sourceR > 0) || !(w > 0) || !std::isfinite(x)) return out;

    // Shunt at the source, series at the load: r + j xt with r / (r^2 + xt^2) = 1 / sourceR.
    if (r <= sourceR) {
        const double q = std::sqrt(r * (sourceR - r));
        for (double sign : {1.0, -1.0}) {
            if (sign < 0 && q == 0) break;
            const double xt = sign * q;
            LMatch m;
            m.shuntAtSource = true;
            const double b = xt / (r * r + xt * xt);  // cancels the susceptance -xt / |z|^2
            AddShunt(m, b, w, sourceR);
            AddSeries(m, xt - x, w, sourceR);
            out.push_back(m);
        }
    }
    // Series at the source, shunt at the load: g + j bt with g / (g^2 + bt^2) = sourceR.
    const Cx y = 1.0 / zLoad;
    const double g = y.real(), bl = y.imag();
    if (sourceR * g <= 1) {
        const double q = std::sqrt(std::max(0.0, g / sourceR - g * g));
        for (double sign : {1.0, -1.0}) {
            if (sign < 0 && q == 0) break;
            const double bt = sign * q;
            LMatch m;
            const double xs = bt / (g * g + bt * bt);  // cancels the reactance -bt / |y|^2
            AddSeries(m, xs, w, sourceR);
            AddShunt(m, bt - bl, w, sourceR);
            out.push_back(m);
        }
    }
    return out;
}

Cx LMatchInput(const LMatch& m, Cx zLoad, double w) {
    Cx z = zLoad;
    for (auto it = m.elements.rbegin(); it != m.elements.rend(); ++it) {
        switch (it->kind) {
            case kNetSeriesL: z += Cx{0, w * it->value}; break;
            case kNetSeriesC: z += Cx{0, -1.0 / (w * it->value)}; break;
            case kNetShuntL: z = 1.0 / (1.0 / z + Cx{0, -1.0 / (w * it->value)}); break;
            case kNetShuntC: z = 1.0 / (1.0 / z + Cx{0, w * it->value}); break;
            default: break;
        }
    }
    return z;
}

}  // namespace quellon::network
