// Allocation of the session's fixed-capacity state.
#include "model/session.h"

namespace quellon {

// Sizes the four complex working arrays to their fixed capacities; StatData and SpectrumStat
// already get theirs from their member initialisers.
PlotState::PlotState()
    : WorkData(kFreqCap), PlotData(kWfmCap), ImpulseData(kWfmCap), ExciteData(kWfmCap) {}

// Sizes the signal arrays the same way; the three Convolve working arrays are sized by their own
// member initialisers.
SignalState::SignalState()
    : ImpulseRe(kWfmCap), ImpulseIm(kWfmCap), ExcRespRe(kWfmCap), ExcRespIm(kWfmCap),
      ExciteIm(kWfmCap), ImpulseSpecDb(kFreqCap), ExciteSpecDb(kFreqCap), ExcRespSpecDb(kFreqCap),
      ExciteTemp(kWfmCap) {}

Session::Session(Host& h) : host(h) {}

}  // namespace quellon
