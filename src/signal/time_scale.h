// The time display unit chosen for a span of time.
#pragma once

namespace quellon {

struct Session;

// Chooses session.plot.TimeUnitName / TimeUnitScale for a time t (s) by the decade of t (plot
// engine's log10): psec up to 1E-10 s, then nsec, usec, msec, and sec from 1 s up to 1E+100 s.
// Outside that range (or for a time that is not a number) the unit stays as it was, and becomes
// seconds when none had been chosen yet.
void GetTimeScale(Session& s, double t);

}  // namespace quellon
