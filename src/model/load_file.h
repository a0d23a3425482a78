// Complex acoustic load files ("*.lac"): a comment line, then per line the real and imaginary part
// of the load factor for frequency point n, separated by a comma.
#pragma once

#include <string>
#include <vector>

#include "model/design.h"

namespace quellon {

class Host;

struct LoadFile {
    std::string comment;     // line 1, verbatim
    std::vector<double> re;  // 1 to 16001 factors; lines after point 16000 are not read
    std::vector<double> im;
};

// Reads an acoustic load file: of each line the first two comma-separated fields are the real and
// the imaginary part; further fields are ignored; blank lines are skipped. Raises QuellonError: 75
// (empty path, not an ordinary file), 53/76 (missing), 70 (unreadable), 62 (no comment line or no
// value line), 13 (a field that is not a decimal number, a missing imaginary part, or a line that is
// not text; the description names the line), 6 (a value beyond the range of a double).
LoadFile ReadLoadFile(const std::string& path);

// Reads path into a medium's table: points 0 .. count-1 take the file's factors, later points keep
// theirs; comment = line 1. Any failure shows the box titled "open Front Acoustic Load file" (front)
// or "open Rear Acoustic Load file" and leaves the table and comment exactly as they were. Returns
// true on success.
bool LoadComplexLoadFile(Host& host, const std::string& path, bool front, std::string& comment, FreqArray& re,
                         FreqArray& im);

}  // namespace quellon
