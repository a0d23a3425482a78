// Generated designs for the plot pipeline tests: smooth synthetic responses over a chosen grid, so
// that every plot and form can be exercised without the response engine.
#pragma once

#include <cmath>
#include <complex>
#include <memory>

#include "model/session.h"
#include "plot/core_hooks.h"
#include "signal/sample_rate.h"
#include "util/host.h"

namespace quellon::testing_support {

struct DesignShape {
    double freqLow = 1e6, freqHigh = 10e6;
    int32_t freqPoints = 450;
    int32_t timePoints = 2048;
    int16_t piezoLayers = 1;
    int16_t faceLayers = 2, backLayers = 1;
    bool complexLoads = false;
    bool dispersion = false;
    int16_t exciteType = 1;
    bool atten = false;
    float freqUnitScale = 1e6f;
    const char* freqUnitName = "MHz";
};

// A response with a resonance near 5 MHz and a delay: A / (1 + jQ(f/f0 - f0/f)) e^{-j 2 pi f tau}.
inline std::complex<double> Resonance(double f, double a, double q, double tau) {
    const double f0 = 5e6;
    const double x = f <= 0 ? -1e6 : q * (f / f0 - f0 / f);
    const std::complex<double> h = a / std::complex<double>(1, x);
    return h * std::polar(1.0, -2 * 3.14159265358979 * f * tau);
}

inline void FillDesign(Design& d, const DesignShape& sh) {
    d.DesignTitle = "Generated test design";
    d.FreqLow = sh.freqLow;
    d.FreqHigh = sh.freqHigh;
    d.NumFreqPoints = sh.freqPoints;
    d.NumTimePoints = sh.timePoints;
    d.FreqUnitScale = sh.freqUnitScale;
    d.FreqUnitName = sh.freqUnitName;
    d.NumPiezoLayers = sh.piezoLayers;
    d.NumFaceLayers = sh.faceLayers;
    d.NumBackLayers = sh.backLayers;
    d.ElementArea = 1e-4;
    d.PiezoConnect = 1;
    for (int k = 1; k <= kMaxPiezoLayers; ++k) {
        PiezoMaterial& m = d.PZMatl[k];
        m.Name = "PZT-5A";
        m.LongVel = 4350;
        m.Density = 7750;
        m.DielConst = 830;
        m.Coupling = 0.49;
        m.TanDe = 0.02;
        m.TanDm = 0.0133;
        d.PiezoThick[k] = 0.435e-3 / sh.piezoLayers;
        d.PiezoPolarity[k] = 1;
    }
    for (int k = 1; k <= kMaxStackLayers; ++k) {
        d.FaceMatl[k] = {"Epoxy", 2500, 1100, 1150, 3, 1, 1, "", "", "", ""};
        d.BackMatl[k] = {"Tungsten epoxy", 1800, 0, 8000, 10, 1, 1, "", "", "", ""};
        d.FaceThick[k] = d.BackThick[k] = 0.125e-3;
    }
    for (auto& a : d.FaceArea) a = 1.0;
    for (auto& a : d.BackArea) a = 1.0;
    d.XmtrZ = 50;
    d.RcvrZ = 50;
    d.ZLoadFront = 1.5e6;
    d.ZLoadBack = 400;
    const int n = sh.freqPoints;
    for (int i = 0; i <= n; ++i) {
        const double f = d.FreqAt(i);
        const double w = 2 * 3.14159265358979 * f;
        // Electrical impedance: R + 1/(jwC) around the resonance.
        const std::complex<double> ze = std::complex<double>(40, 0) * Resonance(f, 1.0, 2.0, 0) +
                                        1.0 / std::complex<double>(0, w * 1e-9 + 1e-30);
        d.ZinElecRe[i] = ze.real();
        d.ZinElecIm[i] = ze.imag();
        const std::complex<double> za = std::complex<double>(2e6, 0) * Resonance(f, 1.0, 1.5, 0) + 1e5;
        d.ZinAcRe[i] = za.real();
        d.ZinAcIm[i] = za.imag();
        const double bell = std::exp(-std::pow((f - 5e6) / 2e6, 2));
        d.EffTx[i] = 0.5 * bell;
        d.EffRx[i] = 0.4 * bell;
        const auto tx = Resonance(f, 2000, 1.2, 2e-6);
        const auto rx = Resonance(f, 3.0, 1.2, 2e-6);
        d.TxTFRe[i] = tx.real();
        d.TxTFIm[i] = tx.imag();
        d.RxTFRe[i] = rx.real();
        d.RxTFIm[i] = rx.imag();
        const auto tw = tx * rx * 1e-6;
        d.TwoWayTFRe[i] = tw.real();
        d.TwoWayTFIm[i] = tw.imag();
        d.LoadFrontRe[i] = 1.5e6 * (sh.complexLoads ? 1 + 0.2 * std::sin(f / 1e6) : 1.0);
        d.LoadFrontIm[i] = sh.complexLoads ? 1e5 * std::cos(f / 1e6) : 0.0;
        d.LoadBackRe[i] = sh.complexLoads ? 3e6 + 1e5 * std::cos(f / 2e6) : 400;
        d.LoadBackIm[i] = sh.complexLoads ? -2e5 * std::sin(f / 3e6) : 0.0;
        for (int slot = 0; slot < kDispSlots; ++slot)
            d.VelDispData[slot][i] = sh.dispersion ? 1.0 + 0.01 * slot * (f - 5e6) / 5e6 : 1.0;
    }
    d.VelDispPiezo = d.VelDispFace = d.VelDispBack = ToFlag(sh.dispersion);
    d.AttenEnable = ToFlag(sh.atten);
    d.AttenLength = 5;
    d.AttenRate = 0.5;
    d.AttenFreq = 1e6;
    d.AttenExp = 1.1f;
    d.ExciteType = sh.exciteType;
    d.GenWaveType = 1;
    d.GenFreq = 5e6f;
    d.GenCycles = 2;
    d.GenDelay = 0;
    d.GenPhase = 0;
    d.ExciteLastIndex = 255;
    d.GenPoints = 255;
    std::fill(d.ExciteWfm.begin(), d.ExciteWfm.end(), 0.0);
    if (sh.exciteType != 0) {
        // A two-cycle burst at 5 MHz sampled at the record's rate.
        const double fs = sh.timePoints * (sh.freqHigh - sh.freqLow) / sh.freqPoints;
        const int burst = static_cast<int>(2 * fs / 5e6);
        for (int i = 0; i <= burst && i <= 255; ++i)
            d.ExciteWfm[i] = std::sin(2 * 3.14159265358979 * 5e6 * i / fs);
    }
}

// A session over a scripted host with the core hooks, the settings a fresh install has, and the
// sample rate of the design computed.
struct TestSession {
    ScriptedHost host;
    Session s{host};
    explicit TestSession(const DesignShape& sh = {}) {
        InstallCoreHooks(s);
        // The plots' first forms, no plot yet and the smallest title font, whatever the bundled
        // settings say: each test chooses what it shows.
        s.plot.PlotNo = 0;
        s.plot.PlotListIndex = {};
        s.plot.TitleFontIndex = 0;
        s.plot.LogRange = 60;
        s.plot.TimeWindowPct = 50;
        s.plot.AmplWindowPct = 100;
        s.plot.FaceDispSel = 1;
        s.plot.BackDispSel = 12;
        s.plot.LastListIndex = -1;
        s.plot.ReportDetail = 1;
        s.plot.WriteSettingsOnChange = false;
        FillDesign(s.design, sh);
        sampleRateOk = SampleRate(s);
    }
    bool sampleRateOk = false;  // the design's time record was derived (also used by the benchmarks)
};

}  // namespace quellon::testing_support
