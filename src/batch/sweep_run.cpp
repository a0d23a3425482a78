// Sweep rows in order on a pool of threads, resuming an interrupted output, and merging shards.
#include "batch/sweep_run.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

#include "util/error.h"

namespace quellon::batch {

namespace {

[[noreturn]] void RunFail(const std::string& why) { throw SweepRunError(why); }

std::string SystemError() { return std::strerror(errno); }

// The engine's reason as one CSV field: no separators, quotes or line ends.
std::string ProblemField(std::string t) {
    for (char& c : t) {
        // Commas become semicolons, double quotes single quotes, and line ends and tabs spaces:
        // "a,b\n" becomes "a;b ".
        if (c == ',' || c == ';') c = ';';
        else if (c == '"') c = '\'';
        else if (c == '\n' || c == '\r' || c == '\t') c = ' ';
    }
    return t;
}

// Each value is followed by a comma, so the result is exactly the start of a row, up to its first
// figure.
std::string InputFields(const std::vector<double>& values) {
    std::string out;
    for (double v : values) {
        out += NumberField(v);
        out += ',';
    }
    return out;
}

// The input columns, the figure columns, then design and problem.
size_t FieldCount(const SweepDescription& s) { return s.inputs.size() + s.figures.size() + 2; }

// Checks a complete row (no line end) of design number design: the inputs the sweep gives it and
// its number in the right place. Returns an empty text when it is one, else what is wrong.
std::string CheckRow(const SweepDescription& s, std::string_view line, uint64_t design, std::vector<double>& values) {
    s.ValuesOf(design, values);
    const std::string prefix = InputFields(values);
    // The inputs are formatted again from the design number and compared byte for byte, which
    // works because NumberField always writes the same text for the same value.
    if (line.substr(0, prefix.size()) != prefix) return "its inputs are not those of design " + std::to_string(design);
    // Counting commas gives the field count because ProblemField strips commas and numbers never
    // hold one: 2 inputs and 3 figures give 7 fields and 6 commas.
    size_t commas = static_cast<size_t>(std::count(line.begin(), line.end(), ','));
    if (commas + 1 != FieldCount(s)) return "it has " + std::to_string(commas + 1) + " fields instead of " + std::to_string(FieldCount(s));
    const size_t last = line.rfind(',');
    const size_t before = line.rfind(',', last - 1);
    const std::string_view number = line.substr(before + 1, last - before - 1);
    if (number != std::to_string(design)) return "its design number is not " + std::to_string(design);
    return {};
}

// Reads the design number (the field before the last) of a complete row; false if there is none.
bool DesignNumberOf(std::string_view line, uint64_t& design) {
    const size_t last = line.rfind(',');
    if (last == std::string_view::npos || last == 0) return false;
    const size_t before = line.rfind(',', last - 1);
    const size_t from = before == std::string_view::npos ? 0 : before + 1;
    const char* b = line.data() + from;
    const char* e = line.data() + last;
    if (b == e) return false;
    auto [p, ec] = std::from_chars(b, e, design);
    return ec == std::errc() && p == e;
}

// Loops over partial writes and retries on EINTR; any other error, or a write of zero bytes,
// throws.
void WriteAll(int fd, const std::string& bytes, const std::string& path) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) RunFail("cannot write " + path + ": " + SystemError());
        done += static_cast<size_t>(n);
    }
}

// Owns one descriptor and closes it on scope exit; release hands it back so the caller can close
// it and check the result.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release() {
        int f = fd_;
        fd_ = -1;
        return f;
    }

private:
    int fd_;
};

