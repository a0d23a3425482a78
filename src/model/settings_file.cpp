// The program settings file PZSETUP: the display choices remembered from one run to the next.
#include "model/settings_file.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <optional>
#include <vector>

#include "model/file_utils.h"
#include "util/error.h"
#include "util/list_io.h"

namespace quellon {

namespace {

// The most bytes ReadFileBytes is asked to read from the settings file.
constexpr size_t kMaxSettingsBytes = 1 << 20;

// Plots remembered in lines 2 to 5, in file order.
constexpr int kLine2[] = {11, 12, 13, 14, 15, 16, 17};
constexpr int kLine3[] = {21, 22, 23, 24, 25, 26, 27};
constexpr int kLine4[] = {31, 32, 33, 34};
// Plots 51 to 53 appear in none of these lines, so their PlotListIndex entries are never read or
// written and keep the bundled default.
constexpr int kLine5[] = {41, 42};

// Entries of the plot-type list of each plot: impedance forms 6, scale 2, waveform forms 9.
int ListEntries(int plot) {
    // For example, plot 14 has 2 entries, so only 0 or 1 is accepted for it. Every plot not named
    // here, including the scale plots, falls to 2.
    switch (plot) {
        case 11:
        case 21:
        case 41:
        case 42:
            return 6;
        case 16:
        case 17:
        case 26:
        case 27:
        case 33:
        case 34:
            return 9;
        default:
            return 2;
    }
}

// Both limits are inclusive.
bool InRange(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Raising leaves the calling line's lambda before it stores anything, so a bad item keeps the
// whole line's old values.
int16_t Checked(int16_t v, int lo, int hi) {
    if (!InRange(v, lo, hi)) Raise(kErrInvalidCall);
    return v;
}

// A list line: every entry checked before any is stored.
template <size_t N>
void ReadListLine(ListReader& r, PlotState& p, const int (&plots)[N]) {
    std::array<int16_t, N> v{};
    for (size_t i = 0; i < N; ++i) v[i] = Checked(r.Int16(), 0, ListEntries(plots[i]) - 1);
    for (size_t i = 0; i < N; ++i) p.PlotListIndex[plots[i]] = v[i];
}

// The ten lines in file order. Each reads its items and stores them only when all are good.
using LineReader = void (*)(ListReader&, PlotState&);
// Entry i reads file line i (ReadPzSetupBytes pairs kLines[i] with lines[i]), so this order must
// match the order FormatPzSetup writes.
constexpr LineReader kLines[] = {
    [](ListReader& r, PlotState& p) {
        // The plot number is checked against the catalogue rather than a plain range, so 18 or 50
        // is refused.
        const int16_t plotNo = r.Int16();
        if (!IsPlotNumber(plotNo)) Raise(kErrInvalidCall);
        p.PlotNo = plotNo;
    },
    [](ListReader& r, PlotState& p) { ReadListLine(r, p, kLine2); },
    [](ListReader& r, PlotState& p) { ReadListLine(r, p, kLine3); },
    [](ListReader& r, PlotState& p) { ReadListLine(r, p, kLine4); },
    [](ListReader& r, PlotState& p) { ReadListLine(r, p, kLine5); },
    [](ListReader& r, PlotState& p) {
        // Face takes 0..kMaxStackLayers and back 0..kDispSlots-1; both are read before either is
        // stored.
        const int16_t face = Checked(r.Int16(), 0, kMaxStackLayers);
        const int16_t back = Checked(r.Int16(), 0, kDispSlots - 1);
        p.FaceDispSel = face, p.BackDispSel = back;
    },
    [](ListReader& r, PlotState& p) {
        // All three choices are read and checked before any is stored.
        const int16_t detail = Checked(r.Int16(), 1, 2);
        const int16_t phase = Checked(r.Int16(), 0, 2);
        const int16_t font = Checked(r.Int16(), 0, 2);
        p.ReportDetail = detail, p.PhaseMode = phase, p.TitleFontIndex = font;
    },
    [](ListReader& r, PlotState& p) { p.LogRange = std::clamp(r.Double(), 1.0, 200.0); },
    [](ListReader& r, PlotState& p) { p.TimeWindowPct = std::clamp(r.Single(), 0.25f, 99.5f); },
    [](ListReader& r, PlotState& p) { p.AmplWindowPct = std::clamp(r.Single(), 5.0f, 100.0f); },
};

// The file's lines, ended by CR LF, CR or LF.
std::vector<std::string_view> SplitLines(std::string_view bytes) {
    // A terminator is one CR, one LF, or CR followed by LF. So "a\r\rb" gives "a", "" and "b", and
    // a final terminator adds no empty line.
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end;
        if (start < bytes.size() && bytes[start] == '\r') ++start;
        if (start < bytes.size() && bytes[start] == '\n') ++start;
        // Gathering stops once one line more than kLines has been split; only the first ten are
        // ever used.
        if (lines.size() > std::size(kLines)) break;
    }
    return lines;
}

// Called on both the success and the failure paths, so these three values are set whatever the
// file held.
void DeriveAfterRead(PlotState& p) {
    p.LastPlotNo = p.PlotNo;
    p.CursorBlank = std::string(102, ' ');
    p.LastListIndex = -1;
}

// A value as the settings reader takes it: the value itself when the reader would store it,
// else the bundled default.
int16_t Storable(int16_t v, int lo, int hi, int16_t fallback) { return InRange(v, lo, hi) ? v : fallback; }
// A non-finite value (NaN or infinity) becomes the default, and a finite one is clamped. LogRange
// 250 is written as 200; NaN is written as 60.
template <typename T>
T StorableScale(T v, T lo, T hi, T fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

bool IsPlotNumber(int n) {
    return (n >= 11 && n <= 17) || (n >= 21 && n <= 27) || (n >= 31 && n <= 34) || n == 41 || n == 42 ||
           (n >= 51 && n <= 53);
}

bool ReadPzSetupBytes(Session& s, std::string_view bytes) {
    // Only the first fault is kept for the report; later lines are still read and stored.
    std::optional<QuellonError> firstFault;
    const std::vector<std::string_view> lines = SplitLines(bytes);
    for (size_t i = 0; i < std::size(kLines); ++i) {
        try {
            // A missing line raises past-EOF, which is caught like any other fault, so a short
            // file still stores its earlier lines.
            if (i >= lines.size()) Raise(kErrPastEof);
            // Each line gets its own reader, so a short or malformed line cannot shift the items
            // of later lines.
            ListReader r(lines[i]);
            kLines[i](r, s.plot);
        } catch (const QuellonError& e) {
            if (!firstFault) firstFault = e;
        }
    }
    DeriveAfterRead(s.plot);
    if (!firstFault) return true;
    ReportError(s.host, "ReadPzSetup", "FILES", *firstFault);
    return false;
}

bool ReadPzSetup(Session& s) {
    std::string bytes;
    try {
        bytes = ReadFileBytes(s.SettingsPath, kMaxSettingsBytes);
    } catch (const QuellonError& e) {
        // The file could not be read: every remembered value keeps its current setting, and only
        // the derived values are set.
        DeriveAfterRead(s.plot);
        ReportError(s.host, "ReadPzSetup", "FILES", e);
        return false;
    }
    return ReadPzSetupBytes(s, bytes);
}

std::string FormatPzSetup(const PlotState& p) {
    using D = SettingsDefaults;
    std::string out;
    ListWriter w(out);
    // The lines are written in the order kLines reads them; each value goes through the same range
    // the reader checks.
    w.Int(IsPlotNumber(p.PlotNo) ? p.PlotNo : D::kPlotNo), w.EndLine();
    constexpr auto kDefaultList = D::PlotListIndex();
    auto line = [&](auto& plots) {
        for (int plot : plots)
            w.Int(Storable(p.PlotListIndex[plot], 0, ListEntries(plot) - 1, kDefaultList[plot]));
        w.EndLine();
    };
    line(kLine2);
    line(kLine3);
    line(kLine4);
    line(kLine5);
    w.Int(Storable(p.FaceDispSel, 0, kMaxStackLayers, D::kFaceDispSel));
    w.Int(Storable(p.BackDispSel, 0, kDispSlots - 1, D::kBackDispSel)), w.EndLine();
    w.Int(Storable(p.ReportDetail, 1, 2, D::kReportDetail)), w.Int(Storable(p.PhaseMode, 0, 2, D::kPhaseMode));
    w.Int(Storable(p.TitleFontIndex, 0, 2, D::kTitleFontIndex)), w.EndLine();
    // For example, a LogRange of 0.5 is written as 1, and the reader then accepts it unchanged.
    w.Double(StorableScale(p.LogRange, 1.0, 200.0, D::kLogRange)), w.EndLine();
    w.Single(StorableScale(p.TimeWindowPct, 0.25f, 99.5f, D::kTimeWindowPct)), w.EndLine();
    w.Single(StorableScale(p.AmplWindowPct, 5.0f, 100.0f, D::kAmplWindowPct)), w.EndLine();
    return out;
}

// FormatPzSetup builds the whole text before ReplaceFileContents is called, so the file is touched
// only once the text is complete.
bool writePzSetup(Session& s) {
    return Trapped(s.host, "writePzSetup", "FILES",
                   [&] { ReplaceFileContents(s.SettingsPath, FormatPzSetup(s.plot)); });
}

}  // namespace quellon
