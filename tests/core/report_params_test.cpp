// The text form of the input-parameter report (Copy Input Data), line by line. The expected lines
// are written from the rules of the report and the input values of each design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "plot_test_support.h"
#include "report/params_report.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

const std::string kCrLf = "\r\n";

// TabPrnClip's label column: the label padded with blanks to 31 characters.
std::string Pad31(const std::string& label) { return label + std::string(31 - label.size(), ' '); }
// TPStrClip's material column: exactly 15 characters.
std::string Pad15(const std::string& name) { return name + std::string(15 - name.size(), ' '); }

// This is the same CR LF splitter as in the graph-data tests. It fails the test if any text
// follows the last terminator.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        out.push_back(text.substr(start, pos - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return out;
}

// The generated design with the status fields a read design has, and the derived values the
// report shows.
struct ReportSession : TestSession {
    // The constructor fills the fields that a loaded design carries, so the header lines have
    // fixed text. Both piezo layers get values, and the one-layer report shows layer 1 only.
    // PlotNo 14 is not an excitation-response plot, so the excitation section stays out of these
    // reports.
    explicit ReportSession(const DesignShape& sh = {}) : TestSession(sh) {
        Design& d = s.design;
        d.FileHeader = "Quellon for Windows Version 4.1.0";
        d.DesignFileName = "/designs/probe.dat";
        d.CalcDateTime = "2026-12-12 15:36:28";
        d.DesignFreq = 5e6;
        d.ElementSizeText = "11.28 mm disk";
        // A connection name other than None is used only for two piezo layers, and it is printed
        // in the two-layer table.
        d.PiezoConnectName = sh.piezoLayers == 2 ? "Series" : "None";
        d.PiezoFp[1] = 5e6;
        d.PiezoFp[2] = 4.9e6;
        d.PiezoC0[1] = 1.2e-9;
        d.PiezoC0[2] = 2.4e-9;
        d.PZMatl[1].Vendor = "Generic";
        d.PZMatl[1].DataSource = "Datasheet";
        s.plot.PlotNo = 14;
    }
};

