// Reads sweep files: every entry is checked, and a faulty one is refused by name before any work.
#include "batch/sweep_file.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "model/design_file.h"
#include "model/session.h"
#include "util/host.h"

namespace quellon::batch {

namespace {

using nlohmann::json;

// 16 << 20 bytes, i.e. 16 MiB.
constexpr size_t kMaxSweepFileBytes = size_t(16) << 20;

[[noreturn]] void Fail(const std::string& entry, const std::string& why) {
    throw SweepFileError(entry + ": " + why);
}

// At the top level the entry is empty, so the error names the bare key; an unknown key "step"
// inside inputs[0] is reported as "inputs[0].step: unknown entry".
void OnlyKeys(const json& j, const std::string& entry, std::initializer_list<const char*> keys) {
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : keys) known = known || it.key() == k;
        if (!known) Fail(entry.empty() ? it.key() : entry + "." + it.key(), "unknown entry");
    }
}

// JSON integers are also taken and read as doubles.
double Number(const json& j, const std::string& entry) {
    if (!j.is_number()) Fail(entry, "must be a number");
    const double v = j.get<double>();
    if (!std::isfinite(v)) Fail(entry, "must be a finite number");
    return v;
}

// The test runs on the double, so 3.0 passes and 3.5 fails; writing !(v >= lo && v <= hi) also
// refuses NaN, and a steps of 0 gets the message "must be a whole number from 1 to 1000000".
long Whole(const json& j, const std::string& entry, long lo, long hi) {
    const std::string range = "must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    if (!j.is_number()) Fail(entry, range);
    const double v = j.get<double>();
    if (!(v >= lo && v <= hi) || v != std::floor(v)) Fail(entry, range);
    return static_cast<long>(v);
}

std::string Text(const json& j, const std::string& entry) {
    if (!j.is_string()) Fail(entry, "must be a text");
    return j.get<std::string>();
}

Figure FigureNamed(const json& j, const std::string& entry) {
    const std::string name = Text(j, entry);
    Figure f;
    if (!FigureByName(name, f)) Fail(entry, "unknown figure \"" + name + "\"");
    return f;
}

// Absolute paths are kept; relative ones are joined to folder unless it is empty, and
// lexically_normal tidies the text without touching the disk, e.g. a/./b/../c becomes a/c.
std::string Resolve(const std::string& folder, const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_relative() && !folder.empty()) p = std::filesystem::path(folder) / p;
    return p.lexically_normal().string();
}