// Finds how many rows of the share the output holds and cuts a partial last row. Returns the
// number of complete rows; creates the file with its header when it does not exist.
uint64_t PrepareOutput(const SweepDescription& s, const Shard& shard, const std::string& path, uint64_t designs) {
    const std::string header = HeaderLine(s);
    std::error_code ec;
    // UINT64_MAX means "start the file afresh"; it is returned both for a new file and for one
    // holding no complete header.
    if (!std::filesystem::exists(path, ec)) return UINT64_MAX;  // a new file
    if (!std::filesystem::is_regular_file(path, ec)) RunFail(path + " is not a regular file");
    std::ifstream in(path, std::ios::binary);
    if (!in) RunFail("cannot read " + path);
    std::string line;
    uint64_t good = 0;  // bytes of complete, checked lines
    uint64_t rows = 0;
    bool sawHeader = false;
    std::vector<double> values;
    while (std::getline(in, line)) {
        // getline hands back the text of a last line that lacks its newline and sets eof; the loop
        // stops and leaves that text in line for the header check and the cut.
        if (in.eof()) break;  // no line end: a partial line, cut below
        if (!sawHeader) {
            if (line + "\n" != header)
                RunFail(path + " holds other results (its header is not this sweep's); choose another output file");
            sawHeader = true;
        } else {
            if (rows >= designs)
                RunFail(path + ", line " + std::to_string(rows + 2) + ": more rows than the share holds");
            // Row r of the file must be the share's r-th design, the order in which RunSweep
            // writes them.
            const std::string why = CheckRow(s, line, shard.DesignAt(rows), values);
            if (!why.empty())
                RunFail(path + ", line " + std::to_string(rows + 2) + ": not a row of this sweep and share (" + why + ")");
            ++rows;
        }
        // good counts the bytes of checked lines with their newlines, so it marks where the cut
        // goes.
        good += line.size() + 1;
    }
    if (!sawHeader) {
        // Killed while the header was written: only a prefix of it may be there.
        if (header.compare(0, line.size(), line) != 0 || line.size() >= header.size())
            RunFail(path + " holds other results (its header is not this sweep's); choose another output file");
    }
    // With three complete rows and half a fourth, the file is cut after the third newline and the
    // run resumes at row 3.
    if (std::filesystem::file_size(path, ec) != good) {
        if (::truncate(path.c_str(), static_cast<off_t>(good)) != 0)
            RunFail("cannot cut the partial last row of " + path + ": " + SystemError());
    }
    return sawHeader ? rows : UINT64_MAX;
}

}  // namespace

// The shard takes designs index-1, index-1+count, and so on below total: total 10 and shard 3/4
// give (10 - 2 + 3) / 4 = 2 designs, numbers 2 and 6; a shard whose first design is past the end
// gets none.
uint64_t Shard::DesignsIn(uint64_t total) const {
    const uint64_t first = uint64_t(index - 1);
    return total > first ? (total - first + uint64_t(count) - 1) / uint64_t(count) : 0;
}

// "3/8" gives {3, 8}; both numbers must fill their side of the slash exactly, so " 3/8" and "3/8x"
// are refused, as is any i outside 1 to n.
bool ParseShard(const std::string& text, Shard& out) {
    const size_t slash = text.find('/');
    if (slash == std::string::npos) return false;
    int i = 0, n = 0;
    const char* b = text.data();
    const char* m = b + slash;
    const char* e = b + text.size();
    auto r1 = std::from_chars(b, m, i);
    auto r2 = std::from_chars(m + 1, e, n);
    if (r1.ec != std::errc() || r1.ptr != m || r2.ec != std::errc() || r2.ptr != e) return false;
    if (n < 1 || n > 100000 || i < 1 || i > n) return false;
    out = {i, n};
    return true;
}

std::string NumberField(double v) {
    // A missing figure (NaN) becomes an empty field.
    if (std::isnan(v)) return {};
    char buf[32];
    // to_chars writes the shortest text that reads back as the same double.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, p) : std::string();
}

std::string HeaderLine(const SweepDescription& s) {
    std::string h;
    for (const auto& in : s.inputs) h += in.path.text + ",";
    for (Figure f : s.figures) h += std::string(FigureName(f)) + ",";
    return h + "design,problem\n";
}

std::string RowLine(const SweepDescription& s, uint64_t design, const std::vector<double>& values,
                    const FigureValues& figures, const std::string& problem) {
    std::string row = InputFields(values);
    for (Figure f : s.figures) {
        // A figure's value is looked up by its enum value.
        row += NumberField(figures[static_cast<int>(f)]);
        row += ',';
    }
    row += std::to_string(design);
    row += ',';
    row += ProblemField(problem);
    row += '\n';
    return row;
}

// work is reused from row to row; only the sweep's inputs are overwritten. A QuellonError becomes
// the row's problem text with empty figures; any other exception leaves the function.
std::string CalculateRow(const SweepDescription& s, uint64_t design, Design& work, FigureCalculator& calc,
                         std::vector<double>& values) {
    s.ValuesOf(design, values);
    FigureValues figures;
    figures.fill(std::nan(""));
    std::string problem;
    try {
        std::vector<InputPath> paths;
        paths.reserve(s.inputs.size());
        for (const auto& in : s.inputs) paths.push_back(in.path);
        ApplyInputs(paths, values, work);
        figures = calc.Calculate(work, s.NeedsPulse());
    } catch (const QuellonError& e) {
        problem = e.description.empty() ? e.what() : e.description;
        figures.fill(std::nan(""));
    }
    return RowLine(s, design, values, figures, problem);
}

