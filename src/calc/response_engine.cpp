// The response engine: calculates a design's stored responses from its inputs.
#include "calc/response_engine.h"

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "calc/transducer_model.h"
#include "model/design_validity.h"
#include "model/session.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::calc {

// Every array gets kFreqCap points, so CalcResponses can write indices 0 to grid.points and
// CalcDesignResponses can swap whole arrays with the design's.
ResponseSet::ResponseSet()
    : ZinElecRe(kFreqCap),
      ZinElecIm(kFreqCap),
      ZinAcRe(kFreqCap),
      ZinAcIm(kFreqCap),
      EffTx(kFreqCap),
      EffRx(kFreqCap),
      TxTFRe(kFreqCap),
      TxTFIm(kFreqCap),
      RxTFRe(kFreqCap),
      RxTFIm(kFreqCap),
      TwoWayTFRe(kFreqCap),
      TwoWayTFIm(kFreqCap) {}

// The range is checked before FrequencyGrid::Of builds the grid. The grid has points + 1
// frequencies (0 to points inclusive), so with points = 1490 each load array and each of the
// kDispSlots dispersion slots must hold at least 1491 values.
FrequencyGrid CheckedGrid(const Design& d) {
    if (std::string why = FrequencyGrid::Problem(d.FreqLow, d.FreqHigh, d.NumFreqPoints); !why.empty())
        throw QuellonError(kErrInvalidCall, "Frequency range: " + why);
    const FrequencyGrid grid = FrequencyGrid::Of(d);
    const auto n = static_cast<size_t>(grid.points) + 1;
    if (d.LoadFrontRe.size() < n || d.LoadFrontIm.size() < n || d.LoadBackRe.size() < n ||
        d.LoadBackIm.size() < n || d.VelDispData.size() != kDispSlots)
        Raise(kErrSubscript);
    for (const auto& slot : d.VelDispData)
        if (slot.size() < n) Raise(kErrSubscript);
    return grid;
}

void CalcResponses(const Design& d, ResponseSet& out) {
    const FrequencyGrid grid = CheckedGrid(d);
    const TransducerModel m = BuildModel(d);
    // The dispersion slots in use, each checked over the grid once.
    std::vector<int> slots;
    // Collects distinct slot numbers. A negative slot means the layer has no dispersion; a
    // duplicate is skipped so each slot is checked only once.
    auto use = [&](int slot) {
        if (slot < 0) return;
        for (int s : slots)
            if (s == slot) return;
        slots.push_back(slot);
    };
    for (const auto* stack : {&m.face, &m.back})
        for (const auto& layer : *stack) use(layer.dispSlot);
    use(m.piezo[0].dispSlot);
    // The second piezoelectric layer exists only for series or parallel connections.
    if (m.connection != Connection::Single) use(m.piezo[1].dispSlot);
    // All slots are checked before any point is evaluated. The model divides by the factor (a
    // layer's time of flight uses 1 / factor), so it must be above 0 and finite; the negated test
    // also rejects NaN.
    for (int slot : slots)
        for (int i = 0; i <= grid.points; ++i) {
            const double v = d.VelDispData[slot][i];
            if (!(v > 0 && std::isfinite(v)))
                throw QuellonError(kErrInvalidCall, "Velocity dispersion slot " + std::to_string(slot) +
                                                        ": the relative velocity must be above 0");
        }
    // Every slot starts at 1. Only the slots in use are overwritten at each point.
    DispersionFactors disp = NoDispersion();
    // The walk's layer steppers advance from the previous point by stepHz, so the points must be
    // visited in ascending order starting at 0.
    GridWalk walk;
    walk.stepHz = grid.StepHz();
    for (int i = 0; i <= grid.points; ++i) {
        const double f = grid.At(i);
        for (int slot : slots) disp[slot] = d.VelDispData[slot][i];
        const PointResponse r = EvaluatePoint(m, f, {d.LoadFrontRe[i], d.LoadFrontIm[i]},
                                              {d.LoadBackRe[i], d.LoadBackIm[i]}, disp, &walk);
        const double vals[12] = {r.zinElec.real(), r.zinElec.imag(), r.zinAc.real(),    r.zinAc.imag(),
                                 r.effTx,          r.effRx,          r.txTF.real(),     r.txTF.imag(),
                                 r.rxTF.real(),    r.rxTF.imag(),    r.twoWayTF.real(), r.twoWayTF.imag()};
        // One non-finite value aborts the whole calculation. out may already hold earlier points,
        // which is why CalcDesignResponses fills a local set first.
        for (double v : vals) {
            if (!std::isfinite(v))
                throw QuellonError(kErrOverflow, "Overflow: the responses at " + GeneralNumber(f) +
                                                     " Hz are not finite numbers");
        }
        out.ZinElecRe[i] = vals[0];
        out.ZinElecIm[i] = vals[1];
        out.ZinAcRe[i] = vals[2];
        out.ZinAcIm[i] = vals[3];
        out.EffTx[i] = vals[4];
        out.EffRx[i] = vals[5];
        out.TxTFRe[i] = vals[6];
        out.TxTFIm[i] = vals[7];
        out.RxTFRe[i] = vals[8];
        out.RxTFIm[i] = vals[9];
        out.TwoWayTFRe[i] = vals[10];
        out.TwoWayTFIm[i] = vals[11];
    }
}

// r is local: if CalcResponses throws, the design's arrays and CalcDateTime stay unchanged.
void CalcDesignResponses(Design& d, const std::string& calcDateTime) {
    ResponseSet r;
    CalcResponses(d, r);
    // Swap whole arrays: every point of the design's arrays comes from this calculation, beyond
    // the grid too (zeros).
    std::swap(d.ZinElecRe, r.ZinElecRe);
    std::swap(d.ZinElecIm, r.ZinElecIm);
    std::swap(d.ZinAcRe, r.ZinAcRe);
    std::swap(d.ZinAcIm, r.ZinAcIm);
    std::swap(d.EffTx, r.EffTx);
    std::swap(d.EffRx, r.EffRx);
    std::swap(d.TxTFRe, r.TxTFRe);
    std::swap(d.TxTFIm, r.TxTFIm);
    std::swap(d.RxTFRe, r.RxTFRe);
    std::swap(d.RxTFIm, r.RxTFIm);
    std::swap(d.TwoWayTFRe, r.TwoWayTFRe);
    std::swap(d.TwoWayTFIm, r.TwoWayTFIm);
    d.CalcDateTime = calcDateTime;
}

std::string CalcTimestampNow() {
    const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    // localtime_r is the POSIX thread-safe form. It fills tm with the local time.
    localtime_r(&t, &tm);
    char buf[32];
    // The format gives 19 characters plus the terminator, well within buf.
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S", &tm);
    return buf;
}

bool CalculateResponses(Session& s) {
    // Resetting the cursor afterwards works only because Trapped reports failure through its
    // result rather than by throwing.
    s.host.SetWaitCursor(true);
    const bool ok = Trapped(s.host, "CalculateResponses", "CALCS",
                            [&] { CalcDesignResponses(s.design, CalcTimestampNow()); });
    s.host.SetWaitCursor(false);
    return ok;
}

}  // namespace quellon::calc
