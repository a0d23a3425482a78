// Reads and writes design files (formats 3 and 4; format 4 is written).
#include "model/design_file.h"

#include <algorithm>
#include <new>

#include "model/file_utils.h"
#include "model/loads.h"
#include "model/piezo_constants.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon {

namespace {

constexpr std::string_view kSaveTitle = "Quellon Save File";
constexpr std::string_view kOverwritePrompt = "Overwrite existing file?";
constexpr std::string_view kWriteError = "Error occurred trying to close file.";
constexpr std::string_view kReadError = "Error encountered while trying to open file, please retry.";
constexpr std::string_view kRevertPrompt = "Revert to the saved file ?";

constexpr int kQuestionNoDefault = kMbYesNo | kMbQuestion | kMbDefaultButton2;

// Section headers of the layout, in file order.
constexpr std::string_view kHdrPiezoCount = "[ Number of piezoelectric layers and connectivity ]";
constexpr std::string_view kHdrPiezoMatl = "[ Piezoelectric material properties ]";
constexpr std::string_view kHdrPiezoThick = "[ Piezoelectric layer thickness and polarity ]";
constexpr std::string_view kHdrElement = "[ Piezoelectric layer area, shape, and dimensions ]";
constexpr std::string_view kHdrDispFlags = "[ Velocity dispersion On/Off in piezo, face, and back layers ]";
constexpr std::string_view kHdrPoints = "[ Number of points in frequency, time domains ]";
constexpr std::string_view kHdrTerminations = "[ Electrical terminations on Tx, Rx ]";
constexpr std::string_view kHdrLoads = "[ Acoustic load impedances on front, back faces ]";
constexpr std::string_view kHdrLayerCounts = "[ Number of face and back layers ]";
constexpr std::string_view kHdrFaceProps = "[ Front layer acoustic properties ]";
constexpr std::string_view kHdrFaceThick = "[ Front layer thicknesses ]";
constexpr std::string_view kHdrFaceArea = "[ Front layer areas ]";
constexpr std::string_view kHdrBackProps = "[ Back layer acoustic properties ]";
constexpr std::string_view kHdrBackThick = "[ Back layer thicknesses ]";
constexpr std::string_view kHdrBackArea = "[ Back layer areas ]";
constexpr std::string_view kHdrZFront = "[ Zfront Re, Im ]";
constexpr std::string_view kHdrZBack = "[ Zback Re, Im ]";
constexpr std::string_view kHdrDispFiles = "Velocity dispersion file names";
constexpr std::string_view kHdrDispComments = "Velocity dispersion comments";
constexpr std::string_view kHdrDispData = "Velocity dispersion data";
constexpr std::string_view kHdrNetwork = "[ Electrical Network ]";
constexpr std::string_view kHdrZinElec = "[ Zin Electric Re, Im ]";
constexpr std::string_view kHdrZinAc = "[ Zin Acoustic Re, Im ]";
constexpr std::string_view kHdrEff = "[ Efficiency in Tx, Rx ]";
constexpr std::string_view kHdrTxTF = "[ Tx TF Re, Im ]";
constexpr std::string_view kHdrRxTF = "[ Rx TF Re, Im ]";
constexpr std::string_view kHdrTwoWayTF = "[ Two-way TF Re, Im ]";
constexpr std::string_view kHdrExciteType = "[ Excitation Waveform Type ]";
constexpr std::string_view kHdrGenerator = "[ Function Generator Settings ]";
constexpr std::string_view kHdrExciteFile = "[ Excitation File ]";
constexpr std::string_view kHdrExciteData = "[ Excitation Waveform Data ]";

std::string Numbered(std::string_view prefix, int k) {
    return std::string(prefix) + std::to_string(k) + " ]";
}

bool IsTransformSize(int32_t n) { return n >= 256 && n <= 65536 && (n & (n - 1)) == 0; }

// A count read from the file that would index beyond the fixed capacities ends the read.
template <typename T>
T InRange(T v, long lo, long hi) {
    if (v < lo || v > hi) Raise(kErrSubscript);
    return v;
}

// ---- writing --------------------------------------------------------------------------------

void WritePiezoMaterial(ListWriter& w, const PiezoMaterial& m, int k) {
    w.TextLine(Numbered("[ Piezoelectric layer ", k));
    w.Text(m.Name), w.Double(m.LongVel), w.Double(m.ShearVel), w.EndLine();
    w.Double(m.Density), w.Double(m.DielConst), w.Double(m.Coupling), w.EndLine();
    w.Double(m.TanDe), w.Double(m.TanDm), w.EndLine();
    w.Text(m.Vendor), w.Text(m.DataSource), w.EndLine();
}

void WriteAcousticMaterial(ListWriter& w, const AcousticMaterial& m) {
    w.TextLine(m.Name);
    w.Double(m.LongVel), w.Double(m.ShearVel), w.Double(m.Density), w.EndLine();
    w.Single(m.Loss), w.Single(m.LossFreq), w.Single(m.LossExp), w.EndLine();
    w.TextLine(m.Vendor);
    w.TextLine(m.Formula);
    w.TextLine(m.Comments);
    w.TextLine(m.DataSource);
}

// ---- reading --------------------------------------------------------------------------------

void ReadPiezoMaterial(ListReader& r, PiezoMaterial& m) {
    r.Skip();
    m.Name = r.Text(), m.LongVel = r.Double(), m.ShearVel = r.Double();
    m.Density = r.Double(), m.DielConst = r.Double(), m.Coupling = r.Double();
    m.TanDe = r.Double(), m.TanDm = r.Double();
    m.Vendor = r.Text(), m.DataSource = r.Text();
}

void ReadAcousticMaterial(ListReader& r, AcousticMaterial& m) {
    r.Skip();
    m.Name = r.Text();
    m.LongVel = r.Double(), m.ShearVel = r.Double(), m.Density = r.Double();
    m.Loss = r.Single(), m.LossFreq = r.Single(), m.LossExp = r.Single();
    m.Vendor = r.Text(), m.Formula = r.Text(), m.Comments = r.Text(), m.DataSource = r.Text();
}

// Thrown (after AryInput/AryInput2 reported their own error) to end the read with the read error.
struct BlockFailed {};

void ReadDesignItems(Session& s, ListReader& r) {
    Design& d = s.design;
    std::string scratch;
    auto block = [&](bool ok) {
        if (!ok) throw BlockFailed{};
    };

    // Lines 1 to 3: header, date and title, format version.
    d.FileHeader = r.Text();
    d.CalcDateTime = r.Text();
    d.DesignTitle = r.Text();
    size_t blank = d.FileHeader.rfind(' ');
    std::string_view lastWord = blank == std::string::npos ? std::string_view(d.FileHeader)
                                                           : std::string_view(d.FileHeader).substr(blank + 1);
    d.FileVersion =
        !lastWord.empty() && lastWord[0] >= '0' && lastWord[0] <= '9' ? float(lastWord[0] - '0') : 0.0f;
    if (d.FileVersion != 3) d.FileVersion = r.Single();
    const bool version4 = d.FileVersion >= 4;

    // Lines 4 to 33.
    d.FreqLow = r.Double(), d.FreqHigh = r.Double();
    d.FreqUnitScale = r.Single(), d.FreqUnitName = r.Text();
    d.DesignFreq = r.Double(), d.DesignFreqTag = r.Text();
    r.Skip();
    d.NumPiezoLayers = InRange(r.Int16(), 1, kMaxPiezoLayers);
    d.PiezoConnect = r.Int16(), d.PiezoConnectName = r.Text();
    r.Skip();
    for (int k = 1; k <= d.NumPiezoLayers; ++k) ReadPiezoMaterial(r, d.PZMatl[k]);
    r.Skip();
    for (int k = 1; k <= d.NumPiezoLayers; ++k) d.PiezoThick[k] = r.Double(), d.PiezoPolarity[k] = r.Int16();
    r.Skip();
    d.ElementArea = r.Double(), d.ElementSizeText = r.Text();
    d.ElementShape = r.Int16(), d.ElementDim1 = r.Double(), d.ElementDim2 = r.Double();
    r.Skip();
    d.VelDispPiezo = r.ReadFlag(), d.VelDispFace = r.ReadFlag(), d.VelDispBack = r.ReadFlag();
    r.Skip();
    d.NumFreqPoints = InRange(r.Int32(), 2, kMaxFreqPoints);
    int32_t timePoints = r.Int32();
    if (!IsTransformSize(timePoints)) Raise(kErrSubscript);
    d.NumTimePoints = timePoints;
    r.Skip();
    d.XmtrZ = r.Double(), d.RcvrZ = r.Double();
    r.Skip();
    d.ZLoadFront = r.Double(), d.ZLoadBack = r.Double();
    r.Skip();
    d.NumFaceLayers = InRange(r.Int16(), 0, kMaxStackLayers);
    d.NumBackLayers = InRange(r.Int16(), 0, kMaxStackLayers);
    r.Skip();
    for (int k = 1; k <= d.NumFaceLayers; ++k) ReadAcousticMaterial(r, d.FaceMatl[k]);
    block(AryInput(s.host, r, d.NumFaceLayers, d.FaceThick, scratch));
    block(AryInput(s.host, r, d.NumFaceLayers, d.FaceArea, scratch));
    r.Skip();
    for (int k = 1; k <= d.NumBackLayers; ++k) ReadAcousticMaterial(r, d.BackMatl[k]);
    block(AryInput(s.host, r, d.NumBackLayers, d.BackThick, scratch));
    block(AryInput(s.host, r, d.NumBackLayers, d.BackArea, scratch));

    // Loads.
    const int32_t n = d.NumFreqPoints;
    if (!version4) {
        r.Skip();
        block(AryInput2(s.host, r, n, d.LoadFrontRe, d.LoadFrontIm, scratch));
        d.ZFrontComplex = kFalse, d.ZFrontFile = "blank", d.ZFrontComment = "none";
        r.Skip();
        block(AryInput2(s.host, r, n, d.LoadBackRe, d.LoadBackIm, scratch));
        d.ZBackComplex = kFalse, d.ZBackFile = "blank", d.ZBackComment = "none";
    } else {
        d.ZFrontComplex = r.ReadFlag(), d.ZFrontFile = r.Text(), d.ZFrontComment = r.Text();
        block(AryInput2(s.host, r, n, d.ZFrontRe, d.ZFrontIm, scratch));
        d.ZBackComplex = r.ReadFlag(), d.ZBackFile = r.Text(), d.ZBackComment = r.Text();
        block(AryInput2(s.host, r, n, d.ZBackRe, d.ZBackIm, scratch));
    }
    CmplxLoad(s);

    // Dispersion: reset, then the file's slots (format 4).
    for (int slot = 0; slot < kDispSlots; ++slot) {
        std::fill(d.VelDispData[slot].begin(), d.VelDispData[slot].end(), 1.0);
        d.VelDispFile[slot] = "blank";
        d.VelDispComment[slot] = "blank";
    }
    if (version4) {
        r.Skip();
        for (auto& f : d.VelDispFile) f = r.Text();
        r.Skip();
        for (auto& c : d.VelDispComment) c = r.Text();
        r.Skip();
        for (auto& slot : d.VelDispData)
            for (int i = 0; i <= n; ++i) slot[i] = r.Double();
    }

    // Attenuation, network, stored responses.
    d.AttenEnable = r.ReadFlag();
    d.AttenLength = r.Single(), d.AttenRate = r.Single(), d.AttenFreq = r.Single(), d.AttenExp = r.Single();
    r.Skip();
    for (int row = 1; row <= kNetRows; ++row)
        for (int col = 0; col < kNetCols; ++col) d.ElNet[row][col] = r.Double();
    block(AryInput2(s.host, r, n, d.ZinElecRe, d.ZinElecIm, scratch));
    block(AryInput2(s.host, r, n, d.ZinAcRe, d.ZinAcIm, scratch));
    block(AryInput2(s.host, r, n, d.EffTx, d.EffRx, scratch));
    block(AryInput2(s.host, r, n, d.TxTFRe, d.TxTFIm, scratch));
    block(AryInput2(s.host, r, n, d.RxTFRe, d.RxTFIm, scratch));
    block(AryInput2(s.host, r, n, d.TwoWayTFRe, d.TwoWayTFIm, scratch));

    // Excitation.
    r.Skip();
    d.ExciteType = InRange(r.Int16(), 0, 2);
    r.Skip();
    d.GenWaveType = r.Int16();
    d.GenFreq = r.Single(), d.GenCycles = r.Single(), d.GenDelay = r.Single(), d.GenPhase = r.Single();
    d.GenPoints = r.Int32();
    if (d.ExciteType == 2) {
        r.Skip();
        d.ExciteFile = r.Text(), d.ExciteComment = r.Text();
    }
    if (d.ExciteType > 0) {
        r.Skip();
        d.ExciteLastIndex = InRange(r.Int32(), 0, kWfmCap - 1);
        for (int i = 0; i <= d.ExciteLastIndex; ++i) d.ExciteWfm[i] = r.Double();
        std::fill(d.ExciteWfm.begin() + d.ExciteLastIndex + 1, d.ExciteWfm.end(), 0.0);
    }
}

void ClearPlotArrays(PlotState& p) {
    std::fill(p.WorkData.begin(), p.WorkData.end(), Cpx{});
    std::fill(p.PlotData.begin(), p.PlotData.end(), Cpx{});
    std::fill(p.ImpulseData.begin(), p.ImpulseData.end(), Cpx{});
    std::fill(p.ExciteData.begin(), p.ExciteData.end(), Cpx{});
}

}  // namespace

