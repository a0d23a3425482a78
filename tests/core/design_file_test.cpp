// Design files: layout, round trips, format 3, the messages, safe saving and hostile input.
#include "model/design_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <vector>

#include "model/file_utils.h"
#include "model/session.h"
#include "test_designs.h"
#include "util/host.h"

namespace quellon {
namespace {

using test::DesignShape;
using test::FillDesign;
using test::ScratchDir;
using test::Slurp;
using test::Spit;

// Expected text of the box that ends every failed read in these tests; checks compare it with the
// whole box text, usually with the last box shown.
constexpr const char* kReadError = "Error encountered while trying to open file, please retry.";
// Expected text of the box shown when a save fails, whether the failure came from formatting the
// arrays or from a folder that does not exist.
constexpr const char* kWriteError = "Error occurred trying to close file.";
constexpr int kQuestion = 4 + 32 + 256;  // Yes/No, question icon, No the default
// Style number of the read and write error boxes; tests compare it as a plain number against the
// style the host recorded.
constexpr int kExclamation = 48;

// Builds a design of the given shape in a fresh session and formats it in memory, so layout tests
// need no disk. A failed format is recorded as a test failure, but whatever text was produced is
// still returned.
std::string TextOf(const DesignShape& shape) {
    ScriptedHost host;
    Session s(host);
    FillDesign(s.design, shape);
    std::string out;
    EXPECT_TRUE(FormatDesignFile(s, out));
    return out;
}

// Resolves a file under the test data folder that the build passes in as QUELLON_TEST_DATA.
std::string Data(const std::string& name) { return std::string(QUELLON_TEST_DATA) + "/" + name; }

// The file's lines without their CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        // A trailing piece with no CR LF fails the test and is dropped, so callers index only
        // whole lines; for example "a\r\nb" gives {"a"} and one failure.
        size_t end = text.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends in CR LF";
        if (end == std::string::npos) break;
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// Substring test used for block checks that must not depend on where a block sits in the file.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(DesignFile, WritesTheGoldenLayout) {
    // Two piezo layers, one face layer, no back layer, 4 frequency steps, a waveform file.
    std::string text = TextOf({2, 1, 0, 4, 256, 2, 3});
    EXPECT_EQ(text, Slurp(Data("design_v4_small.dat")));
    auto lines = Lines(text);
    // Guards the fixed indexes below, so a short or malformed output fails cleanly instead of
    // indexing past the vector.
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[0], "\"Quellon for Windows Version 4.1.0\"");
    // Date-time and title are separate quoted items on one line; the comma inside the title stays
    // inside its quotes.
    EXPECT_EQ(lines[1], "\"03/14/2024 10:15:00\",\"Test probe, 5 MHz\"");
    EXPECT_EQ(lines[2], "4");
    // The low and high frequencies are written as plain integers, with no exponent.
    EXPECT_EQ(lines[3], "100000,10100000");
    EXPECT_EQ(lines[4], "1000000,\"MHz\"");
    EXPECT_EQ(lines[6], "\"[ Number of piezoelectric layers and connectivity ]\"");
    EXPECT_EQ(lines[7], "2,2,\"Parallel\"");
    EXPECT_EQ(lines[9], "\"[ Piezoelectric layer 1 ]\"");
}

// Reading the golden file and formatting it again must give the same bytes with no boxes shown,
// which shows the reader and writer agree on this layout.
TEST(DesignFile, GoldenFileReadsBackToTheSameText) {
    ScriptedHost host;
    Session s(host);
    ASSERT_TRUE(ReadDesignFile(s, Data("design_v4_small.dat")));
    EXPECT_TRUE(host.boxes.empty());
    std::string again;
    ASSERT_TRUE(FormatDesignFile(s, again));
    EXPECT_EQ(again, Slurp(Data("design_v4_small.dat")));
}

