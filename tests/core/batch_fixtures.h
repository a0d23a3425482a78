// A small base design for the sweep tests, built in code and written as a design file: one
// lossless PZT plate (antiresonance 2.3 MHz) behind one face layer of the single-layer optimum
// impedance (Zp ZL^2)^(1/3), a quarter wavelength thick at 2.3 MHz, water in front, air behind.
#pragma once

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "calc/response_engine.h"
#include "model/design_file.h"
#include "model/loads.h"
#include "model/piezo_constants.h"
#include "model/session.h"
#include "test_designs.h"
#include "util/host.h"

namespace quellon::batchtest {

constexpr double kPlateZ = 7500.0 * 4600.0;  // rayl
constexpr double kWaterZ = 1000.0 * 1480.0;
constexpr double kDesignHz = 2.3e6;           // v / 2t of the 1 mm plate
constexpr double kLayerVel = 2500.0;

inline void BuildBase(Design& d, int freqPoints = 200, int timePoints = 1024) {
    d = Design();
    d.DesignFileName = "Untitled";
    d.DesignTitle = "Sweep test plate";
    d.FreqUnitScale = 1e6f;
    d.FreqUnitName = "MHz";
    d.FreqLow = 0.1e6;
    d.FreqHigh = 5.1e6;
    d.NumFreqPoints = freqPoints;
    d.NumTimePoints = timePoints;
    d.DesignFreq = kDesignHz;
    d.NumPiezoLayers = 1;
    d.PiezoConnectName = "None";
    d.PiezoPolarity[1] = 1;
    auto& p = d.PZMatl[1];
    p.Name = "test PZT";
    p.LongVel = 4600;
    p.ShearVel = 2300;
    p.Density = 7500;
    p.DielConst = 1470;
    p.Coupling = 0.51;
    d.PiezoThick[1] = 1e-3;
    d.ElementShape = 1;
    d.ElementDim1 = 10;
    d.ElementArea = 0.005 * 0.005 * 3.14159265358979;
    d.ElementSizeText = "10 mm disk";
    d.NumFaceLayers = 1;
    auto& m = d.FaceMatl[1];
    m.Name = "matching layer";
    m.LongVel = kLayerVel;
    m.ShearVel = 1200;
    m.Density = std::cbrt(kPlateZ * kWaterZ * kWaterZ) / kLayerVel;
    d.FaceThick[1] = 0.25 * kLayerVel / kDesignHz;
    d.FaceArea[1] = 1.0;
    d.ZLoadFront = kWaterZ;
    d.ZLoadBack = 400;
    d.ZFrontFile = d.ZBackFile = "blank";
    d.ZFrontComment = d.ZBackComment = "none";
    for (int i = 0; i < kFreqCap; ++i) {
        d.ZFrontRe[i] = d.ZBackRe[i] = 1.0;
        d.ZFrontIm[i] = d.ZBackIm[i] = 0.0;
    }
    for (int k = 0; k < kDispSlots; ++k) {
        d.VelDispFile[k] = d.VelDispComment[k] = "blank";
        d.VelDispData[k].assign(kFreqCap, 1.0);
    }
    d.AttenLength = 5;
    d.AttenRate = 0.0022f;
    d.AttenFreq = 1e6f;
    d.AttenExp = 2;
    d.XmtrZ = 50;
    d.RcvrZ = 50;
    d.GenWaveType = 1;
}

// The base design with its derived values (effective loads, element halves), ready to calculate.
inline void BuildPreparedBase(Design& d, int freqPoints = 200, int timePoints = 1024) {
    BuildBase(d, freqPoints, timePoints);
    ScriptedHost host;
    ASSERT_TRUE(CmplxLoad(host, d));
    ASSERT_TRUE(PiezoConstants(host, d));
    ASSERT_TRUE(PiezoLayers(host, d));
}

// Writes the base design (with derived values and calculated responses) to path.
inline void WriteBase(const std::string& path, int freqPoints = 200, int timePoints = 1024) {
    ScriptedHost host;
    auto s = std::make_unique<Session>(host);
    BuildPreparedBase(s->design, freqPoints, timePoints);
    calc::CalcDesignResponses(s->design, "2026-12-13 05:00:00");
    ASSERT_TRUE(WriteDesignFile(*s, path, Overwrite::Confirmed));
}

}  // namespace quellon::batchtest
