// The sample designs shipped in DATA/, built from public material constants (sources in
// docs/response-model.md) and calculated by the response engine.
#include "calc/sample_designs.h"

#include <cmath>
#include <filesystem>

#include "calc/response_engine.h"
#include "model/design_file.h"
#include "model/loads.h"
#include "model/piezo_constants.h"
#include "model/session.h"
#include "signal/excitation.h"
#include "signal/sample_rate.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::calc {

namespace {

// pi to 15 significant digits, as the element size dialog computes areas: the sample designs'
// stored areas then equal what the dialog shows for the same dimensions.
constexpr double kPi15 = 3.14159265358979;
constexpr const char* kTypical = "Typical published value";

// ---- piezoelectric materials (clamped permittivity, stiffened thickness velocity) ---------------
PiezoMaterial Piezo(const char* name, double rho, double v, double vs, double er, double kt, double tde,
                    double tdm, const char* source) {
    PiezoMaterial m;
    m.Name = name;
    m.LongVel = v;
    m.ShearVel = vs;
    m.Density = rho;
    m.DielConst = er;
    m.Coupling = kt;
    m.TanDe = tde;
    m.TanDm = tdm;
    m.Vendor = "Generic";
    m.DataSource = source;
    return m;
}
PiezoMaterial Pzt5H() {
    return Piezo("PZT-5H", 7500, 4600, 1750, 1470, 0.51, 0.02, 0.015, "Berlincourt-type PZT-5H data");
}
PiezoMaterial Pzt5A() {
    return Piezo("PZT-5A", 7750, 4350, 1750, 830, 0.486, 0.02, 0.013, "Berlincourt-type PZT-5A data");
}
PiezoMaterial LiNbO3() {
    return Piezo("LiNbO3 36 deg Y-cut", 4640, 7340, 3600, 39, 0.49, 0.001, 0.0001,
                 "Published lithium niobate data");
}

// ---- passive materials (loss in dB/cm at LossFreq MHz) -----------------------------------------
AcousticMaterial Acoustic(const char* name, double rho, double v, double vs, float loss, float lossMHz,
                          float exp, const char* formula) {
    AcousticMaterial m;
    m.Name = name;
    m.LongVel = v;
    m.ShearVel = vs;
    m.Density = rho;
    m.Loss = loss;
    m.LossFreq = lossMHz;
    m.LossExp = exp;
    m.Vendor = "Generic";
    m.Formula = formula;
    m.Comments = "None";
    m.DataSource = kTypical;
    return m;
}
AcousticMaterial TungstenOxideEpoxy() {
    return Acoustic("Tungsten-oxide-loaded epoxy", 3510, 2150, 1000, 33.5f, 5, 1, "Epoxy + WO3 powder");
}
AcousticMaterial AluminaEpoxy() {
    return Acoustic("Alumina-loaded epoxy", 2000, 2700, 1250, 8, 5, 1, "Epoxy + Al2O3 powder");
}
AcousticMaterial SilverEpoxy() {
    return Acoustic("Silver-loaded epoxy", 3200, 1850, 900, 20, 5, 1, "Epoxy + Ag flakes");
}
AcousticMaterial Epoxy() { return Acoustic("Epoxy, unfilled", 1140, 2650, 1100, 3, 5, 1, "Epoxy"); }
AcousticMaterial ParyleneC() {
    return Acoustic("Parylene C", 1289, 2250, 1000, 10, 20, 1, "Poly(chloro-p-xylylene)");
}
AcousticMaterial Alumina() { return Acoustic("Alumina", 3890, 10500, 6200, 0.1f, 5, 1, "Al2O3"); }
AcousticMaterial CastorOil() { return Acoustic("Castor oil", 965, 1477, 0, 0.9f, 1, 1.65f, "Ricinus oil"); }

constexpr double kWaterZ = 998.0 * 1482.0;
constexpr double kSteelZ = 7900.0 * 5740.0;
constexpr double kTissueZ = 1050.0 * 1540.0;
constexpr double kAirZ = 1.204 * 343.0;

// A design with every field at a sensible empty value: no layers, no network, real loads, no
// dispersion, no excitation, water attenuation data switched off.
void Reset(Session& s, const char* title) {
    Design& d = s.design;
    d = Design();
    d.DesignFileName = "Untitled";
    d.DesignTitle = title;
    d.FreqUnitScale = 1e6f;
    d.FreqUnitName = "MHz";
    d.DesignFreqTag = "";
    d.NumPiezoLayers = 1;
    d.PiezoConnect = 0;
    d.PiezoConnectName = "None";
    d.PiezoPolarity[1] = 1;
    d.ZFrontComplex = d.ZBackComplex = kFalse;
    d.ZFrontFile = d.ZBackFile = "blank";
    d.ZFrontComment = d.ZBackComment = "none";
    for (int i = 0; i < kFreqCap; ++i) {
        d.ZFrontRe[i] = d.ZBackRe[i] = 1.0;
        d.ZFrontIm[i] = d.ZBackIm[i] = 0.0;
    }
    for (int k = 0; k < kDispSlots; ++k) {
        d.VelDispFile[k] = "blank";
        d.VelDispComment[k] = "blank";
        d.VelDispData[k].assign(kFreqCap, 1.0);
    }
    d.AttenEnable = kFalse;
    d.AttenLength = 5;
    d.AttenRate = 0.0022f;
    d.AttenFreq = 1e6f;
    d.AttenExp = 2;
    d.XmtrZ = 50;
    d.RcvrZ = 50;
    d.ExciteType = 0;
    d.GenWaveType = 1;
}

void Grid(Design& d, double lowMHz, double highMHz, int points, int timePoints, double designMHz) {
    d.FreqLow = lowMHz * 1e6;
    d.FreqHigh = highMHz * 1e6;
    d.NumFreqPoints = points;
    d.NumTimePoints = timePoints;
    d.DesignFreq = designMHz * 1e6;
}

void Disk(Design& d, double diameterMm) {
    d.ElementShape = 1;
    d.ElementDim1 = diameterMm;
    d.ElementDim2 = 0;
    d.ElementArea = (diameterMm / 2000) * (diameterMm / 2000) * kPi15;
    d.ElementSizeText = GeneralNumber(diameterMm) + " mm disk";
}

void Rectangle(Design& d, double lengthMm, double widthMm) {
    d.ElementShape = 3;
    d.ElementDim1 = lengthMm;
    d.ElementDim2 = widthMm;
    d.ElementArea = widthMm * lengthMm / 1000000;
    d.ElementSizeText = GeneralNumber(lengthMm) + " x " + GeneralNumber(widthMm) + " mm rect. bar";
}

void Face(Design& d, const AcousticMaterial& m, double thickUm) {
    const int k = ++d.NumFaceLayers;
    d.FaceMatl[k] = m;
    d.FaceThick[k] = thickUm * 1e-6;
    d.FaceArea[k] = 1.0;
}

void Back(Design& d, const AcousticMaterial& m, double thickMm) {
    const int k = ++d.NumBackLayers;
    d.BackMatl[k] = m;
    d.BackThick[k] = thickMm * 1e-3;
    d.BackArea[k] = 1.0;
}

void Net(Design& d, int kind, double c1, double c2 = 0, double c3 = 0, double c4 = 0) {
    int r = 1;
    while (r <= kNetRows && d.ElNet[r][0] != 0) ++r;
    d.ElNet[r] = {double(kind), c1, c2, c3, c4, 0};
}

// Derived values as the design file reader brings them up to date, then the responses.
void Finish(Session& s) {
    Design& d = s.design;
    if (!CmplxLoad(s) || !PiezoConstants(s) || !PiezoLayers(s) || !SampleRate(s)) Raise(kErrInvalidCall);
    if (d.ExciteType == 1) {
        // The burst as the excitation dialog's generator makes it and its preview scales it.
        if (!CopyExciteToTemp(s)) Raise(kErrInvalidCall);
        s.sig.TempSource = 1;
        if (!CalcExciteWfm(s) || !ScaleToUnitPeak(s)) Raise(kErrInvalidCall);
        d.ExciteLastIndex = s.sig.TempLastIndex;
        d.GenPoints = d.ExciteLastIndex;
        for (int i = 0; i < kWfmCap; ++i) d.ExciteWfm[i] = i <= d.ExciteLastIndex ? s.sig.ExciteTemp[i] : 0.0;
    }
    CalcDesignResponses(d, CalcTimestampNow());
    d.DesignChanged = kTrue;
}

}  // namespace

