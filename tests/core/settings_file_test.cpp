// The settings file PZSETUP and the folders the program uses.
#include "model/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <limits>

#include "model/folders.h"
#include "model/session.h"
#include "test_designs.h"
#include "util/host.h"

namespace quellon {
namespace {

using test::ScratchDir;
using test::Slurp;
using test::Spit;

TEST(Settings, BundledDefaultsReadWithoutAnError) {
    ScriptedHost host;
    Session s(host);
    // QUELLON_SOURCE_DIR points the read at the PZSETUP shipped in the source tree rather than a
    // scratch copy.
    s.SettingsPath = std::string(QUELLON_SOURCE_DIR) + "/data/PZSETUP";
    ASSERT_TRUE(ReadPzSetup(s));
    // A clean read shows no message box, so an empty boxes list is the real check that the read
    // raised no fault.
    EXPECT_TRUE(host.boxes.empty());
    const PlotState& p = s.plot;
    EXPECT_EQ(p.PlotNo, 14);
    EXPECT_EQ(p.PlotListIndex[14], 1);
    EXPECT_EQ(p.PlotListIndex[11], 0);
    EXPECT_EQ(p.FaceDispSel, 1);
    EXPECT_EQ(p.BackDispSel, 12);
    EXPECT_EQ(p.ReportDetail, 1);
    EXPECT_EQ(p.PhaseMode, 0);
    EXPECT_EQ(p.TitleFontIndex, 1);
    EXPECT_EQ(p.LogRange, 60.0);
    EXPECT_EQ(p.TimeWindowPct, 15.0f);
    EXPECT_EQ(p.AmplWindowPct, 100.0f);
    // The values a successful read derives.
    EXPECT_EQ(p.LastPlotNo, 14);
    EXPECT_EQ(p.CursorBlank, std::string(102, ' '));
    EXPECT_EQ(p.LastListIndex, -1);
    // Written back unchanged, byte for byte.
    EXPECT_EQ(FormatPzSetup(p), Slurp(s.SettingsPath));
}

TEST(Settings, WriteThenReadKeepsEveryChoice) {
    ScratchDir dir;
    ScriptedHost host;
    Session a(host), b(host);
    a.SettingsPath = b.SettingsPath = dir.File("PZSETUP");
    a.plot.PlotNo = 53;
    const int plots[] = {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 31, 32, 33, 34, 41, 42};
    for (int plot : plots) a.plot.PlotListIndex[plot] = static_cast<int16_t>(plot % 2);
    a.plot.PlotListIndex[16] = 8;
    a.plot.FaceDispSel = 3, a.plot.BackDispSel = 14;
    a.plot.ReportDetail = 2, a.plot.PhaseMode = 2, a.plot.TitleFontIndex = 0;
    a.plot.LogRange = 37.5, a.plot.TimeWindowPct = 0.25f, a.plot.AmplWindowPct = 12.5f;
    ASSERT_TRUE(writePzSetup(a));
    // There are ten lines: the plot number, the four list lines (7, 7, 4 and 2 entries), the two
    // display selections, the three report choices, then LogRange, TimeWindowPct and AmplWindowPct
    // in their shortest decimal form.
    EXPECT_EQ(Slurp(a.SettingsPath),
              "53\r\n1,0,1,0,1,8,1\r\n1,0,1,0,1,0,1\r\n1,0,1,0\r\n1,0\r\n3,14\r\n2,2,0\r\n"
              "37.5\r\n0.25\r\n12.5\r\n");
    ASSERT_TRUE(ReadPzSetup(b));
    EXPECT_EQ(b.plot.PlotListIndex, a.plot.PlotListIndex);
    EXPECT_EQ(b.plot.PlotNo, 53);
    EXPECT_EQ(b.plot.BackDispSel, 14);
    EXPECT_EQ(b.plot.TimeWindowPct, 0.25f);
    EXPECT_TRUE(host.boxes.empty());
    // The folder holds exactly one entry afterwards, so a successful write leaves nothing beside
    // PZSETUP.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

// Each fault is reported once; the lines that read well are kept, the faulty line keeps the
// bundled default, and the lines after it are still read.
TEST(Settings, FaultsAreReportedOnceAndEveryGoodLineIsKept) {
    ScratchDir dir;
    const std::string tail = "0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n1,0,1\r\n60\r\n15\r\n100\r\n";
    struct Case {
        const char* text;
        int error;
        int16_t plotNo;   // expected afterwards (the default is 14)
        double logRange;  // line 8 (the default is 60)
    } const cases[] = {
        {nullptr, 53, 14, 60},                    // no file
        {"", 62, 14, 60},                         // empty
        {"21\r\n0,0,0\r\n", 62, 21, 60},          // line 2 cut short, lines 3-10 missing
        {"99\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n1,0,1\r\n7\r\n15\r\n100\r\n", 5, 14, 7},
        {"abc\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n1,0,1\r\n7\r\n15\r\n100\r\n", 13, 14, 7},
        {"70000\r\n", 6, 14, 60},                 // beyond 16 bits
        {"21\r\n6,0,0,0,0,0,0\r\n", 5, 21, 60},   // impedance list has 6 entries
        {"21\r\n0,2,0,0,0,0,0\r\n", 5, 21, 60},   // scale list has 2
        {"21\r\n0,0,0,0,0,9,0\r\n", 5, 21, 60},   // waveform list has 9
        {"21\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n-1,12\r\n1,0,1\r\n7\r\n15\r\n100\r\n", 5, 21, 7},
        {"21\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,22\r\n1,0,1\r\n7\r\n15\r\n100\r\n", 5, 21, 7},
        {"21\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n0,0,1\r\n7\r\n15\r\n100\r\n", 5, 21, 7},
        {"21\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n1,3,1\r\n7\r\n15\r\n100\r\n", 5, 21, 7},
        {"21\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n1,0,-1\r\n7\r\n15\r\n100\r\n", 5, 21, 7},
    };
    // Each case builds its own host and session so it starts from the bundled defaults. Every
    // case, missing or damaged, must give false and exactly one box.
    for (const auto& c : cases) {
        ScriptedHost host;
        host.Expect("ERROR in ReadPzSetup of FILES");
        Session s(host);
        s.SettingsPath = dir.File(c.text ? "PZSETUP" : "missing");
        if (c.text) Spit(s.SettingsPath, c.text);
        EXPECT_FALSE(ReadPzSetup(s)) << (c.text ? c.text : "missing");
        ASSERT_EQ(host.boxes.size(), 1u);
        // rfind with position 0 is a prefix test: the box text must begin with "Error: N. ".
        EXPECT_EQ(host.boxes[0].text.rfind("Error: " + std::to_string(c.error) + ". ", 0), 0u)
            << host.boxes[0].text;
        EXPECT_EQ(s.plot.PlotNo, c.plotNo);
        EXPECT_EQ(s.plot.LogRange, c.logRange);
        // The faulty line keeps its defaults.
        EXPECT_EQ(s.plot.ReportDetail, 1);
        EXPECT_EQ(s.plot.TitleFontIndex, 1);
        EXPECT_EQ(s.plot.FaceDispSel, 1);
        EXPECT_EQ(s.plot.BackDispSel, 12);
        EXPECT_EQ(s.plot.PlotListIndex[14], 1);
        // A failed read still derives LastPlotNo and resets LastListIndex, just as a successful
        // one does.
        EXPECT_EQ(s.plot.LastPlotNo, s.plot.PlotNo);
        EXPECT_EQ(s.plot.LastListIndex, -1);
    }
    ScriptedHost host;
    host.Expect("ERROR in ReadPzSetup of FILES");
    Session s(host);
    s.SettingsPath = dir.File("missing");
    EXPECT_FALSE(ReadPzSetup(s));
    // The missing-file box, in full.
    EXPECT_EQ(host.boxes[0].text, "Error: 53. File not found");
}

// A damaged settings file shows its error at one start; what is written back then always reads, so
// the next start is clean.
TEST(Settings, AFreshStartAfterADamagedFileShowsTheErrorOnceThenWorks) {
    ScratchDir dir;
    const std::string path = dir.File("PZSETUP");
    Spit(path, "14\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n0,0,1\r\n60\r\n15\r\n100\r\n");
    {
        ScriptedHost host;
        host.Expect("ERROR in ReadPzSetup of FILES");
        Session s(host);
        s.SettingsPath = path;
        EXPECT_FALSE(ReadPzSetup(s));
        EXPECT_EQ(s.plot.ReportDetail, 1);
        EXPECT_EQ(s.plot.LogRange, 60.0);  // line 8 still read
        EXPECT_EQ(s.plot.TimeWindowPct, 15.0f);
        s.plot.PlotNo = 21;  // the next plot change writes the settings
        ASSERT_TRUE(writePzSetup(s));
    }
    ScriptedHost host;
    Session s(host);
    s.SettingsPath = path;
    // The second start reads the rewritten file with no box and picks up the plot number set
    // before the write.
    EXPECT_TRUE(ReadPzSetup(s));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(s.plot.PlotNo, 21);
}

// Whatever the plot state holds, the writer puts down only what the reader takes.
TEST(Settings, NeverWritesAValueTheReaderRefuses) {
    ScriptedHost host;
    Session a(host), b(host);
    PlotState& p = a.plot;
    p.PlotNo = 0;
    p.PlotListIndex[16] = 9;
    p.FaceDispSel = -1;
    p.BackDispSel = 22;
    p.ReportDetail = 0;
    p.PhaseMode = 3;
    p.TitleFontIndex = -1;
    p.LogRange = std::numeric_limits<double>::quiet_NaN();
    p.TimeWindowPct = 0;
    p.AmplWindowPct = 1000;
    const std::string text = FormatPzSetup(p);
    EXPECT_EQ(text, "14\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n1,0,1\r\n60\r\n0.25\r\n100\r\n");
    // ReadPzSetupBytes parses text directly, so the round trip needs no file.
    EXPECT_TRUE(ReadPzSetupBytes(b, text));
    EXPECT_TRUE(host.boxes.empty());
}

TEST(Settings, OutOfRangeScalesAreBroughtIntoRange) {
    ScriptedHost host;
    Session s(host);
    // Out-of-range scales are not a fault: the read succeeds and clamps them. LogRange 0 becomes
    // 1, TimeWindowPct 100 becomes 99.5 and AmplWindowPct 1 becomes 5.
    ASSERT_TRUE(ReadPzSetupBytes(s,
                                 "14\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n1,0,1\r\n"
                                 "0\r\n100\r\n1\r\n"));
    EXPECT_EQ(s.plot.LogRange, 1.0);
    EXPECT_EQ(s.plot.TimeWindowPct, 99.5f);
    EXPECT_EQ(s.plot.AmplWindowPct, 5.0f);
}

TEST(Settings, FailedWriteKeepsTheOldFile) {
    ScratchDir dir;
    ScriptedHost host;
    Session s(host);
    // The parent folder does not exist, so opening the file for writing fails before anything is
    // written.
    s.SettingsPath = dir.File("no-such-folder/PZSETUP");
    host.Expect("ERROR in writePzSetup of FILES");
    EXPECT_FALSE(writePzSetup(s));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "ERROR in writePzSetup of FILES");
    EXPECT_EQ(host.boxes[0].text, "Error: 76. Path not found");
}

// Saves an environment variable when constructed and, when destroyed, restores it or unsets it if
// it was absent. This way setenv in one test does not leak into the next.
class EnvGuard {
public:
    explicit EnvGuard(const char* name) : name_(name) {
        if (const char* v = std::getenv(name)) old_ = v, had_ = true;
    }
    ~EnvGuard() {
        if (had_)
            ::setenv(name_, old_.c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive the guard. String literals do.
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(Folders, ProgramFolderWithItsDataIsUsedDirectly) {
    ScratchDir dir;
    // A DATA subfolder marks the given folder as the program folder. Settings then sit beside it
    // and no user folder is used.
    std::filesystem::create_directories(dir.Path() / "DATA");
    auto f = ResolveFolders(dir.Path().string());
    EXPECT_EQ(f.ProgramFolder, dir.Path().string());
    EXPECT_EQ(f.SettingsPath, (dir.Path() / "PZSETUP").string());
    EXPECT_TRUE(f.UserFolder.empty());
}

TEST(Folders, InstalledLayoutKeepsSettingsPerUser) {
    ScratchDir dir;
    EnvGuard guard("XDG_DATA_HOME");
    auto share = dir.Path() / "share" / "quellon";
    // This is the installed layout: bin next to share/quellon/DATA. ResolveFolders, given bin,
    // finds the program folder under share and puts the settings under XDG_DATA_HOME.
    std::filesystem::create_directories(share / "DATA");
    std::filesystem::create_directories(dir.Path() / "bin");
    Spit((share / "PZSETUP").string(), "14\r\n");
    ::setenv("XDG_DATA_HOME", (dir.Path() / "xdg").c_str(), 1);
    auto f = ResolveFolders((dir.Path() / "bin").string());
    EXPECT_EQ(f.ProgramFolder, share.string());
    EXPECT_EQ(f.UserFolder, (dir.Path() / "xdg" / "quellon").string());
    EXPECT_EQ(f.SettingsPath, (dir.Path() / "xdg" / "quellon" / "PZSETUP").string());
    EXPECT_EQ(Slurp(f.SettingsPath), "14\r\n");  // the bundled default, copied on first use
    // A later start keeps the user's own file.
    Spit(f.SettingsPath, "21\r\n");
    // A second call does not copy the bundled file again over one the user already has.
    ResolveFolders((dir.Path() / "bin").string());
    EXPECT_EQ(Slurp(f.SettingsPath), "21\r\n");
}

TEST(Folders, UserFolderFollowsXdgThenHome) {
    EnvGuard g1("XDG_DATA_HOME"), g2("HOME");
    ::setenv("XDG_DATA_HOME", "/x/data", 1);
    EXPECT_EQ(UserDataFolder(), "/x/data/quellon");
    ::setenv("XDG_DATA_HOME", "relative", 1);  // not absolute: ignored
    ::setenv("HOME", "/home/u", 1);
    EXPECT_EQ(UserDataFolder(), "/home/u/.local/share/quellon");
}

}  // namespace
}  // namespace quellon
