// Velocity dispersion data files: good files, a table of bad ones, the slot untouched on failure.
#include "model/dispersion_file.h"

#include <gtest/gtest.h>

#include <string>

#include "model/plate_entry.h"
#include "test_designs.h"
#include "util/host.h"

namespace quellon {
namespace {

using test::ScratchDir;
using test::Spit;

// Slot owns the three things a load writes: the file name, the comment and the data column. They
// are preset to markers, with 0.5 across all kFreqCap entries, so a test can see what a load
// changed. Ref bundles references to them for LoadDispersionFile.
struct Slot {
    std::string file = "old.csv";
    std::string comment = "old comment";
    FreqArray data = FreqArray(kFreqCap, 0.5);
    DispersionSlotRef Ref() { return {file, comment, data}; }
};

TEST(DispersionFile, GoodFileFillsItsPointsAndKeepsTheRest) {
    ScratchDir dir;
    const std::string path = dir.File("epoxy.csv");
    // Line ends of every kind, blank lines, blanks around numbers and the number forms.
    Spit(path, "\xEF\xBB\xBFGlass epoxy, 5 MHz\r\n1.0\r\n 0.99 \n\n-.5\r2.5E-01\n+1e0\r\n");
    // The first line becomes the comment without its three leading bytes or its line end. The file
    // name keeps only the last path part.
    ScriptedHost host;
    Slot s;
    ASSERT_TRUE(LoadDispersionFile(host, path, s.Ref()));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(s.comment, "Glass epoxy, 5 MHz");
    EXPECT_EQ(s.file, "epoxy.csv");
    // "-.5", "2.5E-01" and "+1e0" all parse; blank lines are skipped, not counted as points.
    const double expected[] = {1.0, 0.99, -0.5, 0.25, 1.0};
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(s.data[i], expected[i]) << i;
    // Points fill from index 0 only; index 5 onward, up to kMaxFreqPoints, keeps its old 0.5.
    EXPECT_EQ(s.data[5], 0.5);
    EXPECT_EQ(s.data[kMaxFreqPoints], 0.5);
}

TEST(DispersionFile, LinesAfterPoint16000AreNotRead) {
    ScratchDir dir;
    const std::string path = dir.File("long.csv");
    // The comment line, then the values 0 to 19999, one per line.
    std::string text = "long\n";
    for (int i = 0; i < 20000; ++i) text += std::to_string(i) + "\n";
    text += "not a number\n";  // beyond the last point read: never looked at
    Spit(path, text);
    const DispersionFile f = ReadDispersionFile(path);
    // Only 16001 values, 0 through 16000, are taken, so the last value read is 16000.
    ASSERT_EQ(f.values.size(), 16001u);
    EXPECT_EQ(f.values.back(), 16000.0);
}

TEST(DispersionFile, BadFilesShowTheMessageAndLeaveTheSlot) {
    ScratchDir dir;
    std::filesystem::create_directory(dir.Path() / "folder");
    struct Case {
        std::string path;
        std::string content;
        // When write is false, the path is used as given: empty, missing, in a missing folder, or
        // a directory.
        bool write;  // false: the path is used as it is
        const char* text;
    };
    const Case cases[] = {
        {"", "", false, "Error # 75\r\nPath/File access error"},
        {dir.File("missing.csv"), "", false, "Error # 53\r\nFile not found"},
        {dir.File("no folder/x.csv"), "", false, "Error # 76\r\nPath not found"},
        {dir.File("folder"), "", false, "Error # 75\r\nPath/File access error"},
        {dir.File("empty.csv"), "", true, "Error # 62\r\nInput past end of file"},
        {dir.File("comment.csv"), "comment only\r\n\r\n", true, "Error # 62\r\nInput past end of file"},
        {dir.File("text.csv"), "c\n1.0\nabc\n", true, "Error # 13\r\nType mismatch in line 3"},
        {dir.File("two.csv"), "c\n1.0 2.0\n", true, "Error # 13\r\nType mismatch in line 2"},
        {dir.File("comma.csv"), "c\n1,5\n", true, "Error # 13\r\nType mismatch in line 2"},
        {dir.File("nan.csv"), "c\nnan\n", true, "Error # 13\r\nType mismatch in line 2"},
        {dir.File("inf.csv"), "c\ninf\n", true, "Error # 13\r\nType mismatch in line 2"},
        {dir.File("huge.csv"), "c\n1e999\n", true, "Error # 6\r\nOverflow in line 2"},
        {dir.File("binary.csv"), std::string("c\n1.0\n\x89PNG\x00\x01\n", 13), true,
         "Error # 13\r\nType mismatch in line 3"},
        {dir.File("nul.csv"), std::string("co\x00mment\n1\n", 11), true,
         "Error # 13\r\nType mismatch in line 1"},
        // Ten megabytes without a line end: refused after the first few kilobytes.
        {dir.File("big.csv"), std::string(10 << 20, '1'), true, "Error # 13\r\nType mismatch in line 1"},
    };
    for (const Case& c : cases) {
        const std::string& path = c.path;
        if (c.write) Spit(path, c.content);
        ScriptedHost host;
        host.Expect("open velocity dispersion file");
        Slot s;
        EXPECT_FALSE(LoadDispersionFile(host, path, s.Ref())) << path;
        ASSERT_EQ(host.boxes.size(), 1u) << path;
        EXPECT_EQ(host.boxes[0].title, "open velocity dispersion file");
        // The message text, including its spelling and the CR LF pairs, must match exactly.
        EXPECT_EQ(host.boxes[0].text, std::string("The following error occured: \r\n") + c.text) << path;
        EXPECT_EQ(host.boxes[0].style, kMbCritical);
        // A failed load leaves all three parts of the slot as they were.
        EXPECT_EQ(s.file, "old.csv");
        EXPECT_EQ(s.comment, "old comment");
        EXPECT_EQ(s.data, FreqArray(kFreqCap, 0.5)) << path;
    }
}

TEST(DispersionFile, StackSlotsOfTheWorkingCopy) {
    // Back layer 3 is slot 14; the working copy writes the stack's ten slots and nothing else.
    EXPECT_EQ(plate_entry::DispSlot(plate_entry::Stack::Back, 3), 14);
    EXPECT_EQ(plate_entry::DispSlot(plate_entry::Stack::Face, 3), 3);
    Design d;
    // Every column is set to 1.0 and every comment left empty, so any stray write shows.
    for (auto& col : d.VelDispData) col.assign(kFreqCap, 1.0);
    d.NumBackLayers = 3;
    auto w = plate_entry::FromDesign(d, plate_entry::Stack::Back);
    // Index 3 of the back working copy stands for back layer 3, which maps to slot 14.
    w.DispData[3][0] = 0.9;
    w.DispComment[3] = "back 3";
    plate_entry::ApplyTo(w, d);
    // Every slot is checked, so a write outside slot 14 would fail the test.
    for (int slot = 0; slot < kDispSlots; ++slot) {
        EXPECT_EQ(d.VelDispData[slot][0], slot == 14 ? 0.9 : 1.0) << slot;
        EXPECT_EQ(d.VelDispComment[slot], slot == 14 ? "back 3" : "") << slot;
    }
}

}  // namespace
}  // namespace quellon
