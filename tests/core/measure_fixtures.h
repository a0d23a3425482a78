// Designs with lossy piezoelectric layers and synthetic measurements of their electrical impedance,
// for the tests of the measured-impedance fit.
#pragma once

#include <cmath>
#include <complex>
#include <memory>
#include <random>

#include "calc/response_engine.h"
#include "calc/transducer_model.h"
#include "calc_fixtures.h"
#include "measure/measured_impedance.h"

namespace quellon::measuretest {

using calctest::AddFace;
using calctest::Passive;
using calctest::Pzt;
using calctest::SetLoads;
using measure::MeasuredImpedance;

// PZT with losses, 1 cm^2, the band around the first thickness resonance on a fine grid.
inline std::unique_ptr<Design> LossyPlate(double thick = 1e-3) {
    auto d = calctest::Plate();
    d->PZMatl[1] = Pzt(7500, 4600, 1470, 0.51, 0.02, 0.015);
    d->PiezoThick[1] = thick;
    d->FreqLow = 0.8e6;
    d->FreqHigh = 3.6e6;
    d->NumFreqPoints = 1400;
    return d;
}

inline std::unique_ptr<Design> AirBackedPlate() { return LossyPlate(); }

inline std::unique_ptr<Design> BackedPlateWithMatchingLayer() {
    auto d = LossyPlate();
    AddFace(*d, Passive(2000, 2800), 2800 / (4 * 2.0e6));  // quarter wave near 2 MHz, 5.6 MRayl
    SetLoads(*d, 1.5e6, 4e6);                               // water in front, a light backing
    return d;
}

inline std::unique_ptr<Design> TwoLayerStack() {
    auto d = LossyPlate(0.5e-3);
    d->NumPiezoLayers = 2;
    d->PiezoConnect = 2;  // parallel
    d->PZMatl[2] = d->PZMatl[1];
    d->PiezoThick[2] = 0.5e-3;
    d->PiezoPolarity[2] = -1;
    d->FaceArea[0] = 1.0;
    d->FaceThick[0] = 0.25e-3;
    d->BackThick[0] = 0.25e-3;
    SetLoads(*d, 1.5e6, 0);
    return d;
}

// The engine's electrical impedance over the design's grid with 1 % complex Gaussian noise.
inline MeasuredImpedance Synthetic(const Design& truth, double leadR = 0, double leadL = 0, unsigned seed = 7) {
    auto d = std::make_unique<Design>(truth);
    calc::CalcDesignResponses(*d, "now");
    std::mt19937 rng(seed);
    std::normal_distribution<double> noise(0.0, 0.01 / std::sqrt(2.0));
    MeasuredImpedance m;
    m.name = "synthetic";
    for (int i = 0; i <= d->NumFreqPoints; ++i) {
        const double f = d->FreqLow + i * (d->FreqHigh - d->FreqLow) / d->NumFreqPoints;
        std::complex<double> z{d->ZinElecRe[i], d->ZinElecIm[i]};
        z += std::complex<double>{leadR, calc::kTwoPi * f * leadL};
        z *= std::complex<double>{1 + noise(rng), noise(rng)};
        m.freqHz.push_back(f);
        m.re.push_back(z.real());
        m.im.push_back(z.imag());
    }
    return m;
}

}  // namespace quellon::measuretest
