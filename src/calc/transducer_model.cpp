// The one-dimensional thickness-mode model of a design, evaluated one frequency at a time.
//
// Conventions: time dependence exp(+j w t); forces are compressive (pressure times area) and
// velocities point from the back toward the front unless said otherwise. Every step multiplies
// finite quantities (chain matrices, sin(x)/x forms, adjugates instead of inverses), so 0 Hz, layers
// a whole number of quarter waves thick and unloaded faces need no special case; the only division
// is the final one that forms each response.
#include "calc/transducer_model.h"

#include <cmath>
#include <string>

#include "util/error.h"

namespace quellon::calc {

namespace {

[[noreturn]] void BadInput(const std::string& what) { throw QuellonError(kErrInvalidCall, what); }

bool Positive(double x) { return x > 0 && std::isfinite(x); }

std::string LayerName(const char* stack, int k) { return std::string(stack) + " layer " + std::to_string(k); }

PassiveLayer MakePassive(const AcousticMaterial& m, double thick, double relArea, double elementArea,
                         const std::string& name, int dispSlot) {
    if (!Positive(m.Density)) BadInput(name + ": the density must be above 0");
    if (!Positive(m.LongVel)) BadInput(name + ": the longitudinal velocity must be above 0");
    if (!Positive(relArea)) BadInput(name + ": the relative area must be above 0");
    if (!(m.Loss >= 0) || !std::isfinite(m.Loss)) BadInput(name + ": the loss must not be negative");
    if (!(m.LossExp >= 0) || !std::isfinite(m.LossExp))
        BadInput(name + ": the loss exponent must not be negative");
    if (!std::isfinite(m.LossFreq)) BadInput(name + ": the loss frequency is not a number");
    PassiveLayer p;
    p.z = m.Density * m.LongVel * elementArea * relArea;
    p.tof = thick / m.LongVel;
    // dB/cm -> Np/m, times the thickness
    p.lossNp = double(m.Loss) * 100.0 * kNeperPerDb * thick;
    p.lossRefHz = m.LossFreq > 0 ? double(m.LossFreq) * 1e6 : 0.0;
    p.lossExp = m.LossExp;
    p.lnLossRef = p.lossRefHz > 0 ? std::log(p.lossRefHz) : 0.0;
    p.invLossRef = p.lossRefHz > 0 ? 1.0 / p.lossRefHz : 0.0;
    p.invZ = 1.0 / p.z;
    // The 0 Hz limit: a loss falling as f^n makes k^2 / omega, and with it the chain matrix's lower
    // left entry, behave as f^(2n - 1) near 0 Hz.
    if (p.lossNp == 0 || (p.lossRefHz > 0 && p.lossExp > 0.5)) {
        p.atZeroHz = StaticLimit::Passes;
    } else if (p.lossRefHz > 0 && p.lossExp == 0.5) {
        p.atZeroHz = StaticLimit::Creeps;
        p.staticC = {0.0, -p.lossNp * p.lossNp / (kTwoPi * p.lossRefHz * p.tof * p.z)};
    } else {
        p.atZeroHz = StaticLimit::NoForce;
    }
    p.dispSlot = dispSlot;
    return p;
}

void ReadStack(const Design& d, bool face, std::vector<PassiveLayer>& out, double& outerArea) {
    const int n = face ? d.NumFaceLayers : d.NumBackLayers;
    const char* stack = face ? "Face" : "Back";
    if (n < 0 || n > kMaxStackLayers) BadInput(std::string(stack) + " layers: the count must be 0 to 10");
    const bool disp = IsTrue(face ? d.VelDispFace : d.VelDispBack);
    outerArea = d.ElementArea;
    for (int k = 1; k <= n; ++k) {
        const double thick = face ? d.FaceThick[k] : d.BackThick[k];
        const double rel = face ? d.FaceArea[k] : d.BackArea[k];
        const AcousticMaterial& m = face ? d.FaceMatl[k] : d.BackMatl[k];
        const std::string name = LayerName(stack, k);
        if (!(thick >= 0) || !std::isfinite(thick)) BadInput(name + ": the thickness must not be negative");
        if (!Positive(rel)) BadInput(name + ": the relative area must be above 0");
        outerArea = d.ElementArea * rel;
        if (thick == 0) continue;  // transparent; only its area matters, for the load
        out.push_back(MakePassive(m, thick, rel, d.ElementArea, name, disp ? (face ? k : k + 11) : -1));
    }
}

PiezoLayer MakePiezo(const Design& d, int i, int dispSlot) {
    const PiezoMaterial& m = d.PZMatl[i];
    const std::string name = "Piezoelectric layer " + std::to_string(i);
    const double t = d.PiezoThick[i];
    if (!Positive(t)) BadInput(name + ": the thickness must be above 0");
    if (!Positive(m.Density)) BadInput(name + ": the density must be above 0");
    if (!Positive(m.LongVel)) BadInput(name + ": the longitudinal velocity must be above 0");
    if (!Positive(m.DielConst)) BadInput(name + ": the dielectric constant must be above 0");
    if (!std::isfinite(m.Coupling) || !std::isfinite(m.TanDe) || !std::isfinite(m.TanDm))
        BadInput(name + ": a constant is not a number");
    const double A = d.ElementArea;
    const double epsS = m.DielConst * kEpsilon0;
    const double cD = m.Density * m.LongVel * m.LongVel;
    PiezoLayer p;
    const Cx vStar = m.LongVel * std::sqrt(Cx{1.0, m.TanDm});  // complex stiffness c^D (1 + j tan dm)
    p.z = m.Density * vStar * A;
    p.tof = t / vStar;
    p.h = m.Coupling * std::sqrt(cD / epsS) * (d.PiezoPolarity[i] == 1 ? 1.0 : -1.0);
    p.invC0 = t / (epsS * Cx{1.0, -m.TanDe} * A);
    p.dispSlot = dispSlot;
    return p;
}

// The state at an interface: compressive force and particle velocity.
using State = Vec2;

// Per-frequency matrices of one piezoelectric layer (see docs/response-model.md):
//   [P; v]_front = L [P; v]_rear + g Q,    V_layer = r . [P; v]_rear + sigma Q,
// with Q the charge on the layer's rear electrode. All entries are entire functions of frequency.
struct PiezoAt {
    Mat2 L;
    Vec2 g, r;
    Cx sigma;
};

PiezoAt PiezoMatrices(const PiezoLayer& p, double w, double dispFactor) {
    const Cx z = p.z * dispFactor;
    const Cx tof = p.tof * (1.0 / dispFactor);
    const double h = p.h * dispFactor;  // kt held: h = kt sqrt(c / eps) follows the velocity
    const Cx half = 0.5 * w * tof;      // theta / 2
    Cx s2, c2;
    SinCos(half, s2, c2);
    const Cx sc2 = SincOf(half, s2);
    const Cx sinT = 2.0 * s2 * c2;
    const Cx oneMinusCos = 2.0 * s2 * s2;
    const Cx cosT = 1.0 - oneMinusCos;
    const Cx invZ = Inv(z);
    // sin(theta) / (w z) = (tof / z) sinc(theta); (1 - cos theta) / (j w) = -j tof s2 sinc(theta/2)
    const Cx sinOverWz = tof * invZ * sc2 * c2;
    PiezoAt a;
    a.L = {cosT, -kJ * z * sinT, -kJ * sinT * invZ, cosT};
    a.g = {h * oneMinusCos, kJ * sinT * invZ * h};
    a.r = {h * sinOverWz, -kJ * h * tof * s2 * sc2};
    a.sigma = p.invC0 - h * h * sinOverWz;
    return a;
}

// Adjugate-based two-port of the element between its electrical port (V, I into the element) and
// the piezoelectric front face (P, v toward the front), with the back side terminated: the true
// matrix is tTilde / delta.
void ElementTwoPort(const TransducerModel& m, double w, const State& beta, const DispersionFactors& disp,
                    Mat2& tTilde, Cx& delta) {
    const Cx jw{0.0, w};
    auto factor = [&](const PiezoLayer& p) { return p.dispSlot >= 0 ? disp[p.dispSlot] : 1.0; };
    const PiezoAt p1 = PiezoMatrices(m.piezo[0], w, factor(m.piezo[0]));
    if (m.connection == Connection::Single || m.connection == Connection::Series) {
        Vec2 cw, cq;
        Cx ew, eq;
        if (m.connection == Connection::Single) {
            cw = p1.L * beta;
            cq = p1.g;
            ew = Dot(p1.r, beta);
            eq = p1.sigma;
        } else {
            const PiezoAt p2 = PiezoMatrices(m.piezo[1], w, factor(m.piezo[1]));
            const Vec2 x1 = p1.L * beta;
            cw = p2.L * x1;
            cq = p2.L * p1.g + p2.g;
            ew = Dot(p1.r, beta) + Dot(p2.r, x1);
            eq = p1.sigma + Dot(p2.r, p1.g) + p2.sigma;
        }
        // [w; Q] = adj(C) X / det C with C = [cw cq]; V = ew w + eq Q; I = j w Q
        delta = cw.e * cq.f - cq.e * cw.f;
        tTilde = {ew * cq.f - eq * cw.f, -ew * cq.e + eq * cw.e, -jw * cw.f, jw * cw.e};
        return;
    }
    // Parallel: the middle electrode is the live terminal, so V = V2 = -V1 and I = I2 - I1.
    const PiezoAt p2 = PiezoMatrices(m.piezo[1], w, factor(m.piezo[1]));
    const Vec2 x1 = p1.L * beta;
    const Vec2 cw = p2.L * x1;
    const Vec2 a1 = p2.L * p1.g;
    const Vec2& g2 = p2.g;
    const Cx k1 = Dot(p1.r, beta) + Dot(p2.r, x1), k2 = p1.sigma + Dot(p2.r, p1.g), k3 = p2.sigma;
    // S [w; Q1; Q2] = [P; v; 0]
    const Cx s[3][3] = {{cw.e, a1.e, g2.e}, {cw.f, a1.f, g2.f}, {k1, k2, k3}};
    // Columns 0 and 1 of adj(S): adj(S)[i][j] = cofactor(j, i).
    auto cof = [&](int r, int c) {
        const int r1 = (r + 1) % 3, r2 = (r + 2) % 3, c1 = (c + 1) % 3, c2 = (c + 2) % 3;
        return s[r1][c1] * s[r2][c2] - s[r1][c2] * s[r2][c1];
    };
    Cx adj[3][2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) adj[i][j] = cof(j, i);
    delta = s[0][0] * cof(0, 0) + s[0][1] * cof(0, 1) + s[0][2] * cof(0, 2);
    const Cx o1 = Dot(p2.r, x1), o2 = Dot(p2.r, p1.g), o3 = p2.sigma;
    tTilde.a = o1 * adj[0][0] + o2 * adj[1][0] + o3 * adj[2][0];
    tTilde.b = o1 * adj[0][1] + o2 * adj[1][1] + o3 * adj[2][1];
    tTilde.c = jw * (adj[2][0] - adj[1][0]);
    tTilde.d = jw * (adj[2][1] - adj[1][1]);
}

// Attenuation over the layer's thickness at frequency f (lnF = ln f, shared by every layer of a
// point: (f / fref)^n = exp(n (ln f - ln fref)) costs one exponential instead of a power).
double LayerLossNp(const PassiveLayer& p, double f, double lnF) {
    if (p.lossNp == 0) return 0.0;
    if (p.lossRefHz == 0 || p.lossExp == 0) return p.lossNp;
    if (p.lossExp == 1) return p.lossNp * (f * p.invLossRef);
    if (p.lossExp == 2) return p.lossNp * (f * p.invLossRef) * (f * p.invLossRef);
    if (f == 0) return 0.0;
    return p.lossNp * std::exp(p.lossExp * (lnF - p.lnLossRef));
}

// The viscoelastic line from its parts: a = alpha d (>= 0), e2 = exp(-2 a), cb and sb the cosine
// and sine of b = omega d / v, z0 = rho v A. With k d = b - j a = b (1 - j q), q = a / b the loss
// per radian: Z = rho omega A / k = z0 / (1 - j q) and 1 / Z = (1 - j q) / z0, both exact for any
// q; cos kd = cosh(a + j b) and j sin kd = sinh(a + j b) are carried as exp(-a) times their value.
Mat2 ViscoelasticLine(double a, double e2, double cb, double sb, double b, double z0, double invZ0,
                      double& logScale) {
    const double q = a == 0 ? 0.0 : a / b;
    // (1 - e2) / 2 = a - a^2 + 2a^3/3 - ...: 1 - e2 loses its digits for a small a (all of them
    // below 1e-16, far under the band), and the real parts of Z sinh and sinh / Z are the small
    // differences of a and q b, so the series takes over there.
    const double sh = a < 1e-3 ? a * (1.0 - a * (1.0 - a * (2.0 / 3.0 - a * (1.0 / 3.0 - a * (2.0 / 15.0)))))
                               : 0.5 * (1.0 - e2);
    const double ch = 1.0 - sh;  // (1 + e2) / 2
    const Cx cosh_{ch * cb, sh * sb};
    const Cx sinh_{sh * cb, ch * sb};
    logScale += a;
    if (a == 0) return {cosh_, sinh_ * z0, sinh_ * invZ0, cosh_};
    Cx zc;
    if (q <= 1.0) {
        const double k = z0 / (1.0 + q * q);
        zc = {k, k * q};
    } else {  // (1 + j q) / (1 + q^2) = (r^2 + j r) / (1 + r^2), r = 1 / q: no overflow for large q
        const double r = 1.0 / q, k = z0 * r / (1.0 + r * r);
        zc = {k * r, k};
    }
    return {cosh_, Mul(sinh_, zc), Mul(sinh_, Cx{invZ0, -invZ0 * q}), cosh_};
}

// The layer's matrix from a stepper: exact at an anchor, advanced by rotation in between.
Mat2 SteppedLayer(const PassiveLayer& p, double f, double lnF, double stepHz, LayerStepper& st,
                  double& logScale) {
    const bool linearLoss = p.lossNp == 0 || p.lossRefHz == 0 || p.lossExp == 0 || p.lossExp == 1;
    if (st.left == 0) {
        const double b = kTwoPi * f * p.tof, db = kTwoPi * stepHz * p.tof;
        st.c = std::cos(b), st.s = std::sin(b);
        st.dc = std::cos(db), st.ds = std::sin(db);
        st.m = std::fabs(LayerLossNp(p, f, lnF));
        st.e2 = st.m == 0 ? 1.0 : std::exp(-2.0 * st.m);
        if (linearLoss) {
            st.dm = std::fabs(LayerLossNp(p, f + stepHz, std::log(f + stepHz))) - st.m;
            st.de2 = st.dm == 0 ? 1.0 : std::exp(-2.0 * st.dm);
        }
        st.left = LayerStepper::kAnchorEvery;
    } else {
        const double c = st.c * st.dc - st.s * st.ds;
        st.s = st.s * st.dc + st.c * st.ds;
        st.c = c;
        if (linearLoss) {
            st.m += st.dm;
            st.e2 *= st.de2;
        } else {
            st.m = std::fabs(LayerLossNp(p, f, lnF));
            st.e2 = std::exp(-2.0 * st.m);
        }
    }
    --st.left;
    return ViscoelasticLine(st.m, st.e2, st.c, st.s, kTwoPi * f * p.tof, p.z, p.invZ, logScale);
}

// The layer's matrix at f > 0, its velocity scaled by df.
Mat2 LayerMatrix(const PassiveLayer& p, double f, double lnF, double df, double& logScale) {
    const double a = LayerLossNp(p, f, lnF);
    const double b = kTwoPi * f * p.tof / df;
    return ViscoelasticLine(a, a == 0 ? 1.0 : std::exp(-2.0 * a), std::cos(b), std::sin(b), b, p.z * df,
                            p.invZ / df, logScale);
}

Mat2 LayerAt(const PassiveLayer& p, double f, double lnF, const DispersionFactors& disp, double& logScale) {
    return LayerMatrix(p, f, lnF, p.dispSlot < 0 ? 1.0 : disp[p.dispSlot], logScale);
}

// A layer's 0 Hz limit applied to the state at its far side (see StaticLimit).
Vec2 AtZeroHz(const PassiveLayer& p, const Vec2& s) {
    switch (p.atZeroHz) {
        case StaticLimit::Creeps:
            return {s.e, p.staticC * s.e + s.f};
        case StaticLimit::NoForce:
            return {0.0, 1.0};  // its scale does not matter: only impedances are formed from it
        case StaticLimit::Passes:
            break;
    }
    return s;
}

// Quotient that stands for an infinite impedance by a large finite one of the numerator's phase.
Cx ImpedanceRatio(Cx n, Cx d) {
    if (d == Cx{0.0}) {
        const double a = std::abs(n);
        return a > 0 ? n * (kInfiniteImpedance / a) : Cx{kInfiniteImpedance, 0.0};
    }
    Cx z = Div(n, d);
    const double a2 = Norm2(z);
    if (a2 > kInfiniteImpedance * kInfiniteImpedance) z *= kInfiniteImpedance / std::sqrt(a2);
    return z;
}

Cx SafeQuot(Cx n, Cx d) { return d == Cx{0.0} ? Cx{0.0} : Div(n, d); }

PointResponse ZeroFrequency(const TransducerModel& m, Cx loadFront, Cx loadBack) {
    PointResponse r;
    // The element is an open circuit at 0 Hz: only the network's own DC paths remain.
    double p = 1.0, q = 0.0;
    for (auto it = m.net.rbegin(); it != m.net.rend(); ++it) NetElementDc(*it, p, q);
    r.zinElec = q == 0 ? Cx{0.0, -kInfiniteImpedance} : ImpedanceRatio(p, q);
    // The piezoelectric layers pass force and velocity unchanged at 0 Hz (their coupling terms
    // vanish), so the front face sees the back load through the passive layers' 0 Hz limits
    // (velocity dispersion does not enter them).
    State s{loadBack * m.areaBack, 1.0};
    for (auto it = m.back.rbegin(); it != m.back.rend(); ++it) s = AtZeroHz(*it, s);
    for (const auto& layer : m.face) s = AtZeroHz(layer, s);
    r.zinAc = ImpedanceRatio(s.e, s.f * m.areaFront);
    (void)loadFront;
    // No velocity, no current: every transfer function and efficiency is 0.
    return r;
}

}  // namespace

Mat2 PassiveLayerMatrix(const PassiveLayer& p, double freqHz, double dispFactor, double& logScale) {
    return LayerMatrix(p, freqHz, std::log(freqHz), dispFactor, logScale);
}

DispersionFactors NoDispersion() {
    DispersionFactors f;
    f.fill(1.0);
    return f;
}

TransducerModel BuildModel(const Design& d) {
    TransducerModel m;
    if (!Positive(d.ElementArea)) BadInput("Element: the area must be above 0");
    if (d.NumPiezoLayers != 1 && d.NumPiezoLayers != 2)
        BadInput("Piezoelectric element: the number of layers must be 1 or 2");
    const bool disp = IsTrue(d.VelDispPiezo);
    if (d.NumPiezoLayers == 1) {
        m.connection = Connection::Single;
        m.piezo[0] = MakePiezo(d, 1, disp ? 0 : -1);
    } else {
        if (d.PiezoConnect == 1)
            m.connection = Connection::Series;
        else if (d.PiezoConnect == 2)
            m.connection = Connection::Parallel;
        else
            BadInput("Piezoelectric element: two layers must be connected in series (1) or parallel (2)");
        // Slot 11 is the rear half of the element (layer 1), slot 0 the front half (layer 2).
        m.piezo[0] = MakePiezo(d, 1, disp ? 11 : -1);
        m.piezo[1] = MakePiezo(d, 2, disp ? 0 : -1);
    }
    ReadStack(d, true, m.face, m.areaFront);
    ReadStack(d, false, m.back, m.areaBack);
    m.net = ReadNetwork(d);
    if (!std::isfinite(d.XmtrZ) || !std::isfinite(d.RcvrZ))
        BadInput("Terminations: an impedance is not a number");
    m.xmtrZ = d.XmtrZ;
    m.rcvrZ = d.RcvrZ;
    return m;
}

PointResponse EvaluatePoint(const TransducerModel& m, double freqHz, Cx loadFront, Cx loadBack,
                            const DispersionFactors& disp, GridWalk* walk) {
    if (freqHz == 0.0) return ZeroFrequency(m, loadFront, loadBack);
    const double f = freqHz;
    const double w = kTwoPi * f;
    double logScale = 0;  // the true chain is exp(logScale) times the one carried
    const double lnF = std::log(f);

    // Back side: the load seen through the back layers, as a state with outward velocity; its
    // scale does not matter.
    double ignored = 0;
    State sb{loadBack * m.areaBack, 1.0};
    const bool stepping = walk != nullptr && walk->stepHz > 0;
    for (size_t i = m.back.size(); i-- > 0;) {
        const PassiveLayer& p = m.back[i];
        sb = (stepping && p.dispSlot < 0 ? SteppedLayer(p, f, lnF, walk->stepHz, walk->back[i], ignored)
                                         : LayerAt(p, f, lnF, disp, ignored)) *
             sb;
    }
    const double nb = std::max(std::max(std::fabs(sb.e.real()), std::fabs(sb.e.imag())),
                               std::max(std::fabs(sb.f.real()), std::fabs(sb.f.imag())));
    const State beta{sb.e / nb, -sb.f / nb};  // velocity toward the front

    Mat2 t;
    Cx delta;
    ElementTwoPort(m, w, beta, disp, t, delta);
    // K = N T M_F is needed only as K [zf; 1] and as [1 Rr] K: one column pass from the load and
    // one row pass from the receiver over the stored matrices, instead of matrix products.
    const Cx zf = loadFront * m.areaFront;
    const double rs = m.xmtrZ, rr = m.rcvrZ;
    std::array<Mat2, kMaxStackLayers> face;
    std::array<Mat2, kNetRows> net;
    const size_t nf = m.face.size(), nn = m.net.size();
    for (size_t i = 0; i < nf; ++i) {
        const PassiveLayer& p = m.face[i];
        face[i] = stepping && p.dispSlot < 0 ? SteppedLayer(p, f, lnF, walk->stepHz, walk->face[i], logScale)
                                             : LayerAt(p, f, lnF, disp, logScale);
    }
    for (size_t i = 0; i < nn; ++i) net[i] = NetElementAbcd(m.net[i], w, logScale);
    Vec2 col{zf, 1.0};
    for (size_t i = nf; i-- > 0;) col = face[i] * col;
    col = t * col;
    for (size_t i = nn; i-- > 0;) col = net[i] * col;
    Vec2 row{1.0, rr};  // row vector [1 Rr]
    for (size_t i = 0; i < nn; ++i) row = row * net[i];
    row = row * t;
    for (size_t i = 0; i < nf; ++i) row = row * face[i];

    // [V1; I1] = (exp(logScale) / delta) K [F; v] at the outer front face, v toward the load.
    const Cx u1 = col.e, u2 = col.f;  // V1, I1 per unit load velocity
    const Cx ar = row.e, br = row.f;  // receiver on the network input
    const double s = std::exp(-logScale);
    PointResponse r;
    r.zinElec = ImpedanceRatio(u1, u2);
    r.zinAc = ImpedanceRatio(br, ar * m.areaFront);
    r.txTF = SafeQuot(loadFront * delta * s, u1 + rs * u2);
    // Reciprocity (chain determinant 1) gives V(Rcvr) = Rr F(blocked) / (a zf + b).
    r.rxTF = SafeQuot(1e6 * rr * m.areaFront * delta * s, ar * zf + br);
    r.twoWayTF = r.txTF * r.rxTF * 1e-6;
    const double d2 = Norm2(delta) * s * s;
    const double pin = (u1 * std::conj(u2)).real();
    r.effTx = pin == 0 ? 0.0 : zf.real() * d2 / pin;
    const double pabs = (br * std::conj(ar)).real();
    r.effRx = pabs == 0 ? 0.0 : rr * d2 / pabs;
    return r;
}

}  // namespace quellon::calc
