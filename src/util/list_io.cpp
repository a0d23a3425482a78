// The list-output writer and the list-input reader of the design and settings files.
#include "util/list_io.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include "util/error.h"
#include "util/format.h"

namespace quellon {

// Each CR LF pair counts as one break: "a\r\nb" gives "a / b", while "a\n\rb" gives "a /  / b".
std::string ListSafeText(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"') {
            out.push_back('\'');
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
            out += " / ";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// ---- writer ---------------------------------------------------------------------------------

void ListWriter::Text(std::string_view s) {
    Sep();
    out_.push_back('"');
    // Text with none of the three characters is appended as it is, which is what ListSafeText
    // would return for it.
    if (s.find_first_of("\"\r\n") == std::string_view::npos)
        out_.append(s);
    else
        out_ += ListSafeText(s);
    out_.push_back('"');
}

void ListWriter::Flag(int16_t f) {
    Sep();
    out_ += f != 0 ? "#TRUE#" : "#FALSE#";
}

// Twenty characters hold any int64 with its sign; the buffer leaves room to spare.
void ListWriter::Int(int64_t v) {
    Sep();
    char buf[24];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out_.append(buf, r.ptr);
}

void ListWriter::Single(float v) {
    // The check comes before Sep, so a refused value adds no comma to the output.
    if (!std::isfinite(v)) Raise(kErrOverflow);
    Sep();
    char buf[kGeneralCharsMax];
    out_.append(buf, GeneralChars(buf, v, GeneralKind::FileSingle));
}

void ListWriter::Double(double v) {
    if (!std::isfinite(v)) Raise(kErrOverflow);
    Sep();
    char buf[kGeneralCharsMax];
    out_.append(buf, GeneralChars(buf, v, GeneralKind::FileDouble));
}

void ListWriter::EndLine() {
    out_ += "\r\n";
    // The next item then starts without a leading comma.
    lineStart_ = true;
}

// ---- reader ---------------------------------------------------------------------------------

namespace {
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }
}  // namespace

void ListReader::NextItem(const char*& b, const char*& e) {
    const char* p = p_;
    while (p < end_ && IsBlank(*p)) ++p;
    // With no item left, p_ is set to the end so that AtEnd holds, and error 62 is raised.
    if (p >= end_) {
        p_ = end_;
        Raise(kErrPastEof);
    }
    // There is no escape for a quote inside a text; the writer's ListSafeText turns such quotes
    // into single quotes.
    if (*p == '"') {
        b = ++p;
        while (p < end_ && *p != '"' && *p != '\r' && *p != '\n') ++p;
        e = p;
        // Discard what follows the closing quote up to the delimiter.
        while (p < end_ && *p != ',' && *p != '\r' && *p != '\n') ++p;
    } else {
        b = p;
        while (p < end_ && *p != ',' && *p != '\r' && *p != '\n') ++p;
        e = p;
        while (e > b && IsBlank(e[-1])) --e;
    }
    // Exactly one delimiter is consumed, with CR LF taken as one, so ",," yields an empty item (b
    // == e).
    if (p < end_) {
        if (*p == '\r') {
            ++p;
            if (p < end_ && *p == '\n') ++p;
        } else {
            ++p;  // ',' or '\n'
        }
    }
    p_ = p;
}

std::string ListReader::Text() {
    const char *b, *e;
    NextItem(b, e);
    return std::string(b, e);
}

void ListReader::Skip() {
    const char *b, *e;
    NextItem(b, e);
}

namespace {

// Flags written as items: #TRUE# and #FALSE#. Returns false when the item is neither.
bool FlagLiteral(const char* b, const char* e, double& v) {
    size_t n = static_cast<size_t>(e - b);
    // #TRUE# reads as -1, the stored true value.
    if (n == 6 && std::memcmp(b, "#TRUE#", 6) == 0) {
        v = -1.0;
        return true;
    }
    if (n == 7 && std::memcmp(b, "#FALSE#", 7) == 0) {
        v = 0.0;
        return true;
    }
    return false;
}

// The slow path: "D" exponents (1.5D+03), underflow, the flag literals.
template <typename T>
T ParseSlow(const char* b, const char* e) {
    double flag;
    if (FlagLiteral(b, e, flag)) return static_cast<T>(flag);
    size_t n = static_cast<size_t>(e - b);
    // An empty item such as the one between ",," reads as 0 instead of raising 13.
    if (n == 0) return 0;  // an empty item reads as 0
    // Items longer than 400 characters cannot be a number the fast path missed; 408 bytes hold the
    // copy.
    if (n > 400) Raise(kErrTypeMismatch);
    char buf[408];
    std::memcpy(buf, b, n);
    bool expNegative = false;
    for (size_t i = 0; i < n; ++i) {
        // "D" exponents become "e". A negative exponent is noted so that out of range can be told
        // apart: "1e-400" reads as 0, while "1e400" raises 6.
        if (buf[i] == 'd' || buf[i] == 'D') buf[i] = 'e';
        if ((buf[i] == 'e' || buf[i] == 'E') && i + 1 < n && buf[i + 1] == '-') expNegative = true;
    }
    const char* s = buf;
    // from_chars takes no leading '+'. One is stripped unless another sign follows, so "+-1" still
    // fails.
    if (*s == '+' && n > 1 && s[1] != '-' && s[1] != '+') ++s;
    T v{};
    auto r = std::from_chars(s, buf + n, v);
    // Any text left over raises 13, before the range case is considered.
    if (r.ptr != buf + n) Raise(kErrTypeMismatch);
    if (r.ec == std::errc::result_out_of_range) {
        if (expNegative) return 0;
        Raise(kErrOverflow);
    }
    // from_chars accepts "inf" and "nan"; these are refused here as 13.
    if (r.ec != std::errc() || !std::isfinite(v)) Raise(kErrTypeMismatch);
    return v;
}

template <typename T>
inline T ParseReal(const char* b, const char* e) {
    T v;
    auto r = std::from_chars(b, e, v);
    // The fast path holds only when the whole item parses to a finite value. Flags, empty items,
    // "D" exponents, a leading '+' and every error go to ParseSlow.
    if (r.ec == std::errc() && r.ptr == e && std::isfinite(v)) return v;
    return ParseSlow<T>(b, e);
}

}  // namespace

double ListReader::ParseNumber(const char* b, const char* e) { return ParseReal<double>(b, e); }

double ListReader::Double() {
    const char *b, *e;
    NextItem(b, e);
    return ParseReal<double>(b, e);
}

float ListReader::Single() {
    const char *b, *e;
    NextItem(b, e);
    return ParseReal<float>(b, e);
}

int64_t ListReader::ParseInteger(const char* b, const char* e, int64_t lo, int64_t hi) {
    int64_t v = 0;
    auto r = std::from_chars(b, e, v);
    // Integer text outside lo..hi raises 6 ("40000" for Int16). Text beyond int64 fails from_chars
    // and takes the decimal path, where the range check catches it.
    if (r.ec == std::errc() && r.ptr == e) {
        if (v < lo || v > hi) Raise(kErrOverflow);
        return v;
    }
    // Not a plain integer: a decimal or exponent form, rounded half to even, as stored design files
    // written with decimals in integer items are meant to read (2.5 gives 2, 3.5 gives 4).
    double d = ParseNumber(b, e);
    // nearbyint rounds in the current floating-point mode; in the default nearest-even mode 2.5
    // gives 2 and 3.5 gives 4.
    double rd = std::nearbyint(d);
    if (!(rd >= static_cast<double>(lo) && rd <= static_cast<double>(hi))) Raise(kErrOverflow);
    return static_cast<int64_t>(rd);
}

int16_t ListReader::Int16() {
    const char *b, *e;
    NextItem(b, e);
    return static_cast<int16_t>(ParseInteger(b, e, INT16_MIN, INT16_MAX));
}

int32_t ListReader::Int32() {
    const char *b, *e;
    NextItem(b, e);
    return static_cast<int32_t>(ParseInteger(b, e, INT32_MIN, INT32_MAX));
}

int16_t ListReader::ReadFlag() {
    const char *b, *e;
    NextItem(b, e);
    double v;
    // "#TRUE#" and "2" both give -1; "0.0" and an empty item give 0.
    if (!FlagLiteral(b, e, v)) v = ParseNumber(b, e);
    return v != 0.0 ? int16_t(-1) : int16_t(0);
}

}  // namespace quellon
