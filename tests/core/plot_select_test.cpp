// Plot selection and the plot-type list: remembered entries, automatic scaling, dispersion
// layers, the aliasing cancel and the settings file.
#include "plot/plot_select.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "model/settings_file.h"
#include "plot/catalogue.h"
#include "plot_test_support.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

// Sets the plot number the way the window does and runs the selection; the result is false only
// when the selection is abandoned, as at the aliasing warning below.
bool Select(TestSession& t, int n) {
    t.s.plot.PlotNo = static_cast<int16_t>(n);
    return PlotSelect(t.s);
}

// PlotTypeLoad rebuilds the entry list for a kind and always clears the chosen entry to -1, so the
// caller must pick one afterwards; the layer lists follow the design's layer counts.
TEST(PlotTypeLoad, EntriesOfEachKind) {
    TestSession t;
    t.s.design.NumFaceLayers = 3;
    t.s.design.NumBackLayers = 10;
    const std::vector<std::vector<std::string>> expected = {
        {},
        {"Z, Theta", "Y, Theta", "R + jX", "G + jB", "Log Z, Theta", "Log Y, Theta"},
        {"Linear", "Log"},
        {"Waveform", "Envelope", "Log Envelope", "Re & Im Waveform", "Envelope & |Waveform|",
         "Log Envelope & |Wfm|", "Waveform & Spectrum", "Envelope & Spectrum", "Log Envel & Spectrum"},
        {"Face Layer  1", "Face Layer  2", "Face Layer  3"},
        {"Piezo Layer"},
    };
    // The expected table is indexed by the kind number; kind 0 has no entries, and face layers
    // produce three entries because NumFaceLayers is 3.
    for (int kind = 0; kind <= 5; ++kind) {
        PlotTypeLoad(t.s, static_cast<ListKind>(kind));
        EXPECT_EQ(t.s.plot.PlotTypeList, expected[kind]) << kind;
        EXPECT_EQ(t.s.plot.PlotTypeListIndex, -1);
    }
    // Ten back layers give ten entries; the number keeps two spaces before it even at two digits,
    // so "Back Layer  10" is not width-padded.
    PlotTypeLoad(t.s, ListKind::BackLayers);
    ASSERT_EQ(t.s.plot.PlotTypeList.size(), 10u);
    EXPECT_EQ(t.s.plot.PlotTypeList[9], "Back Layer  10");
    // An unknown kind yields an empty list rather than keeping the previous one.
    PlotTypeLoad(t.s, static_cast<ListKind>(7));  // no such kind
    EXPECT_TRUE(t.s.plot.PlotTypeList.empty());
}

TEST(PlotCatalogue, TitlesKindsAndTimePlots) {
    // The catalogue's numbers are not contiguous (18 is absent), so plots must be looked up by
    // number and never by position.
    ASSERT_EQ(PlotCatalogue().size(), 23u);
    EXPECT_STREQ(FindPlot(15)->title, "Transmit Power Transfer Function - Pout(acoust)/Pavail(elec)");
    EXPECT_STREQ(FindPlot(34)->title, "Pulse-Echo (Two-way) Excitation Response - V(Rx)/V(Tx)");
    EXPECT_EQ(FindPlot(42)->listKind, ListKind::ImpedanceForms);
    EXPECT_EQ(FindPlot(53)->listKind, ListKind::BackLayers);
    EXPECT_EQ(&PlotOf(PlotId::InsertionLoss), FindPlot(32));
    // FindPlot must return the catalogue's own entry, not a copy, for every plot.
    for (const auto& p : PlotCatalogue()) EXPECT_EQ(FindPlot(p.number), &p);
    EXPECT_EQ(FindPlot(18), nullptr);
    int timePlots = 0;
    // IsTimePlot's bool adds as 0 or 1, so this counts the time-domain plots.
    for (const auto& p : PlotCatalogue()) timePlots += IsTimePlot(p.number);
    EXPECT_EQ(timePlots, 6);
}

