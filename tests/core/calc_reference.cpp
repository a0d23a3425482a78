// Independent reference for the response engine's tests (see calc_reference.h).
#include "calc_reference.h"

#include <cmath>
#include <stdexcept>
#include <vector>

namespace quellon::calcref {

namespace {

constexpr double kPi = 3.14159265358979323846;
const Cx J{0.0, 1.0};

// Dense complex linear system with partial pivoting.
std::vector<Cx> Solve(std::vector<std::vector<Cx>> a, std::vector<Cx> b) {
    const size_t n = b.size();
    for (size_t k = 0; k < n; ++k) {
        size_t p = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::abs(a[i][k]) > std::abs(a[p][k])) p = i;
        if (std::abs(a[p][k]) == 0) throw std::runtime_error("singular reference system");
        std::swap(a[p], a[k]);
        std::swap(b[p], b[k]);
        for (size_t i = k + 1; i < n; ++i) {
            const Cx m = a[i][k] / a[k][k];
            if (m == Cx{0.0}) continue;
            for (size_t j = k; j < n; ++j) a[i][j] -= m * a[k][j];
            b[i] -= m * b[k];
        }
    }
    std::vector<Cx> x(n);
    for (size_t k = n; k-- > 0;) {
        Cx s = b[k];
        for (size_t j = k + 1; j < n; ++j) s -= a[k][j] * x[j];
        x[k] = s / a[k][k];
    }
    return x;
}

// A line segment between two interfaces: impedance-matrix entries, plus for a piezoelectric layer
// (Mason) the coupling h / (j w) to its current, or (KLM) a centre node.
struct Segment {
    Cx z11, z12;
    bool piezo = false;
    int piezoIndex = 0;  // 0 rear, 1 front
};

struct PiezoData {
    Cx zc, theta, invC0;  // characteristic impedance, thickness phase, 1 / C0
    double h = 0;
};

Cx Coth(Cx x) { return std::cosh(x) / std::sinh(x); }

// Chain matrix of the network, written independently of the engine: plain impedances.
struct M2 {
    Cx a, b, c, d;
};
M2 Mul(const M2& x, const M2& y) {
    return {x.a * y.a + x.b * y.c, x.a * y.b + x.b * y.d, x.c * y.a + x.d * y.c, x.c * y.b + x.d * y.d};
}
Cx Par(Cx a, Cx b) { return a * b / (a + b); }

M2 NetworkMatrix(const Design& d, double w) {
    M2 n{1.0, 0.0, 0.0, 1.0};
    const Cx jw = J * w;
    for (int r = 1; r <= kNetRows; ++r) {
        const auto& e = d.ElNet[r];
        const int kind = static_cast<int>(std::lround(e[0]));
        if (kind == 0) break;
        auto series = [&](Cx z) { return M2{1.0, z, 0.0, 1.0}; };
        auto shunt = [&](Cx y) { return M2{1.0, 0.0, y, 1.0}; };
        const Cx R = e[1], L = jw * e[2], Ca = 1.0 / (jw * e[3]);
        M2 m;
        switch (kind) {
            case 1:
                m = series(e[1]);
                break;
            case 2:
                m = shunt(1.0 / e[1]);
                break;
            case 3:
                m = series(jw * e[1]);
                break;
            case 4:
                m = shunt(1.0 / (jw * e[1]));
                break;
            case 5:
                m = series(1.0 / (jw * e[1]));
                break;
            case 6:
                m = shunt(jw * e[1]);
                break;
            case 7: {
                const double f = w / (2 * kPi);
                const double alpha = e[3] / 1000.0 / (20.0 / std::log(10.0)) * std::sqrt(f / (e[4] * 1e6));
                const Cx gl = (alpha + J * w / (0.66 * 299792458.0)) * e[2];
                m = {std::cosh(gl), e[1] * std::sinh(gl), std::sinh(gl) / e[1], std::cosh(gl)};
                break;
            }
            case 8:
                m = {e[1] / e[2], 0.0, 0.0, e[2] / e[1]};
                break;
            case 9: {
                const M2 l = series(jw * e[1]);
                m = Mul(Mul(l, shunt(1.0 / e[2] + 1.0 / (jw * e[3]) + jw * e[4])), l);
                break;
            }
            case 10:
                m = series(1.0 / (1.0 / R + 1.0 / L + 1.0 / Ca));
                break;
            case 11:
                m = series(Par(R + L, Ca));
                break;
            case 12:
                m = series(L + Par(R, Ca));
                break;
            case 13:
                m = series(Par(R + L + Ca, 1.0 / (jw * e[4])));
                break;
            case 14:
                m = shunt(1.0 / Par(R + L, Ca));
                break;
            case 15:
                m = shunt(1.0 / (L + Par(R, Ca)));
                break;
            case 16:
                m = shunt(1.0 / (R + L + Ca));
                break;
            case 17: {
                double layers = std::trunc(std::fabs(e[2]));
                if (layers < 1) layers = 1;
                m = {1.0 / layers, 0.0, 0.0, layers};
                break;
            }
            default:
                throw std::runtime_error("kind");
        }
        n = Mul(n, m);
    }
    return n;
}

struct Assembly {
    int nIf = 0;                // interfaces 0..nSeg
    std::vector<Segment> segs;  // back to front
    std::vector<PiezoData> pz;
    int nPiezo = 1;
    int connect = 0;
};

Assembly Build(const Design& d, double f, PiezoForm form, int di) {
    Assembly a;
    const double w = 2 * kPi * f;
    auto dispOf = [&](Flag on, int slot) { return IsTrue(on) ? d.VelDispData[slot][di] : 1.0; };
    // A passive layer as a viscoelastic medium: the complex modulus M that gives the wave number
    // k = w / v - j alpha, then the impedance A sqrt(rho M) and the propagation constant
    // j w sqrt(rho / M) of the wave equation M u_xx + rho w^2 u = 0, from M alone (principal roots:
    // both have a positive real part).
    auto passive = [&](const AcousticMaterial& m, double t, double rel, double disp) {
        const double v = m.LongVel * disp;
        double alphaDbCm = m.Loss;
        if (m.LossFreq > 0) alphaDbCm *= std::pow(f / (m.LossFreq * 1e6), double(m.LossExp));
        const double alpha = alphaDbCm * 100.0 * std::log(10.0) / 20.0;
        const Cx k = w / v - J * alpha;
        const Cx modulus = m.Density * (w / k) * (w / k);
        const double area = d.ElementArea * rel;
        const Cx z = area * std::sqrt(m.Density * modulus);
        const Cx gd = J * w * std::sqrt(m.Density / modulus) * t;
        return Segment{z * Coth(gd), z / std::sinh(gd)};
    };
    for (int k = d.NumBackLayers; k >= 1; --k)
        if (d.BackThick[k] > 0)
            a.segs.push_back(
                passive(d.BackMatl[k], d.BackThick[k], d.BackArea[k], dispOf(d.VelDispBack, k + 11)));
    a.nPiezo = d.NumPiezoLayers;
    a.connect = d.PiezoConnect;
    for (int i = 1; i <= a.nPiezo; ++i) {
        const PiezoMaterial& m = d.PZMatl[i];
        const double disp = dispOf(d.VelDispPiezo, a.nPiezo == 1 ? 0 : (i == 1 ? 11 : 0));
        const double eps = m.DielConst * 8.85e-12;
        const Cx cStar = m.Density * std::pow(m.LongVel * disp, 2) * Cx{1.0, m.TanDm};
        const Cx v = std::sqrt(cStar / m.Density);
        PiezoData p;
        p.zc = m.Density * v * d.ElementArea;
        p.theta = w * d.PiezoThick[i] / v;
        p.h = m.Coupling * m.LongVel * disp * std::sqrt(m.Density / eps) * (d.PiezoPolarity[i] == 1 ? 1 : -1);
        p.invC0 = d.PiezoThick[i] / (eps * Cx{1.0, -m.TanDe} * d.ElementArea);
        a.pz.push_back(p);
        if (form == PiezoForm::Mason) {
            Segment s{p.zc / (J * std::tan(p.theta)), p.zc / (J * std::sin(p.theta)), true, i - 1};
            a.segs.push_back(s);
        } else {
            // Two half-thickness lines around the centre node of the KLM circuit.
            const Cx half = 0.5 * p.theta;
            Segment s{p.zc / (J * std::tan(half)), p.zc / (J * std::sin(half)), true, i - 1};
            a.segs.push_back(s);
            a.segs.push_back(s);
        }
    }
    for (int k = 1; k <= d.NumFaceLayers; ++k)
        if (d.FaceThick[k] > 0)
            a.segs.push_back(passive(d.FaceMatl[k], d.FaceThick[k], d.FaceArea[k], dispOf(d.VelDispFace, k)));
    a.nIf = static_cast<int>(a.segs.size()) + 1;
    return a;
}

struct Solution {
    std::vector<Cx> u;  // interface velocities toward the front
    Cx v, ie;           // element voltage and current into it
    Cx forceFront;      // compressive force at the outer front face
};

// Solves with the electrical port either driven by a unit current or terminated by zt
// (V = -zt Ie), and a blocked force fb on the front.
Solution SolveAssembly(const Assembly& a, double f, Cx zfm, Cx zbm, bool currentDrive, Cx zt, Cx fb,
                       PiezoForm form) {
    const double w = 2 * kPi * f;
    const Cx jw = J * w;
    const int nSeg = static_cast<int>(a.segs.size());
    const int nP = a.nPiezo;
    // Velocity unknowns: one per interface, plus a second one at each KLM centre, where the
    // transformer injects velocity between the two half lines.
    std::vector<int> firstSeg(nP, -1);
    for (int j = 0; j < nSeg; ++j)
        if (a.segs[j].piezo && firstSeg[a.segs[j].piezoIndex] < 0) firstSeg[a.segs[j].piezoIndex] = j;
    std::vector<int> uLeft(nSeg), uRight(nSeg);
    std::vector<int> centreSeg(nP, -1);  // KLM: index of the right half
    int nU = 0;
    for (int j = 0; j < nSeg; ++j) {
        const bool klmRightHalf =
            form == PiezoForm::Klm && a.segs[j].piezo && firstSeg[a.segs[j].piezoIndex] == j - 1;
        if (j == 0)
            uLeft[j] = nU++;
        else
            uLeft[j] = klmRightHalf ? nU++ : uRight[j - 1];
        if (klmRightHalf) centreSeg[a.segs[j].piezoIndex] = j;
        uRight[j] = nU++;
    }
    // Unknowns: velocities, I[k], Vk[k], V, Ie
    const int iI = nU, iVk = nU + nP, iV = nU + 2 * nP, iIe = iV + 1, n = iIe + 1;
    std::vector<std::vector<Cx>> A(n, std::vector<Cx>(n, 0.0));
    std::vector<Cx> b(n, 0.0);
    int row = 0;
    // Compressive force at the left or right face of segment j, as a row over the unknowns.
    auto addForce = [&](std::vector<Cx>& eq, int j, bool right, Cx sign) {
        const Segment& s = a.segs[j];
        // velocities into the segment: v1 = u at its left face, v2 = -u at its right face
        if (!right) {
            eq[uLeft[j]] += sign * s.z11;
            eq[uRight[j]] += sign * (-s.z12);
        } else {
            eq[uLeft[j]] += sign * s.z12;
            eq[uRight[j]] += sign * (-s.z11);
        }
        if (s.piezo && form == PiezoForm::Mason) eq[iI + s.piezoIndex] += sign * (a.pz[s.piezoIndex].h / jw);
    };
    // Force balance at every interface (the KLM centre included: one force on both halves).
    addForce(A[row], 0, false, 1.0);
    A[row][uLeft[0]] += zbm;
    ++row;
    for (int j = 1; j < nSeg; ++j) {
        addForce(A[row], j - 1, true, 1.0);
        addForce(A[row], j, false, -1.0);
        ++row;
    }
    addForce(A[row], nSeg - 1, true, 1.0);
    A[row][uRight[nSeg - 1]] -= zfm;
    b[row] = fb;
    ++row;
    // Each piezoelectric layer's electrical relations.
    for (int k = 0; k < nP; ++k) {
        const PiezoData& p = a.pz[k];
        if (form == PiezoForm::Mason) {
            const int j = firstSeg[k];
            // V_k = h/(j w) (u_left - u_right) + I_k / (j w C0)
            A[row][iVk + k] = 1.0;
            A[row][uLeft[j]] -= p.h / jw;
            A[row][uRight[j]] += p.h / jw;
            A[row][iI + k] -= p.invC0 / jw;
            ++row;
        } else {
            const Cx phi = w * p.zc / (2.0 * p.h * std::sin(0.5 * p.theta));
            const Cx x1 = p.h * p.h * std::sin(p.theta) / (w * w * p.zc);
            const Cx ze = p.invC0 / jw + J * x1;
            const int jr = centreSeg[k], jl = jr - 1;
            // velocity injected at the centre: u(right half, left face) - u(left half, right face) = I_k /
            // phi
            A[row][uLeft[jr]] = 1.0;
            A[row][uRight[jl]] = -1.0;
            A[row][iI + k] = -1.0 / phi;
            ++row;
            // V_k = ze I_k + F_centre / phi
            A[row][iVk + k] = 1.0;
            A[row][iI + k] -= ze;
            std::vector<Cx> fc(n, 0.0);
            addForce(fc, jr, false, 1.0);
            for (int c = 0; c < n; ++c) A[row][c] -= fc[c] / phi;
            ++row;
        }
    }
    // Connection of the layers to the element's port.
    if (nP == 1) {
        A[row][iV] = 1.0, A[row][iVk] = -1.0, ++row;
        A[row][iIe] = 1.0, A[row][iI] = -1.0, ++row;
    } else if (a.connect == 1) {
        A[row][iV] = 1.0, A[row][iVk] = -1.0, A[row][iVk + 1] = -1.0, ++row;
        A[row][iI] = 1.0, A[row][iIe] = -1.0, ++row;
        A[row][iI + 1] = 1.0, A[row][iIe] = -1.0, ++row;
    } else {
        A[row][iVk] = 1.0, A[row][iV] = 1.0, ++row;
        A[row][iVk + 1] = 1.0, A[row][iV] = -1.0, ++row;
        A[row][iIe] = 1.0, A[row][iI + 1] = -1.0, A[row][iI] = 1.0, ++row;
    }
    if (currentDrive) {
        A[row][iIe] = 1.0;
        b[row] = 1.0;
    } else {
        A[row][iV] = 1.0;
        A[row][iIe] = zt;
    }
    ++row;
    if (row != n) throw std::runtime_error("reference system not square");
    const std::vector<Cx> x = Solve(A, b);
    Solution s;
    s.u = {x[uLeft[0]], x[uRight[nSeg - 1]]};
    s.v = x[iV];
    s.ie = x[iIe];
    s.forceFront = zfm * x[uRight[nSeg - 1]] + fb;
    return s;
}

double Outer(const Design& d, bool front) {
    const int n = front ? d.NumFaceLayers : d.NumBackLayers;
    return d.ElementArea * (n == 0 ? 1.0 : (front ? d.FaceArea[n] : d.BackArea[n]));
}

}  // namespace

