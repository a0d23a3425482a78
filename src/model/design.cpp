// Fixed-capacity storage of the design, allocated once.
#include "model/design.h"

namespace quellon {

// Sizes each frequency array to kFreqCap (16001) entries and the excitation to kWfmCap samples
// once, so later reads and writes index up to NumFreqPoints without growing anything. The 22
// dispersion slots start as zeros.
Design::Design()
    : ZFrontRe(kFreqCap), ZFrontIm(kFreqCap), ZBackRe(kFreqCap), ZBackIm(kFreqCap),
      LoadFrontRe(kFreqCap), LoadFrontIm(kFreqCap), LoadBackRe(kFreqCap), LoadBackIm(kFreqCap),
      VelDispData(kDispSlots, FreqArray(kFreqCap, 0.0)),
      ZinElecRe(kFreqCap), ZinElecIm(kFreqCap), ZinAcRe(kFreqCap), ZinAcIm(kFreqCap),
      EffTx(kFreqCap), EffRx(kFreqCap), TxTFRe(kFreqCap), TxTFIm(kFreqCap), RxTFRe(kFreqCap),
      RxTFIm(kFreqCap), TwoWayTFRe(kFreqCap), TwoWayTFIm(kFreqCap), ExciteWfm(kWfmCap) {}

}  // namespace quellon
