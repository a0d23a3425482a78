// The plot engine's decimal logarithm with its by-reference argument: ln(x) / ln(10) (PlotLog10),
// not a library log10. At exact powers of ten it comes out a hair below the integer (log10(1000)
// is 2.9999999999999996); the axis multipliers and the stored designs' reference plots are
// defined by that.
#pragma once

#include "signal/log10.h"

namespace quellon {

// A negative argument is replaced by its magnitude and a zero by 1E-38; the replacement writes
// through the reference, so the caller's array element changes too.
inline double log10(double& x) {
    if (x < 0) x = -x;
    if (x == 0) x = 1E-38;
    return PlotLog10(x);
}

// For values that are not stored anywhere (an expression, a constant).
inline double log10v(double x) { return log10(x); }

}  // namespace quellon
