// quellon-cli network and match on bundled designs: the editor's list line for line, the
// suggestions, the matched design written with its responses, and the usage errors. Runs the built
// command line program; skipped in builds without it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "calc/match_assistant.h"
#include "model/design_file.h"
#include "model/session.h"
#include "network/descriptions.h"
#include "test_designs.h"
#include "util/host.h"

namespace quellon {
namespace {

using test::ScratchDir;
using test::Slurp;

// The exit status of the program, or -1 if it did not exit normally, and its captured standard
// output and standard error.
struct CliRun {
    int status;
    std::string out, err;
};

CliRun Cli(const ScratchDir& dir, const std::string& args) {
    const std::string cli = std::string(QUELLON_PROGRAM_DIR) + "/quellon-cli";
    const std::string out = dir.File("stdout.txt"), err = dir.File("stderr.txt");
    // The command goes through the shell, so the caller must quote arguments that hold spaces;
    // each run overwrites the same two capture files.
    int rc = std::system((cli + " " + args + " >" + out + " 2>" + err).c_str());
    // WEXITSTATUS is only meaningful after a normal exit, so a run ended by a signal reports -1.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(out), Slurp(err)};
}

// The name is put in single quotes because the bundled design names contain spaces.
std::string Sample(const std::string& name) { return "'" + std::string(QUELLON_PROGRAM_DIR) + "/DATA/" + name + "'"; }

// Tests skip instead of failing where the program was not built next to them.
bool HaveCli() { return std::filesystem::exists(std::string(QUELLON_PROGRAM_DIR) + "/quellon-cli"); }

TEST(NetworkCli, ListsTheNetworkAsTheEditorDoes) {
    if (!HaveCli()) GTEST_SKIP() << "quellon-cli is not built here";
    ScratchDir dir;
    struct Case {
        const char* design;
        const char* out;
    };
    const Case cases[] = {
        {"Tuned cable burst 2.25MHz.dat", "1. Coaxial cable 50 Ohms 2 m 50. dB/km at 10 MHz\n2. Series L 4.7 uH\n \n"},
        {"Imaging 5MHz.dat", "No matching network\n"},
    };
    // Each list line ends with a newline, including the closing " " item; an empty network prints
    // only "No matching network".
    for (const auto& c : cases) {
        const CliRun r = Cli(dir, "network " + Sample(c.design));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
    // Status 2 is a usage error; status 1 is a design file that cannot be read.
    EXPECT_EQ(Cli(dir, "network").status, 2);
    EXPECT_EQ(Cli(dir, "network '" + dir.File("missing.dat") + "'").status, 1);
}

TEST(NetworkCli, MatchWritesTheChosenNetworkWithItsResponses) {
    if (!HaveCli()) GTEST_SKIP() << "quellon-cli is not built here";
    ScratchDir dir;
    const std::string out = dir.File("matched.dat");
    CliRun r = Cli(dir, "match " + Sample("Imaging 5MHz.dat") + " -o '" + out + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Matching at 5.000 MHz: electrical input impedance "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Present network: centre "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" (best)\n"), std::string::npos) << r.out;

    ScriptedHost host;
    host.failOnUnexpected = true;
    auto source = std::make_unique<Session>(host);
    auto matched = std::make_unique<Session>(host);
    ASSERT_TRUE(ReadDesignFile(*source, std::string(QUELLON_PROGRAM_DIR) + "/DATA/Imaging 5MHz.dat"));
    ASSERT_TRUE(ReadDesignFile(*matched, out));
    // The same suggestions are computed in process at the design frequency; the written design
    // must hold the best suggestion's two rows, with row 3's kind 0 ending the network.
    const calc::MatchStudy study = calc::SuggestMatches(source->design, source->design.DesignFreq);
    const auto& best = study.suggestions.at(study.best);
    ASSERT_EQ(best.rows.size(), 2u);
    EXPECT_EQ(matched->design.ElNet[1], best.rows[0]);
    EXPECT_EQ(matched->design.ElNet[2], best.rows[1]);
    EXPECT_EQ(matched->design.ElNet[3][0], 0);
    // The written responses are those of the matched network.
    calc::ResponseSet fresh;
    // Responses are recomputed from the read design and compared at every 50th point, so the
    // written responses must belong to the new network.
    calc::CalcResponses(matched->design, fresh);
    for (int i = 0; i <= matched->design.NumFreqPoints; i += 50)
        EXPECT_NEAR(matched->design.TwoWayTFRe[i], fresh.TwoWayTFRe[i], 1e-12) << i;
    // The program's output ends with the new list.
    const auto items = network::ElNetListItems(matched->design.ElNet);
    EXPECT_NE(r.out.find(items[0] + "\n" + items[1] + "\n \n"), std::string::npos) << r.out;

    // An existing file is replaced only with --yes; --pick chooses another suggestion.
    r = Cli(dir, "match " + Sample("Imaging 5MHz.dat") + " -o '" + out + "' --pick 1");
    EXPECT_EQ(r.status, 1);
    r = Cli(dir, "match " + Sample("Imaging 5MHz.dat") + " -o '" + out + "' --pick 1 --yes");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(ReadDesignFile(*matched, out));
    // --pick counts from 1, so pick 1 is suggestions[0].
    EXPECT_EQ(matched->design.ElNet[1], study.suggestions[0].rows[0]);
}

TEST(NetworkCli, MatchUsage) {
    if (!HaveCli()) GTEST_SKIP() << "quellon-cli is not built here";
    ScratchDir dir;
    struct Case {
        std::string args;
        int status;
        const char* text;  // expected in stdout or stderr
    };
    // --at accepts a MHz suffix or plain hertz and rejects unknown units and negative values with
    // status 2; --pick needs -o and must lie within the suggestions, of which this design has two.
    const Case cases[] = {
        {"match " + Sample("Imaging 5MHz.dat") + " --at 2.5MHz", 0, "Matching at 2.500 MHz"},
        {"match " + Sample("Imaging 5MHz.dat") + " --at 7e6", 0, "Matching at 7.000 MHz"},
        {"match " + Sample("Imaging 5MHz.dat") + " --at 5parsecs", 2, "--at needs a frequency"},
        {"match " + Sample("Imaging 5MHz.dat") + " --at -5", 2, "--at needs a frequency"},
        {"match " + Sample("Imaging 5MHz.dat") + " --pick 1", 2, "--pick needs -o OUT"},
        {"match " + Sample("Imaging 5MHz.dat") + " -o x.dat --pick 9", 2, "--pick must be 1 to 2"},
        {"match", 2, "match needs DESIGN"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        const CliRun r = Cli(dir, c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Messages may go to either stream, so both are searched.
        EXPECT_NE((r.out + r.err).find(c.text), std::string::npos) << r.out << r.err;
    }
}

}  // namespace
}  // namespace quellon
