// Sweeps: the grid in its fixed order, the figures against theory, shards that merge into the
// single run's bytes, interrupted runs that resume, and sweep files refused by entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "batch/sweep_file.h"
#include "batch/sweep_run.h"
#include "batch_fixtures.h"

namespace quellon::batch {
namespace {

using test::ScratchDir;
using test::Slurp;
using test::Spit;

struct Loaded {
    SweepDescription desc;
    std::unique_ptr<Design> base = std::make_unique<Design>();
};

// Writes the base design and the sweep file into dir and reads them as the command does.
Loaded Load(const ScratchDir& dir, const std::string& json) {
    batchtest::WriteBase(dir.File("base.dat"));
    Spit(dir.File("sweep.json"), json);
    Loaded l;
    l.desc = ReadSweepFile(dir.File("sweep.json"));
    LoadBase(l.desc, *l.base);
    return l;
}

const char* kTwoInputs = R"({
  "base": "base.dat",
  "inputs": [
    {"name": "face[1].thickness_wl", "values": [0.2, 0.25, 0.3]},
    {"name": "load.front_mrayl", "from": 1.0, "to": 2.0, "steps": 4},
    {"name": "piezo[1].kt", "values": [0.45, 0.51]}
  ]
})";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        out.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return out;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> out;
    size_t at = 0;
    for (;;) {
        const size_t c = line.find(',', at);
        out.push_back(line.substr(at, c - at));
        if (c == std::string::npos) return out;
        at = c + 1;
    }
}

std::string RunTo(const Loaded& l, const std::string& path, Shard shard = {}, int threads = 2,
                  uint64_t stopAfter = UINT64_MAX) {
    RunOptions o;
    o.output = path;
    o.shard = shard;
    o.threads = threads;
    o.stopAfter = stopAfter;
    RunSweep(l.desc, *l.base, o);
    return Slurp(path);
}

// A sweep over the thickness of a single matching layer of the optimum impedance (Zp ZL^2)^(1/3)
// finds its widest -6 dB band where the layer is a quarter wavelength at the band's centre, as the
// quarter-wave transformer theory predicts, within one grid step; for every pair of terminations.
TEST(BatchSweep, QuarterWaveLayerGivesTheWidestBand) {
    ScratchDir dir;
    const Loaded l = Load(dir, R"({"base": "base.dat",
        "inputs": [{"name": "xmtr_z", "values": [1, 50]}, {"name": "rcvr_z", "values": [50, 1e6]},
                   {"name": "face[1].thickness_wl", "from": 0.1, "to": 0.4, "steps": 31}],
        "figures": ["bandwidth_6db_percent", "centre_frequency_hz", "pulse_length_20db_s"]})");
    const auto lines = Lines(RunTo(l, dir.File("out.csv")));
    ASSERT_EQ(lines.size(), 1 + 4 * 31u);
    EXPECT_EQ(lines[0],
              "xmtr_z,rcvr_z,face[1].thickness_wl,bandwidth_6db_percent,centre_frequency_hz,pulse_length_20db_s,"
              "design,problem");
    const double step = 0.01;
    for (int group = 0; group < 4; ++group) {
        SCOPED_TRACE(lines[1 + group * 31]);
        double bestBw = 0, bestWl = 0, bestCentre = 0, pulseAtBest = 0, thinPulse = 0;
        for (int i = 0; i < 31; ++i) {
            const auto f = Fields(lines[1 + group * 31 + i]);
            ASSERT_EQ(f.size(), 8u);
            EXPECT_EQ(f[6], std::to_string(group * 31 + i));
            EXPECT_EQ(f[7], "");
            EXPECT_NEAR(std::stod(f[2]), 0.1 + i * step, 1e-15);
            EXPECT_LE(f[2].size(), 4u) << "the grid values are the short decimals: " << f[2];
            const double bw = std::stod(f[3]);
            if (i == 0) thinPulse = std::stod(f[5]);
            if (bw > bestBw) {
                bestBw = bw;
                bestWl = std::stod(f[2]);
                bestCentre = std::stod(f[4]);
                pulseAtBest = std::stod(f[5]);
            }
        }
        // The thickness in wavelengths at the centre frequency instead of the design frequency.
        const double scale = bestCentre / batchtest::kDesignHz;
        EXPECT_NEAR(bestWl * scale, 0.25, step * scale);
        EXPECT_GT(bestBw, 30.0);
        EXPECT_LT(pulseAtBest, thinPulse);  // the wider band rings for less time
    }
}

