// The electrical matching network: each row of the design's element table as a two-port.
#include "calc/network_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "util/error.h"
#include "util/format.h"

namespace quellon::calc {

namespace {

// Row numbers in messages are the table's own 1-based rows.
[[noreturn]] void BadRow(int row, const std::string& what) {
    throw QuellonError(kErrInvalidCall, "Network row " + std::to_string(row) + ": " + what);
}

// z = n / d for an element impedance or admittance; an exact zero denominator means the element
// is an ideal open (or short) circuit at this frequency, which the chain cannot carry.
Cx Quot(Cx n, Cx d, int row, double w) {
    // Only an exact zero is refused. The frequency is reported in Hz by dividing w by 2π.
    if (d == Cx{0.0}) {
        BadRow(row, "the circuit has no finite impedance at " + GeneralNumber(w / (2 * M_PI)) + " Hz");
    }
    return Div(n, d);
}

}  // namespace

// Reads rows 1 to kNetRows and stops at the first row whose rounded kind is 0, so rows after it
// are ignored. It refuses a NaN or infinite kind or value, an unknown kind, and zeros that the
// ABCD or DC formulas would divide by. Each element keeps its row number for later messages.
std::vector<NetElement> ReadNetwork(const Design& d) {
    std::vector<NetElement> net;
    for (int r = 1; r <= kNetRows; ++r) {
        const auto& row = d.ElNet[r];
        if (!std::isfinite(row[0])) BadRow(r, "the element kind is not a number");
        const long kind = std::lround(row[0]);
        if (kind == 0) break;
        for (int c = 1; c <= 4; ++c) {
            if (!std::isfinite(row[c])) BadRow(r, "a value is not a number");
        }
        NetElement e{r, static_cast<int>(kind), row[1], row[2], row[3], row[4]};
        switch (kind) {
            case kNetSeriesR:
            case kNetSeriesL:
            case kNetShuntC:
            case kNetSeriesA:
            case kNetSeriesB:
            case kNetSeriesCircC:
                break;
            case kNetShuntR:
                if (e.c1 == 0) BadRow(r, "a shunt resistor of 0 ohm shorts the network");
                break;
            case kNetShuntL:
                if (e.c1 == 0) BadRow(r, "a shunt inductor of 0 H shorts the network");
                break;
            case kNetSeriesC:
                if (e.c1 == 0) BadRow(r, "a series capacitor of 0 F opens the network");
                break;
            case kNetCable:
                // Cable fields are used as magnitudes. c1 becomes 1 / c1 in the line, and c4
                // divides the loss frequency, so neither may be 0.
                e.c1 = std::fabs(e.c1);
                e.c2 = std::fabs(e.c2);
                e.c3 = std::fabs(e.c3);
                e.c4 = std::fabs(e.c4);
                if (e.c1 == 0) BadRow(r, "the cable impedance is 0 ohm");
                if (e.c4 == 0) BadRow(r, "the cable's loss frequency is 0 MHz");
                break;
            case kNetIdealXfmr:
                if (e.c1 == 0 || e.c2 == 0) BadRow(r, "a transformer winding has 0 turns");
                break;
            case kNetXfmr:
                if (e.c2 == 0) BadRow(r, "the transformer's shunt resistor of 0 ohm shorts the network");
                if (e.c3 == 0) BadRow(r, "the transformer's shunt inductor of 0 H shorts the network");
                break;
            case kNetSeriesE:
                // With Ca and Cb both 0, the denominator jw(Ca + Cb n) in NetElementAbcd is 0 at
                // every frequency.
                if (e.c3 == 0 && e.c4 == 0) BadRow(r, "both capacitors are 0 F");
                break;
            case kNetShuntB:
            case kNetShuntCircC:
                if (e.c1 == 0 && e.c2 == 0) BadRow(r, "the circuit shorts the network");
                break;
            case kNetShuntD:
                break;
            case kNetPiezoLayers:
                // The layer count is the truncated magnitude and is at least 1: 2.7 gives 2, -3
                // gives 3, 0.4 gives 1.
                e.c2 = std::trunc(std::fabs(e.c2));
                if (e.c2 < 1) e.c2 = 1;
                break;
            default:
                BadRow(r, "unknown element kind " + std::to_string(kind));
        }
        net.push_back(e);
    }
    return net;
}

// logScale is passed on only to ScaledLine for a cable; the other kinds leave it as it is.
Mat2 NetElementAbcd(const NetElement& e, double w, double& logScale) {
    const Cx jw{0.0, w};
    const double R = e.c1, L = e.c2, Ca = e.c3;  // the circuit kinds' fields
    switch (e.kind) {
        case kNetSeriesR:
            return SeriesZ(e.c1);
        case kNetShuntR:
            return ShuntY(1.0 / e.c1);
        case kNetSeriesL:
            return SeriesZ(jw * e.c1);
        case kNetShuntL:
            // 1 / (jwL) = -j / (wL); the series capacitor below uses the same form, -j / (wC).
            return ShuntY(Cx{0.0, -1.0 / (w * e.c1)});
        case kNetSeriesC:
            return SeriesZ(Cx{0.0, -1.0 / (w * e.c1)});
        case kNetShuntC:
            return ShuntY(jw * e.c1);
        case kNetCable: {
            // Skin-effect loss: the attenuation grows with the square root of frequency.
            const double f = w / (2 * M_PI);
            // At f equal to the loss frequency the square root is 1; at four times that frequency
            // the attenuation doubles.
            const double alpha = e.c3 * 1e-3 * kNeperPerDb * std::sqrt(f / (e.c4 * 1e6));  // Np/m
            const double beta = w / (kCableVelocityFactor * kSpeedOfLight);
            return ScaledLine(alpha * e.c2, beta * e.c2, e.c1, 1.0 / e.c1, logScale);
        }
        case kNetIdealXfmr:
            return Transformer(e.c1 / e.c2);
        case kNetXfmr: {
            const Mat2 leak = SeriesZ(jw * e.c1);
            // The shunt branch is c2 || c3 || c4 as an admittance: 1/R + j(wC - 1/(wL)), between
            // two leakage inductances of c1.
            const Cx y{1.0 / e.c2, w * e.c4 - 1.0 / (w * e.c3)};
            return leak * ShuntY(y) * leak;
        }
        case kNetSeriesA: {  // R || L || Ca
            // A zero R or L shorts the parallel circuit, so the element returns Mat2's default
            // value without going through Quot.
            if (R == 0 || L == 0) return {};
            // 1 / (1/R + 1/(jwL) + jwCa), multiplied through by R jwL.
            return SeriesZ(Quot(R * jw * L, jw * L + R * (1.0 - w * w * L * Ca), e.row, w));
        }
        case kNetSeriesB: {  // (R + L) || Ca
            const Cx zs = R + jw * L;
            return SeriesZ(Quot(zs, 1.0 + jw * Ca * zs, e.row, w));
        }
        case kNetSeriesCircC:  // L + (R || Ca)
            return SeriesZ(jw * L + R / (1.0 + jw * R * Ca));
        case kNetSeriesE: {  // (R + L + Ca) || Cb, multiplied through by jw Ca
            // n / (jwCa) is the series branch R + jwL + 1/(jwCa); putting it in parallel with Cb
            // gives n / (jw(Ca + Cb n)).
            const Cx n = 1.0 + jw * R * Ca - w * w * L * Ca;
            return SeriesZ(Quot(n, jw * (Ca + e.c4 * n), e.row, w));
        }
        case kNetShuntB: {  // (R + L) || Ca
            return ShuntY(Quot(1.0, R + jw * L, e.row, w) + jw * Ca);
        }
        case kNetShuntCircC: {  // L + (R || Ca)
            const Cx k = 1.0 + jw * R * Ca;
            // The admittance is the inverse of jwL + R/k, multiplied through by k.
            return ShuntY(Quot(k, R + jw * L * k, e.row, w));
        }
        case kNetShuntD:  // R + L + Ca
            return ShuntY(Quot(jw * Ca, 1.0 + jw * R * Ca - w * w * L * Ca, e.row, w));
        case kNetPiezoLayers:
            // n identical layers electrically in parallel and acoustically stacked: the element's
            // impedance divided by n squared, the action per volt n times larger.
            return Transformer(1.0 / e.c2);
        default:
            return {};
    }
}

// Carries the pair (p, q) through one element at 0 Hz. A series z adds z·q to p and a shunt y adds
// y·p to q. A blocking series element or a shorting shunt replaces the pair. Inductors act as
// shorts and capacitors as opens, so (R + L) || Ca and L + (R || Ca) reduce to R.
void NetElementDc(const NetElement& e, double& p, double& q) {
    auto series = [&](double z) { p += z * q; };
    auto seriesOpen = [&] {
        p = 1.0;
        q = 0.0;
    };
    auto shunt = [&](double y) { q += y * p; };
    auto shuntShort = [&] {
        p = 0.0;
        q = 1.0;
    };
    switch (e.kind) {
        case kNetSeriesR:
            series(e.c1);
            break;
        case kNetShuntR:
            shunt(1.0 / e.c1);
            break;
        case kNetSeriesL:
            break;
        case kNetShuntL:
            shuntShort();
            break;
        case kNetSeriesC:
            seriesOpen();
            break;
        case kNetShuntC:
            break;
        case kNetCable:
            break;  // no loss and no length in wavelengths at 0 Hz
        case kNetIdealXfmr:
            // The square of the turns ratio, as for impedance through a transformer; piezo layers
            // divide by n² in the same way.
            p *= (e.c1 / e.c2) * (e.c1 / e.c2);
            break;
        case kNetXfmr:
            shuntShort();
            break;  // the magnetising inductance
        case kNetSeriesA:
            break;  // shorted by L
        case kNetSeriesB:
        case kNetSeriesCircC:
            series(e.c1);
            break;
        case kNetSeriesE:
            seriesOpen();
            break;
        case kNetShuntB:
        case kNetShuntCircC:
            if (e.c1 == 0)
                shuntShort();
            else
                shunt(1.0 / e.c1);
            break;
        case kNetShuntD:
            break;  // blocked by Ca
        case kNetPiezoLayers:
            p /= e.c2 * e.c2;
            break;
        default:
            break;
    }
    // Rescales so the larger magnitude is 1, keeping the pair within range along long chains. A
    // pair that is all zero or not finite is left unscaled.
    const double m = std::max(std::fabs(p), std::fabs(q));
    if (m > 0 && std::isfinite(m)) {
        p /= m;
        q /= m;
    }
}

}  // namespace quellon::calc
