// The time display unit chosen for a span of time.
#include "signal/time_scale.h"

#include <cmath>

#include "model/session.h"
#include "signal/log10.h"

namespace quellon {

void GetTimeScale(Session& s, double t) {
    const double e = std::floor(PlotLog10(t));
    PlotState& p = s.plot;
    if (e >= -100 && e <= -10) {
        p.TimeUnitName = "psec";
        p.TimeUnitScale = 1E-12;
    } else if (e >= -9 && e <= -7) {
        p.TimeUnitName = "nsec";
        p.TimeUnitScale = 1E-09;
    } else if (e >= -6 && e <= -4) {
        p.TimeUnitName = "usec";
        p.TimeUnitScale = 1E-06;
    } else if (e >= -3 && e <= -1) {
        p.TimeUnitName = "msec";
        p.TimeUnitScale = 0.001;
    } else if (e >= 0 && e <= 100) {
        p.TimeUnitName = "sec";
        p.TimeUnitScale = 1;
    } else if (p.TimeUnitScale == 0) {
        // The first use needs a unit even when this time gives none.
        p.TimeUnitName = "sec";
        p.TimeUnitScale = 1;
    }
}

}  // namespace quellon
