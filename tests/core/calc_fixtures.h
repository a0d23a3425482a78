// Small designs built in code for the response engine's tests.
#pragma once

#include <memory>

#include "model/design.h"

namespace quellon::calctest {

// Builds a lossless PZT by default, since both loss tangents default to 0; the shear velocity is
// always set to half the longitudinal one.
inline PiezoMaterial Pzt(double rho = 7500, double v = 4600, double er = 1470, double kt = 0.51,
                         double tanDe = 0, double tanDm = 0) {
    PiezoMaterial m;
    m.Name = "test PZT";
    m.LongVel = v;
    m.ShearVel = v / 2;
    m.Density = rho;
    m.DielConst = er;
    m.Coupling = kt;
    m.TanDe = tanDe;
    m.TanDm = tanDm;
    return m;
}

// The loss defaults to 0, so the layer is lossless unless a loss is given; the loss exponent
// defaults to 1.
inline AcousticMaterial Passive(double rho, double v, float loss = 0, float lossFreq = 1, float lossExp = 1) {
    AcousticMaterial m;
    m.Name = "test layer";
    m.LongVel = v;
    m.ShearVel = v / 2;
    m.Density = rho;
    m.Loss = loss;
    m.LossFreq = lossFreq;
    m.LossExp = lossExp;
    return m;
}

// Fills every frequency slot with the same purely real load, so the load arrays agree with the
// scalar ZLoadFront and ZLoadBack values.
inline void SetLoads(Design& d, double zFront, double zBack) {
    d.ZLoadFront = zFront;
    d.ZLoadBack = zBack;
    for (int i = 0; i < kFreqCap; ++i) {
        d.LoadFrontRe[i] = zFront;
        d.LoadFrontIm[i] = 0;
        d.LoadBackRe[i] = zBack;
        d.LoadBackIm[i] = 0;
    }
}

// One lossless PZT plate, 1 mm thick, 1 cm^2, unloaded, 0 to 4 fp in 400 steps.
inline std::unique_ptr<Design> Plate() {
    auto d = std::make_unique<Design>();
    d->NumPiezoLayers = 1;
    d->PZMatl[1] = Pzt();
    d->PiezoThick[1] = 1e-3;
    d->PiezoPolarity[1] = 1;
    d->ElementArea = 1e-4;
    d->FaceArea[0] = d->BackArea[0] = 1.0;
    d->FreqLow = 0;
    // 2.3 MHz is fp = v / 2t = 4600 / (2 * 1e-3) for the default PZT.
    d->FreqHigh = 4 * 2.3e6;
    d->NumFreqPoints = 400;
    d->NumTimePoints = 1024;
    d->XmtrZ = 50;
    d->RcvrZ = 50;
    SetLoads(*d, 0, 0);
    return d;
}

inline void AddFace(Design& d, const AcousticMaterial& m, double thick, double relArea = 1.0) {
    // The count rises before use, so the first layer added lands in slot 1.
    const int k = ++d.NumFaceLayers;
    d.FaceMatl[k] = m;
    d.FaceThick[k] = thick;
    d.FaceArea[k] = relArea;
}

inline void AddBack(Design& d, const AcousticMaterial& m, double thick, double relArea = 1.0) {
    const int k = ++d.NumBackLayers;
    d.BackMatl[k] = m;
    d.BackThick[k] = thick;
    d.BackArea[k] = relArea;
}

inline void AddNet(Design& d, int kind, double c1, double c2 = 0, double c3 = 0, double c4 = 0) {
    // Appends at the first row whose kind is 0, which keeps the rows contiguous; the network
    // reader stops at the first empty row.
    int r = 1;
    while (d.ElNet[r][0] != 0) ++r;
    d.ElNet[r] = {double(kind), c1, c2, c3, c4, 0};
}

}  // namespace quellon::calctest
