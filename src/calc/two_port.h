// Complex two-port (ABCD) algebra shared by the response engine's acoustic and electrical parts.
#pragma once

#include <cmath>
#include <complex>

namespace quellon::calc {

using Cx = std::complex<double>;
constexpr Cx kJ{0.0, 1.0};

// |z|^2 without the library's overflow-guarded hypot, and division without the library's
// scaled (and much slower) routine: the engine's magnitudes stay far from the double range's ends,
// and a result that is not finite is caught where the responses are stored.
inline double Norm2(Cx z) { return z.real() * z.real() + z.imag() * z.imag(); }
inline Cx Inv(Cx b) {
    const double k = 1.0 / Norm2(b);
    return {b.real() * k, -b.imag() * k};
}
inline Cx Div(Cx a, Cx b) {
    const double k = 1.0 / Norm2(b);
    return {(a.real() * b.real() + a.imag() * b.imag()) * k, (a.imag() * b.real() - a.real() * b.imag()) * k};
}

// An effort/flow pair: voltage and current, or force and particle velocity.
struct Vec2 {
    Cx e, f;
};

// Chain (ABCD) matrix: [e1; f1] = [a b; c d] [e2; f2], flow f2 leaving port 2. Every passive
// reciprocal element has a d - b c = 1.
struct Mat2 {
    Cx a{1.0}, b{0.0}, c{0.0}, d{1.0};
};

// Plain complex products: the library's operator* adds a NaN recovery branch per product, which
// the engine (finite inputs, results checked once per point) does not need in its inner passes.
inline Cx Mul(Cx a, Cx b) {
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
// a b + c d
inline Cx Mul2(Cx a, Cx b, Cx c, Cx d) {
    return {a.real() * b.real() - a.imag() * b.imag() + c.real() * d.real() - c.imag() * d.imag(),
            a.real() * b.imag() + a.imag() * b.real() + c.real() * d.imag() + c.imag() * d.real()};
}

inline Mat2 operator*(const Mat2& x, const Mat2& y) {
    return {Mul2(x.a, y.a, x.b, y.c), Mul2(x.a, y.b, x.b, y.d), Mul2(x.c, y.a, x.d, y.c),
            Mul2(x.c, y.b, x.d, y.d)};
}
inline Vec2 operator*(const Mat2& m, const Vec2& v) {
    return {Mul2(m.a, v.e, m.b, v.f), Mul2(m.c, v.e, m.d, v.f)};
}
// Row vector times matrix.
inline Vec2 operator*(const Vec2& r, const Mat2& m) {
    return {Mul2(r.e, m.a, r.f, m.c), Mul2(r.e, m.b, r.f, m.d)};
}
inline Vec2 operator*(Cx s, const Vec2& v) { return {s * v.e, s * v.f}; }
inline Vec2 operator+(const Vec2& x, const Vec2& y) { return {x.e + y.e, x.f + y.f}; }
inline Cx Det(const Mat2& m) { return m.a * m.d - m.b * m.c; }
// Row vector times column vector.
inline Cx Dot(const Vec2& row, const Vec2& col) { return Mul2(row.e, col.e, row.f, col.f); }

inline Mat2 SeriesZ(Cx z) { return {1.0, z, 0.0, 1.0}; }
inline Mat2 ShuntY(Cx y) { return {1.0, 0.0, y, 1.0}; }
// Ideal transformer with voltage ratio n = e1 / e2.
inline Mat2 Transformer(double n) { return {n, 0.0, 0.0, 1.0 / n}; }

// A uniform line of characteristic impedance z0 and electrical length gl = (alpha + j beta) x
// length, scaled by exp(-|alpha length|) so that very lossy lines neither overflow nor lose the
// small entries: the true matrix is the returned one times exp(logScale). Determinant of the true
// matrix: 1.
// The scaled line from its parts: a = alpha length (signed), e2 = exp(-2 |a|), cb, sb = cos and sin
// of beta length.
inline Mat2 LineFromParts(double a, double e2, double cb, double sb, double z0, double invZ0,
                          double& logScale) {
    const double ch = 0.5 * (1.0 + e2);
    const double sh = std::copysign(0.5 * (1.0 - e2), a);
    // cosh(a + jb) = cosh a cos b + j sinh a sin b; sinh(a + jb) = sinh a cos b + j cosh a sin b
    const Cx cosh_{ch * cb, sh * sb};
    const Cx sinh_{sh * cb, ch * sb};
    logScale += std::fabs(a);
    return {cosh_, sinh_ * z0, sinh_ * invZ0, cosh_};
}

inline Mat2 ScaledLine(double alphaLen, double betaLen, double z0, double invZ0, double& logScale) {
    const double m = std::fabs(alphaLen);
    return LineFromParts(alphaLen, m == 0 ? 1.0 : std::exp(-2.0 * m), std::cos(betaLen), std::sin(betaLen),
                         z0, invZ0, logScale);
}

// sin and cos of a complex argument from one real sine/cosine pair and one exponential.
inline void SinCos(Cx z, Cx& s, Cx& c) {
    const double x = z.real(), y = z.imag();
    const double sx = std::sin(x), cx = std::cos(x);
    double chy = 1.0, shy = 0.0;
    if (y != 0.0) {
        const double ey = std::exp(y);
        chy = 0.5 * (ey + 1.0 / ey);
        shy = std::fabs(y) < 1e-5 ? y * (1.0 + y * y / 6.0) : 0.5 * (ey - 1.0 / ey);
    }
    s = {sx * chy, cx * shy};
    c = {cx * chy, -sx * shy};
}

// sin(z) / z given s = sin(z), exact near 0 where the quotient would lose its digits.
inline Cx SincOf(Cx z, Cx s) {
    if (std::fabs(z.real()) + std::fabs(z.imag()) < 1e-3) {
        const Cx z2 = z * z;
        return 1.0 - z2 * (1.0 / 6.0) + z2 * z2 * (1.0 / 120.0);
    }
    return Div(s, z);
}

}  // namespace quellon::calc