// A 5 MHz single-element imaging transducer: PZT-5H with two quarter-wave matching layers
// (Z close to Zp^(4/7) ZL^(3/7) and Zp^(1/7) ZL^(6/7)), a tungsten-oxide epoxy backing block with
// air behind it, radiating into water. The block is thick enough that the echo from its air-backed
// rear face, attenuated over the round trip, stays below what a 60 dB log envelope shows.
void BuildImaging5MHz(Session& s) {
    Reset(s, "5 MHz imaging element, PZT-5H, two matching layers, lossy backing, water load");
    Design& d = s.design;
    Grid(d, 0.1, 15.0, 1490, 4096, 5.0);
    d.PZMatl[1] = Pzt5H();
    d.PiezoThick[1] = 0.40e-3;
    Disk(d, 6);
    Face(d, TungstenOxideEpoxy(), 107.5);  // lambda/4 at 5 MHz
    Face(d, Epoxy(), 132.5);
    Back(d, TungstenOxideEpoxy(), 20.0);  // 67 dB over the round trip at 5 MHz
    d.ZLoadFront = kWaterZ;
    d.ZLoadBack = kAirZ;
    Finish(s);
}

// A 1 MHz contact transducer for steel: PZT-5A behind a thin alumina wear plate, heavily damped by
// a semi-infinite tungsten-oxide epoxy backing, pressed onto the part through a thin film of
// castor-oil couplant.
void BuildContact1MHz(Session& s) {
    Reset(s, "1 MHz NDT contact transducer, PZT-5A, alumina wear plate, castor-oil couplant, steel");
    Design& d = s.design;
    Grid(d, 0.02, 3.0, 596, 2048, 1.0);
    d.PZMatl[1] = Pzt5A();
    d.PiezoThick[1] = 2.0e-3;
    Disk(d, 25);
    Face(d, Alumina(), 250);
    Face(d, CastorOil(), 20);  // couplant film, about lambda / 75 at 1 MHz
    d.ZLoadFront = kSteelZ;
    d.ZLoadBack = 3510.0 * 2150.0;
    Finish(s);
}

