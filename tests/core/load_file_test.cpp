// Complex acoustic load files: good files, a table of bad ones, the table untouched on failure,
// and the effective loads the working copy builds from them.
#include "model/load_file.h"

#include <gtest/gtest.h>

#include <string>

#include "model/load_entry.h"
#include "test_designs.h"
#include "util/host.h"

namespace quellon {
namespace {

using test::ScratchDir;
using test::Spit;

// The table is pre-filled with marker values (2.0, -1.0, "old comment") over the full capacity.
// The tests can then see exactly which entries a load wrote and confirm that a failed load wrote
// none.
struct Table {
    std::string comment = "old comment";
    FreqArray re = FreqArray(kFreqCap, 2.0);
    FreqArray im = FreqArray(kFreqCap, -1.0);
};

TEST(LoadFile, GoodFileFillsItsPointsAndKeepsTheRest) {
    ScratchDir dir;
    const std::string path = dir.File("water.lac");
    // The first line is the comment and each later line a re,im pair. Spaces are trimmed and an
    // empty line is skipped. Fields past the second are ignored, and LF and CRLF ends are mixed.
    Spit(path, "Water, 20 C\r\n1,0\r\n 0.5 , -0.2 \n\n1e-1,2E+0,ignored,fields\r\n");
    ScriptedHost host;
    Table t;
    // The flag picks front or rear, which only changes the title of the error box (see the error
    // test below).
    ASSERT_TRUE(LoadComplexLoadFile(host, path, true, t.comment, t.re, t.im));
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(t.comment, "Water, 20 C");
    const double re[] = {1, 0.5, 0.1}, im[] = {0, -0.2, 2};
    for (int i = 0; i < 3; ++i) {
        EXPECT_DOUBLE_EQ(t.re[i], re[i]) << i;
        EXPECT_DOUBLE_EQ(t.im[i], im[i]) << i;
    }
    // Only the three points read are overwritten; index 3 and the last index, kMaxFreqPoints, keep
    // their old values.
    EXPECT_EQ(t.re[3], 2.0);
    EXPECT_EQ(t.im[kMaxFreqPoints], -1.0);
}

TEST(LoadFile, LinesAfterPoint16000AreNotRead) {
    ScratchDir dir;
    const std::string path = dir.File("long.lac");
    std::string text = "long\n";
    // The file has 17000 data lines holding 0 to 16999 and then a bad line. Reading stops after
    // 16001 points (indices 0 to 16000), so the last value is 16000 and the bad line is never
    // reached.
    for (int i = 0; i < 17000; ++i) text += std::to_string(i) + ",1\n";
    text += "x,y\n";
    Spit(path, text);
    const LoadFile f = ReadLoadFile(path);
    ASSERT_EQ(f.re.size(), 16001u);
    EXPECT_EQ(f.re.back(), 16000.0);
}

TEST(LoadFile, BadFilesShowTheMessageAndLeaveTheTable) {
    ScratchDir dir;
    // A folder given as the load path must fail with error 75, like the empty path.
    std::filesystem::create_directory(dir.Path() / "folder");
    struct Case {
        std::string path;
        std::string content;  // written when the path is in the scratch folder and not "missing"
        bool write;
        const char* text;
    };
    const Case cases[] = {
        {"", "", false, "Error # 75\r\nPath/File access error"},
        {dir.File("missing.lac"), "", false, "Error # 53\r\nFile not found"},
        {dir.File("folder"), "", false, "Error # 75\r\nPath/File access error"},
        {dir.File("empty.lac"), "", true, "Error # 62\r\nInput past end of file"},
        {dir.File("comment.lac"), "only a comment\n", true, "Error # 62\r\nInput past end of file"},
        {dir.File("one.lac"), "c\n1,0\n1.0\n", true, "Error # 13\r\nType mismatch in line 3"},
        {dir.File("text.lac"), "c\n1,abc\n", true, "Error # 13\r\nType mismatch in line 2"},
        {dir.File("empty_field.lac"), "c\n,1\n", true, "Error # 13\r\nType mismatch in line 2"},
        {dir.File("semicolon.lac"), "c\n1;0\n", true, "Error # 13\r\nType mismatch in line 2"},
        {dir.File("overflow.lac"), "c\n1,-1e400\n", true, "Error # 6\r\nOverflow in line 2"},
        {dir.File("binary.lac"), std::string("c\n\x00\x01,\x02\n", 7), true,
         "Error # 13\r\nType mismatch in line 2"},
        {dir.File("big.lac"), std::string(5 << 20, ','), true, "Error # 13\r\nType mismatch in line 1"},
    };
    // Every case runs once for the front load and once for the rear; files are written again on
    // each pass with the same content.
    for (const bool front : {true, false}) {
        for (const Case& c : cases) {
            if (c.write) Spit(c.path, c.content);
            ScriptedHost host;
            // The box title registered here must match the one the loader shows, which differs
            // only in Front or Rear.
            host.Expect(front ? "open Front Acoustic Load file" : "open Rear Acoustic Load file");
            Table t;
            EXPECT_FALSE(LoadComplexLoadFile(host, c.path, front, t.comment, t.re, t.im)) << c.path;
            ASSERT_EQ(host.boxes.size(), 1u) << c.path;
            EXPECT_EQ(host.boxes[0].title,
                      front ? "open Front Acoustic Load file" : "open Rear Acoustic Load file");
            EXPECT_EQ(host.boxes[0].text, std::string("The following error occured: \r\n") + c.text)
                << c.path;
            EXPECT_EQ(host.boxes[0].style, kMbCritical);
            // On any failure the comment and both arrays stay exactly as they were, so a table is
            // either fully loaded or untouched.
            EXPECT_EQ(t.comment, "old comment");
            EXPECT_EQ(t.re, FreqArray(kFreqCap, 2.0)) << c.path;
            EXPECT_EQ(t.im, FreqArray(kFreqCap, -1.0)) << c.path;
        }
    }
}

TEST(LoadFile, EffectiveLoadsOfTheWorkingCopy) {
    // 1.5 MRayl times the factors 1 + 0i and 0.5 - 0.2i; the rear medium real at 3 MRayl.
    Design d;
    // Two frequency points give indices 0 to 2, hence the loop to i <= 2 below.
    d.NumFreqPoints = 2;
    auto w = load_entry::FromDesign(d);
    // The text is in MRayl: "1.5" becomes 1500000 Rayl, as the check below shows.
    w.front.Z = load_entry::ImpedanceFromText("1.5");
    w.front.complex = true;
    w.front.file = "/x/water.lac";
    w.front.comment = "water";
    w.front.re[0] = 1, w.front.im[0] = 0;
    w.front.re[1] = 0.5, w.front.im[1] = -0.2;
    w.back.Z = 3e6;
    w.back.complex = false;
    w.back.file = "stale.lac";
    load_entry::ApplyTo(w, d);
    EXPECT_DOUBLE_EQ(d.LoadFrontRe[0], 1500000);
    EXPECT_DOUBLE_EQ(d.LoadFrontIm[0], 0);
    EXPECT_DOUBLE_EQ(d.LoadFrontRe[1], 750000);
    EXPECT_DOUBLE_EQ(d.LoadFrontIm[1], -300000);
    EXPECT_EQ(d.ZFrontFile, "/x/water.lac");
    for (int i = 0; i <= 2; ++i) {
        // A load that is not complex fills every point with Z + 0i, and its stale file name is
        // replaced by "blank" and its comment by "none".
        EXPECT_EQ(d.LoadBackRe[i], 3e6);
        EXPECT_EQ(d.LoadBackIm[i], 0);
    }
    EXPECT_EQ(d.ZBackFile, "blank");
    EXPECT_EQ(d.ZBackComment, "none");
    // Unreadable text gives 0. Going back to text, 1.5e6 shows as "1.5" and 45e6 as "45.0".
    EXPECT_EQ(load_entry::ImpedanceFromText("abc"), 0);
    EXPECT_EQ(load_entry::ImpedanceText(1500000), "1.5");
    EXPECT_EQ(load_entry::ImpedanceText(45000000), "45.0");
}

}  // namespace
}  // namespace quellon