// Two generations per shape: a is written and read into b, b is written and read into c. a.dat and
// b.dat must match byte for byte, and c's fields must equal a's.
TEST(DesignFile, RoundTripKeepsEveryFieldAndWritesIdenticalBytes) {
    const DesignShape shapes[] = {
        {2, 3, 2, 50, 1024, 1, 15},
        {1, 0, 0, 2, 256, 0, 0},
        {2, 10, 10, 300, 65536, 2, 40000},  // excitation longer than 32768 samples
    };
    for (const auto& shape : shapes) {
        ScratchDir dir;
        ScriptedHost host;
        // The three sessions share one host, so a box from any write or read lands in the same
        // host.boxes.
        Session a(host), b(host), c(host);
        FillDesign(a.design, shape);
        ASSERT_TRUE(WriteDesignFile(a, dir.File("a.dat")));
        ASSERT_TRUE(ReadDesignFile(b, dir.File("a.dat")));
        ASSERT_TRUE(WriteDesignFile(b, dir.File("b.dat")));
        ASSERT_TRUE(ReadDesignFile(c, dir.File("b.dat")));
        EXPECT_EQ(Slurp(dir.File("a.dat")), Slurp(dir.File("b.dat")));
        // The streamed message is only evaluated when the check fails, so boxes[0] is read only
        // when at least one box exists.
        EXPECT_TRUE(host.boxes.empty()) << host.boxes[0].title << ": " << host.boxes[0].text;

        const Design& x = a.design;
        const Design& y = c.design;
        // The frequency loop below runs from 0 to n inclusive, so each per-frequency array holds n
        // + 1 used entries.
        const int n = x.NumFreqPoints;
        // Header and version are expected as the writer's own values, not copied from x, so a
        // saved design always carries format 4.
        EXPECT_EQ(y.FileHeader, "Quellon for Windows Version 4.1.0");
        EXPECT_EQ(y.FileVersion, 4);
        EXPECT_EQ(y.CalcDateTime, x.CalcDateTime);
        EXPECT_EQ(y.DesignTitle, x.DesignTitle);
        EXPECT_EQ(y.FreqLow, x.FreqLow);
        EXPECT_EQ(y.FreqUnitScale, x.FreqUnitScale);
        EXPECT_EQ(y.NumPiezoLayers, x.NumPiezoLayers);
        // Layer arrays are indexed from 1 up to the count.
        for (int k = 1; k <= x.NumPiezoLayers; ++k) {
            EXPECT_EQ(y.PZMatl[k], x.PZMatl[k]);
            EXPECT_EQ(y.PiezoThick[k], x.PiezoThick[k]);
            EXPECT_EQ(y.PiezoPolarity[k], x.PiezoPolarity[k]);
        }
        EXPECT_EQ(y.ElementArea, x.ElementArea);
        EXPECT_EQ(y.ElementSizeText, x.ElementSizeText);
        EXPECT_EQ(y.VelDispBack, x.VelDispBack);
        EXPECT_EQ(y.NumTimePoints, x.NumTimePoints);
        for (int k = 1; k <= x.NumFaceLayers; ++k) EXPECT_EQ(y.FaceMatl[k], x.FaceMatl[k]);
        for (int k = 1; k <= x.NumBackLayers; ++k) EXPECT_EQ(y.BackMatl[k], x.BackMatl[k]);
        for (int i = 1; i <= x.NumFaceLayers; ++i) EXPECT_EQ(y.FaceThick[i], x.FaceThick[i]);
        for (int i = 1; i <= x.NumBackLayers; ++i) EXPECT_EQ(y.BackArea[i], x.BackArea[i]);
        EXPECT_EQ(y.ZFrontFile, x.ZFrontFile);
        // ASSERT stops at the first mismatched index, so one bad array does not produce thousands
        // of failures; the index is streamed to locate it.
        for (int i = 0; i <= n; ++i) {
            ASSERT_EQ(y.ZFrontIm[i], x.ZFrontIm[i]) << i;
            ASSERT_EQ(y.ZinElecRe[i], x.ZinElecRe[i]) << i;
            ASSERT_EQ(y.EffRx[i], x.EffRx[i]) << i;
            ASSERT_EQ(y.RxTFIm[i], x.RxTFIm[i]) << i;
            ASSERT_EQ(y.TwoWayTFRe[i], x.TwoWayTFRe[i]) << i;
            ASSERT_EQ(y.VelDispData[11][i], x.VelDispData[11][i]) << i;
            // The effective load is rebuilt from the real impedance and the table.
            ASSERT_EQ(y.LoadFrontRe[i], x.ZLoadFront * x.ZFrontRe[i]) << i;
            // On the back side the rebuilt real load is the scalar ZLoadBack at every index, with
            // no per-frequency factor.
            ASSERT_EQ(y.LoadBackRe[i], x.ZLoadBack) << i;
        }
        // Slot 0's comment is checked against fixed text rather than against x.
        EXPECT_EQ(y.VelDispComment[0], "piezo dispersion");
        EXPECT_EQ(y.AttenRate, x.AttenRate);
        EXPECT_EQ(y.ElNet, x.ElNet);
        EXPECT_EQ(y.ExciteType, x.ExciteType);
        EXPECT_EQ(y.GenDelay, x.GenDelay);
        // Waveform samples are compared only for types above 0; the layout test below shows type 0
        // writes no sample block, so they cannot survive the trip.
        if (x.ExciteType > 0) {
            EXPECT_EQ(y.ExciteLastIndex, x.ExciteLastIndex);
            EXPECT_EQ(y.ExciteWfm, x.ExciteWfm);
        }
        // A completed read leaves the design marked unchanged.
        EXPECT_EQ(y.DesignChanged, kFalse);
    }
}

