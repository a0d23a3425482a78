// The undo history of the open design (see history.h).
#include "model/history.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace quellon {

namespace {

// The large arrays, each with an id: inputs 0..30 (loads, excitation, dispersion slots), stored
// responses 31..42.
using ArrayMember = FreqArray Design::*;
constexpr ArrayMember kInputMembers[] = {
    &Design::ZFrontRe,    &Design::ZFrontIm,   &Design::ZBackRe,    &Design::ZBackIm,   &Design::LoadFrontRe,
    &Design::LoadFrontIm, &Design::LoadBackRe, &Design::LoadBackIm, &Design::ExciteWfm,
};
constexpr ArrayMember kResponseMembers[] = {
    &Design::ZinElecRe, &Design::ZinElecIm, &Design::ZinAcRe,    &Design::ZinAcIm,
    &Design::EffTx,     &Design::EffRx,     &Design::TxTFRe,     &Design::TxTFIm,
    &Design::RxTFRe,    &Design::RxTFIm,    &Design::TwoWayTFRe, &Design::TwoWayTFIm,
};
constexpr int kNumInputMembers = static_cast<int>(std::size(kInputMembers));
constexpr int kNumInputArrays = kNumInputMembers + kDispSlots;
constexpr int kNumResponseArrays = static_cast<int>(std::size(kResponseMembers));

// Ids of the dispersion slots follow the input members. A design whose slot list is short (never
// made by the reader, but cheap to allow) simply has fewer slots to compare.
FreqArray* ArrayOf(Design& d, int id) {
    if (id < kNumInputMembers) return &(d.*kInputMembers[id]);
    if (id < kNumInputArrays) {
        const size_t slot = static_cast<size_t>(id - kNumInputMembers);
        return slot < d.VelDispData.size() ? &d.VelDispData[slot] : nullptr;
    }
    return &(d.*kResponseMembers[id - kNumInputArrays]);
}

// The large arrays moved out of a design for the life of a scope, so that its texts and numbers
// can be copied, compared and exchanged without touching megabytes of points.
class ArraysOut {
public:
    explicit ArraysOut(Design& d) : d_(d) { Exchange(); }
    ~ArraysOut() { Exchange(); }
    ArraysOut(const ArraysOut&) = delete;
    ArraysOut& operator=(const ArraysOut&) = delete;

private:
    void Exchange() {
        for (size_t i = 0; i < std::size(kInputMembers); ++i) std::swap(d_.*kInputMembers[i], inputs_[i]);
        for (size_t i = 0; i < std::size(kResponseMembers); ++i)
            std::swap(d_.*kResponseMembers[i], responses_[i]);
        std::swap(d_.VelDispData, disp_);
    }
    Design& d_;
    FreqArray inputs_[std::size(kInputMembers)];
    FreqArray responses_[std::size(kResponseMembers)];
    std::vector<FreqArray> disp_;
};

// What describes the file rather than the design: kept where it is by undo and redo, and not
// compared (a save changes it without changing the design).
struct FileStatus {
    std::string DesignFileName, FileHeader;
    float FileVersion = 0;
    Flag DesignChanged = kFalse;
    static FileStatus Take(Design& d) {
        FileStatus s{std::move(d.DesignFileName), std::move(d.FileHeader), d.FileVersion, d.DesignChanged};
        d.DesignFileName.clear();
        d.FileHeader.clear();
        d.FileVersion = 0;
        d.DesignChanged = kFalse;
        return s;
    }
    void Put(Design& d) {
        d.DesignFileName = std::move(DesignFileName);
        d.FileHeader = std::move(FileHeader);
        d.FileVersion = FileVersion;
        d.DesignChanged = DesignChanged;
    }
};

// The texts and numbers of d, without the large arrays (vectors left empty).
Design ScalarCopy(Design& d) {
    ArraysOut out(d);
    return d;
}

bool SameScalars(Design& a, Design& b) {
    ArraysOut outA(a), outB(b);
    FileStatus sa = FileStatus::Take(a), sb = FileStatus::Take(b);
    const bool same = a == b;
    sa.Put(a);
    sb.Put(b);
    return same;
}

// Exchanges d's texts and numbers with a scalar copy's; d keeps its file status.
void SwapScalars(Design& d, Design& scalars) {
    ArraysOut out(d);
    FileStatus keep = FileStatus::Take(d);
    std::swap(d, scalars);
    keep.Put(d);
}

void AssignScalars(Design& to, Design& from) {
    ArraysOut outTo(to), outFrom(from);
    to = from;
}

bool SameBits(const FreqArray& a, const FreqArray& b) {
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0);
}

