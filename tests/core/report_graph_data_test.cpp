// Graph data file and clipboard text of the current plot.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "plot/plot_select.h"
#include "plot_test_support.h"
#include "report/graph_data.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

// Lines splits text at each CR LF pair and leaves the terminators out. The EXPECT fails the test
// when text follows the last CR LF, but the complete lines are still returned. For example,
// "a\r\nb\r\n" gives {"a", "b"}, and start ends at 6, which is the size of the text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    // Each pass moves start two bytes past the terminator it found, so two terminators in a row
    // produce an empty string in the output.
    for (size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        out.push_back(text.substr(start, pos - start));
    EXPECT_EQ(start, text.size()) << "every line ends with CR LF";
    return out;
}

std::string ReadAll(const std::string& path) {
    // Binary mode hands the CR LF pairs to Lines unchanged, because text mode may translate them
    // on some platforms. A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Each TempDir makes a folder under the system temp directory when it is constructed and removes
// the folder with its contents when it is destroyed. The process id keeps separate test processes
// apart, but tests in one process reuse the same folder name one after another.
struct TempDir {
    std::filesystem::path dir;
    TempDir() {
        dir = std::filesystem::temp_directory_path() / ("quellon_graph_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
    }
    ~TempDir() { std::filesystem::remove_all(dir); }
    // Joining a file name to the folder gives a std::string path, the type that SaveGraphData and
    // ReadAll take here.
    std::string operator/(const char* name) const { return (dir / name).string(); }
};

DesignShape NineHundredSteps() {
    DesignShape sh;  // 1 .. 10 MHz in 900 steps, shown in MHz
    sh.freqPoints = 900;
    sh.timePoints = 4096;
    return sh;
}

TEST(GraphData, FileOfAFrequencyPlotWithTwoTraces) {
    // Plot 14 with list index 0 selects the two-trace transfer-function view. PlotSelect then
    // fills PlotData and the axis multipliers that the file uses.
    TestSession t(NineHundredSteps());
    t.s.plot.PlotListIndex[14] = 0;
    t.s.plot.PlotNo = 14;
    ASSERT_TRUE(PlotSelect(t.s));
    TempDir tmp;
    const std::string path = tmp / "GRAPH1.DAT";
    ASSERT_TRUE(SaveGraphData(t.s, path));
    const auto lines = Lines(ReadAll(path));
    // The 900 steps from 1 to 10 MHz are 0.01 MHz apart. The rows run 1.00, 1.01, up to 1 + 899 ×
    // 0.01 = 9.99, and they follow the six header lines.
    ASSERT_EQ(lines.size(), 6u + 900u);  // the point at FreqHigh is not exported
    EXPECT_EQ(lines[0], "\"Quellon for Windows Version 4.01\"");
    EXPECT_EQ(lines[1], "\"Title: Generated test design\"");
    EXPECT_EQ(lines[2], "\"Plot Title: Transmit Transfer Function - P(Pascals)/V(Tx)\"");
    EXPECT_EQ(lines[3], "\"Data Units\"");
    EXPECT_EQ(lines[4], "\"Frequency\",\"Po/Vi\",\"Theta\"");
    EXPECT_EQ(lines[5], "\"MHz\",\"" + t.s.plot.Y1Prefix + "Pa/V\",\"Degrees\"");
    // Every value is quoted and written in %.5E form in the axis unit, so 1 MHz appears as
    // 1.00000E+00.
    EXPECT_EQ(lines[6].substr(0, 15), "\"1.00000E+00\",\"");
    EXPECT_EQ(lines[7].substr(0, 14), "\"1.01000E+00\",");
    EXPECT_EQ(lines.back().substr(0, 14), "\"9.99000E+00\",");
    // y values are divided by the axis multipliers.
    char expected[64];
    // The expected text is made the same way the file makes it, from the first y value divided by
    // Y1Engr. This way the check does not depend on the actual data value.
    std::snprintf(expected, sizeof expected, "%.5E", t.s.plot.PlotData[0].re / t.s.plot.Y1Engr);
    EXPECT_NE(lines[6].find(expected), std::string::npos) << lines[6] << " vs " << expected;
    // The target path is new, so no overwrite question is asked and no message box is shown.
    EXPECT_TRUE(t.host.boxes.empty());
}

TEST(GraphData, SingleTraceEndsWithAnEmptyItemOrZeroText) {
    TestSession t(NineHundredSteps());
    t.s.plot.PlotNo = 13;
    ASSERT_TRUE(PlotSelect(t.s));
    ASSERT_FALSE(IsTrue(t.s.plot.SecondTrace));
    TempDir tmp;
    const std::string path = tmp / "g.dat";
    ASSERT_TRUE(SaveGraphData(t.s, path));
    const auto file = Lines(ReadAll(path));
    // With no second trace, the third column name is an empty quoted item, and each data row also
    // ends with one.
    EXPECT_EQ(file[4], "\"Frequency\",\"Po/Pi\",\"\"");
    for (size_t i = 6; i < file.size(); ++i)
        ASSERT_EQ(file[i].substr(file[i].size() - 3), ",\"\"") << file[i];

    const auto clip = Lines(GraphDataToClipboard(t.s).text);
    // The clipboard text has no version line, so it holds five header lines plus one row for each
    // of the 900 points.
    ASSERT_EQ(clip.size(), 5u + 900u);
    EXPECT_EQ(clip[0], "Title: Generated test design");
    EXPECT_EQ(clip[2], "Data Units");
    EXPECT_EQ(clip[3], "Frequency\tPo/Pi\t");
    EXPECT_EQ(clip[5].substr(0, 12), "1.00000E+00\t");
    for (size_t i = 5; i < clip.size(); ++i)
        ASSERT_EQ(clip[i].substr(clip[i].size() - 6), "\t0.000") << clip[i];
}

TEST(GraphData, TimePlotAbscissaStartsAtZeroInTheTimeUnit) {
    TestSession t(NineHundredSteps());  // 4096 points at 40.96 MHz
    // Plot 16 with list index 3 is a time-domain view. Its abscissa is in usec, and its label
    // keeps a leading blank before Po/Vi.
    t.s.plot.PlotListIndex[16] = 3;
    t.s.plot.PlotNo = 16;
    ASSERT_TRUE(PlotSelect(t.s));
    const auto clip = Lines(GraphDataToClipboard(t.s).text);
    ASSERT_EQ(clip.size(), 5u + 4096u);
    EXPECT_EQ(clip[3], "Time\t Po/Vi\tIm Wfm");
    EXPECT_EQ(clip[4].substr(0, 5), "usec\t");
    EXPECT_EQ(clip[5].substr(0, 12), "0.00000E+00\t");
    // The step 1 / 40.96 = 0.0244140625 usec rounds to 2.44141E-02 in %.5E form.
    EXPECT_EQ(clip[6].substr(0, 12), "2.44141E-02\t");  // 1 / 40.96 MHz in usec
}

TEST(GraphData, OverwriteQuestionAndDeclinedAnswer) {
    TestSession t;
    t.s.plot.PlotNo = 11;
    ASSERT_TRUE(PlotSelect(t.s));
    TempDir tmp;
    const std::string path = tmp / "GRAPH1.DAT";
    { std::ofstream(path) << "keep me"; }
    // The scripted host answers with the style's default button. Default button 2 of Yes/No is No,
    // so the save stops and the old content stays.
    t.host.Expect("Quellon Save Graph Data", DefaultAnswer(kMbYesNo + kMbQuestion + kMbDefaultButton2));
    EXPECT_FALSE(SaveGraphData(t.s, path));  // the default answer is No
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].title, "Quellon Save Graph Data");
    EXPECT_EQ(t.host.boxes[0].text, "Overwrite existing file?");
    EXPECT_EQ(t.host.boxes[0].style, kMbYesNo + kMbQuestion + kMbDefaultButton2);
    EXPECT_EQ(ReadAll(path), "keep me");

    // Queuing Yes lets the next overwrite question go through. The first 34 bytes are then the
    // 32-character version text plus its two quotes.
    t.host.answers.push_back(Answer::Yes);
    EXPECT_TRUE(SaveGraphData(t.s, path));
    EXPECT_EQ(ReadAll(path).substr(0, 34), "\"Quellon for Windows Version 4.01\"");
}