TEST(DesignFile, StackAndExcitationBlocksFollowTheCounts) {
    // No face layers: the properties header is followed at once by the thickness block of index 0.
    std::string empty = TextOf({1, 0, 0, 2, 256, 0, 0});
    // Even with zero face and back layers, each thickness block writes an index 0 entry (0.000195)
    // and each area block writes 1, followed directly by #TRUE#. The material blocks stay empty.
    EXPECT_TRUE(Contains(
        empty,
        "\"[ Front layer acoustic properties ]\"\r\n\"[ Front layer thicknesses ]\"\r\n0.000195\r\n"
        "\"[ Front layer areas ]\"\r\n1\r\n\"[ Back layer acoustic properties ]\"\r\n"
        "\"[ Back layer thicknesses ]\"\r\n0.000195\r\n\"[ Back layer areas ]\"\r\n1\r\n#TRUE#\r\n"));
    // One piezo layer: one material block and one thickness line.
    EXPECT_TRUE(Contains(empty, "\"[ Piezoelectric layer 1 ]\""));
    // The number of piezo material blocks follows the count: one layer, so no block for layer 2.
    EXPECT_FALSE(Contains(empty, "\"[ Piezoelectric layer 2 ]\""));
    EXPECT_TRUE(Contains(empty,
                         "\"[ Piezoelectric layer thickness and polarity ]\"\r\n0.00039,1\r\n"
                         "\"[ Piezoelectric layer area, shape, and dimensions ]\""));

    // Type 0 writes neither excitation block, type 1 only the sample data, and type 2 both the
    // file name and the sample data.
    struct {
        int type;
        bool fileBlock, dataBlock;
    } const cases[] = {{0, false, false}, {1, false, true}, {2, true, true}};
    for (auto c : cases) {
        std::string text = TextOf({2, 1, 1, 4, 256, c.type, 3});
        EXPECT_EQ(Contains(text, "\"[ Excitation File ]\""), c.fileBlock) << c.type;
        EXPECT_EQ(Contains(text, "\"[ Excitation Waveform Data ]\"\r\n3\r\n0\r\n"), c.dataBlock) << c.type;
        // The settings line ends in 3 for type 1 and in 256 for the other types, the same numbers
        // as the shape's sample count and time-point count.
        EXPECT_TRUE(
            Contains(text, "\"[ Excitation Waveform Type ]\"\r\n" + std::to_string(c.type) +
                               "\r\n"
                               "\"[ Function Generator Settings ]\"\r\n1,5000000,3,1E-07,90," +
                               (c.type == 1 ? "3" : "256") + "\r\n"));
    }
}

// The writer turns double quotes into single quotes, and each CR LF or lone LF into " / ". For
// example "Probe \"A\"\r\nfocused" reads back as "Probe 'A' / focused". The later checks show that
// no following item was shifted.
TEST(DesignFile, TextsWithQuotesAndLineBreaksReadBackAsOneItem) {
    ScratchDir dir;
    ScriptedHost host;
    Session a(host), b(host);
    FillDesign(a.design);
    a.design.DesignTitle = "Probe \"A\"\r\nfocused, 20 mm\nrev 2";
    a.design.PZMatl[1].Vendor = "He said \"x\"";
    ASSERT_TRUE(WriteDesignFile(a, dir.File("t.dat")));
    ASSERT_TRUE(ReadDesignFile(b, dir.File("t.dat")));
    EXPECT_EQ(b.design.DesignTitle, "Probe 'A' / focused, 20 mm / rev 2");
    EXPECT_EQ(b.design.PZMatl[1].Vendor, "He said 'x'");
    EXPECT_EQ(b.design.PZMatl[1].DataSource, a.design.PZMatl[1].DataSource);
    EXPECT_EQ(b.design.ExciteWfm, a.design.ExciteWfm);
}

// Values are planted before the read to prove that reading a format 3 file resets fields the file
// does not contain.
TEST(DesignFile, Format3ReadsWithTheDefaults) {
    ScriptedHost host;
    Session s(host);
    // Whatever an earlier design held must not survive.
    s.design.ZFrontComplex = kTrue;
    s.design.VelDispFile[5] = "old";
    s.design.VelDispData[5][3] = 7.0;
    ASSERT_TRUE(ReadDesignFile(s, Data("design_v3_small.dat")));
    EXPECT_TRUE(host.boxes.empty());
    const Design& d = s.design;
    EXPECT_EQ(d.FileVersion, 3);
    EXPECT_EQ(d.FileHeader, "Quellon for Windows Version 3.5.2");
    EXPECT_EQ(d.NumFreqPoints, 4);
    EXPECT_EQ(d.ZFrontComplex, kFalse);
    EXPECT_EQ(d.ZBackComplex, kFalse);
    EXPECT_EQ(d.ZFrontFile, "blank");
    EXPECT_EQ(d.ZBackFile, "blank");
    EXPECT_EQ(d.ZFrontComment, "none");
    EXPECT_EQ(d.ZBackComment, "none");
    // Every dispersion slot comes back with "blank" names and all-1.0 data; sampling every 1000th
    // index up to kMaxFreqPoints inclusive keeps the check quick.
    for (int slot = 0; slot < kDispSlots; ++slot) {
        EXPECT_EQ(d.VelDispFile[slot], "blank");
        EXPECT_EQ(d.VelDispComment[slot], "blank");
        for (int i = 0; i <= kMaxFreqPoints; i += 1000) ASSERT_EQ(d.VelDispData[slot][i], 1.0);
    }
    // The load tables of a format 3 file give way to the real impedances.
    EXPECT_EQ(d.LoadFrontRe[2], 1.5e6);
    EXPECT_EQ(d.LoadFrontIm[2], 0.0);
    EXPECT_EQ(d.LoadBackRe[4], 3.3e6);
    EXPECT_TRUE(d.AttenEnable);
    EXPECT_EQ(d.AttenExp, 2.0f);
    EXPECT_EQ(d.ElNet[1][0], 1.0);
    EXPECT_EQ(d.ZinElecRe[1], 50.0 + 1 / 7.0);
    EXPECT_EQ(d.ExciteType, 1);
    EXPECT_EQ(d.ExciteLastIndex, 3);
    // Saving it writes format 4.
    std::string text;
    ASSERT_TRUE(FormatDesignFile(s, text));
    EXPECT_TRUE(Contains(
        text,
        "\"Quellon for Windows Version 4.1.0\"\r\n\"03/14/2024 10:15:00\",\"Test probe, 5 MHz\"\r\n4\r\n"));
    EXPECT_TRUE(Contains(text, "\"Velocity dispersion file names\"\r\n\"blank\"\r\n"));
}

