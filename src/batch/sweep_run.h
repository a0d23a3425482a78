// Running a sweep: one CSV row per design in a fixed order, on every core, resumable, in
// interleaved shares (shards) that merge into the file a single run writes.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "batch/sweep_file.h"

namespace quellon::batch {

struct SweepRunError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Share index of count (1-based): designs index - 1, index - 1 + count, ...
struct Shard {
    int index = 1;
    int count = 1;
    uint64_t DesignsIn(uint64_t total) const;  // how many designs the share holds
    uint64_t DesignAt(uint64_t position) const { return uint64_t(index - 1) + position * uint64_t(count); }
};

// Parses "I/N" (1 <= I <= N <= 100000); false when the text is not one.
bool ParseShard(const std::string& text, Shard& out);

// A number as the result files write it: the shortest text that reads back to the same double;
// an empty field for NaN (a figure the design does not have).
std::string NumberField(double v);

// The header line: the input paths, the figure names, "design" (the design's number in the full
// sweep, from 0) and "problem" (why the engine refused a design; empty otherwise). Ends in "\n".
std::string HeaderLine(const SweepDescription& s);

// The row of one design; problem is empty for a design the engine calculated.
std::string RowLine(const SweepDescription& s, uint64_t design, const std::vector<double>& values,
                    const FigureValues& figures, const std::string& problem);

// Calculates the row of one design on a working copy of the base design (every varied input is
// rewritten, so the copy can be reused for the next design).
std::string CalculateRow(const SweepDescription& s, uint64_t design, Design& work, FigureCalculator& calc,
                         std::vector<double>& values);

struct RunOptions {
    std::string output;
    Shard shard;
    int threads = 0;  // 0: every core
    // Called by the writing thread once before the first row (with the rows found written) and after
    // each batch of rows: rows done in this share and its total.
    std::function<void(uint64_t done, uint64_t total)> progress;
    uint64_t stopAfter = UINT64_MAX;  // rows to write before stopping (an interruption, for tests)
};

struct RunResult {
    uint64_t designs = 0;  // in this share
    uint64_t resumed = 0;  // rows found already written
    uint64_t written = 0;  // rows written by this run
    uint64_t refused = 0;  // rows whose design the engine refused
};

// Runs the share into options.output. An existing output must hold the header and rows of this
// same share (a partial last row, left by a kill, is cut off); its rows are kept and the run goes
// on after them. Anything else in the way is refused untouched. Throws SweepRunError.
RunResult RunSweep(const SweepDescription& s, const Design& base, const RunOptions& options);

// Joins the shard files of one sweep (in any order) into output, written through a temporary file
// beside it: the bytes a single run writes. Every row is checked against the sweep; a missing,
// repeated, foreign or incomplete row is refused by file and line and nothing is written.
void MergeShards(const SweepDescription& s, const std::vector<std::string>& shardFiles, const std::string& output);

}  // namespace quellon::batch