TEST(PlotSelect, TitleListEntryAndSecondTrace) {
    TestSession t;
    // A remembered entry of 1 for plot 14 selects "Log", which also sets LogScale; plot 14 has a
    // second trace and plot 13 does not.
    t.s.plot.PlotListIndex[14] = 1;
    ASSERT_TRUE(Select(t, 14));
    EXPECT_EQ(t.s.plot.PlotTitle, "Transmit Transfer Function - P(Pascals)/V(Tx)");
    EXPECT_EQ(t.s.plot.PlotTypeList, (std::vector<std::string>{"Linear", "Log"}));
    EXPECT_EQ(t.s.plot.PlotTypeListIndex, 1);
    EXPECT_TRUE(IsTrue(t.s.plot.LogScale));
    EXPECT_TRUE(IsTrue(t.s.plot.SecondTrace));
    ASSERT_TRUE(Select(t, 13));
    EXPECT_FALSE(IsTrue(t.s.plot.SecondTrace));
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(PlotSelect, AnotherPlotTurnsAutomaticScalingBackOn) {
    TestSession t;
    ASSERT_TRUE(Select(t, 14));
    // Reselecting the same plot keeps a manual amplitude scale; only a different plot number
    // restores automatic scaling.
    t.s.plot.AmplAuto = kFalse;  // manual scale from the plot scale dialog
    ASSERT_TRUE(Select(t, 14));
    EXPECT_FALSE(IsTrue(t.s.plot.AmplAuto));
    ASSERT_TRUE(Select(t, 24));
    EXPECT_TRUE(IsTrue(t.s.plot.AmplAuto));
}

// Choosing the entry already shown keeps the manual scale; a different entry restores automatic
// scaling and stores the entry in PlotListIndex for the current plot.
TEST(PlotTypeChosen, SameEntryTwiceKeepsManualScale) {
    TestSession t;
    ASSERT_TRUE(Select(t, 14));
    ASSERT_TRUE(PlotTypeChosen(t.s, 1));
    t.s.plot.AmplAuto = kFalse;
    ASSERT_TRUE(PlotTypeChosen(t.s, 1));
    EXPECT_FALSE(IsTrue(t.s.plot.AmplAuto));
    ASSERT_TRUE(PlotTypeChosen(t.s, 0));
    EXPECT_TRUE(IsTrue(t.s.plot.AmplAuto));
    EXPECT_EQ(t.s.plot.PlotListIndex[14], 0);
}

TEST(PlotSelect, LoadPlotsRememberTheirOwnEntries) {
    DesignShape sh;
    sh.complexLoads = true;
    TestSession t(sh);
    // Each load plot has its own slot in PlotListIndex, so returning to 41 after 42 and 21 still
    // shows its entry 2.
    t.s.plot.PlotListIndex[21] = 5;
    t.s.plot.PlotListIndex[41] = 2;
    t.s.plot.PlotListIndex[42] = 3;
    for (auto [plot, entry] : {std::pair{41, 2}, {42, 3}, {21, 5}, {41, 2}}) {
        ASSERT_TRUE(Select(t, plot));
        EXPECT_EQ(t.s.plot.PlotTypeListIndex, entry) << plot;
    }
    // "R + jX" of the front load is the load itself.
    ASSERT_TRUE(Select(t, 41));
    // After the loop plot 41 shows entry 2, which is "R + jX" in the impedance-form list, so point
    // 7 plots the front load's real and imaginary parts unchanged.
    EXPECT_EQ(t.s.plot.PlotData[7].re, t.s.design.LoadFrontRe[7]);
    EXPECT_EQ(t.s.plot.PlotData[7].im, t.s.design.LoadFrontIm[7]);
}

TEST(PlotSelect, DispersionLayerSelection) {
    DesignShape sh;
    sh.faceLayers = 3;
    sh.backLayers = 2;
    sh.dispersion = true;
    TestSession t(sh);
    auto& p = t.s.plot;
    // A face layer beyond the stack shows the last layer.
    p.FaceDispSel = 7;
    ASSERT_TRUE(Select(t, 51));
    EXPECT_EQ(p.FaceDispSel, 3);
    EXPECT_EQ(p.PlotTitle, "Velocity dispersion in face layer 3");
    EXPECT_EQ(p.PlotTypeListIndex, 2);
    EXPECT_EQ(p.PlotData[100].re, t.s.design.VelDispData[3][100]);

    // No back layer chosen yet: back layer 1 (slot 12), entry 0; the face choice is untouched.
    p.BackDispSel = 0;
    ASSERT_TRUE(Select(t, 53));
    EXPECT_EQ(p.BackDispSel, 12);
    EXPECT_EQ(p.PlotTypeListIndex, 0);
    EXPECT_EQ(p.PlotTitle, "Velocity dispersion in back layer 1");
    EXPECT_EQ(p.FaceDispSel, 3);
    EXPECT_EQ(p.PlotData[100].re, t.s.design.VelDispData[12][100]);

    // Choosing back layer 2 selects slot 13; entry 0 selects slot 12 again.
    ASSERT_TRUE(PlotTypeChosen(t.s, 1));
    EXPECT_EQ(p.BackDispSel, 13);
    EXPECT_EQ(p.PlotTitle, "Velocity dispersion in back layer 2");
    EXPECT_EQ(p.PlotData[100].re, t.s.design.VelDispData[13][100]);
    ASSERT_TRUE(PlotTypeChosen(t.s, 0));
    EXPECT_EQ(p.BackDispSel, 12);

    // The piezoelectric layer uses slot 0 and has no second trace.
    ASSERT_TRUE(Select(t, 52));
    EXPECT_EQ(p.PlotTitle, "Velocity dispersion in piezoelectric layer");
    EXPECT_EQ(p.PlotData[100].re, t.s.design.VelDispData[0][100]);
    EXPECT_FALSE(IsTrue(p.SecondTrace));
    EXPECT_TRUE(t.host.boxes.empty());
}

// With no face or back layers, both layer dispersion plots fall back to plot 52.
TEST(PlotSelect, DispersionWithoutLayersShowsThePiezoelectricLayer) {
    DesignShape sh;
    sh.faceLayers = 0;
    sh.backLayers = 0;
    TestSession t(sh);
    ASSERT_TRUE(Select(t, 51));
    EXPECT_EQ(t.s.plot.PlotNo, 52);
    EXPECT_EQ(t.s.plot.PlotTitle, "Velocity dispersion in piezoelectric layer");
    ASSERT_TRUE(Select(t, 53));
    EXPECT_EQ(t.s.plot.PlotNo, 52);
}

TEST(PlotSelect, RememberedEntryBeyondTheListSelectsTheFirst) {
    TestSession t;
    // An index beyond the list's two entries falls back to entry 0 instead of running past the
    // list.
    t.s.plot.PlotListIndex[12] = 5;  // list kind 2 has two entries
    ASSERT_TRUE(Select(t, 12));
    EXPECT_EQ(t.s.plot.PlotTypeListIndex, 0);
}

TEST(PlotSelect, CancelAtTheAliasingWarningKeepsThePreviousPlot) {
    DesignShape sh;
    // The rate is timePoints * (freqHigh - freqLow) / freqPoints = 512 * 9 MHz / 450 = 10.24 MHz,
    // which is below twice the 10 MHz top frequency.
    sh.timePoints = 512;  // 10.24 MHz sample rate for a 10 MHz band: aliasing
    TestSession t(sh);
    auto& p = t.s.plot;
    ASSERT_TRUE(Select(t, 14));
    // These values are captured so the test can show that a cancelled selection leaves every one
    // of them untouched.
    const std::string title = p.PlotTitle;
    const auto list = p.PlotTypeList;
    const int index = p.PlotTypeListIndex;
    const Cpx work = p.WorkData[10];
    const Cpx plotted = p.PlotData[10];

    // The scripted host answers the next message box with this queued reply.
    t.host.answers.push_back(Answer::Cancel);
    EXPECT_FALSE(Select(t, 16));
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].title, "WARNING:  ALIASING ERROR");
    EXPECT_EQ(t.host.boxes[0].style, 273);
    EXPECT_EQ(p.PlotTitle, title);
    EXPECT_EQ(p.PlotTypeList, list);
    EXPECT_EQ(p.PlotTypeListIndex, index);
    // Cancelling also keeps the previous plot number, not the one requested.
    EXPECT_EQ(p.PlotNo, 14);
    EXPECT_EQ(p.WorkData[10].re, work.re);
    EXPECT_EQ(p.WorkData[10].im, work.im);
    EXPECT_EQ(p.PlotData[10].re, plotted.re);

    // Answering OK goes on with the undersampled record.
    t.host.answers.push_back(Answer::Ok);
    EXPECT_TRUE(Select(t, 16));
    EXPECT_EQ(p.PlotTitle, "Transmit Impulse Response - P(Pascals)/V(Tx)");
}

