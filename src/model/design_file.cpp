// Reads and writes design files (formats 3 and 4; format 4 is written).
#include "model/design_file.h"

#include <algorithm>
#include <memory>
#include <new>

#include "model/design_validity.h"
#include "model/file_utils.h"
#include "model/loads.h"
#include "model/piezo_constants.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon {

namespace {

// Title of the message boxes shown while saving a design.
constexpr std::string_view kSaveTitle = "Quellon Save File";
constexpr std::string_view kOverwritePrompt = "Overwrite existing file?";
constexpr std::string_view kWriteError = "Error occurred trying to close file.";
constexpr std::string_view kReadError = "Error encountered while trying to open file, please retry.";
constexpr std::string_view kRevertPrompt = "Revert to the saved file ?";

// A Yes/No question whose second button, No, is the default, used for both the overwrite and the
// revert prompts.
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
// These three headers carry no brackets. ReaderIo::Header skips a header item without comparing
// its text, so only the writer's spelling reaches the file.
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

// Per-layer header text. For example, Numbered("[ Face layer ", 3) gives "[ Face layer 3 ]".
std::string Numbered(std::string_view prefix, int k) {
    return std::string(prefix) + std::to_string(k) + " ]";
}

// A count read from the file that would index beyond the fixed capacities ends the read.
template <typename T>
T InRange(T v, long lo, long hi) {
    // Used on both sides of the walk. A count outside [lo, hi] raises kErrSubscript while reading,
    // and also while writing, so no file is produced that the reader would refuse. For example, 11
    // face layers against hi = 10 raises.
    if (v < lo || v > hi) Raise(kErrSubscript);
    return v;
}

// ---- the layout, walked by the reader and the writer ----------------------------------------

// Thrown (after an array block reported its own error) to end the read or the write.
struct BlockFailed {};

// Items of the file as the reader takes them: a header is read and discarded, a count is checked
// against its capacity before it is stored.
class ReaderIo {
public:
    // Lets WalkDesign compile reader-only or writer-only steps with if constexpr.
    static constexpr bool kReading = true;
    ReaderIo(Host& host, ListReader& r) : host_(host), r_(r) {}
    void Header(std::string_view) { r_.Skip(); }
    void Text(std::string& v) { v = r_.Text(); }
    // TextLine and DoubleLine read exactly like Text and Double, and EndLine does nothing. The
    // line layout is produced only by the writer.
    void TextLine(std::string& v) { v = r_.Text(); }
    void Double(double& v) { v = r_.Double(); }
    void DoubleLine(double& v) { v = r_.Double(); }
    void Single(float& v) { v = r_.Single(); }
    void Int16(int16_t& v) { v = r_.Int16(); }
    void Int32(int32_t& v) { v = r_.Int32(); }
    void FlagItem(Flag& v) { v = r_.ReadFlag(); }
    void EndLine() {}
    // The count is range-checked before it is stored, so the loops that follow in WalkDesign never
    // index past an array's capacity.
    void Count16(int16_t& v, int lo, int hi) { v = InRange(r_.Int16(), lo, hi); }
    void Count32(int32_t& v, long lo, long hi) { v = InRange(r_.Int32(), lo, hi); }
    // AryInput has already reported its failure through host. BlockFailed only unwinds the walk,
    // and ReadFreshDesign then adds the general read error.
    void Block(int16_t count, std::span<double> values, std::string_view) {
        // The block's header line is read into scratch_ and is not otherwise used.
        if (!AryInput(host_, r_, count, values, scratch_)) throw BlockFailed{};
    }
    void Pairs(int32_t count, std::span<double> first, std::span<double> second, std::string_view) {
        if (!AryInput2(host_, r_, count, first, second, scratch_)) throw BlockFailed{};
    }

private:
    Host& host_;
    ListReader& r_;
    std::string scratch_;
};

// Items of the file as the writer puts them: the same walk, with the line ends.
class WriterIo {
public:
    static constexpr bool kReading = false;
    WriterIo(Host& host, ListWriter& w) : host_(host), w_(w) {}
    void Header(std::string_view h) { w_.TextLine(h); }
    void Text(const std::string& v) { w_.Text(v); }
    void TextLine(const std::string& v) { w_.TextLine(v); }
    void Double(double v) { w_.Double(v); }
    void DoubleLine(double v) { w_.DoubleLine(v); }
    void Single(float v) { w_.Single(v); }
    void Int16(int16_t v) { w_.Int(v); }
    void Int32(int32_t v) { w_.Int(v); }
    void FlagItem(Flag v) { w_.Flag(v); }
    void EndLine() { w_.EndLine(); }
    // The writer checks the same ranges as the reader before writing a count.
    void Count16(int16_t v, int lo, int hi) { w_.Int(InRange(v, lo, hi)); }
    void Count32(int32_t v, long lo, long hi) { w_.Int(InRange(v, lo, hi)); }
    // Unlike Header, the block's header text is passed on and written by AryOutput as the block's
    // first line.
    void Block(int16_t count, std::span<const double> values, std::string_view header) {
        if (!AryOutput(host_, w_, count, values, header)) throw BlockFailed{};
    }
    void Pairs(int32_t count, std::span<const double> first, std::span<const double> second,
               std::string_view header) {
        if (!AryOutput2(host_, w_, count, first, second, header)) throw BlockFailed{};
    }

private:
    Host& host_;
    ListWriter& w_;
};

// Four lines per piezoelectric layer follow its numbered header: name and both velocities;
// density, permittivity and coupling; both loss tangents; vendor and data source.
template <typename Io>
void WalkPiezoMaterial(Io& io, PiezoMaterial& m, int k) {
    io.Header(Numbered("[ Piezoelectric layer ", k));
    io.Text(m.Name), io.Double(m.LongVel), io.Double(m.ShearVel), io.EndLine();
    io.Double(m.Density), io.Double(m.DielConst), io.Double(m.Coupling), io.EndLine();
    io.Double(m.TanDe), io.Double(m.TanDm), io.EndLine();
    io.Text(m.Vendor), io.Text(m.DataSource), io.EndLine();
}

// Here the name, vendor, formula, comments and data source each take a whole line of their own
// (TextLine), while the velocities, density and the three loss values share two lines.
template <typename Io>
void WalkAcousticMaterial(Io& io, AcousticMaterial& m, std::string_view prefix, int k) {
    io.Header(Numbered(prefix, k));
    io.TextLine(m.Name);
    io.Double(m.LongVel), io.Double(m.ShearVel), io.Double(m.Density), io.EndLine();
    io.Single(m.Loss), io.Single(m.LossFreq), io.Single(m.LossExp), io.EndLine();
    io.TextLine(m.Vendor);
    io.TextLine(m.Formula);
    io.TextLine(m.Comments);
    io.TextLine(m.DataSource);
}

// Lines 1 to 3: the reader recognises format 3 by the first character of the header's last word
// (format 3 has no version line); the writer always writes format 4.
void ReadVersion(ReaderIo& io, Design& d) {
    io.Text(d.FileHeader);
    io.Text(d.CalcDateTime), io.Text(d.DesignTitle);
    // Finds the last blank of the header. Without a blank, the whole header counts as the last
    // word.
    size_t blank = d.FileHeader.rfind(' ');
    std::string_view lastWord = blank == std::string::npos ? std::string_view(d.FileHeader)
                                                           : std::string_view(d.FileHeader).substr(blank + 1);
    // Takes the digit that starts the last word. For example, "... Version 3.2.1" gives 3, and
    // then no version line is read. A last word without a leading digit gives 0, so the version
    // line is read and its value replaces the 0.
    d.FileVersion =
        !lastWord.empty() && lastWord[0] >= '0' && lastWord[0] <= '9' ? float(lastWord[0] - '0') : 0.0f;
    if (d.FileVersion != 3) io.Single(d.FileVersion);
}

// Takes a non-const design because writing sets its FileVersion to 4.
void WriteVersion(WriterIo& io, Design& d) {
    io.TextLine(DesignFileHeader());
    io.Text(d.CalcDateTime), io.Text(d.DesignTitle), io.EndLine();
    d.FileVersion = 4;
    io.Single(d.FileVersion), io.EndLine();
}

// The whole layout in file order. Both the reader and the writer walk it, so headers, counts and
// capacities are the same for both.
template <typename Io>
void WalkDesign(Io& io, Design& d) {
    if constexpr (Io::kReading)
        ReadVersion(io, d);
    else
        WriteVersion(io, d);
    // The writer always takes the format 4 branches. The reader does so only when the version it
    // read is 4 or more, so a file whose version line says 3.5 is read as format 3.
    const bool version4 = !Io::kReading || d.FileVersion >= 4;

    // Lines 4 to 33.
    io.Double(d.FreqLow), io.Double(d.FreqHigh), io.EndLine();
    io.Single(d.FreqUnitScale), io.Text(d.FreqUnitName), io.EndLine();
    io.Double(d.DesignFreq), io.Text(d.DesignFreqTag), io.EndLine();
    io.Header(kHdrPiezoCount);
    // NumPiezoLayers is bounded to 1..2 before it drives the loops over PZMatl, PiezoThick and
    // PiezoPolarity, which use indices 1..2.
    io.Count16(d.NumPiezoLayers, 1, kMaxPiezoLayers), io.Int16(d.PiezoConnect), io.Text(d.PiezoConnectName);
    io.EndLine();
    io.Header(kHdrPiezoMatl);
    for (int k = 1; k <= d.NumPiezoLayers; ++k) WalkPiezoMaterial(io, d.PZMatl[k], k);
    io.Header(kHdrPiezoThick);
    for (int k = 1; k <= d.NumPiezoLayers; ++k) io.Double(d.PiezoThick[k]), io.Int16(d.PiezoPolarity[k]), io.EndLine();
    io.Header(kHdrElement);
    io.Double(d.ElementArea), io.Text(d.ElementSizeText), io.EndLine();
    io.Int16(d.ElementShape), io.Double(d.ElementDim1), io.Double(d.ElementDim2), io.EndLine();
    io.Header(kHdrDispFlags);
    io.FlagItem(d.VelDispPiezo), io.FlagItem(d.VelDispFace), io.FlagItem(d.VelDispBack), io.EndLine();
    io.Header(kHdrPoints);
    // Every Pairs block and every dispersion slot below holds NumFreqPoints + 1 entries, so this
    // bound keeps them inside kFreqCap.
    io.Count32(d.NumFreqPoints, FrequencyGrid::kMinPoints, FrequencyGrid::kMaxPoints);
    io.Int32(d.NumTimePoints), io.EndLine();
    // The grid is checked as soon as its three values are known, before any array sized by it is
    // read.
    if constexpr (Io::kReading) {
        // The grid and the time record size the arrays read below and the transforms.
        if (!FrequencyGrid::Problem(d.FreqLow, d.FreqHigh, d.NumFreqPoints).empty() ||
            !TimeRecord::IsSize(d.NumTimePoints))
            Raise(kErrSubscript);
    }
    io.Header(kHdrTerminations);
    io.Double(d.XmtrZ), io.Double(d.RcvrZ), io.EndLine();
    io.Header(kHdrLoads);
    io.Double(d.ZLoadFront), io.Double(d.ZLoadBack), io.EndLine();
    io.Header(kHdrLayerCounts);
    // Each count of 0..10 indexes materials 1..count, and the Block calls below move count + 1
    // entries (indices 0..count) of the 26-entry arrays. For example, 3 face layers moves entries
    // 0 to 3.
    io.Count16(d.NumFaceLayers, 0, kMaxStackLayers), io.Count16(d.NumBackLayers, 0, kMaxStackLayers), io.EndLine();
    io.Header(kHdrFaceProps);
    for (int k = 1; k <= d.NumFaceLayers; ++k) WalkAcousticMaterial(io, d.FaceMatl[k], "[ Face layer ", k);
    io.Block(d.NumFaceLayers, d.FaceThick, kHdrFaceThick);
    io.Block(d.NumFaceLayers, d.FaceArea, kHdrFaceArea);
    io.Header(kHdrBackProps);
    for (int k = 1; k <= d.NumBackLayers; ++k) WalkAcousticMaterial(io, d.BackMatl[k], "[ Back layer ", k);
    io.Block(d.NumBackLayers, d.BackThick, kHdrBackThick);
    io.Block(d.NumBackLayers, d.BackArea, kHdrBackArea);

    // Loads: format 4 holds the complex factors, format 3 the effective loads themselves.
    const int32_t n = d.NumFreqPoints;
    if (version4) {
        io.FlagItem(d.ZFrontComplex), io.EndLine();
        io.TextLine(d.ZFrontFile);
        io.TextLine(d.ZFrontComment);
        io.Pairs(n, d.ZFrontRe, d.ZFrontIm, kHdrZFront);
        io.FlagItem(d.ZBackComplex), io.EndLine();
        io.TextLine(d.ZBackFile);
        io.TextLine(d.ZBackComment);
        io.Pairs(n, d.ZBackRe, d.ZBackIm, kHdrZBack);
    } else if constexpr (Io::kReading) {
        // The unnamed header line of a format 3 load block is skipped like any other header.
        io.Header({});
        io.Pairs(n, d.LoadFrontRe, d.LoadFrontIm, {});
        d.ZFrontComplex = kFalse, d.ZFrontFile = "blank", d.ZFrontComment = "none";
        io.Header({});
        io.Pairs(n, d.LoadBackRe, d.LoadBackIm, {});
        d.ZBackComplex = kFalse, d.ZBackFile = "blank", d.ZBackComment = "none";
    }

    // Dispersion (format 4); a format 3 design reads with every slot blank at relative velocity 1.
    if constexpr (Io::kReading) {
        // Every read resets all 22 slots to relative velocity 1. Format 4 then overwrites only
        // indices 0..n, so entries above n stay 1 rather than keeping the constructor's zeros.
        for (int slot = 0; slot < kDispSlots; ++slot) {
            std::fill(d.VelDispData[slot].begin(), d.VelDispData[slot].end(), 1.0);
            d.VelDispFile[slot] = "blank";
            d.VelDispComment[slot] = "blank";
        }
    }
    if (version4) {
        io.Header(kHdrDispFiles);
        for (auto& f : d.VelDispFile) io.TextLine(f);
        io.Header(kHdrDispComments);
        for (auto& c : d.VelDispComment) io.TextLine(c);
        io.Header(kHdrDispData);
        // 22 slots of n + 1 lines each, one value per line. With n = 1000 that is 22022 lines.
        for (auto& slot : d.VelDispData)
            for (int i = 0; i <= n; ++i) io.DoubleLine(slot[i]);
    }

    // Attenuation, network, stored responses.
    io.FlagItem(d.AttenEnable), io.Single(d.AttenLength), io.Single(d.AttenRate), io.Single(d.AttenFreq);
    io.Single(d.AttenExp), io.EndLine();
    io.Header(kHdrNetwork);
    // All 20 rows of 6 values are written and read whether or not they are in use. Row 0 never
    // appears in the file.
    for (int row = 1; row <= kNetRows; ++row) {
        for (int col = 0; col < kNetCols; ++col) io.Double(d.ElNet[row][col]);
        io.EndLine();
    }
    // The stored responses follow as six blocks of n + 1 rows. The transmit and receive
    // efficiencies share one block as its two columns.
    io.Pairs(n, d.ZinElecRe, d.ZinElecIm, kHdrZinElec);
    io.Pairs(n, d.ZinAcRe, d.ZinAcIm, kHdrZinAc);
    io.Pairs(n, d.EffTx, d.EffRx, kHdrEff);
    io.Pairs(n, d.TxTFRe, d.TxTFIm, kHdrTxTF);
    io.Pairs(n, d.RxTFRe, d.RxTFIm, kHdrRxTF);
    io.Pairs(n, d.TwoWayTFRe, d.TwoWayTFIm, kHdrTwoWayTF);

    // Excitation.
    io.Header(kHdrExciteType);
    // Bounded to 0..2 because the type decides which blocks follow: 2 adds the file line, and 1 or
    // 2 adds the waveform data.
    io.Count16(d.ExciteType, 0, 2), io.EndLine();
    io.Header(kHdrGenerator);
    io.Int16(d.GenWaveType), io.Single(d.GenFreq), io.Single(d.GenCycles), io.Single(d.GenDelay);
    // GenPoints is bounded below kWfmCap, the size of the excitation array.
    io.Single(d.GenPhase), io.Count32(d.GenPoints, 0, kWfmCap - 1), io.EndLine();
    if (d.ExciteType == 2) {
        io.Header(kHdrExciteFile);
        io.Text(d.ExciteFile), io.Text(d.ExciteComment), io.EndLine();
    }
    if (d.ExciteType > 0) {
        io.Header(kHdrExciteData);
        // Keeps i <= 65535 in the loop below, inside the kWfmCap samples of ExciteWfm.
        io.Count32(d.ExciteLastIndex, 0, kWfmCap - 1), io.EndLine();
        for (int i = 0; i <= d.ExciteLastIndex; ++i) io.DoubleLine(d.ExciteWfm[i]);
        // On reading, samples past the last index read are set to 0 whatever the design held
        // before.
        if constexpr (Io::kReading)
            std::fill(d.ExciteWfm.begin() + d.ExciteLastIndex + 1, d.ExciteWfm.end(), 0.0);
    }
}

// Zeroes the plot working arrays just before the new design is swapped in, so nothing computed for
// the old design remains in them.
void ClearPlotArrays(PlotState& p) {
    std::fill(p.WorkData.begin(), p.WorkData.end(), Cpx{});
    std::fill(p.PlotData.begin(), p.PlotData.end(), Cpx{});
    std::fill(p.ImpulseData.begin(), p.ImpulseData.end(), Cpx{});
    std::fill(p.ExciteData.begin(), p.ExciteData.end(), Cpx{});
}

}  // namespace

