// Every plot in every display form on generated designs and on every bundled design: no error
// reports, and no NaN or infinity in the plotted data, the statistics, the drawn axis texts, the
// cursor readout or the exports. Number texts show a non-finite value as "NaN", "Inf" or "-Inf", so
// these checks see one wherever it reaches a text.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>

#include "model/design_file.h"
#include "plot/catalogue.h"
#include "plot/plot_graph.h"
#include "plot/plot_select.h"
#include "plot/recording_surface.h"
#include "plot_test_support.h"
#include "report/graph_data.h"
#include "report/statistics_text.h"
#include "util/format.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

struct Variant {
    const char* name;
    DesignShape shape;
    bool zeroResponses = false;  // a design whose responses were never calculated
    bool zeroAtDc = false;       // FreqLow = 0 with responses that vanish at 0 Hz
};

// Small grids keep the sweep quick under the sanitizers; the benchmark runs the largest sizes.
DesignShape Small() {
    DesignShape sh;
    sh.freqPoints = 180;
    sh.timePoints = 1024;
    return sh;
}

std::vector<Variant> Variants() {
    std::vector<Variant> v;
    {
        Variant a{"one piezo layer, bare stack, no excitation", Small()};
        a.shape.piezoLayers = 1;
        a.shape.faceLayers = 0;
        a.shape.backLayers = 0;
        a.shape.exciteType = 0;
        v.push_back(a);
    }
    {
        Variant a{"two piezo layers, full stacks, complex loads, dispersion, burst, attenuation", Small()};
        a.shape.piezoLayers = 2;
        a.shape.faceLayers = 10;
        a.shape.backLayers = 10;
        a.shape.complexLoads = true;
        a.shape.dispersion = true;
        a.shape.exciteType = 1;
        a.shape.atten = true;
        v.push_back(a);
    }
    {
        Variant a{"file excitation, attenuation, complex loads", Small()};
        a.shape.exciteType = 2;
        a.shape.atten = true;
        a.shape.complexLoads = true;
        a.shape.freqPoints = 300;
        a.shape.timePoints = 2048;
        v.push_back(a);
    }
    {
        Variant a{"band from 0 Hz, zero responses at 0 Hz", Small()};
        a.shape.freqLow = 0;
        a.shape.exciteType = 1;
        a.zeroAtDc = true;
        v.push_back(a);
    }
    {
        Variant a{"responses never calculated", Small()};
        a.zeroResponses = true;
        a.shape.exciteType = 1;
        v.push_back(a);
    }
    return v;
}

void Prepare(TestSession& t, const Variant& v) {
    Design& d = t.s.design;
    auto zero = [&](int i) {
        for (FreqArray* a : {&d.ZinElecRe, &d.ZinElecIm, &d.ZinAcRe, &d.ZinAcIm, &d.EffTx, &d.EffRx,
                             &d.TxTFRe, &d.TxTFIm, &d.RxTFRe, &d.RxTFIm, &d.TwoWayTFRe, &d.TwoWayTFIm})
            (*a)[i] = 0;
    };
    if (v.zeroResponses)
        for (int i = 0; i <= d.NumFreqPoints; ++i) zero(i);
    if (v.zeroAtDc) zero(0);
}

// "NaN", "Inf" or "-Inf" as a word of the text: what the number texts make of a non-finite value.
bool HasBadNumberText(const std::string& s) {
    auto letter = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    for (const char* word : {"NaN", "Inf"}) {
        const size_t len = std::strlen(word);
        for (size_t at = s.find(word); at != std::string::npos; at = s.find(word, at + len)) {
            const bool starts = at == 0 || !letter(s[at - 1]);
            const bool ends = at + len >= s.size() || !letter(s[at + len]);
            if (starts && ends) return true;
        }
    }
    return false;
}

TEST(PlotSweep, TheCheckSeesEveryNonFiniteText) {
    const double inf = std::numeric_limits<double>::infinity();
    for (double v : {std::numeric_limits<double>::quiet_NaN(), inf, -inf}) {
        EXPECT_TRUE(HasBadNumberText("at " + Format(v, "##0.##0") + " MHz"));
        EXPECT_TRUE(HasBadNumberText(Format(v, "0.00000E+00")));
    }
    EXPECT_FALSE(HasBadNumberText("Information, Infant, nano, 1.000E+30 Ohms"));
}

void ExpectFinite(const std::vector<Cpx>& v, int32_t count, const std::string& what) {
    for (int32_t i = 0; i < count; ++i)
        ASSERT_TRUE(std::isfinite(v[i].re) && std::isfinite(v[i].im)) << what << " point " << i;
}