// An input is either a list of values or a range from, to and, for a sweep, steps; the entry text
// is carried down so every error names its exact place.
SweepInput ReadInput(const json& j, const std::string& entry) {
    if (!j.is_object()) Fail(entry, "must be an object with a name and values, or a name, from, to and steps");
    OnlyKeys(j, entry, {"name", "values", "from", "to", "steps", "scale"});
    SweepInput in;
    if (!j.contains("name")) Fail(entry + ".name", "missing");
    std::string why;
    if (!ParseInputPath(Text(j["name"], entry + ".name"), in.path, why)) Fail(entry + ".name", why);
    const bool list = j.contains("values");
    // Giving only "scale" already counts as the range form.
    const bool range = j.contains("from") || j.contains("to") || j.contains("steps") || j.contains("scale");
    // list == range refuses both forms at once and neither.
    if (list == range) Fail(entry, "give either values or from, to and steps");
    if (list) {
        const json& v = j["values"];
        if (!v.is_array() || v.empty()) Fail(entry + ".values", "must be a list of one or more numbers");
        if (v.size() > size_t(kMaxValuesPerInput))
            Fail(entry + ".values", "holds more than " + std::to_string(kMaxValuesPerInput) + " values");
        for (size_t i = 0; i < v.size(); ++i) {
            const std::string e = entry + ".values[" + std::to_string(i) + "]";
            in.values.push_back(Number(v[i], e));
            // Each value is checked against what the input path takes, and a failure names its
            // element, e.g. inputs[0].values[2].
            const std::string bad = CheckInputValue(in.path, in.values.back());
            if (!bad.empty()) Fail(e, bad);
        }
        return in;
    }
    // Only the range form sets isRange, so a list-form input has no from and to.
    in.isRange = true;
    for (const char* k : {"from", "to"})
        if (!j.contains(k)) Fail(entry + "." + k, "missing");
    in.from = Number(j["from"], entry + ".from");
    in.to = Number(j["to"], entry + ".to");
    for (const auto& [key, v] : {std::pair{"from", in.from}, std::pair{"to", in.to}}) {
        const std::string bad = CheckInputValue(in.path, v);
        if (!bad.empty()) Fail(entry + "." + key, bad);
    }
    if (j.contains("scale")) {
        const std::string scale = Text(j["scale"], entry + ".scale");
        if (scale != "linear" && scale != "log") Fail(entry + ".scale", "must be \"linear\" or \"log\"");
        in.logScale = scale == "log";
        // A log scale takes the log of both ends, so both must be above 0.
        if (in.logScale && !(in.from > 0 && in.to > 0)) Fail(entry + ".scale", "a log scale needs from and to above 0");
    }
    // A missing steps gives 0.
    const long steps = j.contains("steps") ? Whole(j["steps"], entry + ".steps", 1, kMaxValuesPerInput) : 0;
    // values stays empty here, which CheckSweepable refuses when the file is used for a sweep.
    if (steps == 0) return in;  // the optimiser's form: a range without a grid
    if (steps == 1 && in.from != in.to) Fail(entry + ".steps", "one step needs from equal to to");
    for (long i = 0; i < steps; ++i) {
        // t runs evenly from 0 to 1: from 0.1, to 0.2 and 3 steps give 0.1, 0.15, 0.2; on a log
        // scale from 1 to 100 in 3 steps gives 1, 10, 100, as the middle point is the mean of the
        // logs.
        const double t = steps == 1 ? 0.0 : double(i) / double(steps - 1);
        double v = in.logScale ? std::exp(std::log(in.from) + t * (std::log(in.to) - std::log(in.from)))
                               : in.from + t * (in.to - in.from);
        // Inner points to 15 significant digits (0.11, not 0.11000000000000001); the ends exactly as written.
        char buf[32];
        // to_chars and then from_chars round the value to 15 significant digits.
        const auto written = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
        std::from_chars(buf, written.ptr, v);
        // Setting the ends after the rounding makes them exactly from and to; with one step both
        // lines run, and from, which equals to, is kept.
        if (i == steps - 1) v = in.to;
        if (i == 0) v = in.from;
        in.values.push_back(v);
    }
    return in;
}

}  // namespace

// The product of the value counts; no inputs give 0 rather than 1, and an input still holding no
// values also makes it 0.
uint64_t SweepDescription::DesignCount() const {
    uint64_t n = 1;
    for (const auto& in : inputs) n *= in.values.size();
    return inputs.empty() ? 0 : n;
}

// Splits index as a mixed-radix number with the last input as the lowest digit: for counts 2 and
// 3, index 4 gives 4 % 3 = 1 for the last input, then 1 % 2 = 1 for the first. Every input needs
// values, as CheckSweepable makes sure.
void SweepDescription::ValuesOf(uint64_t index, std::vector<double>& values) const {
    values.resize(inputs.size());
    for (size_t k = inputs.size(); k-- > 0;) {
        const uint64_t m = inputs[k].values.size();
        values[k] = inputs[k].values[index % m];
        index /= m;
    }
}

// True when the pulse length appears anywhere: in the columns, in a bound or as the objective.
bool SweepDescription::NeedsPulse() const {
    for (Figure f : figures)
        if (f == Figure::PulseLength20dB) return true;
    for (const Bound& b : bounds)
        if (b.figure == Figure::PulseLength20dB) return true;
    return hasObjective && objective == Figure::PulseLength20dB;
}

