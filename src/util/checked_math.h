// Checked arithmetic shared by the computing layers. C++ arithmetic does not trap: where a result
// would be infinite, not a number or out of range, these raise the run-time error the user sees
// instead (11 "Division by zero", 6 "Overflow", 5 "Invalid procedure call or argument"), so that a
// non-finite value never reaches plotted data, statistics or exports.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

#include "util/error.h"

namespace quellon {

// Sign of v: 1, -1, or 0 for zero (and for NaN).
inline int Sgn(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

// v itself when finite; 6 "Overflow" otherwise. Inline for the per-point loops.
inline double Checked(double v) {
    if (!std::isfinite(v)) [[unlikely]]
        Raise(kErrOverflow);
    return v;
}

// n / d: 11 "Division by zero" for a zero divisor, 6 "Overflow" for 0 / 0 and for a result that
// is not finite.
inline double CheckedDiv(double n, double d) {
    if (d == 0) Raise(n == 0 || std::isnan(n) ? kErrOverflow : kErrDivZero);
    return Checked(n / d);
}

// base ^ exponent: 5 "Invalid procedure call or argument" for 0 to a negative power and for a
// result that is not a number (a negative base to a fractional power), 6 "Overflow" beyond the
// double range.
inline double CheckedPow(double base, double exponent) {
    if (base == 0 && exponent < 0) Raise(kErrInvalidCall);
    const double r = std::pow(base, exponent);
    if (std::isnan(r)) Raise(kErrInvalidCall);
    return Checked(r);
}

// A double kept in single precision (the plot ranges are single-precision values, which bounds
// what an axis can show): 6 "Overflow" beyond the single range.
inline float CheckedSingle(double v) {
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) Raise(kErrOverflow);
    return static_cast<float>(v);
}

// A double kept in a 32-bit integer (after the caller's rounding): 6 "Overflow" out of range.
inline int32_t CheckedLong(double v) {
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) Raise(kErrOverflow);
    return static_cast<int32_t>(v);
}

}  // namespace quellon
