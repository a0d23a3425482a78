// quellon-cli fit: the table of start, fitted value and standard error, the fitted design written
// only on request and only when the fit converged. Runs the built command line program; skipped in
// builds without it (core-only builds).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "measure_fixtures.h"
#include "model/design_file.h"
#include "model/session.h"
#include "test_designs.h"
#include "util/host.h"

namespace quellon {
namespace {

using test::ScratchDir;
using test::Slurp;
using test::Spit;

// The status is the exit code, or -1 when the program did not exit normally.
struct CliRun {
    int status;
    std::string out, err;
};

CliRun Cli(const ScratchDir& dir, const std::string& args) {
    // The command runs through the shell with stdout and stderr sent to files in the scratch
    // folder, then read back. The arguments are pasted unchanged, so paths carry their own quotes.
    const std::string cli = std::string(QUELLON_PROGRAM_DIR) + "/quellon-cli";
    const std::string outFile = dir.File("stdout.txt"), errFile = dir.File("stderr.txt");
    int rc = std::system((cli + " " + args + " >" + outFile + " 2>" + errFile).c_str());
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, Slurp(outFile), Slurp(errFile)};
}

// The truth as a CSV measurement (MHz, magnitude and phase), and the design started 20 % off.
void WriteFiles(const ScratchDir& dir) {
    const auto truth = measuretest::AirBackedPlate();
    const auto m = measuretest::Synthetic(*truth);
    // Each point is written as frequency in MHz, |Z| and phase in degrees, with 9 significant
    // digits.
    std::string csv = "Frequency (MHz),|Z| (ohm),Phase (deg)\n";
    char line[128];
    for (size_t i = 0; i < m.size(); ++i) {
        const std::complex<double> z{m.re[i], m.im[i]};
        std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n", m.freqHz[i] / 1e6, std::abs(z),
                      std::arg(z) * 180 / 3.14159265358979323846);
        csv += line;
    }
    Spit(dir.File("measured.csv"), csv);

    ScriptedHost host;
    Session s(host);
    s.design = *truth;
    s.design.FreqUnitScale = 1e6f;
    s.design.FreqUnitName = "MHz";
    s.design.DesignFreq = 2.3e6;
    s.design.DesignTitle = "fit start";
    // The start design is 20 % off: kt and velocity are raised and permittivity is lowered, so the
    // fitted 0.51 starts at 0.612 and 4600 m/s at 5520.
    s.design.PZMatl[1].Coupling *= 1.2;
    s.design.PZMatl[1].DielConst *= 0.8;
    s.design.PZMatl[1].LongVel *= 1.2;
    ASSERT_TRUE(WriteDesignFile(s, dir.File("start.dat"))) << (host.boxes.empty() ? "" : host.boxes[0].text);
}

TEST(CliFit, PrintsTheTableAndWritesTheFittedDesignOnRequest) {
    // The test is skipped when the command line program is absent from the build folder.
    if (!std::filesystem::exists(std::string(QUELLON_PROGRAM_DIR) + "/quellon-cli"))
        GTEST_SKIP() << "quellon-cli is not built here";
    ScratchDir dir;
    WriteFiles(dir);
    const std::string files = "'" + dir.File("start.dat") + "' '" + dir.File("measured.csv") + "'";

    // Three constants are fitted over 1 to 3.5 MHz and the result is written to fitted.dat. The
    // checks match only line beginnings, so the fitted velocity is tested only for its first digit
    // 4. 1251 measured points fall in the band.
    CliRun r = Cli(dir, "fit " + files + " --params kt,eps,vel --band 1MHz:3.5MHz -o '" + dir.File("fitted.dat") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("Fit of piezoelectric layer 1 to measured.csv"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Constant                    Start         Fitted        Standard error"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Coupling kt                 0.612         0.51"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Longitudinal velocity (m/s) 5520          4"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("(1251 points,"), std::string::npos) << r.out;

    ScriptedHost host;
    Session s(host);
    // The fitted design read back holds the fitted constants to about 1 %: 0.51, 1470 and 4600.
    ASSERT_TRUE(ReadDesignFile(s, dir.File("fitted.dat")));
    EXPECT_NEAR(s.design.PZMatl[1].Coupling, 0.51, 0.005);
    EXPECT_NEAR(s.design.PZMatl[1].DielConst, 1470, 15);
    EXPECT_NEAR(s.design.PZMatl[1].LongVel, 4600, 46);
    EXPECT_FALSE(s.design.CalcDateTime.empty());  // responses calculated for the fitted constants

    // Usage errors, and a fit that does not converge: nothing written.
    struct Case {
        std::string args;
        int status;
        const char* err;
    };
    // Exit status 2 is for usage errors: no --params, an unknown name, or a band whose low end is
    // above its high end. Status 1 is for failures: a missing layer, constants the band cannot
    // separate, or an unopenable measurement file. A missing measurement file is reported with its
    // dialog title in brackets.
    const Case cases[] = {
        {"fit " + files, 2, "fit needs --params"},
        {"fit " + files + " --params kt,foo", 2, "Unknown fit parameter \"foo\""},
        {"fit " + files + " --params kt --band 3MHz:1MHz", 2, "--band needs LOW:HIGH"},
        {"fit " + files + " --params kt --layer 2", 1, "The design has no piezoelectric layer 2"},
        {"fit " + files + " --params vel,thick,eps -o '" + dir.File("never.dat") + "'", 1,
         "the measured band does not determine every chosen constant; nothing was written"},
        {"fit '" + dir.File("start.dat") + "' '" + dir.File("missing.s1p") + "' --params kt", 1,
         "[open Measured Impedance file]"},
    };
    for (const Case& c : cases) {
        r = Cli(dir, c.args);
        EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
        EXPECT_NE(r.err.find(c.err), std::string::npos) << c.args << "\n" << r.err;
    }
    // The fit that did not converge was given -o but must not have written its file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("never.dat")));
}

}  // namespace
}  // namespace quellon