// Worker threads compute rows out of order into a map, and this thread writes them to the file in
// position order, so the file always holds a run of complete rows from the start of the share.
RunResult RunSweep(const SweepDescription& s, const Design& base, const RunOptions& o) {
    CheckSweepable(s);
    RunResult result;
    const uint64_t total = s.DesignCount();
    result.designs = o.shard.DesignsIn(total);
    // Another run writing the same output would interleave its rows with ours: one at a time.
    std::error_code ec;
    const bool existed = std::filesystem::exists(o.output, ec);
    if (existed && !std::filesystem::is_regular_file(o.output, ec)) RunFail(o.output + " is not a regular file");
    // O_APPEND makes every write land at the end, after what PrepareOutput has kept.
    Fd fd(::open(o.output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644));
    if (fd.get() < 0) RunFail("cannot open " + o.output + " for writing: " + SystemError());
    // LOCK_NB makes a second run fail at once instead of waiting.
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) RunFail("another run is writing " + o.output);
    uint64_t existing = UINT64_MAX;
    try {
        existing = PrepareOutput(s, o.shard, o.output, result.designs);
    } catch (...) {
        // A file this call created is removed again when preparing it fails.
        if (!existed) ::unlink(o.output.c_str());
        throw;
    }
    const bool fresh = existing == UINT64_MAX;
    result.resumed = fresh ? 0 : existing;
    if (fresh) {
        // An empty file or the prefix of the header left by a kill: start it again.
        if (::ftruncate(fd.get(), 0) != 0) RunFail("cannot write " + o.output + ": " + SystemError());
        WriteAll(fd.get(), HeaderLine(s), o.output);
    }

    const uint64_t start = result.resumed;
    // stopAfter caps this run's rows, and the saturating sum avoids overflow: with start 100,
    // stopAfter 50 and 120 designs, end is 120.
    const uint64_t end = std::min<uint64_t>(result.designs, start > UINT64_MAX - o.stopAfter ? UINT64_MAX : start + o.stopAfter);
    int threads = o.threads > 0 ? o.threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // Never more threads than rows to do, and at least one.
    threads = static_cast<int>(std::min<uint64_t>(threads, std::max<uint64_t>(end - start, 1)));
    // A worker waits to start position k until k < writtenTo + window, which keeps the map of
    // finished rows to about 256 per thread, e.g. 1024 for 4 threads.
    const uint64_t window = 256 * uint64_t(threads);
    constexpr size_t kBatchRows = 32;

    std::mutex m;
    std::condition_variable rowReady, roomFree;
    std::map<uint64_t, std::string> ready;
    uint64_t writtenTo = start;  // positions below are on disk
    bool stop = false;
    std::exception_ptr failure;
    // Hands out positions in increasing order, one per fetch_add, so no two workers compute the
    // same row.
    std::atomic<uint64_t> next{start};

    auto work = [&] {
        try {
            auto design = std::make_unique<Design>(base);
            FigureCalculator calc;
            std::vector<double> values;
            for (;;) {
                const uint64_t k = next.fetch_add(1);
                // Positions past end are never computed, so every worker ends on its own.
                if (k >= end) return;
                {
                    std::unique_lock lock(m);
                    roomFree.wait(lock, [&] { return stop || k < writtenTo + window; });
                    if (stop) return;
                }
                // Position k within the share is mapped to its design number across the whole
                // sweep.
                std::string row = CalculateRow(s, o.shard.DesignAt(k), *design, calc, values);
                bool wake;
                {
                    std::lock_guard lock(m);
                    ready.emplace(k, std::move(row));
                    // The writer takes rows in batches: wake it for a batch, the last row, or
                    // when the window is about to fill, not for every row.
                    wake = ready.size() >= kBatchRows || k + 1 == end || k + threads >= writtenTo + window;
                }
                if (wake) rowReady.notify_one();
            }
        } catch (...) {
            std::lock_guard lock(m);
            if (!failure) failure = std::current_exception();
            stop = true;
            rowReady.notify_all();
            roomFree.notify_all();
        }
    };
    std::vector<std::thread> pool;
    // No threads start when there is nothing left to do, and the writer loop below then does not
    // run either.
    for (int t = 0; t < threads && start < end; ++t) pool.emplace_back(work);

    std::string batch;
    if (o.progress) o.progress(writtenTo, result.designs);  // where this run starts
    try {
        while (writtenTo < end) {
            uint64_t upTo;
            {
                std::unique_lock lock(m);
                // Timed: rows that are ready but fewer than a batch are written at least this often.
                while (!stop && !(ready.count(writtenTo) != 0 && (ready.size() >= kBatchRows || ready.rbegin()->first + 1 == end)))
                    if (rowReady.wait_for(lock, std::chrono::milliseconds(100)) == std::cv_status::timeout &&
                        ready.count(writtenTo) != 0)
                        break;
                if (stop) break;
                batch.clear();
                upTo = writtenTo;
                // Takes the consecutive positions from writtenTo onward and stops at the first
                // gap, so rows are written in order.
                for (auto it = ready.begin(); it != ready.end() && it->first == upTo; it = ready.erase(it), ++upTo) {
                    // A row with an empty problem field ends in ",\n", which a problem text cannot
                    // hold after ProblemField; any other row counts as refused.
                    if (it->second.find(",\n") == std::string::npos) ++result.refused;
                    batch += it->second;
                }
            }
            // The write happens outside the lock, so workers keep computing meanwhile.
            WriteAll(fd.get(), batch, o.output);  // whole rows only
            {
                std::lock_guard lock(m);
                result.written += upTo - writtenTo;
                writtenTo = upTo;
            }
            roomFree.notify_all();
            if (o.progress) o.progress(writtenTo, result.designs);
        }
    } catch (...) {
        std::lock_guard lock(m);
        if (!failure) failure = std::current_exception();
        stop = true;
    }
    {
        std::lock_guard lock(m);
        stop = true;
    }
    roomFree.notify_all();
    for (auto& t : pool) t.join();
    // close's result is checked, since an error it reports is a failed write.
    if (::close(fd.release()) != 0) RunFail("cannot write " + o.output + ": " + SystemError());
    if (failure) std::rethrow_exception(failure);
    return result;
}