// A 20 MHz high-frequency element: 36 degree Y-cut lithium niobate with silver-epoxy and parylene
// matching layers and a conductive silver-epoxy backing, into water.
void BuildHighFrequency20MHz(Session& s) {
    Reset(s, "20 MHz high-frequency element, LiNbO3 36 deg Y-cut, silver epoxy and parylene layers, water");
    Design& d = s.design;
    Grid(d, 0.5, 40.5, 1000, 2048, 20.0);
    d.PZMatl[1] = LiNbO3();
    d.PiezoThick[1] = 165e-6;
    Disk(d, 6);
    Face(d, SilverEpoxy(), 23.1);  // lambda/4 at 20 MHz
    Face(d, ParyleneC(), 28.1);
    d.ZLoadFront = kWaterZ;
    d.ZLoadBack = 3200.0 * 1850.0;
    Finish(s);
}

// A two-layer PZT-5H stack: two layers of opposite polarity connected in parallel, which lowers the
// electrical impedance fourfold against one layer of the same total thickness, on an 8 x 8 mm plate
// (ten times the stack with its matching layer, so the thickness mode stays clear of the lateral
// ones), driven through a broadband 2:1 transformer that brings its few ohms up fourfold.
void BuildTwoLayerStack(Session& s) {
    Reset(s, "3.5 MHz two-layer PZT-5H stack, parallel, 8 x 8 mm plate, alumina-epoxy layer, 2:1 transformer, tissue");
    Design& d = s.design;
    Grid(d, 0.05, 10.05, 1000, 2048, 3.5);
    d.NumPiezoLayers = 2;
    d.PiezoConnect = 2;
    d.PiezoConnectName = "Parallel";
    d.PZMatl[1] = d.PZMatl[2] = Pzt5H();
    d.PiezoThick[1] = d.PiezoThick[2] = 0.30e-3;
    d.PiezoPolarity[1] = 1;
    d.PiezoPolarity[2] = 2;
    Rectangle(d, 8, 8);
    Face(d, AluminaEpoxy(), 193);  // lambda/4 at 3.5 MHz
    d.ZLoadFront = kTissueZ;
    d.ZLoadBack = 3200.0 * 1850.0;
    Net(d, 8, 2, 1);  // primary (2 turns) toward the electronics
    Finish(s);
}

