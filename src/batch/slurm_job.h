// Slurm batch scripts for a sweep: a job array whose task I computes shard I of N, and a merge job
// that joins the shards. Only Slurm and a folder every node sees are assumed.
#pragma once

#include <string>
#include <vector>

namespace quellon::batch {

struct SlurmJob {
    std::string program;    // absolute path of quellon-cli
    std::string sweepFile;  // absolute
    std::string output;     // absolute path of the merged result
    int tasks = 1;
    int cpusPerTask = 1;
    std::string partition;  // empty: the cluster's default
    std::string timeLimit;  // empty: the partition's default
};

// Checks the job's texts (no line ends or other characters a batch script directive cannot hold,
// absolute paths, 1 <= tasks <= 100000). Returns an empty text when they are fine, else why not.
std::string CheckSlurmJob(const SlurmJob& job);

// The shard file of task i (1-based): "<output>.shard-<i>-of-<N>.csv".
std::string ShardFile(const SlurmJob& job, int task);
std::vector<std::string> ShardFiles(const SlurmJob& job);

// The job array script and the merge script (bash, #SBATCH directives).
std::string SweepArrayScript(const SlurmJob& job);
std::string MergeScript(const SlurmJob& job);

// The merge command line, quoted for a POSIX shell.
std::string MergeCommand(const SlurmJob& job);

// s quoted for a POSIX shell: 'it'\''s'.
std::string ShellQuote(const std::string& s);

}  // namespace quellon::batch
