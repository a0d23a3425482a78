// The response engine: calculates a design's stored responses from its inputs.
#pragma once

#include <string>

#include "model/design.h"
#include "model/design_validity.h"

namespace quellon {
struct Session;
}

namespace quellon::calc {

// The six response pairs of a design, each of kFreqCap points (0 .. NumFreqPoints used).
struct ResponseSet {
    ResponseSet();
    FreqArray ZinElecRe, ZinElecIm, ZinAcRe, ZinAcIm, EffTx, EffRx;
    FreqArray TxTFRe, TxTFIm, RxTFRe, RxTFIm, TwoWayTFRe, TwoWayTFIm;
};

// The design's frequency grid as the design file reader takes it; raises QuellonError for a grid
// it refuses or for load and dispersion arrays too short to hold it.
FrequencyGrid CheckedGrid(const Design& d);

// Calculates every response over the design's frequency grid from its inputs and its effective
// loads. Pure: reads the design only. Throws QuellonError for inputs the model cannot take.
void CalcResponses(const Design& d, ResponseSet& out);

// Calculates and, only when every point succeeded, stores the responses into the design with
// CalcDateTime = calcDateTime. Throws QuellonError; the design is unchanged then.
void CalcDesignResponses(Design& d, const std::string& calcDateTime);

// The local date and time as stored in CalcDateTime: "YYYY-MM-DD HH:MM:SS".
std::string CalcTimestampNow();

// The command: calculates the session's design under the standard trap ("ERROR in
// CalculateResponses of CALCS"). Returns true on success. Does not mark the design changed; the
// caller does, as for any edit.
[[nodiscard]] bool CalculateResponses(Session& s);

}  // namespace quellon::calc
