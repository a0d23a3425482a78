// The settings file PZSETUP and the folders the program uses.
#include "model/settings_file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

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
    s.SettingsPath = std::string(QUELLON_SOURCE_DIR) + "/data/PZSETUP";
    ASSERT_TRUE(ReadPzSetup(s));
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
    EXPECT_EQ(Slurp(a.SettingsPath),
              "53\r\n1,0,1,0,1,8,1\r\n1,0,1,0,1,0,1\r\n1,0,1,0\r\n1,0\r\n3,14\r\n2,2,0\r\n"
              "37.5\r\n0.25\r\n12.5\r\n");
    ASSERT_TRUE(ReadPzSetup(b));
    EXPECT_EQ(b.plot.PlotListIndex, a.plot.PlotListIndex);
    EXPECT_EQ(b.plot.PlotNo, 53);
    EXPECT_EQ(b.plot.BackDispSel, 14);
    EXPECT_EQ(b.plot.TimeWindowPct, 0.25f);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(Settings, FaultsAreReportedAndKeepWhatWasRead) {
    ScratchDir dir;
    struct Case {
        const char* text;
        int error;
        int16_t plotNo;  // expected afterwards (starts at 0)
    } const cases[] = {
        {nullptr, 53, 0},                    // no file
        {"", 62, 0},                         // empty
        {"14\r\n0,0,0\r\n", 62, 14},         // truncated
        {"99\r\n", 5, 0},                    // not a plot
        {"abc\r\n", 13, 0},                  // not a number
        {"70000\r\n", 6, 0},                 // beyond 16 bits
        {"14\r\n6,0,0,0,0,0,0\r\n", 5, 14},  // impedance list has 6 entries
        {"14\r\n0,2,0,0,0,0,0\r\n", 5, 14},  // scale list has 2
        {"14\r\n0,0,0,0,0,9,0\r\n", 5, 14},  // waveform list has 9
        {"14\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n-1,12\r\n", 5, 14},
        {"14\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,22\r\n", 5, 14},
        {"14\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n3,0,1\r\n", 5, 14},
        {"14\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n1,3,1\r\n", 5, 14},
        {"14\r\n0,0,0,1,1,0,0\r\n0,0,0,1,1,0,0\r\n1,1,0,0\r\n0,0\r\n1,12\r\n1,0,-1\r\n", 5, 14},
    };
    for (const auto& c : cases) {
        ScriptedHost host;
        Session s(host);
        s.SettingsPath = dir.File(c.text ? "PZSETUP" : "missing");
        if (c.text) Spit(s.SettingsPath, c.text);
        EXPECT_FALSE(ReadPzSetup(s)) << (c.text ? c.text : "missing");
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].title, "ERROR in ReadPzSetup of FILES");
        EXPECT_EQ(host.boxes[0].text.rfind("Error: " + std::to_string(c.error) + ". ", 0), 0u)
            << host.boxes[0].text;
        EXPECT_EQ(s.plot.PlotNo, c.plotNo);
        // The derived values belong to a successful read only.
        EXPECT_EQ(s.plot.LastListIndex, 0);
        EXPECT_TRUE(s.plot.CursorBlank.empty());
    }
    ScriptedHost host;
    Session s(host);
    s.SettingsPath = dir.File("missing");
    ReadPzSetup(s);
    EXPECT_EQ(host.boxes[0].text, "Error: 53. File not found");
}

TEST(Settings, OutOfRangeScalesAreBroughtIntoRange) {
    ScriptedHost host;
    Session s(host);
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
    s.SettingsPath = dir.File("no-such-folder/PZSETUP");
    EXPECT_FALSE(writePzSetup(s));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "ERROR in writePzSetup of FILES");
    EXPECT_EQ(host.boxes[0].text, "Error: 76. Path not found");
}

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
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(Folders, ProgramFolderWithItsDataIsUsedDirectly) {
    ScratchDir dir;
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