// A 2.25 MHz immersion transducer at the end of 2 m of 50-ohm cable, tuned by a series inductor
// that resonates with its clamped capacitance, driven by a three-cycle tone burst.
void BuildTunedCableBurst(Session& s) {
    Reset(s, "2.25 MHz immersion transducer, PZT-5A, series tuning inductor, 2 m cable, 3-cycle burst");
    Design& d = s.design;
    Grid(d, 0.02, 6.02, 600, 2048, 2.25);
    d.PZMatl[1] = Pzt5A();
    d.PiezoThick[1] = 0.90e-3;
    Disk(d, 12.7);
    Face(d, AluminaEpoxy(), 300);  // lambda/4 at 2.25 MHz
    d.ZLoadFront = kWaterZ;
    d.ZLoadBack = 3510.0 * 2150.0;
    // Row 1 at the electronics: RG-58 type cable, 50 ohm, about 50 dB/km at 10 MHz.
    Net(d, 7, 50, 2, 50, 10);
    // Row 2 at the element: C0 = 830 x 8.85E-12 F/m x 126.7 mm^2 / 0.9 mm = 1.034 nF, so
    // L = 1 / (w0^2 C0) = 4.84 uH at 2.25 MHz; the nearest E12 stock value is 4.7 uH.
    Net(d, 3, 4.7e-6);
    d.ExciteType = 1;
    d.GenWaveType = 1;
    d.GenFreq = 2.25e6f;
    d.GenCycles = 3;
    d.GenDelay = 0.5e-6f;
    d.GenPhase = 0;
    d.GenPoints = 255;
    Finish(s);
}

const std::vector<SampleDesign>& SampleDesigns() {
    static const std::vector<SampleDesign> samples = {
        {"Imaging 5MHz.dat", BuildImaging5MHz},
        {"Contact 1MHz steel.dat", BuildContact1MHz},
        {"HF 20MHz LiNbO3.dat", BuildHighFrequency20MHz},
        {"Two-layer stack 3.5MHz.dat", BuildTwoLayerStack},
        {"Tuned cable burst 2.25MHz.dat", BuildTunedCableBurst},
    };
    return samples;
}

int WriteSampleDesigns(Session& s, const std::string& folder) {
    int written = 0;
    for (const SampleDesign& sample : SampleDesigns()) {
        sample.build(s);
        const std::string path = (std::filesystem::path(folder) / sample.fileName).string();
        if (!WriteDesignFile(s, path)) break;
        ++written;
    }
    return written;
}

}  // namespace quellon::calc
