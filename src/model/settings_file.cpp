// The program settings file PZSETUP: the display choices remembered from one run to the next.
#include "model/settings_file.h"

#include <algorithm>
#include <cmath>

#include "model/file_utils.h"
#include "util/error.h"
#include "util/list_io.h"

namespace quellon {

namespace {

constexpr size_t kMaxSettingsBytes = 1 << 20;

// Plots remembered in lines 2 to 5, in file order.
constexpr int kLine2[] = {11, 12, 13, 14, 15, 16, 17};
constexpr int kLine3[] = {21, 22, 23, 24, 25, 26, 27};
constexpr int kLine4[] = {31, 32, 33, 34};
constexpr int kLine5[] = {41, 42};

// Entries of the plot-type list of each plot: impedance forms 6, scale 2, waveform forms 9.
int ListEntries(int plot) {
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

int16_t Checked(int16_t v, int lo, int hi) {
    if (v < lo || v > hi) Raise(kErrInvalidCall);
    return v;
}

template <typename T>
T Clamped(T v, T lo, T hi) {
    return std::clamp(v, lo, hi);
}

void ReadItems(PlotState& p, ListReader& r) {
    int16_t plotNo = r.Int16();
    if (!IsPlotNumber(plotNo)) Raise(kErrInvalidCall);
    p.PlotNo = plotNo;
    auto line = [&](auto& plots) {
        for (int plot : plots) p.PlotListIndex[plot] = Checked(r.Int16(), 0, ListEntries(plot) - 1);
    };
    line(kLine2);
    line(kLine3);
    line(kLine4);
    line(kLine5);
    p.FaceDispSel = Checked(r.Int16(), 0, kMaxStackLayers);
    p.BackDispSel = Checked(r.Int16(), 0, kDispSlots - 1);
    p.ReportDetail = Checked(r.Int16(), 1, 2);
    p.PhaseMode = Checked(r.Int16(), 0, 2);
    p.TitleFontIndex = Checked(r.Int16(), 0, 2);
    p.LogRange = Clamped(r.Double(), 1.0, 200.0);
    p.TimeWindowPct = Clamped(r.Single(), 0.25f, 99.5f);
    p.AmplWindowPct = Clamped(r.Single(), 5.0f, 100.0f);
}

}  // namespace

bool IsPlotNumber(int n) {
    return (n >= 11 && n <= 17) || (n >= 21 && n <= 27) || (n >= 31 && n <= 34) || n == 41 || n == 42 ||
           (n >= 51 && n <= 53);
}

bool ReadPzSetupBytes(Session& s, std::string_view bytes) {
    return Trapped(s.host, "ReadPzSetup", "FILES", [&] {
        ListReader r(bytes);
        ReadItems(s.plot, r);
        s.plot.LastPlotNo = s.plot.PlotNo;
        s.plot.CursorBlank = std::string(102, ' ');
        s.plot.LastListIndex = -1;
    });
}

bool ReadPzSetup(Session& s) {
    std::string bytes;
    if (!Trapped(s.host, "ReadPzSetup", "FILES",
                 [&] { bytes = ReadFileBytes(s.SettingsPath, kMaxSettingsBytes); }))
        return false;
    return ReadPzSetupBytes(s, bytes);
}

std::string FormatPzSetup(const PlotState& p) {
    std::string out;
    ListWriter w(out);
    w.Int(p.PlotNo), w.EndLine();
    auto line = [&](auto& plots) {
        for (int plot : plots) w.Int(p.PlotListIndex[plot]);
        w.EndLine();
    };
    line(kLine2);
    line(kLine3);
    line(kLine4);
    line(kLine5);
    w.Int(p.FaceDispSel), w.Int(p.BackDispSel), w.EndLine();
    w.Int(p.ReportDetail), w.Int(p.PhaseMode), w.Int(p.TitleFontIndex), w.EndLine();
    w.Double(p.LogRange), w.EndLine();
    w.Single(p.TimeWindowPct), w.EndLine();
    w.Single(p.AmplWindowPct), w.EndLine();
    return out;
}

bool writePzSetup(Session& s) {
    return Trapped(s.host, "writePzSetup", "FILES",
                   [&] { ReplaceFileContents(s.SettingsPath, FormatPzSetup(s.plot)); });
}

}  // namespace quellon
