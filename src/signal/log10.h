// The plot engine's decimal logarithm: ln|x| / ln 10, with 0 taken as 1E-38.
#pragma once

#include <cmath>

namespace quellon {

// Not std::log10: at exact powers of ten this comes out a hair below the integer (log of 1000 is
// 2.9999999999999996), and the axis multipliers and decibel values are defined by it. A zero
// argument gives -38 (so a zero power reads -380 dB) instead of an error.
inline double PlotLog10(double x) {
    if (x == 0) x = 1E-38;
    return std::log(std::fabs(x)) / std::log(10.0);
}

}  // namespace quellon