TEST(DesignFile, ReaderAcceptsTheLooseListForms) {
    // Blanks around items, numbers without a leading digit, exponents, lone LF line ends.
    std::string text = Slurp(Data("design_v4_small.dat"));
    // Changes the first occurrence only; an ASSERT inside the lambda ends the lambda, and the test
    // records the failure.
    auto replace = [&](const std::string& from, const std::string& to) {
        size_t p = text.find(from);
        ASSERT_NE(p, std::string::npos) << from;
        text.replace(p, from.size(), to);
    };
    // One edit mixes padding, exponent forms and a lone LF line end. Reading "1E+05" and "1.01e7"
    // must give exactly 1e5 and 1.01e7.
    replace("100000,10100000\r\n", "  1E+05 , 1.01e7\n");
    replace("\"[ Number of face and back layers ]\"\r\n1,0\r\n",
            "\"[ Number of face and back layers ]\"   \r\n 1 ,0\r\n");
    // A number without a leading digit and a signed integer: ".00039" reads as 0.00039, and "+1"
    // reads as the polarity 1.
    replace("0.00039,1\r\n", ".00039,+1\r\n");
    ScriptedHost host;
    Session s(host);
    // ReadDesignBytes parses text held in memory, so edited copies of the golden file need no
    // scratch files.
    ASSERT_TRUE(ReadDesignBytes(s, text));
    EXPECT_EQ(s.design.FreqLow, 1e5);
    EXPECT_EQ(s.design.FreqHigh, 1.01e7);
    EXPECT_EQ(s.design.PiezoThick[1], 0.00039);
    EXPECT_EQ(s.design.NumFaceLayers, 1);
}

// b's samples are all set to 5.0 first. After reading a 9-sample design, indexes 10 to kWfmCap - 1
// must be zero, so the reader clears everything past ExciteLastIndex.
TEST(DesignFile, StaleExcitationSamplesAreCleared) {
    ScratchDir dir;
    ScriptedHost host;
    Session a(host), b(host);
    FillDesign(a.design, {2, 1, 1, 4, 256, 1, 9});
    ASSERT_TRUE(WriteDesignFile(a, dir.File("short.dat")));
    std::fill(b.design.ExciteWfm.begin(), b.design.ExciteWfm.end(), 5.0);
    ASSERT_TRUE(ReadDesignFile(b, dir.File("short.dat")));
    EXPECT_EQ(b.design.ExciteLastIndex, 9);
    EXPECT_EQ(b.design.ExciteWfm[9], a.design.ExciteWfm[9]);
    for (int i = 10; i < kWfmCap; ++i) ASSERT_EQ(b.design.ExciteWfm[i], 0.0) << i;
}