// The reader takes the first character of this header's last word as the format. The words here
// end in the major version, so the version line always follows.
std::string DesignFileHeader() {
    return "Quellon for Windows Version " + std::to_string(QUELLON_VERSION_MAJOR) + "." +
           std::to_string(QUELLON_VERSION_MINOR) + "." + std::to_string(QUELLON_VERSION_PATCH);
}

// ---- array blocks -----------------------------------------------------------------------------

bool AryOutput(Host& host, ListWriter& w, int16_t count, std::span<const double> values,
               std::string_view header) {
    // Raises inside the lambda are caught by Trapped, reported under the routine name and the
    // "FILES" group, and turned into a false return.
    return Trapped(host, "AryOutput", "FILES", [&] {
        // A count of -1 writes only the header. Otherwise count + 1 values must fit: 25 fits the
        // 26-entry stack arrays, 26 raises.
        if (count < -1 || static_cast<size_t>(count + 1) > values.size()) Raise(kErrSubscript);
        w.TextLine(header);
        for (int i = 0; i <= count; ++i) w.DoubleLine(values[i]);
    });
}

bool AryOutput2(Host& host, ListWriter& w, int32_t count, std::span<const double> first,
                std::span<const double> second, std::string_view header) {
    return Trapped(host, "AryOutput2", "FILES", [&] {
        // After count >= -1 is checked, a count of -1 casts to SIZE_MAX and adding 1 wraps to 0,
        // so an empty block passes. Both spans must hold count + 1 values.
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
        // The header line is read into scratch and ignored.
        scratch = r.Text();
        // Values read before a failing item stay stored. On a read this does no harm, because the
        // fresh design is discarded on any failure.
        for (int i = 0; i <= count; ++i) values[i] = r.Double();
    });
}