std::string DesignFileHeader() {
    return "Quellon for Windows Version " + std::to_string(QUELLON_VERSION_MAJOR) + "." +
           std::to_string(QUELLON_VERSION_MINOR) + "." + std::to_string(QUELLON_VERSION_PATCH);
}

// ---- array blocks -----------------------------------------------------------------------------

bool AryOutput(Host& host, ListWriter& w, int16_t count, std::span<const double> values,
               std::string_view header) {
    return Trapped(host, "AryOutput", "FILES", [&] {
        if (count < -1 || static_cast<size_t>(count + 1) > values.size()) Raise(kErrSubscript);
        w.TextLine(header);
        for (int i = 0; i <= count; ++i) w.DoubleLine(values[i]);
    });
}

bool AryOutput2(Host& host, ListWriter& w, int32_t count, std::span<const double> first,
                std::span<const double> second, std::string_view header) {
    return Trapped(host, "AryOutput2", "FILES", [&] {
        if (count < -1 || static_cast<size_t>(count) + 1 > std::min(first.size(), second.size()))
            Raise(kErrSubscript);
        w.TextLine(header);
        for (int32_t i = 0; i <= count; ++i) {
            w.Double(first[i]);
            w.Double(second[i]);
            w.EndLine();
        }
    });
}

bool AryInput(Host& host, ListReader& r, int16_t count, std::span<double> values, std::string& scratch) {
    return Trapped(host, "AryInput", "FILES", [&] {
        if (count < -1 || static_cast<size_t>(count + 1) > values.size()) Raise(kErrSubscript);
        scratch = r.Text();
        for (int i = 0; i <= count; ++i) values[i] = r.Double();
    });
}

