// The one in-memory transducer design: inputs, derived piezo constants and stored responses.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quellon {

using Flag = int16_t;  // -1 true, 0 false
constexpr Flag kTrue = -1;
constexpr Flag kFalse = 0;
inline bool IsTrue(Flag f) { return f != 0; }
inline Flag ToFlag(bool b) { return b ? kTrue : kFalse; }

constexpr int kMaxPiezoLayers = 2;
constexpr int kMaxStackLayers = 10;      // face or back layers
constexpr int kStackEntries = 26;        // thickness / area entries per stack, index 0..25
constexpr int kNetRows = 20;             // network rows 1..20
constexpr int kNetCols = 6;
constexpr int kDispSlots = 22;           // 0..10 face stack, 11..21 back stack
constexpr int kMaxFreqPoints = 16000;    // N; arrays hold N+1
constexpr int kFreqCap = kMaxFreqPoints + 1;
constexpr int kWfmCap = 65536;           // excitation samples and time records

struct PiezoMaterial {
    std::string Name;
    double LongVel = 0;    // m/s
    double ShearVel = 0;   // m/s
    double Density = 0;    // kg/m^3
    double DielConst = 0;  // clamped relative permittivity
    double Coupling = 0;   // kt
    double TanDe = 0;
    double TanDm = 0;
    std::string Vendor;
    std::string DataSource;
    bool operator==(const PiezoMaterial&) const = default;
};

struct AcousticMaterial {
    std::string Name;
    double LongVel = 0;
    double ShearVel = 0;
    double Density = 0;
    float Loss = 0;      // dB/cm
    float LossFreq = 0;  // MHz
    float LossExp = 0;
    std::string Vendor;
    std::string Formula;
    std::string Comments;
    std::string DataSource;
    bool operator==(const AcousticMaterial&) const = default;
};

// A frequency-indexed array of fixed capacity kFreqCap (index 0..NumFreqPoints used).
using FreqArray = std::vector<double>;

struct Design {
    Design();

    // Status
    std::string DesignFileName;
    std::string FileHeader;
    float FileVersion = 0;
    Flag DesignChanged = kFalse;
    std::string CalcDateTime;
    std::string DesignTitle;

    // Frequency and time domain
    double FreqLow = 0, FreqHigh = 0;
    int32_t NumFreqPoints = 0;
    int32_t NumTimePoints = 0;
    float FreqUnitScale = 0;
    std::string FreqUnitName;
    double DesignFreq = 0;
    std::string DesignFreqTag;

    // Piezoelectric element (index 1..2; index 0 unused)
    int16_t NumPiezoLayers = 0;
    int16_t PiezoConnect = 0;
    std::string PiezoConnectName;
    std::array<PiezoMaterial, kMaxPiezoLayers + 1> PZMatl{};
    std::array<double, kMaxPiezoLayers + 1> PiezoThick{};
    std::array<int16_t, kMaxPiezoLayers + 1> PiezoPolarity{};
    std::array<double, kMaxPiezoLayers + 1> PiezoFp{};
    std::array<double, kMaxPiezoLayers + 1> PiezoC0{};
    std::array<double, kMaxPiezoLayers + 1> PiezoLossTerm{};
    std::array<double, kMaxPiezoLayers + 1> PiezoTransRatio{};
    double PiezoRearZ = 0, PiezoRearVel = 0, PiezoFrontZ = 0, PiezoFrontVel = 0;
    double ElementArea = 0;
    std::string ElementSizeText;
    int16_t ElementShape = 0;
    double ElementDim1 = 0, ElementDim2 = 0;

    // Acoustic layers (materials index 1..10; thickness/area index 0..25)
    int16_t NumFaceLayers = 0, NumBackLayers = 0;
    std::array<AcousticMaterial, kMaxStackLayers + 1> FaceMatl{};
    std::array<AcousticMaterial, kMaxStackLayers + 1> BackMatl{};
    std::array<double, kStackEntries> FaceThick{}, BackThick{}, FaceArea{}, BackArea{};

    // Loads
    double ZLoadFront = 0, ZLoadBack = 0;
    Flag ZFrontComplex = kFalse, ZBackComplex = kFalse;
    std::string ZFrontFile, ZBackFile, ZFrontComment, ZBackComment;
    FreqArray ZFrontRe, ZFrontIm, ZBackRe, ZBackIm;
    FreqArray LoadFrontRe, LoadFrontIm, LoadBackRe, LoadBackIm;

    // Velocity dispersion: VelDispData[s][i], s 0..21, i 0..16000
    Flag VelDispPiezo = kFalse, VelDispFace = kFalse, VelDispBack = kFalse;
    std::array<std::string, kDispSlots> VelDispFile{}, VelDispComment{};
    std::vector<FreqArray> VelDispData;

    // Attenuation in the load medium
    Flag AttenEnable = kFalse;
    float AttenLength = 0, AttenRate = 0, AttenFreq = 0, AttenExp = 0;

    // Electrical: ElNet[r][c], rows 1..20 (row 0 unused), columns 0..5
    double XmtrZ = 0, RcvrZ = 0;
    std::array<std::array<double, kNetCols>, kNetRows + 1> ElNet{};

    // Stored responses
    FreqArray ZinElecRe, ZinElecIm, ZinAcRe, ZinAcIm, EffTx, EffRx;
    FreqArray TxTFRe, TxTFIm, RxTFRe, RxTFIm, TwoWayTFRe, TwoWayTFIm;

    // Excitation
    int16_t ExciteType = 0;
    int16_t GenWaveType = 0;
    float GenFreq = 0, GenCycles = 0, GenDelay = 0, GenPhase = 0;
    int32_t GenPoints = 0;
    std::string ExciteFile, ExciteComment;
    int32_t ExciteLastIndex = 0;
    std::vector<double> ExciteWfm;  // kWfmCap samples

    // Field by field; used to tell whether an edit changed anything.
    bool operator==(const Design&) const = default;

    // Frequency of grid point i.
    double FreqAt(int i) const {
        return FreqLow + i * (FreqHigh - FreqLow) / NumFreqPoints;
    }
};

}  // namespace quellon