bool AryInput2(Host& host, ListReader& r, int32_t count, std::span<double> first, std::span<double> second,
               std::string& scratch) {
    return Trapped(host, "AryInput2", "FILES", [&] {
        // Same bound as AryOutput2. The shorter of the two spans decides, so neither column can be
        // written past its end.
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
    // An invalid design raises kErrInvalidCall with the reason, instead of returning false.
    if (std::string why = DesignProblem(d); !why.empty()) throw QuellonError(kErrInvalidCall, why);
    const int32_t n = d.NumFreqPoints;
    out.clear();
    // About 60 bytes per frequency point and block, 24 per excitation sample.
    out.reserve(4096 + size_t(n + 1) * (8 * 50 + kDispSlots * 24) +
                (d.ExciteType > 0 ? size_t(d.ExciteLastIndex + 1) * 24 : 0));
    ListWriter w(out);
    WriterIo io(s.host, w);
    try {
        WalkDesign(io, d);
    } catch (const BlockFailed&) {
        return false;
    }
    return true;
}

bool WriteDesignFile(Session& s, const std::string& path, Overwrite overwrite) {
    // A design the reader would refuse is never written: the file on disk stays as it is.
    if (std::string why = DesignProblem(s.design); !why.empty()) {
        s.host.MsgBox("The design cannot be saved: " + why + ".", kMbOkOnly | kMbExclamation, kSaveTitle);
        return false;
    }
    // Asks only when the caller wants to be asked and the file exists. Any answer but Yes cancels
    // without writing.
    if (overwrite == Overwrite::Ask && FileExists(path) &&
        s.host.MsgBox(kOverwritePrompt, kQuestionNoDefault, kSaveTitle) != Answer::Yes)
        return false;
    bool ok = false;
    try {
        std::string text;
        ok = FormatDesignFile(s, text);
        // The whole text is formatted in memory first, so a failure while formatting leaves the
        // existing file untouched.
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
    // DesignChanged is cleared only after the file was replaced successfully.
    s.design.DesignChanged = kFalse;
    return true;
}

namespace {

void ShowReadError(Host& host) { host.MsgBox(kReadError, kMbOkOnly | kMbExclamation, "Quellon"); }

// Reads the file's items into a fresh design and derives what the file does not hold (effective
// loads, piezoelectric constants, the element halves). Returns it only when every step succeeded;
// otherwise the error was reported (the step's own report, then the read error) and nothing of
// the session was touched.
std::unique_ptr<Design> ReadFreshDesign(Host& host, std::string_view bytes) {
    try {
        // The read goes into a separate design, so the session's design stays as it was until
        // ReadAndSwap swaps.
        auto fresh = std::make_unique<Design>();
        ListReader r(bytes);
        ReaderIo io(host, r);
        WalkDesign(io, *fresh);
        // A file that parses but describes an invalid design is turned into an error, so it takes
        // the same path as a parse failure.
        if (!DesignProblem(*fresh).empty()) Raise(kErrInvalidCall);
        // The three derivations run in this order, and each runs only when the one before it
        // succeeded. A false from any of them falls through to the read error below.
        if (CmplxLoad(host, *fresh) && PiezoConstants(host, *fresh) && PiezoLayers(host, *fresh)) return fresh;
    } catch (const QuellonError&) {
    } catch (const BlockFailed&) {
    } catch (const std::bad_alloc&) {
    }
    ShowReadError(host);
    return nullptr;
}

bool ReadAndSwap(Session& s, std::string_view bytes, const std::string& fileName) {
    std::unique_ptr<Design> fresh = ReadFreshDesign(s.host, bytes);
    if (!fresh) return false;
    fresh->DesignFileName = fileName;
    fresh->DesignChanged = kFalse;
    // The plot arrays are cleared before the swap.
    ClearPlotArrays(s.plot);
    // After the swap, fresh holds the old design, which is freed when this function returns.
    std::swap(s.design, *fresh);

    // Bring the rest of the program up to date, in this order.
    auto& hooks = s.hooks;
    // All three automatic scales are switched on before the hooks run, so ResetAutoScale sees them
    // on.
    s.plot.AmplAuto = s.plot.FreqAuto = s.plot.TimeAuto = kTrue;
    // Each hook is optional and is called only when it is set.
    if (hooks.ResetAutoScale) hooks.ResetAutoScale(s);
    // The design is valid, so its time record always follows from it. A tone burst that cannot be
    // regenerated at the new rate keeps its stored samples (the step reported why): the design
    // just read stays whole either way, so the step's result does not change the read's.
    if (hooks.SampleRate) hooks.SampleRate(s);
    if (hooks.EnableItems) hooks.EnableItems(s, true);
    if (hooks.EnableConvolve) hooks.EnableConvolve(s, s.design.ExciteType);
    if (hooks.UpdateFileMenu) hooks.UpdateFileMenu(s);
    return true;
}

}  // namespace

// Reads from memory and keeps the current file name for the new design.
bool ReadDesignBytes(Session& s, std::string_view bytes) {
    return ReadAndSwap(s, bytes, s.design.DesignFileName);
}

bool ReadDesignFile(Session& s, const std::string& path) {
    // When the main window's title already shows this path, reading it again is a revert, which
    // the user must confirm. No is the default.
    if (s.MainWindowTitle == std::string(kMainTitlePrefix) + path &&
        s.host.MsgBox(kRevertPrompt, kQuestionNoDefault, "File Open") != Answer::Yes)
        return false;
    std::string bytes;
    try {
        // The read is bounded by kMaxDesignFileBytes. Any failure to read gets the same message as
        // a file with bad content.
        bytes = ReadFileBytes(path, kMaxDesignFileBytes);
    } catch (const QuellonError&) {
        ShowReadError(s.host);
        return false;
    } catch (const std::bad_alloc&) {
        ShowReadError(s.host);
        return false;
    }
    // The session changes only when the whole read and every derivation succeeded.
    return ReadAndSwap(s, bytes, path);
}

}  // namespace quellon