// Reads and checks every shard row, refuses duplicates and missing designs, then writes all the
// rows in design order to a temporary file that replaces output at the end.
void MergeShards(const SweepDescription& s, const std::vector<std::string>& files, const std::string& output) {
    CheckSweepable(s);
    const uint64_t total = s.DesignCount();
    const std::string header = HeaderLine(s);
    // All rows are held in memory at once, one slot per design of the sweep.
    std::vector<std::string> rows(total);
    std::vector<int> from(total, -1);
    std::vector<double> values;
    for (size_t f = 0; f < files.size(); ++f) {
        const std::string& path = files[f];
        std::ifstream in(path, std::ios::binary);
        if (!in) RunFail("cannot read the shard file " + path);
        std::string line;
        uint64_t lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            const std::string where = path + ", line " + std::to_string(lineNo);
            // A last line without its newline is a shard that was cut off.
            if (in.eof()) RunFail(where + ": the row is incomplete (the shard did not finish; run it again to resume)");
            if (lineNo == 1) {
                if (line + "\n" != header) RunFail(where + ": the header is not this sweep's");
                continue;
            }
            uint64_t design;
            if (!DesignNumberOf(line, design) || design >= total) RunFail(where + ": no design number of this sweep");
            const std::string why = CheckRow(s, line, design, values);
            if (!why.empty()) RunFail(where + ": not a row of this sweep (" + why + ")");
            // from records which file gave each design, so a duplicate can name both files.
            if (from[design] >= 0)
                RunFail(where + ": design " + std::to_string(design) + " is also in " + files[from[design]]);
            from[design] = static_cast<int>(f);
            rows[design] = line;
        }
        // A file with no lines at all is refused; one holding only the header is accepted.
        if (lineNo == 0) RunFail(path + ": the shard file is empty");
    }
    for (uint64_t k = 0; k < total; ++k)
        if (from[k] < 0) RunFail("design " + std::to_string(k) + " is in none of the shard files (a shard is missing or unfinished)");

    // The temporary file sits next to output, so the rename stays within one file system and
    // output is replaced in one step, never seen half written.
    const std::string temp = output + ".part-" + std::to_string(::getpid());
    {
        Fd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) RunFail("cannot write " + temp + ": " + SystemError());
        try {
            std::string buf = header;
            for (uint64_t k = 0; k < total; ++k) {
                buf += rows[k];
                buf += '\n';
                // The buffer is flushed whenever it passes 1 MiB, so memory use does not double.
                if (buf.size() > (1u << 20)) {
                    WriteAll(fd.get(), buf, temp);
                    buf.clear();
                }
            }
            WriteAll(fd.get(), buf, temp);
            if (::fsync(fd.get()) != 0 || ::close(fd.release()) != 0) RunFail("cannot write " + temp + ": " + SystemError());
        } catch (...) {
            ::unlink(temp.c_str());
            throw;
        }
    }
    std::error_code ec;
    // The error_code overload reports a failed rename here instead of throwing, so the temporary
    // file can be removed first.
    std::filesystem::rename(temp, output, ec);
    if (ec) {
        ::unlink(temp.c_str());
        RunFail("cannot replace " + output + ": " + ec.message());
    }
}

}  // namespace quellon::batch
