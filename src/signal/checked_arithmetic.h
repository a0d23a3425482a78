// Arithmetic that raises a run-time error instead of producing infinity or NaN: division by zero,
// overflow, and a double stored in a single-precision or 32-bit field beyond its range. Plotted data
// and exports then never hold a value that is not finite; the user sees the error report instead.
#pragma once

#include <cmath>
#include <limits>

#include "util/error.h"

namespace quellon {

// n / d: 11 "Division by zero" for a zero divisor, 6 "Overflow" for 0 / 0 and for a result that
// is not finite.
inline double CheckedDiv(double n, double d) {
    if (d == 0) Raise(n == 0 || std::isnan(n) ? kErrOverflow : kErrDivZero);
    return CheckFinite(n / d);
}

// A double stored in a single-precision variable: 6 "Overflow" beyond the single range.
inline float ToSingle(double v) {
    if (!(std::fabs(v) <= std::numeric_limits<float>::max())) Raise(kErrOverflow);
    return static_cast<float>(v);
}

// A double stored in a 32-bit integer variable (after the caller's rounding): 6 "Overflow" when
// out of range.
inline int32_t ToLong(double v) {
    if (!(v >= -2147483648.0 && v <= 2147483647.0)) Raise(kErrOverflow);
    return static_cast<int32_t>(v);
}

}  // namespace quellon
