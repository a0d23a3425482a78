// quellon-cli sweep killed outright (SIGKILL) part way through and run again with the same output:
// the result equals one uninterrupted run, byte for byte. Runs the built command line program;
// skipped in builds without it (core-only builds).
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "test_designs.h"

extern char** environ;

namespace quellon {
namespace {

using test::ScratchDir;
using test::Slurp;
using test::Spit;

std::string Cli() { return std::string(QUELLON_PROGRAM_DIR) + "/quellon-cli"; }

pid_t StartSweep(const std::string& sweep, const std::string& out) {
    std::vector<std::string> args = {Cli(), "sweep", sweep, "-o", out, "--quiet", "--threads", "2"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

size_t Lines(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return 0;
    const std::string text = Slurp(path);
    return static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
}

TEST(BatchCli, SweepKilledAtAnyPointAndRunAgainEqualsOneRun) {
    if (!std::filesystem::exists(Cli())) GTEST_SKIP() << "quellon-cli is not built here";
    ScratchDir dir;
    std::filesystem::copy_file(std::string(QUELLON_TEST_DATA) + "/sweep_base.dat",
                               dir.File("sweep_base.dat"));
    // About twenty thousand designs of the small test plate (a second or two): long enough to be
    // killed part way.
    Spit(dir.File("sweep.json"), R"({
  "base": "sweep_base.dat",
  "inputs": [
    {"name": "face[1].thickness_wl", "from": 0.15, "to": 0.35, "steps": 101},
    {"name": "face[1].impedance_mrayl", "from": 2.5, "to": 6, "steps": 20},
    {"name": "xmtr_z", "from": 10, "to": 100, "steps": 10, "scale": "log"}
  ]
})");
    const std::string sweep = dir.File("sweep.json");

    const pid_t whole = StartSweep(sweep, dir.File("whole.csv"));
    ASSERT_GT(whole, 0);
    ASSERT_EQ(Wait(whole), 0);
    const std::string expected = Slurp(dir.File("whole.csv"));
    ASSERT_GT(Lines(dir.File("whole.csv")), 20000u);

    // Killed first early, then later; whatever was written by then must be taken up.
    const std::string out = dir.File("resumed.csv");
    std::vector<size_t> killedAt;
    for (size_t killAfterLines : {2u, 9000u}) {
        const pid_t pid = StartSweep(sweep, out);
        ASSERT_GT(pid, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Lines(out) < killAfterLines && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        kill(pid, SIGKILL);
        Wait(pid);
        killedAt.push_back(Lines(out));
    }
    const pid_t rest = StartSweep(sweep, out);
    ASSERT_GT(rest, 0);
    ASSERT_EQ(Wait(rest), 0);
    EXPECT_TRUE(Slurp(out) == expected) << "the resumed sweep differs from one run";
    RecordProperty("lines_at_kills", std::to_string(killedAt[0]) + " " + std::to_string(killedAt[1]));
}

}  // namespace
}  // namespace quellon