RefResponse Reference(const Design& d, double f, Cx loadFront, Cx loadBack, PiezoForm form, int dispIndex) {
    const double w = 2 * kPi * f;
    const Assembly a = Build(d, f, form, dispIndex);
    const double af = Outer(d, true), ab = Outer(d, false);
    const Cx zfm = loadFront * af, zbm = loadBack * ab;
    const M2 N = NetworkMatrix(d, w);
    const double rs = d.XmtrZ, rr = d.RcvrZ;
    RefResponse r;
    // Transmit: unit current into the element.
    const Solution t = SolveAssembly(a, f, zfm, zbm, true, 0.0, 0.0, form);
    const Cx ze = t.v / t.ie;
    const Cx v1 = N.a * t.v + N.b * t.ie, i1 = N.c * t.v + N.d * t.ie;
    const Cx vs = v1 + rs * i1;
    const Cx uf = t.u.back(), ub = t.u.front();
    r.zinElec = v1 / i1;
    r.txTF = loadFront * uf / vs;
    const double pin = (v1 * std::conj(i1)).real();
    r.effTx = zfm.real() * std::norm(uf) / pin;
    r.backPowerOverInput = zbm.real() * std::norm(ub) / pin;
    (void)ze;
    // Receive: unit blocked force, the element's port on the network and the receiver.
    const Cx zt = (N.d * rr + N.b) / (N.c * rr + N.a);
    const Solution rx = SolveAssembly(a, f, zfm, zbm, false, zt, 1.0, form);
    const Cx rv1 = N.a * rx.v + N.b * rx.ie;
    r.rxTF = rv1 * af * 1e6;  // per MPa of blocked pressure fb / af
    const Cx vin = -rx.u.back();
    r.zinAc = rx.forceFront / vin / af;
    r.effRx = (std::norm(rv1) / rr) / (rx.forceFront * std::conj(vin)).real();
    r.twoWay = r.txTF * r.rxTF * 1e-6;
    return r;
}

}  // namespace quellon::calcref