TEST(ReportText, OneLayerDesignFullDetailLineByLine) {
    ReportSession t;
    const ParasText r = ParasToClipboard(t.s, kDetailFull);
    // complete stays true only when no report part failed. A failing part turns it false and shows
    // a message, as the last test shows.
    ASSERT_TRUE(r.complete);
    // Each line is built from the design inputs. For example, the clamped capacitance 1.2e-9 F
    // shows as 1200.0 pF, and Fp 5e6 Hz shows as 5.00000 MHz.
    const std::vector<std::string> expected = {
        "QUELLON INPUT PARAMETERS \tProgram version: Quellon for Windows Version 4.1.0",
        "Data file: /designs/probe.dat\tDate and time calculated: 2026-12-12 15:36:28",
        "TITLE:  Generated test design",
        "FREQUENCY AND TIME",
        // Format(x, "0.000 ") keeps its trailing blank, and " to " follows it.
        "Design center frequency Fd = 5.000 MHz\tFrequency range of calculation: 1.000  to 10.000 MHz",
        "Number of points in frequency domain: 450\tTime domain: 2048",
        "PIEZOELECTRIC ELEMENT DESCRIPTION",
        "Element size: 11.28 mm disk\tElement area: 100.0000 mm^2",
        Pad31("PARAMETER") + "\tVALUE \tUNITS",
        Pad31("Thickness") + "\t0.43500\tmm",
        Pad31("Parallel frequency Fp") + "\t5.00000\tMHz",
        Pad31("Material") + "\tPZT-5A\t",
        Pad31("Polarity") + "\t+\t",
        Pad31("Longititudinal impedance") + "\t33.713\tMRayls",  // 7750 x 4350 x 1E-06 = 33.7125
        Pad31("Longitudinal velocity") + "\t4350.0\tm/sec",
        Pad31("Shear velocity") + "\t0.0\tm/sec",
        Pad31("Density") + "\t7750.0\tkg/m^3",
        Pad31("Clamped capacit. Co") + "\t1200.0\tpF",
        Pad31("Clamped dielectric const.") + "\t830.00\tE33s",
        Pad31("Thickness coupling kt") + "\t0.4900\t",
        Pad31("Electrical loss tangent") + "\t0.0200\ttan de",
        Pad31("Mechanical loss tangent") + "\t0.0133\ttan dm",
        Pad31("Vendor") + "\tGeneric\t",
        Pad31("Data source") + "\tDatasheet\t",
        "ACOUSTIC LAYERS",
        "FACE\t" + Pad15("MATL") + "\tSHEAR\tLONG.\tLONG\tLOSS\tLOSS\tLOSS\tREL.\tTHICK\tTHICK\t",
        "PLATE\t" + Pad15("NAME") + "\tVEL.\tVEL.\tIMPED.\tALPHA\tAT F\t N\tAREA\tLambdas\t \t",
        "No.\t" + Pad15("") + "\tm/sec\tm/sec\tMRayls\tdB/cm\tMHz\t\t\tAt Fd\t mm\t",
        // Epoxy: 1100 and 2500 m/s, 1150 kg/m^3 (2.875 MRayls), 3 dB/cm at 1 MHz, n = 1, area 1,
        // 0.125 mm = 5 MHz x 0.125 mm / 2500 m/s = 0.25 wavelengths.
        "1\t" + Pad15("Epoxy") + "\t1100.0\t2500.0\t2.875\t3.000\t1.000\t1.00\t1.000\t0.25000\t0.12500\t",
        "2\t" + Pad15("Epoxy") + "\t1100.0\t2500.0\t2.875\t3.000\t1.000\t1.00\t1.000\t0.25000\t0.12500\t",
        // The back layers follow the face rows under one line, without header rows.
        "BACKPLATES",
        // Tungsten epoxy: 8000 kg/m^3 x 1800 m/s = 14.4 MRayls; 5 MHz x 0.125 mm / 1800 m/s.
        "1\t" + Pad15("Tungsten epoxy") +
            "\t0.0\t1800.0\t14.400\t10.000\t1.000\t1.00\t1.000\t0.34722\t0.12500\t",
        "ACOUSTIC LOAD IMPEDANCES: ",
        // 400 rayl is at most 10000: "0.0 " and " Rayls"; 1.5E+06 above: "0.000 " and " MRayls".
        "Rear: 400.0  Rayls\tFront: 1.500  MRayls",
        "ELECTRICAL TERMINATIONS: ",
        "Transmitter output = 50.0  Ohms\tReceiver input = 50.0 Ohms",
        "ELECTRICAL MATCHING NETWORK: ",
        "No electrical matching network",
    };
    // Comparing whole vectors gives a line-by-line difference when any row changes, moves or goes
    // missing.
    EXPECT_EQ(Lines(r.text), expected);
}

TEST(ReportText, PartialDetailLeavesOutTheMaterialPropertyRows) {
    ReportSession t;
    const std::vector<std::string> full = Lines(ParasToClipboard(t.s, kDetailFull).text);
    const std::vector<std::string> partial = Lines(ParasToClipboard(t.s, kDetailPartial).text);
    // Partial detail leaves out exactly eleven rows, the material properties listed below.
    ASSERT_EQ(full.size(), partial.size() + 11);
    // In the partial form the Polarity row is the last piezo row, and ACOUSTIC LAYERS follows it
    // directly.
    const auto material = std::find(partial.begin(), partial.end(), Pad31("Polarity") + "\t+\t");
    ASSERT_NE(material, partial.end());
    EXPECT_EQ(*(material + 1), "ACOUSTIC LAYERS");
    for (const char* gone : {"Longititudinal impedance", "Longitudinal velocity", "Shear velocity", "Density",
                             "Clamped capacit. Co", "Clamped dielectric const.", "Thickness coupling kt",
                             "Electrical loss tangent", "Mechanical loss tangent", "Vendor", "Data source"})
        for (const std::string& line : partial) EXPECT_NE(line.rfind(Pad31(gone), 0), 0u) << gone;
    // Everything else is the same.
    std::vector<std::string> fullWithout;
    // The full report is rebuilt without the eleven rows. It must then equal the partial report
    // exactly, which shows that the detail level changes nothing else.
    for (const std::string& line : full) {
        bool drop = false;
        for (const char* gone :
             {"Longititudinal impedance", "Longitudinal velocity", "Shear velocity", "Density",
              "Clamped capacit. Co", "Clamped dielectric const.", "Thickness coupling kt",
              "Electrical loss tangent", "Mechanical loss tangent", "Vendor", "Data source"})
            drop |= line.rfind(Pad31(gone), 0) == 0;
        if (!drop) fullWithout.push_back(line);
    }
    EXPECT_EQ(fullWithout, partial);
}