// Entries are checked in a fixed order, and the first refusal is thrown with the name of its
// entry.
SweepDescription ParseSweepDescription(std::string_view text, const std::string& folder) {
    json j;
    try {
        // Parse errors from the JSON library are turned into SweepFileError, so callers catch one
        // type only.
        j = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
        throw SweepFileError(std::string("the file is not valid JSON: ") + e.what());
    }
    if (!j.is_object()) throw SweepFileError("the file must hold one JSON object");
    OnlyKeys(j, "", {"base", "inputs", "figures", "frequency_points", "time_points", "maximize", "minimize",
                     "bounds", "evaluations", "design_output", "comment"});
    SweepDescription s;
    if (!j.contains("base")) Fail("base", "missing (the design file to start from)");
    const std::string base = Text(j["base"], "base");
    if (base.empty()) Fail("base", "must name a design file");
    s.basePath = Resolve(folder, base);

    if (!j.contains("inputs")) Fail("inputs", "missing");
    const json& inputs = j["inputs"];
    if (!inputs.is_array() || inputs.empty()) Fail("inputs", "must be a list of one or more inputs");
    // At most 64 inputs.
    if (inputs.size() > 64) Fail("inputs", "more than 64 inputs");
    uint64_t count = 1;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const std::string entry = "inputs[" + std::to_string(i) + "]";
        s.inputs.push_back(ReadInput(inputs[i], entry));
        // Two inputs naming the same path text are refused, and the error points back to the
        // earlier one.
        for (size_t k = 0; k < i; ++k)
            if (s.inputs[k].path.text == s.inputs[i].path.text)
                Fail(entry + ".name", "\"" + s.inputs[i].path.text + "\" is already varied by inputs[" + std::to_string(k) + "]");
        // A range without steps counts as 1. The test divides before it multiplies, so count never
        // overflows: 2^20 then 2^20 values reach exactly 2^40, and a further input with 2 values
        // is refused because 2^40 > 2^39.
        const uint64_t m = std::max<uint64_t>(s.inputs[i].values.size(), 1);
        if (count > kMaxDesigns / m) Fail(entry, "the sweep would hold more than 2^40 designs");
        count *= m;
    }

    if (j.contains("figures")) {
        const json& f = j["figures"];
        if (!f.is_array() || f.empty()) Fail("figures", "must be a list of one or more figure names");
        for (size_t i = 0; i < f.size(); ++i) {
            const std::string entry = "figures[" + std::to_string(i) + "]";
            const Figure fig = FigureNamed(f[i], entry);
            for (Figure g : s.figures)
                if (g == fig) Fail(entry, "\"" + std::string(FigureName(fig)) + "\" is listed twice");
            s.figures.push_back(fig);
        }
    } else {
        // With no list given, every figure becomes a column.
        s.figures = AllFigures();
    }
    if (j.contains("frequency_points"))
        s.frequencyPoints = int(Whole(j["frequency_points"], "frequency_points", 2, kMaxFreqPoints));
    if (j.contains("time_points")) {
        s.timePoints = int(Whole(j["time_points"], "time_points", 2, kWfmCap));
        // x & (x - 1) is zero only when x is a power of two: 1024 passes, while 1000 leaves 992
        // and is refused.
        if ((s.timePoints & (s.timePoints - 1)) != 0) Fail("time_points", "must be a power of two");
    }

    // Giving both is reported under minimize.
    if (j.contains("maximize") && j.contains("minimize")) Fail("minimize", "give either maximize or minimize");
    for (const char* k : {"maximize", "minimize"})
        if (j.contains(k)) {
            s.hasObjective = true;
            // The key that is present fixes the direction; as at most one is present, the loop
            // sets the objective at most once.
            s.maximize = std::string(k) == "maximize";
            s.objective = FigureNamed(j[k], k);
        }
    if (j.contains("bounds")) {
        const json& b = j["bounds"];
        // An empty list of bounds is accepted.
        if (!b.is_array()) Fail("bounds", "must be a list of bounds");
        for (size_t i = 0; i < b.size(); ++i) {
            const std::string entry = "bounds[" + std::to_string(i) + "]";
            if (!b[i].is_object()) Fail(entry, "must be an object with a figure and a min or a max");
            OnlyKeys(b[i], entry, {"figure", "min", "max"});
            if (!b[i].contains("figure")) Fail(entry + ".figure", "missing");
            Bound bound;
            bound.figure = FigureNamed(b[i]["figure"], entry + ".figure");
            // A side that is left out stays infinite; min equal to max is accepted and pins the
            // figure.
            if (!b[i].contains("min") && !b[i].contains("max")) Fail(entry, "give a min, a max or both");
            if (b[i].contains("min")) bound.min = Number(b[i]["min"], entry + ".min");
            if (b[i].contains("max")) bound.max = Number(b[i]["max"], entry + ".max");
            if (bound.min > bound.max) Fail(entry, "min is above max");
            s.bounds.push_back(bound);
        }
    }
    // Between 10 and 1000000 evaluations.
    if (j.contains("evaluations")) s.evaluations = int(Whole(j["evaluations"], "evaluations", 10, 1000000));
    if (j.contains("design_output")) {
        const std::string out = Text(j["design_output"], "design_output");
        if (out.empty()) Fail("design_output", "must name a file");
        s.designOutput = Resolve(folder, out);
    }
    // The comment is checked only for its type and is otherwise ignored.
    if (j.contains("comment") && !j["comment"].is_string()) Fail("comment", "must be a text");
    return s;
}

