// Line-by-line reading of the small text data files the user picks.
#include "model/data_lines.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

#include "util/error.h"

namespace quellon {

namespace fs = std::filesystem;

DataLines::DataLines(const std::string& path) {
    if (path.empty()) Raise(kErrPathAccess);
    std::error_code ec;
    const fs::file_status st = fs::status(path, ec);
    if (!fs::exists(st)) {
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty() && !fs::is_directory(parent, ec)) Raise(kErrPathNotFound);
        Raise(kErrFileNotFound);
    }
    // Folders, pipes and devices are refused before opening: a pipe would stall the open.
    if (!fs::is_regular_file(st)) Raise(kErrPathAccess);
    in_.open(path, std::ios::binary);
    if (!in_) Raise(kErrPermission);
}

bool DataLines::Next(std::string& line) {
    line.clear();
    int c = in_.get();
    if (c == EOF) {
        if (in_.bad()) Raise(57);  // "Device I/O error"
        return false;
    }
    ++line_;
    while (c != EOF && c != '\r' && c != '\n') {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && u != '\t') || u == 0x7F) RaiseAtLine(kErrTypeMismatch, line_);
        if (line.size() >= kMaxLine) RaiseAtLine(kErrTypeMismatch, line_);
        line.push_back(static_cast<char>(c));
        c = in_.get();
    }
    if (c == '\r' && in_.peek() == '\n') in_.get();
    if (line_ == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    return true;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

double ParseDataNumber(std::string_view text) {
    std::string_view t = TrimBlanks(text);
    // Only the characters of a decimal number: from_chars alone would also take "inf" and "nan".
    size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    const size_t mantissaStart = i;
    size_t digits = 0;
    bool exponentNegative = false;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++digits;
    }
    if (digits == 0) Raise(kErrTypeMismatch);
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) exponentNegative = t[i++] == '-';
        size_t expDigits = 0;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i, ++expDigits;
        if (expDigits == 0) Raise(kErrTypeMismatch);
    }
    if (i != t.size()) Raise(kErrTypeMismatch);
    const char* b = t.data() + (t[0] == '+' ? 1 : 0);
    double v = 0;
    const auto [ptr, ec] = std::from_chars(b, t.data() + t.size(), v);
    if (ec == std::errc::result_out_of_range) {
        // Too small for a double reads as 0, too large is an overflow: from_chars says only "out of
        // range", so look at where the first significant digit stands and at the exponent's sign.
        const std::string_view m = t.substr(mantissaStart);
        size_t k = 0;
        while (k < m.size() && m[k] == '0') ++k;
        const bool belowOne = k >= m.size() || m[k] == '.';
        if (exponentNegative || (belowOne && m.find_first_of("eE") == std::string_view::npos)) return 0.0;
        if (belowOne && !exponentNegative) {
            // 0.000...1E+400 style: decide by the value's order of magnitude.
            size_t z = k + 1;
            while (z < m.size() && m[z] == '0') ++z;
            long exp10 = 1L << 30;  // stays when the exponent itself is out of range
            const size_t e = m.find_first_of("eE");
            std::from_chars(m.data() + e + 1 + (m[e + 1] == '+' ? 1 : 0), m.data() + m.size(), exp10);
            if (exp10 - static_cast<long>(z - k) < 0) return 0.0;
        }
        Raise(kErrOverflow);
    }
    if (ec != std::errc() || ptr != t.data() + t.size()) Raise(kErrTypeMismatch);
    return CheckFinite(v);
}

void RaiseAtLine(int number, long line) {
    throw QuellonError(number, ErrorDescription(number) + " in line " + std::to_string(line));
}

}  // namespace quellon
