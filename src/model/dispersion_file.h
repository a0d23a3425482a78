// Velocity dispersion data files: a comment line, then one relative velocity per line, the n-th
// for frequency point n of the design.
#pragma once

#include <string>
#include <vector>

#include "model/design.h"

namespace quellon {

class Host;

constexpr int kMaxFilePoints = kMaxFreqPoints + 1;  // a data file supplies points 0..16000 at most

struct DispersionFile {
    std::string comment;         // line 1, verbatim
    std::vector<double> values;  // 1 to 16001 values; lines after point 16000 are not read
};

// Reads a velocity dispersion file. Blank lines are skipped. Raises QuellonError: 75 (empty path,
// not an ordinary file), 53/76 (missing), 70 (unreadable), 62 (no comment line or no value), 13
// (a line that is not one decimal number, or not text; the description names the line), 6 (a
// value beyond the range of a double).
DispersionFile ReadDispersionFile(const std::string& path);

// One dispersion slot: the file name (without folder), the comment and the column of values.
struct DispersionSlotRef {
    std::string& fileName;
    std::string& comment;
    FreqArray& data;  // kFreqCap values
};

// Reads path into the slot: points 0 .. count-1 take the file's values, later points keep theirs;
// comment = line 1, file name = the name without its folder. Any failure shows the box titled "open
// velocity dispersion file" ("The following error occured: ", the error number and description)
// and leaves the slot exactly as it was. Returns true on success.
bool LoadDispersionFile(Host& host, const std::string& path, DispersionSlotRef slot);

// The slot without a file: every point 1.0, empty file name and comment.
void ClearDispersionSlot(DispersionSlotRef slot);


}  // namespace quellon