TEST(ReportText, TwoLayersFrontThenRearAndTheConnection) {
    DesignShape sh;
    sh.piezoLayers = 2;
    ReportSession t(sh);
    Design& d = t.s.design;
    // Layer 2 is the front layer, so the front column shows 0.30000 mm and Fp 4.90000 MHz
    // (PiezoFp[2] = 4.9e6). The rear column shows layer 1.
    d.PiezoThick[1] = 0.2e-3;  // layer 1 is the rear layer
    d.PiezoThick[2] = 0.3e-3;
    // A polarity of +1 prints as "+" and -1 as "-". The connection name fills the units column of
    // that row.
    d.PiezoPolarity[1] = 1;
    d.PiezoPolarity[2] = -1;
    d.PZMatl[2].Name = "PZT-5H";
    const std::vector<std::string> lines = Lines(ParasToClipboard(t.s, kDetailPartial).text);
    const std::vector<std::string> piezo = {
        "PIEZOELECTRIC ELEMENT DESCRIPTION",
        "Connection = Series",
        "Element size: 11.28 mm disk\tElement area: 100.0000 mm^2",
        Pad31("PARAMETER") + "\tFRONT LAYER\tREAR LAYER\tUNITS",
        Pad31("Thickness") + "\t0.30000\t0.20000\tmm",
        Pad31("Parallel frequency Fp") + "\t4.90000\t5.00000\tMHz",
        Pad31("Material") + "\tPZT-5H\tPZT-5A\t",
        Pad31("Polarity & connection") + "\t-\t+\tSeries",
    };
    // The block is found by its heading. ASSERT_GE keeps the compared slice and the line read
    // after it inside the vector.
    const auto at = std::find(lines.begin(), lines.end(), piezo[0]);
    ASSERT_NE(at, lines.end());
    ASSERT_GE(lines.end() - at, static_cast<long>(piezo.size()));
    EXPECT_EQ(std::vector<std::string>(at, at + static_cast<long>(piezo.size())), piezo);
    // Partial detail ends the piezo table at the polarity row, so the acoustic section comes next.
    EXPECT_EQ(*(at + static_cast<long>(piezo.size())), "ACOUSTIC LAYERS");
}

TEST(ReportText, BackLayersWithoutFaceLayersGetTheirOwnHeaders) {
    DesignShape sh;
    sh.faceLayers = 0;
    sh.backLayers = 1;
    ReportSession t(sh);
    const std::vector<std::string> lines = Lines(ParasToClipboard(t.s, kDetailPartial).text);
    const auto at = std::find(lines.begin(), lines.end(), "ACOUSTIC LAYERS");
    ASSERT_NE(at, lines.end());
    // With no face layers, the back table gets its own three header rows with BACK in the first
    // column. No BACKPLATES line comes before it.
    EXPECT_EQ(*(at + 1), "No Faceplates");
    EXPECT_EQ(*(at + 2),
              "BACK\t" + Pad15("MATL") + "\tSHEAR\tLONG.\tLONG\tLOSS\tLOSS\tLOSS\tREL.\tTHICK\tTHICK\t");
    EXPECT_EQ(*(at + 3),
              "PLATE\t" + Pad15("NAME") + "\tVEL.\tVEL.\tIMPED.\tALPHA\tAT F\t N\tAREA\tLambdas\t \t");
    EXPECT_EQ(*(at + 4), "No.\t" + Pad15("") + "\tm/sec\tm/sec\tMRayls\tdB/cm\tMHz\t\t\tAt Fd\t mm\t");
    EXPECT_EQ((at + 5)->substr(0, 2), "1\t");
    EXPECT_EQ(*(at + 6), "ACOUSTIC LOAD IMPEDANCES: ");
}