TEST(DesignFile, OverwriteQuestionAndDecline) {
    ScratchDir dir;
    const std::string path = dir.File("old.dat");
    Spit(path, "old content");
    ScriptedHost host;
    Session s(host);
    FillDesign(s.design);
    s.design.DesignChanged = kTrue;

    // The scripted host answers question boxes in the order given here.
    host.answers = {Answer::No};
    EXPECT_FALSE(WriteDesignFile(s, path));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "Quellon Save File");
    EXPECT_EQ(host.boxes[0].text, "Overwrite existing file?");
    EXPECT_EQ(host.boxes[0].style, kQuestion);
    EXPECT_EQ(Slurp(path), "old content");
    // Declining keeps the old bytes and leaves the design marked changed.
    EXPECT_EQ(s.design.DesignChanged, kTrue);

    host.answers = {Answer::Yes};
    EXPECT_TRUE(WriteDesignFile(s, path));
    // The second write asks again, making a second box; the Yes answer lets it write and clears
    // DesignChanged.
    EXPECT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(s.design.DesignChanged, kFalse);
    EXPECT_EQ(Slurp(path).substr(0, 10), "\"Quellon f");
    // Nothing but the design is left in the folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(DesignFile, FailedSaveLeavesTheOldFileAndSaysSo) {
    ScratchDir dir;
    const std::string path = dir.File("keep.dat");
    Spit(path, "precious");
    ScriptedHost host;
    // Expect lists the boxes in the order they must appear: the overwrite question answered Yes,
    // the array block error, then the save error.
    host.Expect("Quellon Save File", Answer::Yes);
    host.Expect("ERROR in AryOutput2 of FILES");
    host.Expect("Quellon Save File");
    Session s(host);
    FillDesign(s.design);
    s.design.DesignChanged = kTrue;
    s.design.TxTFIm[3] = std::numeric_limits<double>::infinity();  // has no text the reader accepts
    EXPECT_FALSE(WriteDesignFile(s, path));
    // After the Yes, the formatting error is reported by the array block and then by the save box,
    // so the user sees two messages.
    ASSERT_EQ(host.boxes.size(), 3u);
    EXPECT_EQ(host.boxes[1].title, "ERROR in AryOutput2 of FILES");
    EXPECT_EQ(host.boxes[1].text, "Error: 6. Overflow");
    EXPECT_EQ(host.boxes[2].title, "Quellon Save File");
    EXPECT_EQ(host.boxes[2].text, kWriteError);
    EXPECT_EQ(host.boxes[2].style, kExclamation);
    // The earlier file's content, the changed flag and the single folder entry all show that a
    // failed save writes nothing in place.
    EXPECT_EQ(Slurp(path), "precious");
    EXPECT_EQ(s.design.DesignChanged, kTrue);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);

    // A folder that does not exist.
    ScriptedHost host2;
    // With a missing folder only the save error box is expected; no overwrite question is asked,
    // because no file exists there.
    host2.Expect("Quellon Save File");
    Session s2(host2);
    FillDesign(s2.design);
    EXPECT_FALSE(WriteDesignFile(s2, dir.File("no/such/folder/x.dat")));
    ASSERT_EQ(host2.boxes.size(), 1u);
    EXPECT_EQ(host2.boxes[0].text, kWriteError);
}

TEST(DesignFile, RevertQuestionForTheDesignShown) {
    const std::string path = Data("design_v4_small.dat");
    ScriptedHost host;
    Session s(host);
    // A window title naming this same path makes the read ask whether to revert, as shown below.
    s.MainWindowTitle = "Quellon DURI: " + path;
    s.design.DesignTitle = "unchanged";
    host.answers = {Answer::No};
    // Answering No returns false and leaves the design as it was, title included.
    EXPECT_FALSE(ReadDesignFile(s, path));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "File Open");
    EXPECT_EQ(host.boxes[0].text, "Revert to the saved file ?");
    EXPECT_EQ(host.boxes[0].style, kQuestion);
    EXPECT_EQ(s.design.DesignTitle, "unchanged");
    host.answers = {Answer::Yes};
    // Answering Yes performs the read and replaces the title with the file's own.
    EXPECT_TRUE(ReadDesignFile(s, path));
    EXPECT_EQ(s.design.DesignTitle, "Test probe, 5 MHz");
}

TEST(DesignFile, AfterAReadTheRestIsBroughtUpToDateInOrder) {
    ScriptedHost host;
    Session s(host);
    std::vector<std::string> calls;
    // Each hook appends its name, so the test can check both which hooks run and in what order.
    s.hooks.ResetAutoScale = [&](Session&) { calls.push_back("ResetAutoScale"); };
    s.hooks.SampleRate = [&](Session& x) {
        calls.push_back("SampleRate");
        // SampleRate runs after the derived constants exist: PiezoFp[1] is a constant over twice
        // the 0.00039 thickness in the file.
        EXPECT_EQ(x.design.PiezoFp[1], 4351 / (2 * 3.9e-4)) << "the design arrives whole, constants derived";
        return true;
    };
    s.hooks.EnableItems = [&](Session& x, bool on) {
        calls.push_back(on ? "EnableItems(true)" : "EnableItems(false)");
        // EnableItems runs only after the changed flag has been cleared.
        EXPECT_EQ(x.design.DesignChanged, kFalse);
    };
    s.hooks.EnableConvolve = [&](Session&, int16_t type) {
        calls.push_back("EnableConvolve(" + std::to_string(type) + ")");
    };
    s.hooks.UpdateFileMenu = [&](Session&) { calls.push_back("UpdateFileMenu"); };
    // Plot entries and auto-scale flags are set before the read so the test can see that the read
    // resets them.
    s.plot.WorkData[5] = {1, 2};
    s.plot.ExciteData[65535] = {3, 4};
    s.plot.AmplAuto = s.plot.FreqAuto = s.plot.TimeAuto = kFalse;
    s.design.DesignChanged = kTrue;
    ASSERT_TRUE(ReadDesignFile(s, Data("design_v4_small.dat")));
    // The argument of EnableConvolve, 2, is the golden file's excitation type.
    EXPECT_EQ(calls, (std::vector<std::string>{"ResetAutoScale", "SampleRate", "EnableItems(true)",
                                               "EnableConvolve(2)", "UpdateFileMenu"}));
    EXPECT_EQ(s.plot.WorkData[5].re, 0.0);
    EXPECT_EQ(s.plot.ExciteData[65535].im, 0.0);
    EXPECT_TRUE(s.plot.AmplAuto && s.plot.FreqAuto && s.plot.TimeAuto);
    EXPECT_EQ(s.design.PiezoFp[1], 4351 / (2 * 3.9e-4));
    // The index 0 thicknesses are derived after the read as the halves shown.
    EXPECT_EQ(s.design.BackThick[0], 3.9e-4 / 2);
    EXPECT_EQ(s.design.FaceThick[0], 7.8e-4 / 2);
}

