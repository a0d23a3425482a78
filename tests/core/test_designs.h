// Designs built in code for the file tests, and a scratch folder that cleans up after itself.
#pragma once

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

#include "model/design.h"

namespace quellon::test {

// Counts and choices for FillDesign. With the defaults there are two piezo layers, eight frequency
// points, and a burst excitation whose last waveform index is 15.
struct DesignShape {
    int piezoLayers = 2;
    int faceLayers = 3;
    int backLayers = 2;
    int freqPoints = 8;
    int timePoints = 1024;
    int exciteType = 1;
    int exciteLastIndex = 15;
};

// Fills every field the file carries with distinct values (awkward ones included: 1/3, tiny and
// huge magnitudes, negatives) so that a misplaced or lost item shows.
inline void FillDesign(Design& d, const DesignShape& shape = {}) {
    // Every per-frequency array is filled over indices 0 to n inclusive, so 9 entries with the
    // default 8 points.
    const int n = shape.freqPoints;
    d.CalcDateTime = "03/14/2024 10:15:00";
    d.DesignTitle = "Test probe, 5 MHz";
    d.FreqLow = 1e5;
    d.FreqHigh = 1.01e7;
    d.FreqUnitScale = 1e6f;
    d.FreqUnitName = "MHz";
    d.DesignFreq = 5e6;
    d.DesignFreqTag = "Fd";
    d.NumPiezoLayers = static_cast<int16_t>(shape.piezoLayers);
    // Only two piezo layers get connection code 2, "Parallel"; any other count gets 0, "None".
    d.PiezoConnect = shape.piezoLayers == 2 ? 2 : 0;
    d.PiezoConnectName = shape.piezoLayers == 2 ? "Parallel" : "None";
    // Piezo materials, thicknesses and polarities are indexed from 1, and slot 0 of these arrays
    // is not touched. The first layer gets polarity +1 and later ones -1. Thicknesses grow as
    // 3.9e-4 x k, so 3.9e-4 and 7.8e-4 for two layers.
    for (int k = 1; k <= shape.piezoLayers; ++k) {
        auto& m = d.PZMatl[k];
        m.Name = "PZ-" + std::to_string(k);
        m.LongVel = 4350 + k;
        m.ShearVel = 1750.5;
        m.Density = 7750;
        m.DielConst = 635 + 1.0 / 3.0;
        m.Coupling = 0.49;
        m.TanDe = 0.02;
        m.TanDm = 1.5e-3;
        m.Vendor = "Maker " + std::to_string(k);
        m.DataSource = "Datasheet";
        d.PiezoThick[k] = 3.9e-4 * k;
        d.PiezoPolarity[k] = static_cast<int16_t>(k == 1 ? 1 : -1);
    }
    d.ElementArea = 1.26677e-4;
    d.ElementSizeText = "12.7 mm disk";
    d.ElementShape = 1;
    d.ElementDim1 = 12.7;
    d.ElementDim2 = 0;
    d.VelDispPiezo = kTrue;
    d.VelDispFace = kFalse;
    d.VelDispBack = kTrue;
    d.NumFreqPoints = n;
    d.NumTimePoints = shape.timePoints;
    d.XmtrZ = 50;
    d.RcvrZ = 1e6;
    d.ZLoadFront = 1.5e6;
    d.ZLoadBack = 3.3e6;
    d.NumFaceLayers = static_cast<int16_t>(shape.faceLayers);
    d.NumBackLayers = static_cast<int16_t>(shape.backLayers);
    // All ten face and back material slots are filled, whatever the layer counts. The face and
    // back materials at the same index are identical.
    for (int k = 1; k <= 10; ++k) {
        for (auto* m : {&d.FaceMatl[k], &d.BackMatl[k]}) {
            m->Name = "Layer " + std::to_string(k);
            m->LongVel = 2500 + k;
            m->ShearVel = 1100 + k;
            m->Density = 1180 + k * 0.25;
            m->Loss = 1.25f * k;
            m->LossFreq = 5.0f;
            m->LossExp = 1.1f;
            m->Vendor = "";
            m->Formula = "C5H8O2";
            m->Comments = "cast, degassed";
            m->DataSource = "measured";
        }
    }
    // Stack entry i gets thickness (i + 1) x 1e-4 on the face and (i + 1) x 2e-3 on the back;
    // entry 0 is overwritten just below.
    for (int i = 0; i < kStackEntries; ++i) {
        d.FaceThick[i] = 1e-4 * (i + 1);
        d.BackThick[i] = 2e-3 * (i + 1);
        d.FaceArea[i] = 1.0;
        d.BackArea[i] = 1.0 - i * 0.01;
    }
    // Slot 0 holds the two halves of the piezoelectric element, as a read derives it.
    d.BackThick[0] = d.PiezoThick[1] / 2;
    // BackThick[0] is always 3.9e-4 / 2 = 1.95e-4. With two layers FaceThick[0] is 7.8e-4 / 2 =
    // 3.9e-4; with any other count both halves are 1.95e-4.
    d.FaceThick[0] = shape.piezoLayers == 2 ? d.PiezoThick[2] / 2 : d.BackThick[0];
    d.FaceArea[0] = d.BackArea[0] = 1.0;
    d.ZFrontComplex = kTrue;
    d.ZFrontFile = "/data/water.lac";
    d.ZFrontComment = "water, 20 C";
    d.ZBackComplex = kFalse;
    d.ZBackFile = "blank";
    d.ZBackComment = "none";
    for (int i = 0; i <= n; ++i) {
        d.ZFrontRe[i] = 1.0 - i * 1e-3;
        d.ZFrontIm[i] = -0.1 * i / 3.0;
        d.ZBackRe[i] = 1.0;
        d.ZBackIm[i] = 0.0;
        d.ZinElecRe[i] = 50.0 + i / 7.0;
        d.ZinElecIm[i] = -25.0 * i;
        d.ZinAcRe[i] = 3.3e7 + i;
        d.ZinAcIm[i] = -1e5 * i;
        d.EffTx[i] = 0.25 + i * 1e-9;
        d.EffRx[i] = 1e-12 * (i + 1);
        d.TxTFRe[i] = 1234.5 * i;
        d.TxTFIm[i] = -0.001 * i;
        d.RxTFRe[i] = 6.02e-7 * i;
        // These values are far apart in scale: 1e-300 x i is tiny, 1e20 x i is huge, and -1 / (i +
        // 3) gives -1/3 at i = 0, a value no short decimal holds exactly.
        d.RxTFIm[i] = 1e-300 * i;
        d.TwoWayTFRe[i] = -1.0 / (i + 3.0);
        d.TwoWayTFIm[i] = 1e20 * i;
    }
    // Dispersion slots 0 and 11 carry a file, a comment and a curve rising by 1e-4 per point.
    // Every other slot is "blank" with a flat 1.0.
    for (int s = 0; s < kDispSlots; ++s) {
        d.VelDispFile[s] = s == 0 || s == 11 ? "/disp/pz.vdd" : "blank";
        d.VelDispComment[s] = s == 0 || s == 11 ? "piezo dispersion" : "blank";
        for (int i = 0; i <= n; ++i) d.VelDispData[s][i] = s == 0 || s == 11 ? 1.0 + i * 1e-4 : 1.0;
    }
    d.AttenEnable = kTrue;
    d.AttenLength = 10.0f;
    d.AttenRate = 0.0022f;
    d.AttenFreq = 1e6f;
    d.AttenExp = 2.0f;
    // Network rows run from 1 to kNetRows, and only rows 1 and 2 hold data. Column 0 holds the row
    // number and column c holds 1e-9 x (c + r), for example 3e-9 at row 1 column 2. Later rows are
    // zero.
    for (int r = 1; r <= kNetRows; ++r)
        for (int c = 0; c < kNetCols; ++c) d.ElNet[r][c] = r <= 2 ? (c == 0 ? r : 1e-9 * (c + r)) : 0.0;
    d.ExciteType = static_cast<int16_t>(shape.exciteType);
    d.GenWaveType = 1;
    d.GenFreq = 5e6f;
    d.GenCycles = 3.0f;
    d.GenDelay = 1e-7f;
    d.GenPhase = 90.0f;
    // For a burst, GenPoints is the waveform's last index (15 by default), not a count. Other
    // excitation types get 256, and only type 2 names an excitation file and comment.
    d.GenPoints = shape.exciteType == 1 ? shape.exciteLastIndex : 256;  // a burst: its last index
    d.ExciteFile = shape.exciteType == 2 ? "/excite/pulse.xct" : "";
    d.ExciteComment = shape.exciteType == 2 ? "unipolar pulse" : "";
    d.ExciteLastIndex = shape.exciteLastIndex;
    // The waveform holds sin(0.3 i) up to and including the last index, 16 samples by default, and
    // zeros through the rest of its kWfmCap entries.
    for (int i = 0; i < kWfmCap; ++i) d.ExciteWfm[i] = i <= shape.exciteLastIndex ? std::sin(i * 0.3) : 0.0;
}

// A fresh folder under the system's temporary folder, removed with its content at the end.
class ScratchDir {
public:
    // Two std::random_device draws make the folder name unlikely to clash with another run's.
    // create_directories also makes any missing parent folders.
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("quellon-test-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    // The error_code overload keeps the destructor from throwing; a folder that cannot be removed
    // is left behind without notice.
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // Builds the full path of a file inside the folder; the file itself is not created.
    std::string File(const std::string& name) const { return (path_ / name).string(); }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string.
inline std::string Slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Writes the bytes exactly as given, replacing any earlier content; binary mode keeps line ends
// from being translated.
inline void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

}  // namespace quellon::test