bool SameBitsAt(const FreqArray& a, const FreqArray& b, size_t i) {
    return std::memcmp(&a[i], &b[i], sizeof(double)) == 0;
}

// The run [first, last] of points where two arrays of one size differ (they do differ).
std::pair<size_t, size_t> DifferingRun(const FreqArray& a, const FreqArray& b) {
    size_t first = 0;
    while (SameBitsAt(a, b, first)) ++first;
    size_t last = a.size() - 1;
    while (SameBitsAt(a, b, last)) --last;
    return {first, last};
}

}  // namespace

// ---- Patches (templates: the patch type is the history's own) ---------------------------------

namespace {

// A patch holding `before`'s values of the arrays `ids` over the run where they differ from
// `after`'s, or whole when an array changed size.
template <class P>
P MakePatch(const std::vector<uint8_t>& ids, Design& before, Design& after) {
    P p;
    p.ids = ids;
    bool whole = false;
    size_t first = SIZE_MAX, last = 0;
    for (uint8_t id : ids) {
        const FreqArray& a = *ArrayOf(before, id);
        const FreqArray& b = *ArrayOf(after, id);
        if (a.size() != b.size()) {
            whole = true;
            continue;
        }
        if (SameBits(a, b)) continue;
        auto [f, l] = DifferingRun(a, b);
        first = std::min(first, f);
        last = std::max(last, l);
    }
    p.whole = whole;
    if (!whole) {
        p.first = first;
        p.count = last - first + 1;
    }
    for (uint8_t id : ids) {
        const FreqArray& a = *ArrayOf(before, id);
        if (whole)
            p.values.push_back(a);
        else
            p.values.emplace_back(a.begin() + static_cast<std::ptrdiff_t>(p.first),
                                  a.begin() + static_cast<std::ptrdiff_t>(p.first + p.count));
    }
    return p;
}

template <class P>
void SwapPatch(P& p, Design& d) {
    for (size_t k = 0; k < p.ids.size(); ++k) {
        FreqArray& a = *ArrayOf(d, p.ids[k]);
        if (p.whole)
            std::swap(a, p.values[k]);
        else
            std::swap_ranges(p.values[k].begin(), p.values[k].end(),
                             a.begin() + static_cast<std::ptrdiff_t>(p.first));
    }
}

// The patch takes d's values of its run (it held none).
template <class P>
void CopyOut(P& p, Design& d) {
    p.values.clear();
    for (uint8_t id : p.ids) {
        const FreqArray& a = *ArrayOf(d, id);
        if (p.whole)
            p.values.push_back(a);
        else
            p.values.emplace_back(a.begin() + static_cast<std::ptrdiff_t>(p.first),
                                  a.begin() + static_cast<std::ptrdiff_t>(p.first + p.count));
    }
    p.held = true;
}

// The baseline takes d's values of the patch's arrays.
template <class P>
void CopyToBaseline(const P& p, Design& d, Design& baseline, bool allPoints) {
    for (uint8_t id : p.ids) {
        const FreqArray& a = *ArrayOf(d, id);
        FreqArray& b = *ArrayOf(baseline, id);
        if (p.whole || allPoints || a.size() != b.size())
            b = a;
        else
            std::copy_n(a.begin() + static_cast<std::ptrdiff_t>(p.first), p.count,
                        b.begin() + static_cast<std::ptrdiff_t>(p.first));
    }
}

template <class P>
size_t PatchBytes(const P& p) {
    size_t n = sizeof(P) + p.ids.capacity() + p.values.capacity() * sizeof(FreqArray);
    for (const auto& v : p.values) n += v.capacity() * sizeof(double);
    return n;
}

size_t ScalarBytes(const Design& d) {
    size_t n = sizeof(Design);
    auto text = [&](const std::string& s) {
        if (s.capacity() > 15) n += s.capacity() + 1;  // beyond the string's own small buffer
    };
    for (const std::string* s :
         {&d.DesignFileName, &d.FileHeader, &d.CalcDateTime, &d.DesignTitle, &d.FreqUnitName,
          &d.DesignFreqTag, &d.PiezoConnectName, &d.ElementSizeText, &d.ZFrontFile, &d.ZBackFile,
          &d.ZFrontComment, &d.ZBackComment, &d.ExciteFile, &d.ExciteComment})
        text(*s);
    for (const auto& m : d.PZMatl)
        for (const std::string* s : {&m.Name, &m.Vendor, &m.DataSource}) text(*s);
    for (const auto* stack : {&d.FaceMatl, &d.BackMatl})
        for (const auto& m : *stack)
            for (const std::string* s : {&m.Name, &m.Vendor, &m.Formula, &m.Comments, &m.DataSource})
                text(*s);
    for (const auto* list : {&d.VelDispFile, &d.VelDispComment})
        for (const auto& s : *list) text(s);
    return n;
}

size_t DesignBytes(const Design& d) {
    size_t n = ScalarBytes(d);
    for (auto m : kInputMembers) n += (d.*m).capacity() * sizeof(double);
    for (auto m : kResponseMembers) n += (d.*m).capacity() * sizeof(double);
    for (const auto& v : d.VelDispData) n += v.capacity() * sizeof(double);
    return n;
}

}  // namespace

