// Effective acoustic loads per frequency point, built from the real impedances and the tables.
#pragma once

#include "model/plot_state.h"
#include "model/session.h"

namespace quellon {

// Effective front and back loads for points 0 .. NumFreqPoints: the real impedance times the
// complex table for a complex medium, the real impedance otherwise (whose file name and comment then
// become "blank" and "none"). Errors: "ERROR in CmplxLoad of CALCS".
[[nodiscard]] bool CmplxLoad(Host& host, Design& d);
[[nodiscard]] inline bool CmplxLoad(Session& s) { return CmplxLoad(s.host, s.design); }

// Effective loads = the real impedances at every point, whatever the complex flags; flags, file
// names and tables stay. Errors: "ERROR in ComplexLoad of CALCS".
[[nodiscard]] bool ComplexLoad(Session& s);

// Product = A x conj(B), MagA = |A|^2, MagB = |B|^2 (so Product / MagB is A / B).
void CmplxUtil(const Cpx& A, const Cpx& B, Cpx& Product, double& MagA, double& MagB);

}  // namespace quellon
