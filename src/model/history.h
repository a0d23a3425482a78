// The undo history of the open design: steps that hold only the slices of the design they changed.
//
// The history keeps one copy of the design as it stands at its current point (the baseline). A
// commit compares the design with the baseline and records, for what differs, the values the
// design held before: the texts and numbers as one small slice, and of each large array (complex
// loads, effective loads, dispersion slots, excitation samples, stored responses) only the run of
// points from the first to the last one that changed. A commit that changed nothing adds no step.
// Undo and redo exchange a step's slices with the design's, so each step holds one side only.
//
// The stored responses of a state that the response engine calculated from that state's own inputs
// can be calculated again exactly. Such response slices are kept while they fit a budget; beyond
// it the ones farthest from the current point are dropped, and undo or redo to that state
// calculates them again through the caller's function.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/design.h"

namespace quellon {

// Where a state's stored responses come from.
enum class ResponseOrigin : uint8_t {
    Stored,      // as read from a file, or otherwise not the engine's answer for these inputs
    Calculated,  // the response engine's answer for exactly this state's inputs
    OutOfDate,   // the inputs changed after the responses were calculated or read
};

class History {
public:
    // Calculates the design's stored responses from its inputs, leaving every other field as it
    // was (CalcDateTime too). False when it could not; the design is then unchanged.
    using Recalculate = std::function<bool(Design&)>;

    // A new history for a design just opened or saved: its only state is d, which is also the
    // saved point.
    void Reset(const Design& d, ResponseOrigin origin = ResponseOrigin::Stored);
    // No design: no steps and no baseline.
    void Clear();
    bool Active() const { return active_; }

    // Records what changed in d since the current point as one step named `name` (redo steps
    // beyond the current point are dropped). No step when nothing changed; the state's response
    // origin still becomes `origin`. True when a step was added. d is left as it was.
    bool Commit(Design& d, std::string name, ResponseOrigin origin);

    bool CanUndo() const { return active_ && pos_ > 0; }
    bool CanRedo() const { return active_ && pos_ < steps_.size(); }
    // The name of the step Undo or Redo would take ("" when there is none).
    std::string UndoName() const;
    std::string RedoName() const;

    // Takes d back to the state before the last step, or forward again. d must be the design at
    // the current point (every change committed). False when there is nothing to take or a
    // response calculation failed; d is then as it was.
    bool Undo(Design& d, const Recalculate& recalc);
    bool Redo(Design& d, const Recalculate& recalc);

    // The design now matches the file just written.
    void MarkSaved() { savedPos_ = static_cast<std::ptrdiff_t>(pos_); }
    // The current point is the saved (or opened) one: nothing to save.
    bool AtSavedPoint() const { return active_ && savedPos_ == static_cast<std::ptrdiff_t>(pos_); }
    ResponseOrigin Origin() const { return active_ ? origins_[pos_] : ResponseOrigin::Stored; }

    size_t StepCount() const { return steps_.size(); }
    size_t Position() const { return pos_; }
    // Bytes the steps hold (slices, names, bookkeeping), and the baseline's.
    size_t StepBytes() const;
    size_t BaselineBytes() const;
    // Bytes of calculated responses kept for fast undo and redo (default 16 MB).
    void SetCalculatedBudget(size_t bytes);

private:
    struct Patch {
        std::vector<uint8_t> ids;                 // large arrays covered (see history.cpp)
        bool whole = false;                       // the arrays changed size: held whole
        size_t first = 0, count = 0;              // the run of points held
        std::vector<std::vector<double>> values;  // one per id; empty when dropped
        bool held = true;
    };
    struct Step {
        std::string name;
        std::unique_ptr<Design> scalars;  // texts and numbers, without the large arrays
        std::vector<Patch> inputs;
        std::optional<Patch> responses;
    };

    bool Traverse(Step& st, Design& d, ResponseOrigin from, ResponseOrigin to, const Recalculate& recalc);
    void Trim();

    bool active_ = false;
    std::optional<Design> baseline_;
    std::vector<Step> steps_;
    std::vector<ResponseOrigin> origins_;  // one per state: steps_.size() + 1
    size_t pos_ = 0;                       // current state
    std::ptrdiff_t savedPos_ = -1;         // state matching the file; -1 when none does
    size_t calculatedBudget_ = size_t{16} << 20;
};

}  // namespace quellon