// ---- The history -------------------------------------------------------------------------------

void History::Reset(const Design& d, ResponseOrigin origin) {
    Clear();
    baseline_.emplace(d);
    origins_.push_back(origin);
    savedPos_ = 0;
    active_ = true;
}

void History::Clear() {
    active_ = false;
    baseline_.reset();
    steps_.clear();
    steps_.shrink_to_fit();
    origins_.clear();
    pos_ = 0;
    savedPos_ = -1;
}

bool History::Commit(Design& d, std::string name, ResponseOrigin origin) {
    if (!active_) return false;
    Design& base = *baseline_;
    Step st;
    st.name = std::move(name);
    if (!SameScalars(base, d)) st.scalars = std::make_unique<Design>(ScalarCopy(base));
    for (int id = 0; id < kNumInputArrays; ++id) {
        FreqArray* a = ArrayOf(base, id);
        FreqArray* b = ArrayOf(d, id);
        if (!a || !b) continue;
        if (!SameBits(*a, *b)) st.inputs.push_back(MakePatch<Patch>({static_cast<uint8_t>(id)}, base, d));
    }
    std::vector<uint8_t> responseIds;
    bool responsesChanged = false;
    for (int id = kNumInputArrays; id < kNumInputArrays + kNumResponseArrays; ++id) {
        responseIds.push_back(static_cast<uint8_t>(id));
        if (!SameBits(*ArrayOf(base, id), *ArrayOf(d, id))) responsesChanged = true;
    }
    if (responsesChanged) st.responses.emplace(MakePatch<Patch>(responseIds, base, d));

    if (!st.scalars && st.inputs.empty() && !st.responses) {
        origins_[pos_] = origin;
        return false;
    }

    // The new step replaces whatever could have been redone.
    steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(pos_), steps_.end());
    origins_.resize(pos_ + 1);
    if (savedPos_ > static_cast<std::ptrdiff_t>(pos_)) savedPos_ = -1;

    // The baseline follows the design.
    if (st.scalars) AssignScalars(base, d);
    for (const Patch& p : st.inputs) CopyToBaseline(p, d, base, false);
    if (st.responses) CopyToBaseline(*st.responses, d, base, false);

    steps_.push_back(std::move(st));
    origins_.push_back(origin);
    ++pos_;
    Trim();
    return true;
}