bool AryInput2(Host& host, ListReader& r, int32_t count, std::span<double> first, std::span<double> second,
               std::string& scratch) {
    return Trapped(host, "AryInput2", "FILES", [&] {
        if (count < -1 || static_cast<size_t>(count) + 1 > std::min(first.size(), second.size()))
            Raise(kErrSubscript);
        scratch = r.Text();
        for (int32_t i = 0; i <= count; ++i) {
            first[i] = r.Double();
            second[i] = r.Double();
        }
    });
}

// ---- the whole file -----------------------------------------------------------------------------

bool FormatDesignFile(Session& s, std::string& out) {
    Design& d = s.design;
    Host& h = s.host;
    if (d.NumPiezoLayers < 1 || d.NumPiezoLayers > kMaxPiezoLayers || d.NumFaceLayers < 0 ||
        d.NumFaceLayers > kMaxStackLayers || d.NumBackLayers < 0 || d.NumBackLayers > kMaxStackLayers ||
        d.NumFreqPoints < 0 || d.NumFreqPoints > kMaxFreqPoints || d.ExciteType < 0 || d.ExciteType > 2 ||
        (d.ExciteType > 0 && (d.ExciteLastIndex < 0 || d.ExciteLastIndex >= kWfmCap)))
        Raise(kErrSubscript);
    const int32_t n = d.NumFreqPoints;
    out.clear();
    // About 60 bytes per frequency point and block, 24 per excitation sample.
    out.reserve(4096 + size_t(n + 1) * (8 * 50 + kDispSlots * 24) +
                (d.ExciteType > 0 ? size_t(d.ExciteLastIndex + 1) * 24 : 0));
    ListWriter w(out);

    w.TextLine(DesignFileHeader());
    w.Text(d.CalcDateTime), w.Text(d.DesignTitle), w.EndLine();
    d.FileVersion = 4;
    w.Single(d.FileVersion), w.EndLine();
    w.Double(d.FreqLow), w.Double(d.FreqHigh), w.EndLine();
    w.Single(d.FreqUnitScale), w.Text(d.FreqUnitName), w.EndLine();
    w.Double(d.DesignFreq), w.Text(d.DesignFreqTag), w.EndLine();
    w.TextLine(kHdrPiezoCount);
    w.Int(d.NumPiezoLayers), w.Int(d.PiezoConnect), w.Text(d.PiezoConnectName), w.EndLine();
    w.TextLine(kHdrPiezoMatl);
    for (int k = 1; k <= d.NumPiezoLayers; ++k) WritePiezoMaterial(w, d.PZMatl[k], k);
    w.TextLine(kHdrPiezoThick);
    for (int k = 1; k <= d.NumPiezoLayers; ++k)
        w.Double(d.PiezoThick[k]), w.Int(d.PiezoPolarity[k]), w.EndLine();
    w.TextLine(kHdrElement);
    w.Double(d.ElementArea), w.Text(d.ElementSizeText), w.EndLine();
    w.Int(d.ElementShape), w.Double(d.ElementDim1), w.Double(d.ElementDim2), w.EndLine();
    w.TextLine(kHdrDispFlags);
    w.Flag(d.VelDispPiezo), w.Flag(d.VelDispFace), w.Flag(d.VelDispBack), w.EndLine();
    w.TextLine(kHdrPoints);
    w.Int(d.NumFreqPoints), w.Int(d.NumTimePoints), w.EndLine();
    w.TextLine(kHdrTerminations);
    w.Double(d.XmtrZ), w.Double(d.RcvrZ), w.EndLine();
    w.TextLine(kHdrLoads);
    w.Double(d.ZLoadFront), w.Double(d.ZLoadBack), w.EndLine();
    w.TextLine(kHdrLayerCounts);
    w.Int(d.NumFaceLayers), w.Int(d.NumBackLayers), w.EndLine();
    w.TextLine(kHdrFaceProps);
    for (int k = 1; k <= d.NumFaceLayers; ++k) {
        w.TextLine(Numbered("[ Face layer ", k));
        WriteAcousticMaterial(w, d.FaceMatl[k]);
    }
    if (!AryOutput(h, w, d.NumFaceLayers, d.FaceThick, kHdrFaceThick)) return false;
    if (!AryOutput(h, w, d.NumFaceLayers, d.FaceArea, kHdrFaceArea)) return false;
    w.TextLine(kHdrBackProps);
    for (int k = 1; k <= d.NumBackLayers; ++k) {
        w.TextLine(Numbered("[ Back layer ", k));
        WriteAcousticMaterial(w, d.BackMatl[k]);
    }
    if (!AryOutput(h, w, d.NumBackLayers, d.BackThick, kHdrBackThick)) return false;
    if (!AryOutput(h, w, d.NumBackLayers, d.BackArea, kHdrBackArea)) return false;

    w.Flag(d.ZFrontComplex), w.EndLine();
    w.TextLine(d.ZFrontFile);
    w.TextLine(d.ZFrontComment);
    if (!AryOutput2(h, w, n, d.ZFrontRe, d.ZFrontIm, kHdrZFront)) return false;
    w.Flag(d.ZBackComplex), w.EndLine();
    w.TextLine(d.ZBackFile);
    w.TextLine(d.ZBackComment);
    if (!AryOutput2(h, w, n, d.ZBackRe, d.ZBackIm, kHdrZBack)) return false;

    w.TextLine(kHdrDispFiles);
    for (const auto& f : d.VelDispFile) w.TextLine(f);
    w.TextLine(kHdrDispComments);
    for (const auto& c : d.VelDispComment) w.TextLine(c);
    w.TextLine(kHdrDispData);
    for (const auto& slot : d.VelDispData)
        for (int i = 0; i <= n; ++i) w.DoubleLine(slot[i]);

    w.Flag(d.AttenEnable), w.Single(d.AttenLength), w.Single(d.AttenRate), w.Single(d.AttenFreq),
        w.Single(d.AttenExp), w.EndLine();
    w.TextLine(kHdrNetwork);
    for (int row = 1; row <= kNetRows; ++row) {
        for (int col = 0; col < kNetCols; ++col) w.Double(d.ElNet[row][col]);
        w.EndLine();
    }
    if (!AryOutput2(h, w, n, d.ZinElecRe, d.ZinElecIm, kHdrZinElec)) return false;
    if (!AryOutput2(h, w, n, d.ZinAcRe, d.ZinAcIm, kHdrZinAc)) return false;
    if (!AryOutput2(h, w, n, d.EffTx, d.EffRx, kHdrEff)) return false;
    if (!AryOutput2(h, w, n, d.TxTFRe, d.TxTFIm, kHdrTxTF)) return false;
    if (!AryOutput2(h, w, n, d.RxTFRe, d.RxTFIm, kHdrRxTF)) return false;
    if (!AryOutput2(h, w, n, d.TwoWayTFRe, d.TwoWayTFIm, kHdrTwoWayTF)) return false;

    w.TextLine(kHdrExciteType);
    w.Int(d.ExciteType), w.EndLine();
    w.TextLine(kHdrGenerator);
    w.Int(d.GenWaveType), w.Single(d.GenFreq), w.Single(d.GenCycles), w.Single(d.GenDelay),
        w.Single(d.GenPhase), w.Int(d.GenPoints), w.EndLine();
    if (d.ExciteType == 2) {
        w.TextLine(kHdrExciteFile);
        w.Text(d.ExciteFile), w.Text(d.ExciteComment), w.EndLine();
    }
    if (d.ExciteType > 0) {
        w.TextLine(kHdrExciteData);
        w.Int(d.ExciteLastIndex), w.EndLine();
        for (int i = 0; i <= d.ExciteLastIndex; ++i) w.DoubleLine(d.ExciteWfm[i]);
    }
    return true;
}

