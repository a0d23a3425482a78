// Every plot in every display form on generated designs: no error reports, and no NaN or infinity
// in the plotted data, the statistics, the axis texts or the exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "plot/catalogue.h"
#include "plot/plot_select.h"
#include "plot_test_support.h"
#include "report/graph_data.h"
#include "report/statistics_text.h"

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

bool HasBadNumberText(const std::string& s) {
    std::string lower(s);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos;
}

void ExpectFinite(const std::vector<Cpx>& v, int32_t count, const std::string& what) {
    for (int32_t i = 0; i < count; ++i)
        ASSERT_TRUE(std::isfinite(v[i].re) && std::isfinite(v[i].im)) << what << " point " << i;
}

void CheckPlot(TestSession& t, const std::string& where) {
    const PlotState& p = t.s.plot;
    const Design& d = t.s.design;
    for (const auto& b : t.host.boxes) ADD_FAILURE() << where << ": " << b.title << ": " << b.text;
    t.host.boxes.clear();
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
                                    &p.FStartText, &p.FStopText, &p.TStopText})
        EXPECT_FALSE(HasBadNumberText(*text)) << where << " " << *text;
    EXPECT_NE(p.Y1Prefix, "?") << where;
    EXPECT_NE(p.Y2Prefix, "?") << where;
    EXPECT_GT(p.Y1Max, p.Y1Min) << where;
    if (IsTrue(p.SecondTrace)) {
        EXPECT_GT(p.Y2Max, p.Y2Min) << where;
    }
    EXPECT_TRUE(std::isfinite(p.Y1Max) && std::isfinite(p.Y1Min) && std::isfinite(p.Y2Max) &&
                std::isfinite(p.Y2Min));
    EXPECT_FALSE(HasBadNumberText(StatisticsText(t.s))) << where;
    const std::string clip = GraphDataToClipboard(t.s);
    EXPECT_FALSE(HasBadNumberText(clip)) << where;
    EXPECT_FALSE(HasBadNumberText(GraphDataFileText(t.s))) << where;
    for (const auto& b : t.host.boxes) ADD_FAILURE() << where << ": " << b.title << ": " << b.text;
    t.host.boxes.clear();
}

bool PhaseSensitive(int n) { return n == 12 || n == 14 || n == 22 || n == 24 || n == 31 || n == 32; }

TEST(PlotSweep, EveryPlotAndFormOnGeneratedDesigns) {
    for (const Variant& v : Variants()) {
        for (int16_t phaseMode = 0; phaseMode <= 2; ++phaseMode) {
            TestSession t(v.shape);
            Prepare(t, v);
            t.s.plot.PhaseMode = phaseMode;
            int shown = 0;
            for (const PlotInfo& info : PlotCatalogue()) {
                if (phaseMode > 0 && !PhaseSensitive(info.number)) continue;
                t.s.plot.PlotNo = info.number;
                const std::string at = std::string(v.name) + ", phase mode " + std::to_string(phaseMode) +
                                       ", plot " + std::to_string(info.number);
                ASSERT_TRUE(PlotSelect(t.s)) << at;
                CheckPlot(t, at);
                const int entries = static_cast<int>(t.s.plot.PlotTypeList.size());
                ASSERT_GT(entries, 0) << at;
                for (int e = 0; e < entries; ++e) {
                    ASSERT_TRUE(PlotTypeChosen(t.s, e)) << at << " form " << e;
                    CheckPlot(t, at + " form " + std::to_string(e));
                    ++shown;
                }
            }
            EXPECT_GT(shown, 0);
        }
    }
}

}  // namespace
}  // namespace quellon