TEST(ReportText, NoLayersOnEitherSide) {
    DesignShape sh;
    sh.faceLayers = 0;
    sh.backLayers = 0;
    ReportSession t(sh);
    const std::vector<std::string> lines = Lines(ParasToClipboard(t.s, kDetailPartial).text);
    const auto at = std::find(lines.begin(), lines.end(), "ACOUSTIC LAYERS");
    ASSERT_NE(at, lines.end());
    EXPECT_EQ(*(at + 1), "No Faceplates");
    // With neither kind of layer, each side gets a single "No ..." line and the load section
    // follows.
    EXPECT_EQ(*(at + 2), "No Backplates");
    EXPECT_EQ(*(at + 3), "ACOUSTIC LOAD IMPEDANCES: ");
}

TEST(ReportText, FaceLayersWithoutBackLayers) {
    DesignShape sh;
    sh.faceLayers = 1;
    sh.backLayers = 0;
    ReportSession t(sh);
    const std::vector<std::string> lines = Lines(ParasToClipboard(t.s, kDetailPartial).text);
    const auto at = std::find(lines.begin(), lines.end(), "ACOUSTIC LOAD IMPEDANCES: ");
    ASSERT_NE(at, lines.end());
    // The last face row is followed directly by "No Backplates", then by the load heading.
    EXPECT_EQ(*(at - 1), "No Backplates");
    EXPECT_EQ((at - 2)->substr(0, 2), "1\t");
}

TEST(ReportText, LoadsAtAndJustAboveTenThousandRayl) {
    // A value of exactly 10000 stays in Rayls with one decimal. A value of 10001 switches to
    // MRayls with three decimals: 10001 / 1e6 = 0.010001 gives 0.010. The second argument chooses
    // two blanks or three before the unit.
    EXPECT_EQ(LoadImpedanceText(10000, true), "10000.0  Rayls");
    EXPECT_EQ(LoadImpedanceText(10001, true), "0.010  MRayls");
    EXPECT_EQ(LoadImpedanceText(10000, false), "10000.0   Rayls");
    EXPECT_EQ(LoadImpedanceText(10001, false), "0.010   MRayls");
}

TEST(ReportText, LongLabelsAreCutToThirtyAndPadded) {
    const std::string label = "A row label that runs well past thirty characters";
    // Labels longer than 30 characters are cut to 30 and padded to 31, so a blank always separates
    // the label from the tab. With false, the empty third cell is left out. With true, the third
    // cell is printed.
    EXPECT_EQ(TabPrnClip({label, "1.0", "", "mm"}, false), label.substr(0, 30) + " \t1.0\tmm\r\n");
    EXPECT_EQ(TabPrnClip({"Short", "1.0", "2.0", "mm"}, true), Pad31("Short") + "\t1.0\t2.0\tmm\r\n");
}

TEST(ReportText, MaterialNamesAreExactlyFifteenCharacters) {
    LayerCells cells{};
    cells[0] = "3";
    cells[1] = "Tungsten-loaded epoxy backing";
    const std::string line = TPStrClip(cells);
    // The material cell is cut to its first 15 characters. Every cell, empty ones included, is
    // followed by a tab, which gives eleven tabs here before CR LF.
    EXPECT_EQ(line, "3\tTungsten-loaded\t\t\t\t\t\t\t\t\t\t\r\n");
}

TEST(ReportText, TheNetworkOnOneLine) {
    ReportSession t;
    Design& d = t.s.design;
    // Network rows start at index 1. Each row's first value is its kind, and each filled row gives
    // one description.
    d.ElNet[1] = {1, 0, 0, 0, 0, 0};  // a row of kind 1 and one of kind 2
    d.ElNet[2] = {2, 0, 0, 0, 0, 0};
    const std::vector<std::string> descriptions = NetworkDescriptions(d);
    ASSERT_EQ(descriptions.size(), 2u);
    const std::vector<std::string> lines = Lines(ParasToClipboard(t.s, kDetailPartial).text);
    EXPECT_EQ(lines[lines.size() - 2], "ELECTRICAL MATCHING NETWORK: ");
    // The descriptions are joined with ", " on a single line, the last line of the report, right
    // after the heading.
    EXPECT_EQ(lines.back(), descriptions[0] + ", " + descriptions[1]);
}