TEST(DesignFile, ReadErrorsShowTheMessageAndSkipTheUpdates) {
    ScratchDir dir;
    ScriptedHost host;
    Session s(host);
    bool updated = false;
    s.hooks.EnableItems = [&](Session&, bool) { updated = true; };
    // Three reads will fail, each with one box titled Quellon; the host checks titles against this
    // list.
    for (int i = 0; i < 3; ++i) host.Expect("Quellon");
    EXPECT_FALSE(ReadDesignFile(s, dir.File("missing.dat")));
    // A folder path and an empty file fail the same way as a missing file: the same box, and no
    // hook runs.
    EXPECT_FALSE(ReadDesignFile(s, dir.Path().string()));  // a folder
    Spit(dir.File("empty.dat"), "");
    EXPECT_FALSE(ReadDesignFile(s, dir.File("empty.dat")));
    ASSERT_EQ(host.boxes.size(), 3u);
    for (const auto& box : host.boxes) {
        EXPECT_EQ(box.title, "Quellon");
        EXPECT_EQ(box.text, kReadError);
        EXPECT_EQ(box.style, kExclamation);
    }
    EXPECT_FALSE(updated);
}

TEST(DesignFile, ArrayBlockErrorsAreReportedByTheBlockThenTheRead) {
    std::string text = Slurp(Data("design_v4_small.dat"));
    const std::string from = "\"[ Front layer areas ]\"\r\n1\r\n";
    size_t p = text.find(from);
    ASSERT_NE(p, std::string::npos);
    // Puts a non-numeric item into the front areas block, which fails inside the array block
    // reader.
    text.replace(p, from.size(), "\"[ Front layer areas ]\"\r\nabc\r\n");
    ScriptedHost host;
    host.Expect("ERROR in AryInput of FILES");
    host.Expect("Quellon");
    Session s(host);
    s.design.DesignTitle = "shown before";
    EXPECT_FALSE(ReadDesignBytes(s, text));
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[0].title, "ERROR in AryInput of FILES");
    EXPECT_EQ(host.boxes[0].text, "Error: 13. Type mismatch");
    // The block's box carries style 0, unlike the final read error box.
    EXPECT_EQ(host.boxes[0].style, 0);
    EXPECT_EQ(host.boxes[1].text, kReadError);
    // Nothing read before the fault reaches the design.
    EXPECT_EQ(s.design.NumFaceLayers, 0);
    EXPECT_EQ(s.design.FaceMatl[1].Name, "");
    EXPECT_EQ(s.design.DesignTitle, "shown before");
}

// Counts beyond the fixed capacities end the read and are not stored.
TEST(DesignFile, CountsOutsideTheCapacitiesFailTheRead) {
    const std::string good = Slurp(Data("design_v4_small.dat"));
    struct Case {
        const char* from;
        const char* to;
    } const cases[] = {
        {"\r\n2,2,\"Parallel\"\r\n", "\r\n0,2,\"Parallel\"\r\n"},
        {"\r\n2,2,\"Parallel\"\r\n", "\r\n3,2,\"Parallel\"\r\n"},
        {"\r\n2,2,\"Parallel\"\r\n", "\r\n-32768,2,\"Parallel\"\r\n"},
        {"\r\n2,2,\"Parallel\"\r\n", "\r\n99999,2,\"Parallel\"\r\n"},
        {"\r\n4,256\r\n", "\r\n1,256\r\n"},
        {"\r\n4,256\r\n", "\r\n16001,256\r\n"},
        {"\r\n4,256\r\n", "\r\n-4,256\r\n"},
        {"\r\n4,256\r\n", "\r\n2147483648,256\r\n"},
        {"\r\n4,256\r\n", "\r\n4,128\r\n"},
        {"\r\n4,256\r\n", "\r\n4,1000\r\n"},
        {"\r\n4,256\r\n", "\r\n4,131072\r\n"},
        {"\r\n4,256\r\n", "\r\n4,0\r\n"},
        {"\r\n1,0\r\n\"[ Front", "\r\n11,0\r\n\"[ Front"},
        {"\r\n1,0\r\n\"[ Front", "\r\n-1,0\r\n\"[ Front"},
        {"\r\n1,0\r\n\"[ Front", "\r\n1,11\r\n\"[ Front"},
        {"Type ]\"\r\n2\r\n", "Type ]\"\r\n3\r\n"},
        {"Type ]\"\r\n2\r\n", "Type ]\"\r\n-1\r\n"},
        {"Data ]\"\r\n3\r\n", "Data ]\"\r\n65536\r\n"},
        {"Data ]\"\r\n3\r\n", "Data ]\"\r\n-1\r\n"},
        {"Data ]\"\r\n3\r\n", "Data ]\"\r\n1E+300\r\n"},
    };
    // Each case edits one count in the golden text: piezo count, frequency points, time points,
    // face count, back count, excitation type, or sample count. 2147483648 is one past the largest
    // 32-bit int.
    for (const auto& c : cases) {
        std::string text = good;
        size_t p = text.find(c.from);
        ASSERT_NE(p, std::string::npos) << c.from;
        text.replace(p, std::strlen(c.from), c.to);
        ScriptedHost host;
        host.Expect("Quellon");
        Session s(host);
        EXPECT_FALSE(ReadDesignBytes(s, text)) << c.to;
        ASSERT_EQ(host.boxes.size(), 1u) << c.to;
        EXPECT_EQ(host.boxes[0].text, kReadError);
        const Design& d = s.design;
        // Each count must be either the fresh session's zero or the golden value, so an
        // out-of-range count is never stored.
        EXPECT_TRUE(d.NumPiezoLayers == 0 || d.NumPiezoLayers == 2) << c.to;
        EXPECT_TRUE(d.NumFreqPoints == 0 || d.NumFreqPoints == 4) << c.to;
        EXPECT_TRUE(d.NumTimePoints == 0 || d.NumTimePoints == 256) << c.to;
        EXPECT_LE(d.NumFaceLayers, 1);
        EXPECT_GE(d.NumFaceLayers, 0);
        EXPECT_EQ(d.NumBackLayers, 0);
        EXPECT_TRUE(d.ExciteType == 0 || d.ExciteType == 2);
        EXPECT_TRUE(d.ExciteLastIndex == 0 || d.ExciteLastIndex == 3);
    }
}