// Inputs vary in a fixed order, the last fastest; the values are the written ends exactly.
TEST(BatchSweep, RowsFollowTheGridOrderLastInputFastest) {
    ScratchDir dir;
    const Loaded l = Load(dir, kTwoInputs);
    ASSERT_EQ(l.desc.DesignCount(), 24u);
    const auto lines = Lines(RunTo(l, dir.File("out.csv")));
    ASSERT_EQ(lines.size(), 25u);
    const std::vector<std::string> want[] = {
        {"0.2", "1", "0.45"}, {"0.2", "1", "0.51"}, {"0.2", "1.33333333333333", "0.45"}};
    for (size_t r = 0; r < 3; ++r) {
        const auto f = Fields(lines[r + 1]);
        EXPECT_EQ(std::vector<std::string>(f.begin(), f.begin() + 3), want[r]);
    }
    EXPECT_EQ(Fields(lines[24])[0], "0.3");
    EXPECT_EQ(Fields(lines[24])[1], "2");
}

// Shards in any order merge into the single run's bytes; the thread count never changes a byte.
TEST(BatchSweep, ShardedAndMergedEqualsOneRun) {
    ScratchDir dir;
    const Loaded l = Load(dir, kTwoInputs);
    const std::string single = RunTo(l, dir.File("single.csv"), {}, 2);
    EXPECT_EQ(RunTo(l, dir.File("one-thread.csv"), {}, 1), single);
    for (int n : {1, 5, 30}) {  // 30 shards: some hold no design at all
        SCOPED_TRACE(n);
        std::vector<std::string> files;
        for (int i = n; i >= 1; --i) {
            files.push_back(dir.File("s" + std::to_string(i) + "-" + std::to_string(n) + ".csv"));
            RunTo(l, files.back(), {i, n}, 1);
        }
        MergeShards(l.desc, files, dir.File("merged.csv"));
        EXPECT_EQ(Slurp(dir.File("merged.csv")), single);
    }
}

// A broken set of shards is refused by file and line, and the output stays as it was.
TEST(BatchSweep, MergeRefusesIncompleteForeignOrRepeatedShards) {
    ScratchDir dir;
    const Loaded l = Load(dir, kTwoInputs);
    const std::string a = dir.File("a.csv"), b = dir.File("b.csv"), out = dir.File("merged.csv");
    RunTo(l, a, {1, 2});
    RunTo(l, b, {2, 2});
    const std::string goodB = Slurp(b);
    Spit(out, "keep me\n");
    struct Case {
        const char* what;
        std::string bContent;
        std::vector<std::string> files;
        std::string message;
    };
    const std::string lastRow = goodB.substr(goodB.rfind('\n', goodB.size() - 2) + 1);
    const Case cases[] = {
        {"a shard missing", goodB, {a}, "design 1 is in none of the shard files"},
        {"a shard given twice", goodB, {a, b, b}, "b.csv, line 2: design 1 is also in"},
        {"a cut row", goodB.substr(0, goodB.size() - 5), {a, b}, "b.csv, line 13: the row is incomplete"},
        {"another header", "x,y\n" + goodB.substr(goodB.find('\n') + 1), {a, b}, "b.csv, line 1: the header"},
        {"a changed input", goodB.substr(0, goodB.size() - lastRow.size()) + "9" + lastRow, {a, b},
         "b.csv, line 13: not a row of this sweep"},
        {"an empty file", "", {a, b}, "b.csv: the shard file is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Spit(b, c.bContent);
        try {
            MergeShards(l.desc, c.files, out);
            ADD_FAILURE() << "merged";
        } catch (const SweepRunError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Slurp(out), "keep me\n");
    }
}

// An interrupted run, resumed with the same output, equals one run: rows already written are
// kept, a row cut by a kill is written again whole, nothing is written twice.
TEST(BatchSweep, InterruptedAndResumedRunEqualsOneRun) {
    ScratchDir dir;
    const Loaded l = Load(dir, kTwoInputs);
    const std::string single = RunTo(l, dir.File("single.csv"));
    const std::string out = dir.File("out.csv");

    RunTo(l, out, {}, 2, 7);
    EXPECT_EQ(Lines(Slurp(out)).size(), 8u);
    RunTo(l, out, {}, 2, 5);
    EXPECT_EQ(Lines(Slurp(out)).size(), 13u);
    EXPECT_EQ(RunTo(l, out), single);
    EXPECT_EQ(RunTo(l, out), single);  // a finished file is left as it is

    // Killed in the middle of a row, or of the header.
    for (size_t cut : {single.size() - 3, single.find('\n') + 40, size_t(10), size_t(0)}) {
        SCOPED_TRACE(cut);
        Spit(out, single.substr(0, cut));
        EXPECT_EQ(RunTo(l, out), single);
    }

    // A shard resumes in its own file too.
    const std::string shard = dir.File("shard.csv");
    RunTo(l, shard, {2, 3}, 1, 3);
    const std::string shardAll = RunTo(l, dir.File("shard-all.csv"), {2, 3}, 1);
    EXPECT_EQ(RunTo(l, shard, {2, 3}, 2), shardAll);
}

// An output that holds anything but this sweep's rows is refused and left untouched.
TEST(BatchSweep, ForeignOutputIsRefusedUntouched) {
    ScratchDir dir;
    const Loaded l = Load(dir, kTwoInputs);
    const std::string single = RunTo(l, dir.File("single.csv"));
    const std::string shard = RunTo(l, dir.File("shard.csv"), {1, 2});
    const std::string out = dir.File("out.csv");
    const std::pair<std::string, std::string> cases[] = {
        {"name,age\nBob,42\n", "header is not this sweep's"},
        {single.substr(0, single.find('\n') + 1) + "0.2,1,0.51,oops\n", "line 2: not a row of this sweep"},
        {shard, "line 3: not a row of this sweep and share"},  // another share's rows
        {single + single.substr(single.find('\n') + 1, 40) + "\n", "more rows than the share holds"},
    };
    for (const auto& [content, message] : cases) {
        SCOPED_TRACE(message);
        Spit(out, content);
        try {
            RunTo(l, out, {}, 1);
            ADD_FAILURE() << "ran";
        } catch (const SweepRunError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Slurp(out), content);
    }
}

// A design the engine cannot calculate gets its row with empty figures and the reason; the sweep
// goes on and the file stays well formed.
TEST(BatchSweep, RefusedDesignKeepsItsRowWithTheReason) {
    ScratchDir dir;
    const Loaded l = Load(dir, R"({"base": "base.dat", "time_points": 128,
        "figures": ["insertion_loss_db", "pulse_length_20db_s"],
        "inputs": [{"name": "rcvr_z", "values": [50, 1000]}]})");
    const auto lines = Lines(RunTo(l, dir.File("out.csv")));
    ASSERT_EQ(lines.size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        const auto f = Fields(lines[i]);
        ASSERT_EQ(f.size(), 5u) << lines[i];
        EXPECT_EQ(f[1], "");
        EXPECT_EQ(f[2], "");
        EXPECT_EQ(f[4], "the time record of 128 points cannot hold the pulse of 201 frequency points");
    }
}

