// The sweep file: a JSON description of the base design, the inputs to vary and the figures to
// report, and for an optimisation the figure to maximise or minimise and bounds on others.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "batch/design_inputs.h"
#include "batch/figures.h"

namespace quellon::batch {

// A refused sweep file; what() names the faulty entry ("inputs[1].steps: must be a whole number
// from 1 to 1000000").
struct SweepFileError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct SweepInput {
    InputPath path;
    std::vector<double> values;  // the grid, in order
    bool isRange = false;        // given as from/to (the optimiser needs this)
    double from = 0, to = 0;
    bool logScale = false;
};

struct Bound {
    Figure figure{};
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

struct SweepDescription {
    std::string basePath;  // resolved against the sweep file's folder
    std::vector<SweepInput> inputs;
    std::vector<Figure> figures;  // the columns after the inputs
    int frequencyPoints = 0;      // 0: the base design's own
    int timePoints = 0;           // 0: the base design's own
    // Optimisation only.
    bool hasObjective = false;
    Figure objective{};
    bool maximize = true;
    std::vector<Bound> bounds;
    int evaluations = 400;
    std::string designOutput;  // resolved against the sweep file's folder; may be empty

    // Number of designs of the full grid (product of the inputs' value counts).
    uint64_t DesignCount() const;
    // The input values of design number index; the last input varies fastest.
    void ValuesOf(uint64_t index, std::vector<double>& values) const;
    bool NeedsPulse() const;
};

constexpr uint64_t kMaxDesigns = uint64_t(1) << 40;
constexpr int kMaxValuesPerInput = 1000000;

// Reads the description from JSON text. folder resolves relative paths. Throws SweepFileError.
SweepDescription ParseSweepDescription(std::string_view json, const std::string& folder);
// Reads the file (at most 16 MB). Throws SweepFileError naming the file when it cannot be read.
SweepDescription ReadSweepFile(const std::string& path);

// Checks what a sweep needs beyond an optimisation: a grid, i.e. values or steps for every input.
// Throws SweepFileError naming the entry ("inputs[1].steps: missing ...").
void CheckSweepable(const SweepDescription& s);

// Checks every input against the base design (layers and network rows that exist) and applies the
// frequency and time point counts. Throws SweepFileError naming the entry.
void PrepareBase(const SweepDescription& s, Design& base);

// Loads and prepares the base design file named by the description. Throws SweepFileError with the
// reader's reports when the file cannot be read.
void LoadBase(const SweepDescription& s, Design& base);

}  // namespace quellon::batch