TEST(DesignFile, EveryTruncationEndsInTheReadErrorOrAGoodRead) {
    const std::string good = Slurp(Data("design_v4_small.dat"));
    // Starts searching before the final CR LF, so this is the start of the last line; for
    // "a\r\nbc\r\n" it gives 3.
    const size_t lastLine = good.rfind("\r\n", good.size() - 3) + 2;
    ScriptedHost host;
    // Unlisted boxes are allowed here, because only the last box of each failed cut is checked.
    host.failOnUnexpected = false;  // a cut may first fail a block; the last box is checked below
    Session s(host);
    // Cuts at every line start, mid-line, and between CR and LF.
    std::vector<size_t> cuts;
    for (size_t start = 0; start < good.size();) {
        size_t end = good.find("\r\n", start);
        // Cuts at the start of each line, in its middle, and between its CR and LF.
        for (size_t c : {start, (start + end) / 2, end + 1}) cuts.push_back(c);
        start = end + 2;
    }
    for (size_t cut : cuts) {
        host.boxes.clear();
        bool ok = ReadDesignBytes(s, std::string_view(good).substr(0, cut));
        // Cuts inside the last line are not checked; any earlier cut must fail and end with the
        // read error box.
        if (cut < lastLine) {
            ASSERT_FALSE(ok) << cut;
            ASSERT_FALSE(host.boxes.empty());
            ASSERT_EQ(host.boxes.back().text, kReadError) << cut;
        }
    }
}

TEST(DesignFile, GarbageNeverCrashes) {
    // A fixed seed makes every round repeat exactly from run to run.
    std::mt19937 rng(12345);
    const std::string good = Slurp(Data("design_v4_small.dat"));
    ScriptedHost host;
    host.failOnUnexpected = false;  // random faults give varied reports; the last box is checked below
    Session s(host);
    for (int round = 0; round < 300; ++round) {
        std::string text = good;
        int flips = 1 + round % 8;
        for (int k = 0; k < flips; ++k) {
            size_t at = rng() % text.size();
            // List syntax characters keep the damaged text close to a valid design, so parsing
            // goes deep before failing; some rounds may still read well.
            const char alphabet[] = "0123456789,.-+eE\"#\r\n x";
            // sizeof alphabet - 1 leaves out the terminating NUL.
            text[at] = alphabet[rng() % (sizeof alphabet - 1)];
        }
        if (!ReadDesignBytes(s, text)) {
            EXPECT_EQ(host.boxes.back().text, kReadError);
        }
    }
    // 4000 random bytes, which must fail and end with the read error box.
    std::string noise(4000, 0);
    for (auto& c : noise) c = static_cast<char>(rng());
    host.boxes.clear();
    EXPECT_FALSE(ReadDesignBytes(s, noise));
    EXPECT_EQ(host.boxes.back().text, kReadError);
}

}  // namespace
}  // namespace quellon