std::string History::UndoName() const { return CanUndo() ? steps_[pos_ - 1].name : std::string(); }
std::string History::RedoName() const { return CanRedo() ? steps_[pos_].name : std::string(); }

bool History::Traverse(Step& st, Design& d, ResponseOrigin from, ResponseOrigin to,
                       const Recalculate& recalc) {
    Design& base = *baseline_;
    const bool recalcResponses = st.responses && !st.responses->held;
    if (recalcResponses && (to != ResponseOrigin::Calculated || !recalc)) return false;

    if (st.scalars) SwapScalars(d, *st.scalars);
    for (Patch& p : st.inputs) SwapPatch(p, d);
    if (st.responses) {
        Patch& p = *st.responses;
        if (p.held) {
            SwapPatch(p, d);
        } else {
            // The responses of the state reached are the engine's answer for its inputs.
            Patch keep = p;
            if (from != ResponseOrigin::Calculated) CopyOut(keep, d);
            if (!recalc(d)) {
                for (Patch& q : st.inputs) SwapPatch(q, d);
                if (st.scalars) SwapScalars(d, *st.scalars);
                return false;
            }
            p = std::move(keep);
        }
    }

    if (st.scalars) AssignScalars(base, d);
    for (const Patch& p : st.inputs) CopyToBaseline(p, d, base, false);
    if (st.responses) CopyToBaseline(*st.responses, d, base, recalcResponses);
    return true;
}

bool History::Undo(Design& d, const Recalculate& recalc) {
    if (!CanUndo()) return false;
    if (!Traverse(steps_[pos_ - 1], d, origins_[pos_], origins_[pos_ - 1], recalc)) return false;
    --pos_;
    Trim();
    return true;
}

bool History::Redo(Design& d, const Recalculate& recalc) {
    if (!CanRedo()) return false;
    if (!Traverse(steps_[pos_], d, origins_[pos_], origins_[pos_ + 1], recalc)) return false;
    ++pos_;
    Trim();
    return true;
}

void History::SetCalculatedBudget(size_t bytes) {
    calculatedBudget_ = bytes;
    Trim();
}

// Drops calculated responses, farthest from the current point first, while they exceed the budget.
void History::Trim() {
    struct Candidate {
        size_t distance;
        size_t step;
        size_t bytes;
    };
    std::vector<Candidate> held;
    size_t total = 0;
    for (size_t i = 0; i < steps_.size(); ++i) {
        const auto& r = steps_[i].responses;
        if (!r || !r->held) continue;
        // A step taken holds the state before it; a step undone the state after it.
        const bool done = i < pos_;
        const ResponseOrigin side = done ? origins_[i] : origins_[i + 1];
        if (side != ResponseOrigin::Calculated) continue;
        const size_t bytes = PatchBytes(*r);
        held.push_back({done ? pos_ - 1 - i : i - pos_, i, bytes});
        total += bytes;
    }
    if (total <= calculatedBudget_) return;
    std::sort(held.begin(), held.end(),
              [](const Candidate& a, const Candidate& b) { return a.distance > b.distance; });
    for (const Candidate& c : held) {
        if (total <= calculatedBudget_) break;
        Patch& p = *steps_[c.step].responses;
        p.values.clear();
        p.values.shrink_to_fit();
        p.held = false;
        total -= c.bytes;
    }
}

size_t History::StepBytes() const {
    size_t n = steps_.capacity() * sizeof(Step) + origins_.capacity();
    for (const Step& st : steps_) {
        n += st.name.capacity();
        if (st.scalars) n += ScalarBytes(*st.scalars);
        for (const Patch& p : st.inputs) n += PatchBytes(p);
        if (st.responses) n += PatchBytes(*st.responses);
    }
    return n;
}

size_t History::BaselineBytes() const { return baseline_ ? DesignBytes(*baseline_) : 0; }

}  // namespace quellon
