// Writes the Slurm job-array and merge scripts of a sweep.
#include "batch/slurm_job.h"

#include <cctype>

namespace quellon::batch {

namespace {

// Refuses every byte below 0x20, which covers the line ends and tabs, and DEL (0x7f); bytes from
// 0x80 up pass, since c is read as unsigned char.
bool Printable(const std::string& s) {
    for (unsigned char c : s)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

// Lets through only letters, digits and - _ : . , so nothing can end the #SBATCH line early; an
// empty text passes, which keeps the empty partition and time limit that stand for the defaults.
bool SafeDirective(const std::string& s) {
    for (unsigned char c : s)
        if (!(std::isalnum(c) || c == '-' || c == '_' || c == ':' || c == '.' || c == ',')) return false;
    return true;
}

// name and log go into the directives unquoted, so the log path must already have passed
// CheckSlurmJob; the partition and time lines are written only when set, so Slurm's defaults apply
// otherwise.
std::string Header(const SlurmJob& job, const std::string& name, const std::string& log) {
    std::string h = "#!/bin/bash\n";
    h += "#SBATCH --job-name=" + name + "\n";
    h += "#SBATCH --output=" + log + "\n";
    if (!job.partition.empty()) h += "#SBATCH --partition=" + job.partition + "\n";
    if (!job.timeLimit.empty()) h += "#SBATCH --time=" + job.timeLimit + "\n";
    return h;
}

}  // namespace

// Closes the quote, writes an escaped quote and reopens it for each embedded quote, so the shell
// reads the text as one literal word: it's becomes 'it'\''s' and an empty text becomes ''.
std::string ShellQuote(const std::string& s) {
    std::string q = "'";
    for (char c : s) {
        if (c == '\'') q += "'\\''";
        else q += c;
    }
    return q + "'";
}

// The checks run in order (paths, tasks, CPUs, partition, time limit), and only the first failure
// is reported.
std::string CheckSlurmJob(const SlurmJob& job) {
    for (const std::string* p : {&job.program, &job.sweepFile, &job.output}) {
        if (p->empty() || (*p)[0] != '/') return "the path " + *p + " is not absolute";
        // The #SBATCH --output directive takes the log path unquoted.
        if (!Printable(*p) || p->find_first_of(" %\"'\\") != std::string::npos)
            return "the path " + *p + " holds a space, quote, backslash, % or control character, which a batch script directive cannot hold";
    }
    if (job.tasks < 1 || job.tasks > 100000) return "the number of tasks must be 1 to 100000";
    if (job.cpusPerTask < 1 || job.cpusPerTask > 4096) return "the CPUs per task must be 1 to 4096";
    if (!SafeDirective(job.partition)) return "the partition name " + job.partition + " holds characters Slurm does not take";
    if (!SafeDirective(job.timeLimit)) return "the time limit " + job.timeLimit + " holds characters Slurm does not take";
    return {};
}

// For output /d/r.csv, task 3 of 8 gives /d/r.csv.shard-3-of-8.csv; SweepArrayScript builds the
// same name in the shell, so the two must stay in step.
std::string ShardFile(const SlurmJob& job, int task) {
    return job.output + ".shard-" + std::to_string(task) + "-of-" + std::to_string(job.tasks) + ".csv";
}

std::vector<std::string> ShardFiles(const SlurmJob& job) {
    std::vector<std::string> files;
    for (int i = 1; i <= job.tasks; ++i) files.push_back(ShardFile(job, i));
    return files;
}

std::string SweepArrayScript(const SlurmJob& job) {
    // %A and %a are Slurm's job id and array index, so each array task writes its own log.
    std::string s = Header(job, "quellon-sweep", job.output + ".slurm-%A_%a.log");
    s += "#SBATCH --array=1-" + std::to_string(job.tasks) + "\n";
    s += "#SBATCH --ntasks=1\n";
    s += "#SBATCH --cpus-per-task=" + std::to_string(job.cpusPerTask) + "\n";
    s += "# Task I computes shard I of " + std::to_string(job.tasks) +
         "; a task that is run again resumes its shard file.\n";
    s += "set -eu\n";
    // ${VAR:?text} makes bash stop with that text when the variable is unset, so the script
    // refuses to run outside a job array.
    s += "i=${SLURM_ARRAY_TASK_ID:?not run as a task of a Slurm job array}\n";
    // The quoted output is followed by a double-quoted suffix holding $i, so the shell fills in
    // the task's number and the name matches ShardFile(job, i); threads default to 1 when Slurm
    // sets no CPU count.
    s += "exec " + ShellQuote(job.program) + " sweep " + ShellQuote(job.sweepFile) + " --shard \"$i/" +
         std::to_string(job.tasks) + "\" --threads \"${SLURM_CPUS_PER_TASK:-1}\" --quiet -o " +
         ShellQuote(job.output) + "\".shard-$i-of-" + std::to_string(job.tasks) + ".csv\"\n";
    return s;
}

std::string MergeCommand(const SlurmJob& job) {
    std::string c = ShellQuote(job.program) + " sweep merge " + ShellQuote(job.sweepFile) + " -o " + ShellQuote(job.output);
    // Shard files are listed in task order, 1 to N.
    for (const std::string& f : ShardFiles(job)) c += " " + ShellQuote(f);
    return c;
}

std::string MergeScript(const SlurmJob& job) {
    // %j is the merge job's id.
    std::string s = Header(job, "quellon-merge", job.output + ".slurm-merge-%j.log");
    s += "#SBATCH --ntasks=1\n";
    s += "set -eu\n";
    s += "exec " + MergeCommand(job) + "\n";
    return s;
}

}  // namespace quellon::batch