// The data, statistics and exports of the plot shown, and the texts drawn on the picture since it
// was last reset; then the cursor at the window's ends and middle.
void CheckPlot(Session& s, ScriptedHost& host, RecordingSurface& picture, const std::string& where) {
    const PlotState& p = s.plot;
    const Design& d = s.design;
    for (const auto& b : host.boxes) ADD_FAILURE() << where << ": " << b.title << ": " << b.text;
    host.boxes.clear();
    const bool time = IsTimePlot(p.PlotNo);
    const int32_t count = time ? d.NumTimePoints : d.NumFreqPoints + 1;
    ExpectFinite(p.PlotData, count, where + " PlotData");
    if (IsExcitationPlot(p.PlotNo)) {
        ExpectFinite(p.ImpulseData, count, where + " ImpulseData");
        ExpectFinite(p.ExciteData, count, where + " ExciteData");
    }
    for (int32_t i = 0; i < count; ++i)
        ASSERT_TRUE(std::isfinite(p.StatData[i])) << where << " StatData " << i;
    for (const auto& row : p.CFBWTable)
        for (const auto& cell : row) EXPECT_FALSE(HasBadNumberText(cell)) << where << " CFBW " << cell;
    for (const auto& row : p.PulseWidthTable)
        for (const auto& cell : row) EXPECT_FALSE(HasBadNumberText(cell)) << where << " width " << cell;
    for (const std::string* text : {&p.Y1MaxText, &p.Y1MinText, &p.Y2MaxText, &p.Y2MinText, &p.PeakText,
                                    &p.PeakCaption, &p.FStartText, &p.FStopText, &p.TStopText, &p.TMaxText})
        EXPECT_FALSE(HasBadNumberText(*text)) << where << " " << *text;
    EXPECT_NE(p.Y1Prefix, "?") << where;
    EXPECT_NE(p.Y2Prefix, "?") << where;
    EXPECT_GT(p.Y1Max, p.Y1Min) << where;
    if (IsTrue(p.SecondTrace)) {
        EXPECT_GT(p.Y2Max, p.Y2Min) << where;
    }
    EXPECT_TRUE(std::isfinite(p.Y1Max) && std::isfinite(p.Y1Min) && std::isfinite(p.Y2Max) &&
                std::isfinite(p.Y2Min));
    EXPECT_FALSE(HasBadNumberText(StatisticsText(s))) << where;
    const GraphDataResult clip = GraphDataToClipboard(s);
    EXPECT_TRUE(clip.complete) << where;
    EXPECT_FALSE(HasBadNumberText(clip.text)) << where;
    EXPECT_FALSE(HasBadNumberText(GraphDataFileText(s))) << where;

    // The axis labels, title and peak caption as drawn.
    EXPECT_FALSE(picture.texts.empty()) << where;
    for (const auto& text : picture.texts)
        EXPECT_FALSE(HasBadNumberText(text.text)) << where << " drawn " << text.text;

    // The cursor readout at the ends and the middle of the window.
    picture.Reset();
    const int32_t first = p.PlotFirst, last = p.PlotLast;
    for (int32_t index : {first, first + (last - first) / 2, last}) {
        CursorShow(s, picture, index);
        std::string yText, xText;
        CursorTexts(s, true, yText, xText);
        EXPECT_FALSE(yText.empty()) << where;
        EXPECT_FALSE(HasBadNumberText(yText + xText))
            << where << " cursor at " << index << ": " << yText << xText;
    }
    CursorHide(s, picture);
    for (const auto& text : picture.texts)
        EXPECT_FALSE(HasBadNumberText(text.text)) << where << " drawn " << text.text;
    picture.Reset();
    for (const auto& b : host.boxes) ADD_FAILURE() << where << ": " << b.title << ": " << b.text;
    host.boxes.clear();
}

// Selects every plot the window offers for the design and every entry of its list, checking each.
void SweepPlots(Session& s, ScriptedHost& host, const std::string& name, bool (*include)(int) = nullptr) {
    RecordingSurface picture(SurfaceKind::Picture);
    s.render.Picture = &picture;
    InstallRenderer(s);
    int shown = 0;
    for (const PlotInfo& info : PlotCatalogue()) {
        if (include && !include(info.number)) continue;
        if (IsExcitationPlot(info.number) && s.design.ExciteType == 0) continue;  // not offered
        s.plot.PlotNo = info.number;
        const std::string at = name + ", plot " + std::to_string(info.number);
        picture.Reset();
        ASSERT_TRUE(PlotSelect(s)) << at;
        CheckPlot(s, host, picture, at);
        const int entries = static_cast<int>(s.plot.PlotTypeList.size());
        ASSERT_GT(entries, 0) << at;
        for (int e = 0; e < entries; ++e) {
            ASSERT_TRUE(PlotTypeChosen(s, e)) << at << " form " << e;
            CheckPlot(s, host, picture, at + " form " + std::to_string(e));
            ++shown;
        }
    }
    s.render.Picture = nullptr;
    EXPECT_GT(shown, 0) << name;
}

// The plots whose right axis follows the phase mode: the two-trace plots of the scale list.
bool PhaseSensitive(int n) {
    const PlotInfo* info = FindPlot(n);
    return info && info->listKind == ListKind::Scale && info->secondTrace;
}

TEST(PlotSweep, EveryPlotAndFormOnGeneratedDesigns) {
    for (const Variant& v : Variants()) {
        for (int16_t phaseMode = 0; phaseMode <= 2; ++phaseMode) {
            TestSession t(v.shape);
            Prepare(t, v);
            t.s.plot.PhaseMode = phaseMode;
            const std::string name = std::string(v.name) + ", phase mode " + std::to_string(phaseMode);
            if (phaseMode == 0)
                SweepPlots(t.s, t.host, name);
            else
                SweepPlots(t.s, t.host, name, PhaseSensitive);
        }
    }
}

TEST(PlotSweep, EveryPlotAndFormOfEveryBundledDesign) {
    const std::filesystem::path folder = std::filesystem::path(QUELLON_SOURCE_DIR) / "data" / "DATA";
    int designs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".dat") continue;
        for (int16_t phaseMode : {0, 2}) {  // the phase within +/-180 degrees, and the delay
            TestSession t;  // the display settings of the generated designs
            ASSERT_TRUE(ReadDesignFile(t.s, entry.path().string())) << entry.path();
            t.s.plot.PhaseMode = phaseMode;
            const std::string name =
                entry.path().filename().string() + ", phase mode " + std::to_string(phaseMode);
            if (phaseMode == 0)
                SweepPlots(t.s, t.host, name);
            else
                SweepPlots(t.s, t.host, name, PhaseSensitive);
        }
        ++designs;
    }
    EXPECT_GT(designs, 0) << folder;
}

}  // namespace
}  // namespace quellon
