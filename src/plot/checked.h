// An inline finiteness check for the per-point loops of the plot engine: a value that is not
// finite raises 6 "Overflow", as the classic arithmetic did.
#pragma once

#include <cmath>

#include "util/error.h"

namespace quellon {

inline double Checked(double v) {
    if (!std::isfinite(v)) [[unlikely]]
        Raise(kErrOverflow);
    return v;
}

}  // namespace quellon