// The error_code overloads keep filesystem errors from throwing here, so a missing path gets the
// sweep file message instead.
SweepDescription ReadSweepFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) throw SweepFileError(path + ": no such sweep file");
    if (std::filesystem::file_size(path, ec) > kMaxSweepFileBytes) throw SweepFileError(path + ": the file is larger than 16 MB");
    std::ifstream f(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(f)), {});
    // Any stream failure other than reaching the end of the file counts as unreadable.
    if (!f && !f.eof()) throw SweepFileError(path + ": the file cannot be read");
    try {
        // Relative paths inside the file are resolved against the file's own folder, and every
        // refusal is prefixed with the file's path.
        return ParseSweepDescription(text, std::filesystem::path(path).parent_path().string());
    } catch (const SweepFileError& e) {
        throw SweepFileError(path + ": " + e.what());
    }
}

// Only the first input without values is reported.
void CheckSweepable(const SweepDescription& s) {
    for (size_t i = 0; i < s.inputs.size(); ++i)
        if (s.inputs[i].values.empty())
            Fail("inputs[" + std::to_string(i) + "].steps", "missing (a sweep needs the number of values of a range)");
}

// The counts are set before the inputs are checked against the design, so CheckInputAgainst sees
// the design as the sweep will use it.
void PrepareBase(const SweepDescription& s, Design& base) {
    if (s.frequencyPoints > 0 && s.frequencyPoints != base.NumFreqPoints) {
        // Load tables and dispersion data are given point by point on the design's own grid.
        if (IsTrue(base.ZFrontComplex) || IsTrue(base.ZBackComplex))
            Fail("frequency_points", "the base design's complex load tables hold its own " +
                                         std::to_string(base.NumFreqPoints) + " points; leave the count as it is");
        if (IsTrue(base.VelDispPiezo) || IsTrue(base.VelDispFace) || IsTrue(base.VelDispBack))
            Fail("frequency_points", "the base design's velocity dispersion data hold its own " +
                                         std::to_string(base.NumFreqPoints) + " points; leave the count as it is");
    }
    // A count of 0 keeps the base design's own.
    if (s.frequencyPoints > 0) base.NumFreqPoints = s.frequencyPoints;
    if (s.timePoints > 0) base.NumTimePoints = s.timePoints;
    for (size_t i = 0; i < s.inputs.size(); ++i) {
        const std::string why = CheckInputAgainst(s.inputs[i].path, base);
        if (!why.empty()) Fail("inputs[" + std::to_string(i) + "].name", "\"" + s.inputs[i].path.text + "\": " + why);
    }
    if (s.frequencyPoints > 0) {
        // The effective loads cover the new grid: rebuild them from the media.
        InputPath p;
        std::string why;
        ParseInputPath("load.front_mrayl", p, why);
        // Writes the design's present front load back through ApplyInputs, scaled by 1e-6 into the
        // unit of the load.front_mrayl path, so the front load value itself stays as it was.
        ApplyInputs({p}, {base.ZLoadFront * 1e-6}, base);
    }
}

// Reads the design through a Session on a ScriptedHost that does not fail on unexpected prompts;
// the messages the host collects are added to the error, then the design is copied out and
// prepared.
void LoadBase(const SweepDescription& s, Design& base) {
    ScriptedHost host;
    host.failOnUnexpected = false;
    auto session = std::make_unique<Session>(host);
    if (!ReadDesignFile(*session, s.basePath)) {
        std::string why = "base: the design file " + s.basePath + " cannot be read";
        for (const auto& b : host.boxes) why += "; " + b.text;
        throw SweepFileError(why);
    }
    base = session->design;
    PrepareBase(s, base);
}

}  // namespace quellon::batch