TEST(PlotTypeChosen, WritesTheSettingsOnlyWhenAllowed) {
    TestSession t;
    const auto dir = std::filesystem::temp_directory_path() / "quellon_plot_select_settings";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "PZSETUP").string();
    // Removing any leftover file makes the existence checks meaningful.
    std::filesystem::remove(path);
    t.s.SettingsPath = path;
    // Entry 0 is remembered, so choosing entry 1 is a real change.
    t.s.plot.PlotListIndex[31] = 0;

    // Even a changed entry writes nothing while the flag is off.
    t.s.plot.WriteSettingsOnChange = false;  // the command line
    ASSERT_TRUE(Select(t, 31));
    ASSERT_TRUE(PlotTypeChosen(t.s, 1));
    EXPECT_FALSE(std::filesystem::exists(path));

    t.s.plot.WriteSettingsOnChange = true;  // the desktop
    // Entry 1 is already chosen here, yet the file is written, so the flag alone decides whether
    // settings are saved.
    ASSERT_TRUE(PlotTypeChosen(t.s, 1));
    ASSERT_TRUE(std::filesystem::exists(path));
    // The file is read into a fresh session; any message box raised while reading counts as a
    // failure, and the file's content is shown if the read fails.
    ScriptedHost h2;
    Session back(h2);
    back.SettingsPath = path;
    const bool read = ReadPzSetup(back);
    for (const auto& b : h2.boxes) ADD_FAILURE() << b.title << ": " << b.text;
    std::ifstream in(path, std::ios::binary);
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(read) << content;
    EXPECT_EQ(back.plot.PlotNo, 31);
    EXPECT_EQ(back.plot.PlotListIndex[31], 1);
    // The directory is removed so that later runs start without a settings file.
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quellon
