// The network element catalogue: the kinds a network row can hold, the fields the element dialog
// shows for each, and the rules by which typed values are stored and shown again.
#pragma once

#include <array>
#include <string>

#include "model/design.h"

namespace quellon::network {

// The design's element table, ElNet[row][column], rows 1..20 (row 0 unused), columns 0..5.
using ElNetTable = decltype(Design::ElNet);
using ElNetRow = ElNetTable::value_type;

// Element kinds as stored in column 0 of a network row; the code is also the index of the kind's
// option in the element dialog. The one definition of the kinds: the response engine uses these.
enum NetKind : int {
    kNetBlank = 0,
    kNetSeriesR = 1,
    kNetShuntR = 2,
    kNetSeriesL = 3,
    kNetShuntL = 4,
    kNetSeriesC = 5,
    kNetShuntC = 6,
    kNetCable = 7,
    kNetIdealXfmr = 8,
    kNetXfmr = 9,
    kNetSeriesA = 10,
    kNetSeriesB = 11,
    kNetSeriesCircC = 12,
    kNetSeriesE = 13,
    kNetShuntB = 14,
    kNetShuntCircC = 15,
    kNetShuntD = 16,
    kNetPiezoLayers = 17,
};
constexpr int kNetKinds = 18;  // codes 0..17
constexpr int kMaxElFields = 4;

// How a typed value becomes the stored one.
enum class Storage {
    Abs,         // the absolute value, times the unit scale
    Signed,      // as typed, sign kept (transformer windings)
    LayerCount,  // the integer part of the absolute value
};

struct ElField {
    const char* label;   // the value row's label in the element dialog
    const char* unit;    // the unit label
    int column;          // 1..4
    double entryScale;   // stored = typed x entryScale (1E-06 for uH, 1E-12 for pF)
    double shownScale;   // shown = stored x shownScale (1E+06 for uH, 1E+12 for pF)
    Storage storage;
    bool replaceZero;    // a stored 0 becomes zeroValue
    double zeroValue;
};

struct ElKind {
    int code;
    const char* caption;  // the option caption of the element dialog
    int fieldCount;       // value rows shown: 0..4
    std::array<ElField, kMaxElFields> fields;
};

// The catalogue entry of a code 0..17; nullptr for any other value.
const ElKind* FindKind(int code);
// The code stored in column 0 when it is one of the catalogue's (an integral 0..17), else -1.
int KindCode(double column0);

// Stores typed values (display units, one per field of the kind, in field order) into row by the
// kind's rules: column 0 = kind, unit scaling, absolute values, integer layer count, zero
// replacement; for kind 17 column 1 is set to 1. Columns the kind does not use keep their values.
// Does nothing for kind 0 or an unknown kind.
void StoreElement(ElNetRow& row, int kind, const std::array<double, kMaxElFields>& typed);

// The text a value box shows for field f of kind when the row's stored values are pre-filled:
// the stored value converted back to display units in the general numeric form.
std::string ShownValue(const ElNetRow& row, int kind, int field);

}  // namespace quellon::network
