// quellon-cli sweep: runs a sweep file on every core, one share of it, or as a Slurm job array,
// and merges shard files.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "app/cli_common.h"
#include "batch/slurm_job.h"
#include "batch/sweep_file.h"
#include "batch/sweep_run.h"
#include "util/error.h"

// The current environment, passed to posix_spawnp so the child inherits it.
extern char** environ;

namespace quellon::cli {

namespace {

using Clock = std::chrono::steady_clock;

// Formats seconds as h:mm:ss rounded to the nearest second: 3725.4 gives "1:02:05". Negative
// values, NaN and values above 1e8 give "--:--".
std::string Duration(double seconds) {
    if (!(seconds >= 0) || seconds > 1e8) return "--:--";
    const long s = static_cast<long>(seconds + 0.5);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld:%02ld", s / 3600, s / 60 % 60, s % 60);
    return buf;
}

// A progress line on a terminal, redrawn at most five times a second.
class ProgressBar {
public:
    // The rate is measured from construction.
    explicit ProgressBar(bool show) : show_(show), start_(Clock::now()) {}
    void Update(uint64_t done, uint64_t total, uint64_t startedAt) {
        if (!show_) return;
        const auto now = Clock::now();
        // Redraws are throttled to 200 ms, except when done reaches total, so the final count is
        // always shown. last_ starts at the clock's epoch, so the first call draws.
        if (done < total && now - last_ < std::chrono::milliseconds(200)) return;
        last_ = now;
        const double seconds = std::chrono::duration<double>(now - start_).count();
        // Only designs finished since startedAt count. For example, done 150, startedAt 100 and 10
        // s give 5 designs/s, so rows found already written do not inflate the rate or shorten the
        // time left.
        const double rate = seconds > 0 ? (done - startedAt) / seconds : 0;
        // A total of zero shows a full bar.
        const double fraction = total ? double(done) / double(total) : 1.0;
        const int width = 30;
        // The filled width is truncated: a fraction of 0.5 gives 15 of the 30 cells.
        const int filled = static_cast<int>(fraction * width);
        std::string bar(filled, '#');
        bar += std::string(width - filled, '.');
        char line[200];
        // The leading \r returns to the start of the line, so each update overwrites the one
        // before.
        std::snprintf(line, sizeof line, "\r[%s] %llu/%llu %5.1f %%  %.1f designs/s  %s left ", bar.c_str(),
                      static_cast<unsigned long long>(done), static_cast<unsigned long long>(total), fraction * 100,
                      rate, rate > 0 ? Duration((total - done) / rate).c_str() : "--:--");
        std::cerr << line << std::flush;
        drawn_ = true;
    }
    void Finish() {
        // Ends the line only if one was drawn, so the summary starts on a fresh line.
        if (drawn_) std::cerr << "\n";
    }

private:
    bool show_;
    bool drawn_ = false;
    Clock::time_point start_, last_{};
};

// Runs a program with arguments; returns its exit status and standard output.
int RunProgram(const std::vector<std::string>& argv, std::string& out) {
    int pipeFd[2];
    if (::pipe(pipeFd) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout becomes the pipe's write end, and the child does not keep the read end.
    posix_spawn_file_actions_adddup2(&actions, pipeFd[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFd[0]);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid;
    // posix_spawnp searches PATH for args[0]. The child's stderr is left as ours.
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFd[1]);
    if (rc != 0) {
        ::close(pipeFd[0]);
        return -1;
    }
    char buf[4096];
    ssize_t n;
    while ((n = ::read(pipeFd[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<size_t>(n));
    ::close(pipeFd[0]);
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    // Returns -1 if spawning or waiting failed, or if the child ended without a normal exit (for
    // example, by a signal); otherwise returns its exit code.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// sbatch --parsable prints "jobid" or "jobid;cluster".
bool Submit(const std::vector<std::string>& argv, std::string& jobId) {
    std::string out;
    const int rc = RunProgram(argv, out);
    if (rc != 0) {
        std::cerr << "quellon-cli: " << argv[0] << (rc < 0 ? " could not be run" : " failed") << "\n";
        return false;
    }
    // Keeps the text before the first ';' or newline: "1234;cluster\n" gives "1234".
    jobId = out.substr(0, out.find_first_of(";\n"));
    // The id must be non-empty and all digits.
    if (jobId.empty() || jobId.find_first_not_of("0123456789") != std::string::npos) {
        std::cerr << "quellon-cli: sbatch answered '" << out << "' instead of a job id\n";
        return false;
    }
    return true;
}

bool WriteScript(const std::string& path, const std::string& text) {
    // The script is written to a .part file and renamed, so the script path holds either its old
    // content or the complete new text.
    const std::string temp = path + ".part";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        f << text;
        f.close();
        // Closing first makes any buffered write error show on the stream.
        if (!f) {
            std::cerr << "quellon-cli: cannot write " << temp << "\n";
            return false;
        }
    }
    std::error_code ec;
    // Adds the owner's execute bit to what the file already has.
    std::filesystem::permissions(temp, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add, ec);
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::cerr << "quellon-cli: cannot write " << path << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

std::string Absolute(const std::string& p) {
    std::error_code ec;
    // Made absolute and lexically normalised: "runs/../out.csv" run from /work gives
    // "/work/out.csv".
    return std::filesystem::absolute(p, ec).lexically_normal().string();
}

int SubmitToSlurm(const Args& a, const std::string& sweepFile, const std::string& output) {
    auto tasks = IntValue(a, "--slurm");
    if (!tasks) return kExitUsage;
    batch::SlurmJob job;
    std::error_code ec;
    // The running program's own path, with the program folder as the fallback when the link cannot
    // be read.
    job.program = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (ec) job.program = Absolute(ProgramFolder() + "/quellon-cli");
    job.sweepFile = Absolute(sweepFile);
    job.output = Absolute(output);
    // Values are clamped into a range that fits int before CheckSlurmJob judges them.
    job.tasks = static_cast<int>(std::clamp<long>(*tasks, 0, 1000000));
    if (a.Has("--cpus-per-task")) {
        auto c = IntValue(a, "--cpus-per-task");
        if (!c) return kExitUsage;
        job.cpusPerTask = static_cast<int>(std::clamp<long>(*c, 0, 100000));
    }
    job.partition = a.Get("--partition").value_or("");
    job.timeLimit = a.Get("--time").value_or("");
    const std::string why = batch::CheckSlurmJob(job);
    if (!why.empty()) return UsageError(why);

    // Both scripts are named after the output file and placed beside it.
    const std::string arrayScript = job.output + ".sweep.sbatch";
    const std::string mergeScript = job.output + ".merge.sbatch";
    // Both scripts are written before anything is submitted, so a write failure submits nothing.
    if (!WriteScript(arrayScript, batch::SweepArrayScript(job)) || !WriteScript(mergeScript, batch::MergeScript(job)))
        return kExitFailed;
    std::string arrayId;
    if (!Submit({"sbatch", "--parsable", arrayScript}, arrayId)) return kExitFailed;
    std::cout << "Submitted job array " << arrayId << " (" << job.tasks << " tasks): " << arrayScript << "\n";
    if (a.Has("--then-merge")) {
        std::string mergeId;
        // The merge job starts only after the array ends successfully; --kill-on-invalid-dep=yes
        // lets Slurm cancel it when that can no longer happen.
        if (!Submit({"sbatch", "--parsable", "--dependency=afterok:" + arrayId, "--kill-on-invalid-dep=yes", mergeScript},
                    mergeId))
            return kExitFailed;
        std::cout << "Submitted merge job " << mergeId << ", to run after job " << arrayId << " succeeds; it writes "
                  << job.output << "\n";
    }
    // The merge commands are printed even when --then-merge submitted the job, so the merge can be
    // run by hand.
    std::cout << "Merge command: " << batch::MergeCommand(job) << "\n";
    std::cout << "Merge job: sbatch --dependency=afterok:" << arrayId << " " << batch::ShellQuote(mergeScript) << "\n";
    return kExitOk;
}

int Merge(int argc, char** argv) {
    // Parsing starts at argv[3], past the word "merge".
    auto args = Parse(argc, argv, 3, {"-o"}, {});
    if (!args) return kExitUsage;
    // The first positional item is the sweep file and the rest are shard files, at least one of
    // them.
    if (args->positional.size() < 2 || !args->Has("-o"))
        return UsageError("sweep merge needs a sweep file, -o RESULTS.csv and one or more shard files");
    try {
        const batch::SweepDescription s = batch::ReadSweepFile(args->positional[0]);
        batch::CheckSweepable(s);
        std::vector<std::string> shards(args->positional.begin() + 1, args->positional.end());
        batch::MergeShards(s, shards, *args->Get("-o"));
        std::cerr << "Merged " << shards.size() << " shard files into " << *args->Get("-o") << " (" << s.DesignCount()
                  << " designs)\n";
        return kExitOk;
    } catch (const std::exception& e) {
        std::cerr << "quellon-cli: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace

int CmdSweep(int argc, char** argv) {
    // merge is split off before option parsing because it takes different options.
    if (argc >= 3 && std::string(argv[2]) == "merge") return Merge(argc, argv);
    auto args = Parse(argc, argv, 2, {"-o", "--threads", "--shard", "--slurm", "--partition", "--time", "--cpus-per-task"},
                      {"--quiet", "--then-merge"});
    if (!args) return kExitUsage;
    if (args->positional.size() != 1 || !args->Has("-o")) return UsageError("sweep needs a sweep file and -o RESULTS.csv");
    const std::string output = *args->Get("-o");
    batch::RunOptions o;
    o.output = output;
    if (args->Has("--threads")) {
        auto t = IntValue(*args, "--threads");
        if (!t) return kExitUsage;
        if (*t < 1 || *t > 4096) return UsageError("--threads must be 1 to 4096");
        o.threads = static_cast<int>(*t);
    }
    if (args->Has("--shard") && !batch::ParseShard(*args->Get("--shard"), o.shard))
        return UsageError("--shard needs I/N with 1 <= I <= N <= 100000, not '" + *args->Get("--shard") + "'");
    // The options below apply only to a Slurm submission and are refused without --slurm.
    if (args->Has("--slurm") && args->Has("--shard")) return UsageError("--slurm makes its own shards; leave out --shard");
    for (const char* opt : {"--partition", "--time", "--cpus-per-task", "--then-merge"})
        if (args->Has(opt) && !args->Has("--slurm")) return UsageError(std::string(opt) + " goes with --slurm");

    try {
        // The whole description and the base design are checked before any work or submission.
        const batch::SweepDescription s = batch::ReadSweepFile(args->positional[0]);
        batch::CheckSweepable(s);
        auto base = std::make_unique<Design>();
        batch::LoadBase(s, *base);
        // The Slurm path returns here; --threads and the progress bar are not used for a
        // submission.
        if (args->Has("--slurm")) return SubmitToSlurm(*args, args->positional[0], output);

        // The bar is shown only on a terminal and without --quiet, so redirected logs get no
        // \r-redrawn lines.
        ProgressBar bar(!args->Has("--quiet") && ::isatty(STDERR_FILENO));
        // UINT64_MAX marks that progress has not been called yet.
        uint64_t startedAt = UINT64_MAX;
        o.progress = [&](uint64_t done, uint64_t total) {
            if (startedAt == UINT64_MAX) startedAt = done;  // the first call: rows found written
            bar.Update(done, total, startedAt);
        };
        const auto t0 = Clock::now();
        const batch::RunResult r = batch::RunSweep(s, *base, o);
        bar.Finish();
        const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
        if (!args->Has("--quiet")) {
            std::cerr << output << ": " << r.designs << " designs";
            if (r.resumed) std::cerr << ", " << r.resumed << " found written";
            std::cerr << ", " << r.written << " calculated in " << Duration(seconds);
            // The summary rate counts only designs calculated in this run, not those found already
            // written.
            if (seconds > 0 && r.written) std::cerr << " (" << static_cast<long>(r.written / seconds) << " designs/s)";
            std::cerr << "\n";
        }
        // Refused designs do not change the exit status; each one's row records the reason.
        if (r.refused)
            std::cerr << "quellon-cli: the engine refused " << r.refused
                      << " designs; their rows give the reason in the problem column\n";
        return kExitOk;
    } catch (const batch::SweepFileError& e) {
        std::cerr << "quellon-cli: " << e.what() << "\n";
        return kExitFailed;
    } catch (const std::exception& e) {
        std::cerr << "quellon-cli: " << e.what() << "\n";
        return kExitFailed;
    }
}

}  // namespace quellon::cli