bool WriteDesignFile(Session& s, const std::string& path) {
    if (FileExists(path) && s.host.MsgBox(kOverwritePrompt, kQuestionNoDefault, kSaveTitle) != Answer::Yes)
        return false;
    bool ok = false;
    try {
        std::string text;
        ok = FormatDesignFile(s, text);
        if (ok) ReplaceFileContents(path, text);
    } catch (const QuellonError&) {
        ok = false;
    } catch (const std::bad_alloc&) {
        ok = false;
    }
    if (!ok) {
        s.host.MsgBox(kWriteError, kMbOkOnly | kMbExclamation, kSaveTitle);
        return false;
    }
    s.design.DesignChanged = kFalse;
    return true;
}

bool ReadDesignBytes(Session& s, std::string_view bytes) {
    try {
        ListReader r(bytes);
        ReadDesignItems(s, r);
    } catch (const QuellonError&) {
        s.host.MsgBox(kReadError, kMbOkOnly | kMbExclamation, "Quellon");
        return false;
    } catch (const BlockFailed&) {
        s.host.MsgBox(kReadError, kMbOkOnly | kMbExclamation, "Quellon");
        return false;
    } catch (const std::bad_alloc&) {
        s.host.MsgBox(kReadError, kMbOkOnly | kMbExclamation, "Quellon");
        return false;
    }

    // Bring the rest of the program up to date, in this order.
    auto& hooks = s.hooks;
    s.plot.AmplAuto = s.plot.FreqAuto = s.plot.TimeAuto = kTrue;
    if (hooks.ResetAutoScale) hooks.ResetAutoScale(s);
    if (hooks.SampleRate) hooks.SampleRate(s);
    PiezoConstants(s);
    PiezoLayers(s);
    s.design.DesignChanged = kFalse;
    if (hooks.EnableItems) hooks.EnableItems(s, true);
    if (hooks.EnableConvolve) hooks.EnableConvolve(s, s.design.ExciteType);
    if (hooks.UpdateFileMenu) hooks.UpdateFileMenu(s);
    return true;
}

bool ReadDesignFile(Session& s, const std::string& path) {
    ClearPlotArrays(s.plot);
    if (s.MainWindowTitle == std::string(kMainTitlePrefix) + path &&
        s.host.MsgBox(kRevertPrompt, kQuestionNoDefault, "File Open") != Answer::Yes)
        return false;
    std::string bytes;
    try {
        bytes = ReadFileBytes(path, kMaxDesignFileBytes);
    } catch (const QuellonError&) {
        s.host.MsgBox(kReadError, kMbOkOnly | kMbExclamation, "Quellon");
        return false;
    } catch (const std::bad_alloc&) {
        s.host.MsgBox(kReadError, kMbOkOnly | kMbExclamation, "Quellon");
        return false;
    }
    return ReadDesignBytes(s, bytes);
}

}  // namespace quellon
