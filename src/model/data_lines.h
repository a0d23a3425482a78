// Line-by-line reading of the small text data files the user picks (velocity dispersion, complex
// acoustic loads): the file is outside input, so every line is bounded and checked for text.
#pragma once

#include <cstddef>
#include <fstream>
#include <string>
#include <string_view>

namespace quellon {

// Opens path for reading lines. Raises QuellonError 75 for an empty path, a folder or anything
// that is not an ordinary file, 53 for a missing file (76 when its folder is missing too), 70 when
// it cannot be opened.
class DataLines {
public:
    static constexpr size_t kMaxLine = 4096;  // longer lines are not lines of a data file

    explicit DataLines(const std::string& path);

    // The next line without its end (CR LF, LF or CR); false at the end of the file. A line longer
    // than kMaxLine, or one holding a byte that is no text (NUL or another control character than
    // tab), raises 13 "Type mismatch". A UTF-8 byte order mark at the start of the file is dropped.
    bool Next(std::string& line);

    // Number of the line last returned, from 1.
    long LineNumber() const { return line_; }

private:
    std::ifstream in_;
    long line_ = 0;
};

// The text of line n with surrounding blanks and tabs removed.
std::string_view TrimBlanks(std::string_view s);

// A decimal number of a data file: optional sign, digits with "." as decimal point, optional
// exponent ("1.5E+06", "2e-3", "-.5"); blanks around it are ignored. Raises 13 for anything else
// (empty text included), 6 for a value beyond the range of a double; values too small for a
// double read as 0.
double ParseDataNumber(std::string_view text);

// Raises error number with its standard description followed by " in line n" so that the user can
// find the bad line.
[[noreturn]] void RaiseAtLine(int number, long line);

}  // namespace quellon
