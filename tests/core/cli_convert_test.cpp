// quellon-cli convert: exit status, questions on stderr, overwrite only with --yes. Runs the built
// command line program; skipped in builds without it (core-only builds).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>

#include "test_designs.h"

namespace quellon {
namespace {

using test::ScratchDir;
using test::Slurp;
using test::Spit;

struct Run {
    int status;
    std::string err;
};

Run Cli(const ScratchDir& dir, const std::string& args) {
    const std::string cli = std::string(QUELLON_PROGRAM_DIR) + "/quellon-cli";
    const std::string errFile = dir.File("stderr.txt");
    int rc = std::system((cli + " " + args + " 2>" + errFile + " >/dev/null").c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(errFile)};
}

std::string Data(const std::string& name) { return std::string(QUELLON_TEST_DATA) + "/" + name; }

TEST(CliConvert, ConvertsAndProtectsAnExistingFile) {
    if (!std::filesystem::exists(std::string(QUELLON_PROGRAM_DIR) + "/quellon-cli"))
        GTEST_SKIP() << "quellon-cli is not built here";
    ScratchDir dir;
    const std::string out = dir.File("out.dat");

    // A format 4 file converts to itself, byte for byte.
    auto r = Cli(dir, "convert '" + Data("design_v4_small.dat") + "' '" + out + "'");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(out), Slurp(Data("design_v4_small.dat")));

    // An existing OUT: the question is shown with its title, answered No, nothing written.
    Spit(out, "keep me");
    r = Cli(dir, "convert '" + Data("design_v3_small.dat") + "' '" + out + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[Quellon Save File] Overwrite existing file?"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("not overwritten"), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(out), "keep me");

    r = Cli(dir, "convert '" + Data("design_v3_small.dat") + "' '" + out + "' --yes");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Slurp(out).substr(0, 39), "\"Quellon for Windows Version 4.1.0\"\r\n\"0");

    // A file that is not a design: the read error, exit 1, nothing written.
    Spit(dir.File("junk.dat"), "not a design");
    r = Cli(dir, "convert '" + dir.File("junk.dat") + "' '" + dir.File("new.dat") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("[Quellon] Error encountered while trying to open file, please retry."),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir.File("new.dat")));

    // Usage errors.
    EXPECT_EQ(Cli(dir, "convert only-one").status, 2);
    EXPECT_EQ(Cli(dir, "convert a b --bogus").status, 2);
}

// A design whose derived steps fail is a failed read: calc reports it, writes nothing and exits 1,
// even though every item of the file read well.
TEST(CliCalc, AFailedStepOfTheReadFailsTheCommand) {
    if (!std::filesystem::exists(std::string(QUELLON_PROGRAM_DIR) + "/quellon-cli"))
        GTEST_SKIP() << "quellon-cli is not built here";
    ScratchDir dir;
    std::string text = Slurp(Data("design_v4_small.dat"));
    const std::string from = "\r\n0.998,-0.06666666666666667\r\n";  // a front load factor
    const size_t p = text.find(from);
    ASSERT_NE(p, std::string::npos);
    text.replace(p, from.size(), "\r\n1E+305,-0.06666666666666667\r\n");  // x 1.5 MRayl overflows
    Spit(dir.File("in.dat"), text);
    const auto r = Cli(dir, "calc '" + dir.File("in.dat") + "' '" + dir.File("out.dat") + "' --yes");
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("[ERROR in CmplxLoad of CALCS] Error: 6. Overflow"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("[Quellon] Error encountered while trying to open file, please retry."),
              std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.dat")));
}

}  // namespace
}  // namespace quellon