TEST(ReportText, ExcitationOnlyForAnExcitationResponsePlot) {
    ReportSession t;
    Design& d = t.s.design;
    d.GenDelay = 0.5e-6f;
    t.s.plot.TimeUnitName = "usec";
    t.s.plot.TimeUnitScale = 1e-6;
    // Plots 14 and 16 are not excitation-response plots, so no EXCITATION text appears anywhere in
    // their reports.
    for (int plot : {14, 16}) {
        t.s.plot.PlotNo = static_cast<int16_t>(plot);
        EXPECT_EQ(ParasToClipboard(t.s, kDetailFull).text.find("EXCITATION"), std::string::npos) << plot;
    }
    t.s.plot.PlotNo = 17;
    std::vector<std::string> lines = Lines(ParasToClipboard(t.s, kDetailFull).text);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[2], "TITLE:  Generated test design");
    // For plot 17 the excitation line sits between the title and FREQUENCY AND TIME. GenDelay
    // 0.5e-6 s is divided by TimeUnitScale 1e-6, which gives 0.5 usec.
    EXPECT_EQ(lines[3],
              "EXCITATION WAVEFORM\tSine wave burst 5 MHz, 2 cycles, delay: 0.5 usec, phase: 0 degrees, 255 "
              "points");
    EXPECT_EQ(lines[4], "FREQUENCY AND TIME");

    // Wave type 2 is described as a square wave burst. The other generator fields appear as given,
    // with 2.25e6 Hz shown as 2.25 MHz.
    d.GenWaveType = 2;
    d.GenFreq = 2.25e6f;
    d.GenCycles = 1.5f;
    d.GenPhase = 90;
    d.GenPoints = 1024;
    lines = Lines(ParasToClipboard(t.s, kDetailFull).text);
    EXPECT_EQ(lines[3],
              "EXCITATION WAVEFORM\tSquare wave burst 2.25 MHz, 1.5 cycles, delay: 0.5 usec, phase: 90 "
              "degrees, 1024 points");

    // Excite type 2 replaces the burst description with the file name, the last index as its
    // length, and the comment.
    d.ExciteType = 2;
    d.ExciteFile = "PULSE.XCT";
    d.ExciteLastIndex = 127;
    d.ExciteComment = "Spike";
    lines = Lines(ParasToClipboard(t.s, kDetailFull).text);
    EXPECT_EQ(lines[3], "EXCITATION WAVEFORM\tFile name: PULSE.XCT Length: 127 Comment: Spike");
}

TEST(ReportText, AChangedDesignIsNotSaved) {
    ReportSession t;
    t.s.design.DesignChanged = kTrue;
    const std::vector<std::string> lines = Lines(ParasToClipboard(t.s, kDetailFull).text);
    // A changed design shows NEW - Not saved in place of its file name. The calculation time is
    // kept.
    EXPECT_EQ(lines[1], "Data file: NEW - Not saved\tDate and time calculated: 2026-12-12 15:36:28");
}

TEST(ReportText, AFailingPartIsReportedAndTheRestFollows) {
    ReportSession t;
    // A thickness in wavelengths is frequency × thickness / longitudinal velocity, so a zero
    // velocity divides by zero.
    t.s.design.FaceMatl[1].LongVel = 0;  // its thickness in wavelengths divides by zero
    // The box title names the failing part. Only one box is shown, and its text gives the error
    // number and description.
    t.host.Expect("ERROR in FacePlatesToClip of PRINTIT");
    const ParasText r = ParasToClipboard(t.s, kDetailFull);
    EXPECT_FALSE(r.complete);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].text, "Error: 11. Division by zero");
    const std::vector<std::string> lines = Lines(r.text);
    // Later sections are still written after the failed part, so the text keeps the backplates and
    // the network.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "ELECTRICAL MATCHING NETWORK: "), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "BACKPLATES"), lines.end());
}

}  // namespace
}  // namespace quellon