TEST(GraphData, FailureLeavesTheTargetAndSaysSo) {
    TestSession t;
    t.s.plot.PlotNo = 11;
    ASSERT_TRUE(PlotSelect(t.s));
    TempDir tmp;
    t.host.Expect("Quellon Save Graph Data");
    // A path inside a folder that does not exist cannot be written. The save reports this in one
    // exclamation box and returns false.
    EXPECT_FALSE(SaveGraphData(t.s, tmp / "no such folder/GRAPH1.DAT"));
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0].title, "Quellon Save Graph Data");
    EXPECT_EQ(t.host.boxes[0].text, "Error occurred trying to close file.");
    EXPECT_EQ(t.host.boxes[0].style, kMbExclamation);
}

TEST(GraphData, TextsThatWouldBreakTheQuotedForm) {
    TestSession t;
    // The quotes and the CR LF pair in the title would break a quoted, single-line item. The test
    // expects apostrophes and " / " in their place.
    t.s.design.DesignTitle = "A \"quoted\"\r\ntitle";
    t.s.plot.PlotNo = 11;
    ASSERT_TRUE(PlotSelect(t.s));
    TempDir tmp;
    const std::string path = tmp / "g.dat";
    ASSERT_TRUE(SaveGraphData(t.s, path));
    const auto lines = Lines(ReadAll(path));
    EXPECT_EQ(lines[1], "\"Title: A 'quoted' / title\"");
}

}  // namespace
}  // namespace quellon