// Two runs into one output would interleave their rows: the second is refused while the first
// holds the file; a refused new output is not left behind.
TEST(BatchSweep, OneRunAtATimePerOutput) {
    ScratchDir dir;
    const Loaded l = Load(dir, kTwoInputs);
    const std::string out = dir.File("out.csv");
    RunOptions o;
    o.output = out;
    o.threads = 1;
    o.stopAfter = 3;
    bool refused = false;
    o.progress = [&](uint64_t, uint64_t) {
        if (refused) return;
        RunOptions other = o;
        other.progress = nullptr;
        try {
            RunSweep(l.desc, *l.base, other);
        } catch (const SweepRunError& e) {
            refused = std::string(e.what()) == "another run is writing " + out;
        }
    };
    RunSweep(l.desc, *l.base, o);
    EXPECT_TRUE(refused);
    EXPECT_EQ(Lines(Slurp(out)).size(), 4u);
    o.progress = nullptr;
    o.output = dir.File("folder");
    std::filesystem::create_directory(o.output);
    EXPECT_THROW(RunSweep(l.desc, *l.base, o), SweepRunError);
}

TEST(BatchSweep, ShardTextsAreCheckedStrictly) {
    const std::pair<const char*, bool> cases[] = {
        {"1/1", true}, {"3/4", true}, {"0/4", false}, {"5/4", false}, {"1/0", false},
        {"1/", false}, {"/2", false}, {"1/2x", false}, {"-1/2", false}, {"1 /2", false}, {"", false},
    };
    for (const auto& [text, ok] : cases) {
        Shard s;
        EXPECT_EQ(ParseShard(text, s), ok) << text;
    }
    const Shard s{3, 4};
    EXPECT_EQ(s.DesignsIn(10), 2u);  // designs 2 and 6
    EXPECT_EQ(s.DesignsIn(2), 0u);
    EXPECT_EQ(s.DesignAt(1), 6u);
}

}  // namespace
}  // namespace quellon::batch
