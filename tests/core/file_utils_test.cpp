// File and text utilities, the whole-file read and the safe replace.
#include "model/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "test_designs.h"
#include "util/error.h"

namespace quellon {
namespace {

using test::ScratchDir;
using test::Slurp;
using test::Spit;

// Words are counted from 1. Asking past the last word wraps to the first, and a text without the
// delimiter comes back whole. An n of 0 gives the first word. An empty delimiter returns the whole
// text, and two delimiters in a row give an empty word.
TEST(FileUtils, GetDelimitedWordTable) {
    struct {
        const char* text;
        int n;
        const char* delimiter;
        const char* expected;
    } const cases[] = {
        {"a,b,c", 1, ",", "a"},
        {"a,b,c", 2, ",", "b"},
        {"a,b,c", 3, ",", "c"},
        {"a,b,c", 4, ",", "a"},       // the start returns to the first character
        {",abc", 1, ",", ",abc"},     // a text that starts with the delimiter
        {"one two", 2, " x", "two"},  // only the first character of the delimiter counts
        {"a,,c", 2, ",", ""},
        {"abc", 1, ",", "abc"},
        {"abc", 2, ",", "abc"},
        {"", 1, ",", ""},
        {"a,b", 0, ",", "a"},
        {"a,b", 2, "", "a,b"},
        {"x\\y\\z.dat", 3, "\\", "z.dat"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetDelimitedWord(c.text, c.n, c.delimiter), c.expected) << c.text << " #" << c.n;
}

// The name is whatever follows the last '/' or '\', in any mix. A trailing separator leaves an
// empty name.
TEST(FileUtils, ExtractFileNameAcceptsBothSeparators) {
    EXPECT_EQ(ExtractFileName("C:\\Quellon\\DATA\\x.dat"), "x.dat");
    EXPECT_EQ(ExtractFileName("/home/u/DATA/x.dat"), "x.dat");
    EXPECT_EQ(ExtractFileName("x.dat"), "x.dat");
    EXPECT_EQ(ExtractFileName("mixed/dir\\y.xct"), "y.xct");
    EXPECT_EQ(ExtractFileName("DATA/"), "");
    EXPECT_EQ(ExtractFileName(""), "");
}

// Names count when equal apart from case; an empty list gives 0.
TEST(FileUtils, FormCountIgnoresCase) {
    std::vector<std::string> open = {"frmPzMain", "frmPiezoEntry", "FRMPIEZOENTRY", "frmFaceEntry"};
    EXPECT_EQ(FormCount(open, "frmpiezoentry"), 2);
    EXPECT_EQ(FormCount(open, "frmPzMain"), 1);
    EXPECT_EQ(FormCount(open, "frmReport"), 0);
    EXPECT_EQ(FormCount({}, "frmPzMain"), 0);
}

// True only for a regular file. An empty path, a missing name, a directory, or a path that runs
// through a file all give false.
TEST(FileUtils, FileExistsOnlyForOrdinaryFiles) {
    ScratchDir dir;
    Spit(dir.File("f.dat"), "x");
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(FileExists(dir.File("f.dat")));
    EXPECT_FALSE(FileExists(dir.File("g.dat")));
    EXPECT_FALSE(FileExists(dir.Path().string()));
    EXPECT_FALSE(FileExists(dir.File("f.dat/inside")));
}

// Returns the QuellonError number, or 0 when nothing is thrown. Other exceptions pass through to
// the test.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QuellonError& e) {
        return e.number;
    }
    return 0;
}

// The second argument is a byte limit: the 5-byte file read with a limit of 4 is refused with 75.
// An empty path gives 52, not 53.
TEST(FileUtils, ReadFileBytesErrors) {
    ScratchDir dir;
    Spit(dir.File("f"), "hello");
    EXPECT_EQ(ReadFileBytes(dir.File("f"), 100), "hello");
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(dir.File("missing"), 100); }), 53);
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(dir.File("no/such/f"), 100); }), 76);
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(dir.Path().string(), 100); }), 75);
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(dir.File("f"), 4); }), 75);
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes("", 4); }), 52);
    // A FIFO would block an ordinary open or read; the call must refuse it with 75 instead of
    // waiting for a writer.
    ASSERT_EQ(::mkfifo(dir.File("pipe").c_str(), 0600), 0);
    EXPECT_EQ(ErrorOf([&] { ReadFileBytes(dir.File("pipe"), 100); }), 75);  // refused, not waited on
}

// The replacement keeps the file's 0640 mode. Written through a symlink, it changes the target and
// leaves the link a link.
TEST(FileUtils, ReplaceKeepsPermissionsAndLinks) {
    ScratchDir dir;
    const std::string path = dir.File("target");
    Spit(path, "old");
    ::chmod(path.c_str(), 0640);
    ReplaceFileContents(path, "new");
    EXPECT_EQ(Slurp(path), "new");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    std::filesystem::create_symlink(path, dir.File("link"));
    ReplaceFileContents(dir.File("link"), "via link");
    EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link")));
    EXPECT_EQ(Slurp(path), "via link");

    // A directory target gives 75, and a missing folder gives 76.
    EXPECT_EQ(ErrorOf([&] { ReplaceFileContents(dir.Path().string(), "x"); }), 75);
    EXPECT_EQ(ErrorOf([&] { ReplaceFileContents(dir.File("none/x"), "x"); }), 76);
    // Afterwards only the target and the link remain, so no side files are left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 2);
}

}  // namespace
}  // namespace quellon