namespace quellon {
namespace {

// Replaces the first occurrence. A missing pattern records a failure and returns the text
// unchanged, so that case then fails its own checks.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const size_t p = text.find(from);
    EXPECT_NE(p, std::string::npos) << from;
    if (p != std::string::npos) text.replace(p, from.size(), to);
    return text;
}

// A read either replaces the design whole or leaves it (and the plot's arrays) exactly as it was:
// a truncated file, garbage, or a file whose derived steps fail changes nothing.
TEST(DesignFileTransaction, AFailedReadLeavesTheDesignUntouched) {
    // Cases cover a cut at half the file, garbage after a valid header, a bad block, a zero piezo
    // thickness, an overflowing load factor, and a format 3 file whose last generator setting is
    // changed from 3 to 256.
    const std::string good = Slurp(Data("design_v4_small.dat"));
    struct Case {
        std::string name, text;
        std::vector<std::string> titles;  // the boxes, in order
    } const cases[] = {
        {"truncated", good.substr(0, good.size() / 2), {"Quellon"}},
        {"garbage", "\"Quellon for Windows Version 4.1.0\"\r\n\x01\x02 not a design", {"Quellon"}},
        {"bad block", Replaced(good, "\"[ Front layer areas ]\"\r\n1\r\n", "\"[ Front layer areas ]\"\r\nabc\r\n"),
         {"ERROR in AryInput of FILES", "Quellon"}},
        {"piezo constants", Replaced(good, "\r\n0.00039,1\r\n", "\r\n0,1\r\n"),
         {"ERROR in PiezoConstants of CALCS", "Quellon"}},
        {"loads", Replaced(good, "\r\n0.998,-0.06666666666666667\r\n", "\r\n1E+305,-0.06666666666666667\r\n"),
         {"ERROR in CmplxLoad of CALCS", "Quellon"}},
        {"burst points", Replaced(Slurp(Data("design_v3_small.dat")), "1,5000000,3,1E-07,90,3\r\n",
                                  "1,5000000,3,1E-07,90,256\r\n"),
         {"Quellon"}},
    };
    for (const Case& c : cases) {
        ScriptedHost host;
        Session s(host);
        // The starting design differs from the golden file's shape, so any partial copy of the
        // file would change the formatted text.
        FillDesign(s.design, {1, 2, 1, 6, 512, 1, 20});
        s.design.DesignFileName = "/designs/shown.dat";
        s.design.DesignChanged = kTrue;
        // Derived values are set by hand; if a failed read recomputed them, these checks would
        // fail.
        s.design.PiezoFp[1] = 77;
        s.design.LoadFrontRe[3] = 5;
        s.plot.WorkData[2] = {1, 2};
        s.plot.PlotData[7] = {3, 4};
        std::string before;
        // The snapshot is taken before the hooks are installed, so formatting does not set the
        // flag.
        ASSERT_TRUE(FormatDesignFile(s, before));
        bool updated = false;
        // The assignment sets the flag and returns true as the hook's result.
        s.hooks.SampleRate = [&](Session&) { return updated = true; };
        s.hooks.EnableItems = [&](Session&, bool) { updated = true; };
        for (const auto& t : c.titles) host.Expect(t);
        EXPECT_FALSE(ReadDesignBytes(s, c.text)) << c.name;
        ASSERT_EQ(host.boxes.size(), c.titles.size()) << c.name;
        EXPECT_EQ(host.boxes.back().text, kReadError);
        EXPECT_FALSE(updated) << c.name;
        std::string after;
        ASSERT_TRUE(FormatDesignFile(s, after));
        // The formatted text before and after must match byte for byte, along with the name, flag,
        // derived values and plot entries.
        EXPECT_EQ(after, before) << c.name;
        EXPECT_EQ(s.design.DesignFileName, "/designs/shown.dat");
        EXPECT_EQ(s.design.DesignChanged, kTrue);
        EXPECT_EQ(s.design.PiezoFp[1], 77);
        EXPECT_EQ(s.design.LoadFrontRe[3], 5);
        EXPECT_EQ(s.plot.WorkData[2].im, 2.0) << c.name;
        EXPECT_EQ(s.plot.PlotData[7].re, 3.0) << c.name;
    }
}

// A good read replaces everything, takes the file's name and leaves nothing of the previous design.
TEST(DesignFileTransaction, AGoodReadReplacesTheDesignWhole) {
    ScriptedHost host;
    Session s(host);
    // The earlier design has two back layers and 15 samples, more than the golden file has.
    FillDesign(s.design, {2, 3, 2, 8, 1024, 1, 15});
    s.design.DesignChanged = kTrue;
    ASSERT_TRUE(ReadDesignFile(s, Data("design_v4_small.dat")));
    EXPECT_EQ(s.design.DesignFileName, Data("design_v4_small.dat"));
    EXPECT_EQ(s.design.DesignChanged, kFalse);
    EXPECT_EQ(s.design.NumBackLayers, 0);
    // Slot 1 must be emptied, not merely hidden behind a back layer count of 0.
    EXPECT_EQ(s.design.BackMatl[1].Name, "");  // the earlier design's back layer is gone
    EXPECT_EQ(s.design.ExciteLastIndex, 3);
    // Samples past the file's last index 3 are cleared, leaving nothing of the earlier 15.
    for (int i = 4; i < kWfmCap; ++i) ASSERT_EQ(s.design.ExciteWfm[i], 0.0) << i;
    std::string text;
    ASSERT_TRUE(FormatDesignFile(s, text));
    // The replaced design formats back to the golden bytes.
    EXPECT_EQ(text, Slurp(Data("design_v4_small.dat")));
}

}  // namespace
}  // namespace quellon
