// Numbers as text: picture formats, the general conversion, the leading-blank form, entry parsing.
#include "util/format.h"

#include <atomic>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

namespace quellon {

namespace {

// Atomic, so setting the separator and formatting on another thread do not race; it starts as '.'.
std::atomic<char> gDecimalSeparator{'.'};

// A positive finite number as decimal digits: value = 0.digits x 10^point. No leading zeros, no
// trailing zeros; empty digits mean zero.
struct Decimal {
    std::string digits;
    // For example, 123.45 is digits "12345" with point 3, and 0.00123 is digits "123" with point
    // -2.
    int point = 0;
    bool IsZero() const { return digits.empty(); }
};

// Parses the output of std::to_chars in scientific form ("d.ddde+XX" or "de-XX").
void ParseScientific(const char* p, const char* end, Decimal& d) {
    // Trace: "1.2300e+02" collects "12300", the trailing zeros go, leaving "123", and exponent 2
    // gives point 3, i.e. 0.123 x 10^3 = 123.
    d.digits.clear();
    while (p < end && *p != 'e') {
        if (*p != '.') d.digits.push_back(*p);
        ++p;
    }
    int exp = 0;
    if (p < end) {
        ++p;  // 'e'
        // std::to_chars always writes a sign after the 'e' in scientific form.
        bool neg = *p == '-';
        ++p;
        std::from_chars(p, end, exp);
        if (neg) exp = -exp;
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // For "0e+00" the trailing-zero strip already empties digits, so zero ends up with IsZero
    // true.
    size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.point = exp + 1;
}

// Fills d from a (positive, finite) with `significant` digits (0 = shortest round trip of a
// double, -1 = shortest round trip of a float).
void Decompose(double a, int significant, Decimal& d) {
    char buf[64];
    std::to_chars_result r;
    // A positive precision is the count of digits after the first one, hence significant - 1
    // below; 15 significant digits pass 14.
    if (significant == 0)
        r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
    else if (significant == -1)
        r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(a), std::chars_format::scientific);
    else
        r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, significant - 1);
    ParseScientific(buf, r.ptr, d);
}

// Rounds d half away from zero, keeping the first `keep` digits (keep may be <= 0).
void RoundDigits(Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.digits.size())) return;
    // Rounding at a place left of the first digit always drops below half a unit. Trace: 0.004
    // with two decimals is point -2 and keep 0; '4' < '5' empties digits. 0.006 instead rounds up
    // to "1" with point -1, i.e. 0.01.
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // Only the first dropped digit decides. Trace: "1995" with keep 3 sees '5', so "199" carries
    // through both nines to "200", and trailing zeros leave "2" with the point unchanged.
    bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i] = '0';
            --i;
        }
        // All nines carry out of the front. For example, 9.99 (digits "999", point 1) with keep 1
        // becomes "1" with point 2, i.e. 10.
        if (i < 0) {
            d.digits.insert(d.digits.begin(), '1');
            ++d.point;
        } else {
            ++d.digits[i];
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The exponent has at least two digits: 5 gives "E+05" and -123 gives "E-123".
char* WriteExponent(char* out, int e) {
    *out++ = 'E';
    *out++ = e < 0 ? '-' : '+';
    int ae = e < 0 ? -e : e;
    if (ae < 10) *out++ = '0';
    return std::to_chars(out, out + 8, ae).ptr;
}

// ---- picture formats ----------------------------------------------------------------------

enum class Tok { Lit, IntDigit, Point, FracDigit, ExpMark, ExpDigit };

struct Token {
    Tok kind;
    char c;            // placeholder '0'/'#', exponent letter, or sign of the exponent mark
    char sign = 0;     // exponent mark: '+' or '-'
    std::string text;  // literal
};

// Digit placeholders become tokens, while a grouping comma or a '%' only sets a flag ('%' also
// adds a literal); hasExp records an exponent mark.
struct Picture {
    std::vector<Token> tokens;
    bool grouping = false;
    bool percent = false;
    bool hasDigits = false;
    bool hasExp = false;
};

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

// Example: "#,##0.00" gives IntDigit '#', then sets grouping, then IntDigit '#', '#', '0', Point,
// FracDigit '0', '0'. Placeholders after an exponent mark are ExpDigit.
Picture ParsePicture(std::string_view s) {
    Picture pic;
    bool seenPoint = false, seenExp = false;
    // Neighbouring literal characters merge into one Lit token.
    auto lit = [&](std::string_view t) {
        if (!pic.tokens.empty() && pic.tokens.back().kind == Tok::Lit)
            pic.tokens.back().text += t;
        else
            pic.tokens.push_back({Tok::Lit, 0, 0, std::string(t)});
    };
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        // A backslash as the last character has nothing to escape and falls through to the literal
        // branch.
        if (c == '\\' && i + 1 < s.size()) {
            lit(s.substr(++i, 1));
        } else if (c == '"') {
            // An unterminated quote takes the rest of the picture as literal text.
            size_t close = s.find('"', i + 1);
            if (close == std::string_view::npos) close = s.size();
            lit(s.substr(i + 1, close - i - 1));
            i = close;
        } else if (IsPlaceholder(c)) {
            Tok k = seenExp ? Tok::ExpDigit : seenPoint ? Tok::FracDigit : Tok::IntDigit;
            pic.tokens.push_back({k, c, 0, {}});
            pic.hasDigits = true;
        } else if (c == '.' && !seenPoint && !seenExp) {
            pic.tokens.push_back({Tok::Point, c, 0, {}});
            seenPoint = true;
        } else if (c == ',' && pic.hasDigits && !seenPoint && !seenExp && i + 1 < s.size() &&
                   IsPlaceholder(s[i + 1])) {
            pic.grouping = true;
        } else if ((c == 'E' || c == 'e') && pic.hasDigits && !seenExp && i + 1 < s.size() &&
                   (s[i + 1] == '+' || s[i + 1] == '-')) {
            pic.tokens.push_back({Tok::ExpMark, c, s[i + 1], {}});
            pic.hasExp = seenExp = true;
            ++i;
        } else if (c == '%') {
            pic.percent = true;
            lit("%");
        } else {
            lit(s.substr(i, 1));
        }
    }
    return pic;
}

// A ';' inside quotes or after a backslash does not split, so "0.0;(0.0);\"zero\"" gives three
// sections. At least one section is always returned.
std::vector<std::string_view> SplitSections(std::string_view p) {
    std::vector<std::string_view> out;
    size_t start = 0;
    bool quoted = false;
    for (size_t i = 0; i < p.size(); ++i) {
        if (p[i] == '"')
            quoted = !quoted;
        else if (p[i] == '\\' && !quoted)
            ++i;
        else if (p[i] == ';' && !quoted) {
            out.push_back(p.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(p.substr(start));
    return out;
}

// Renders |value| with one section. Sets roundedZero when every shown digit is 0.
std::string RenderSection(double a, const Picture& pic, bool& roundedZero) {
    // A picture without placeholders prints only its literals and counts as zero, so Format never
    // prefixes a minus sign to it.
    if (!pic.hasDigits) {
        roundedZero = true;
        std::string out;
        for (auto& t : pic.tokens) out += t.text;
        return out;
    }
    if (pic.percent) a *= 100.0;
    // Placeholders before and after the point are counted, and intMin, fracMin and expMin count
    // just the '0' ones, whose digits are always shown.
    int intPh = 0, intMin = 0, fracPh = 0, fracMin = 0, expMin = 0;
    char expSign = '+';
    for (auto& t : pic.tokens) {
        if (t.kind == Tok::IntDigit) ++intPh, intMin += t.c == '0';
        if (t.kind == Tok::FracDigit) ++fracPh, fracMin += t.c == '0';
        if (t.kind == Tok::ExpDigit) expMin += t.c == '0';
        if (t.kind == Tok::ExpMark) expSign = t.sign;
    }

    Decimal d;
    // Zero, or a non-finite value, leaves digits empty; anything else is taken to 15 significant
    // digits before the picture's rounding.
    if (a != 0.0 && std::isfinite(a)) Decompose(a, 15, d);
    std::string intDigits, fracDigits, expDigits;
    int exponent = 0;
    if (!pic.hasExp) {
        // Fixed form keeps the digits through fracPh places after the point. Trace: 1234.5678 with
        // "0.00" is "12345678", point 4, keep 6; '7' rounds up to "123457", giving integer "1234"
        // and fraction "57".
        RoundDigits(d, d.point + fracPh);
        int n = static_cast<int>(d.digits.size());
        for (int i = 0; i < d.point; ++i) intDigits.push_back(i < n ? d.digits[i] : '0');
        for (int j = 0; j < fracPh; ++j) {
            int idx = d.point + j;
            // Negative indexes are zeros between the point and the first digit: 0.05 ("5", point
            // -1) with two places gives "05".
            fracDigits.push_back(idx < 0 || idx >= n ? '0' : d.digits[idx]);
        }
    } else {
        if (!d.IsZero()) {
            // Scientific form rounds to as many significant digits as there are placeholders and
            // shifts the exponent so intPh digits precede the point. Trace: 12345 with "0.00E+00"
            // rounds to "123", point 5, so the exponent is 4, giving "1.23E+04".
            int sig = intPh + fracPh;
            if (sig < 1) sig = 1;
            RoundDigits(d, sig);
            exponent = d.point - intPh;
        }
        int n = static_cast<int>(d.digits.size());
        for (int i = 0; i < intPh; ++i) intDigits.push_back(i < n ? d.digits[i] : '0');
        // Zeros at the front of the integer part are removed here, and the intMin padding below
        // puts back only the required ones.
        size_t lead = 0;
        while (lead < intDigits.size() && intDigits[lead] == '0') ++lead;
        intDigits.erase(0, lead);
        for (int j = 0; j < fracPh; ++j) fracDigits.push_back(intPh + j < n ? d.digits[intPh + j] : '0');
        // An exponent of zero produces no digits unless '0' exponent placeholders ask for them,
        // which the padding below supplies.
        if (exponent != 0 || expMin > 0) {
            char buf[16];
            auto r = std::to_chars(buf, buf + sizeof buf, exponent < 0 ? -exponent : exponent);
            expDigits.assign(buf, r.ptr);
            if (exponent == 0) expDigits.clear();
        }
        while (static_cast<int>(expDigits.size()) < expMin) expDigits.insert(expDigits.begin(), '0');
    }
    // This is decided after rounding, so -0.004 with "0.00" counts as zero and Format shows "0.00"
    // without a minus sign.
    roundedZero = d.IsZero();
    while (static_cast<int>(fracDigits.size()) > fracMin && fracDigits.back() == '0') fracDigits.pop_back();
    while (static_cast<int>(intDigits.size()) < intMin) intDigits.insert(intDigits.begin(), '0');
    // The group separator is the opposite of the decimal one. "1234567" has first = 1 and gives
    // "1,234,567"; "123456" has first = 0 and gives "123,456". The i >= first test keeps the
    // unsigned subtraction from wrapping.
    if (pic.grouping && intDigits.size() > 3) {
        char sep = DisplayDecimalSeparator() == ',' ? '.' : ',';
        std::string g;
        size_t first = intDigits.size() % 3;
        for (size_t i = 0; i < intDigits.size(); ++i) {
            if (i != 0 && (i - first) % 3 == 0 && i >= first) g.push_back(sep);
            g.push_back(intDigits[i]);
        }
        intDigits = g;
    }

    std::string out;
    bool intDone = false;
    int fracIndex = 0;
    bool expDone = false;
    // All integer digits are written at the first integer placeholder or at the point, so a value
    // wider than the picture is never cut: 12345 with "0" gives "12345".
    for (auto& t : pic.tokens) {
        switch (t.kind) {
            case Tok::Lit:
                out += t.text;
                break;
            case Tok::IntDigit:
                if (!intDone) out += intDigits;
                intDone = true;
                break;
            case Tok::Point:
                if (!intDone) out += intDigits;
                intDone = true;
                // The separator is left out when no fraction digit survives, so 2 with "#.##"
                // gives "2".
                if (!fracDigits.empty()) out.push_back(DisplayDecimalSeparator());
                break;
            case Tok::FracDigit:
                // Fraction digits fill the placeholders in order, and places whose zeros were
                // trimmed print nothing.
                if (fracIndex < static_cast<int>(fracDigits.size())) out.push_back(fracDigits[fracIndex]);
                ++fracIndex;
                break;
            case Tok::ExpMark:
                out.push_back(t.c);
                // A negative exponent always shows '-'; with an "E-" mark a positive exponent
                // shows no sign.
                if (exponent < 0)
                    out.push_back('-');
                else if (expSign == '+')
                    out.push_back('+');
                break;
            case Tok::ExpDigit:
                if (!expDone) out += expDigits;
                expDone = true;
                break;
        }
    }
    return out;
}

}  // namespace

void SetDisplayDecimalSeparator(char c) { gDecimalSeparator = c; }
char DisplayDecimalSeparator() { return gDecimalSeparator; }

static const char* NonFiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-Inf" : "Inf";
    return nullptr;
}

// The caller's buffer must hold kGeneralCharsMax characters. Display15 uses 15 significant digits
// and DisplaySingle 7; FileDouble writes the shortest round trip of the double, and every other
// kind the shortest round trip of the float.
char* GeneralChars(char* out, double v, GeneralKind kind) {
    if (const char* t = NonFiniteText(v)) {
        const size_t n = std::strlen(t);
        std::memcpy(out, t, n);
        return out + n;
    }
    if (v == 0.0) {
        *out++ = '0';
        return out;
    }
    bool single = kind == GeneralKind::DisplaySingle || kind == GeneralKind::FileSingle;
    // A double that is non-zero but becomes zero as a float prints "0" in the single kinds.
    if (single && static_cast<float>(v) == 0.0f) {
        *out++ = '0';
        return out;
    }
    if (single && !std::isfinite(static_cast<float>(v))) {
        // Beyond the single range: a single-precision variable holding it would be infinite.
        const char* t = v < 0 ? "-Inf" : "Inf";
        const size_t n = std::strlen(t);
        std::memcpy(out, t, n);
        return out + n;
    }
    char buf[64];
    std::to_chars_result r;
    double a = std::fabs(v);
    switch (kind) {
        case GeneralKind::Display15:
            r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, 14);
            break;
        case GeneralKind::DisplaySingle:
            r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(a), std::chars_format::scientific, 6);
            break;
        case GeneralKind::FileDouble:
            r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific);
            break;
        default:
            r = std::to_chars(buf, buf + sizeof buf, static_cast<float>(a), std::chars_format::scientific);
            break;
    }
    // buf: d[.ddd]e±XX
    char digits[24];
    int n = 0;
    const char* p = buf;
    while (p < r.ptr && *p != 'e') {
        if (*p != '.') digits[n++] = *p;
        ++p;
    }
    int x = 0;
    if (p < r.ptr) {
        bool neg = p[1] == '-';
        std::from_chars(p + 2, r.ptr, x);
        if (neg) x = -x;
    }
    while (n > 1 && digits[n - 1] == '0') --n;

    if (v < 0) *out++ = '-';
    int expFrom = single ? 7 : 15;
    // Decimal exponents from -4 up to 14 (6 for the single kinds) print fixed, others scientific:
    // 0.0001 gives "0.0001", 0.00001 gives "1E-05" and 1e15 gives "1E+15".
    if (x >= expFrom || x < -4) {
        *out++ = digits[0];
        if (n > 1) {
            *out++ = '.';
            std::memcpy(out, digits + 1, n - 1);
            out += n - 1;
        }
        return WriteExponent(out, x);
    }
    if (x >= 0) {
        // Zeros pad up to x + 1 integer digits: 1.5e3 (digits "15", x 3) gives "1500".
        for (int i = 0; i <= x; ++i) *out++ = i < n ? digits[i] : '0';
        if (n > x + 1) {
            *out++ = '.';
            std::memcpy(out, digits + x + 1, n - x - 1);
            out += n - x - 1;
        }
        return out;
    }
    *out++ = '0';
    *out++ = '.';
    // There are -x - 1 zeros after "0.": 0.00123 (digits "123", x -3) gives "0.00123".
    for (int i = 0; i < -x - 1; ++i) *out++ = '0';
    std::memcpy(out, digits, n);
    return out + n;
}

namespace {
// Only the '.' changes to the display separator; digits, signs and the exponent letter stay as
// written.
std::string DisplayText(double v, GeneralKind kind) {
    char buf[kGeneralCharsMax];
    char* end = GeneralChars(buf, v, kind);
    std::string s(buf, end);
    char sep = DisplayDecimalSeparator();
    if (sep != '.')
        for (auto& c : s)
            if (c == '.') c = sep;
    return s;
}
}  // namespace

std::string GeneralNumber(double value) { return DisplayText(value, GeneralKind::Display15); }

std::string GeneralSingle(float value) { return DisplayText(value, GeneralKind::DisplaySingle); }

std::string LeadingBlank(double value) {
    std::string s = GeneralNumber(value);
    // Anything that does not start with '-' gets a leading blank, "NaN" and "Inf" included.
    if (s[0] != '-') s.insert(s.begin(), ' ');
    return s;
}

std::string Format(double value, std::string_view pattern) {
    // A value that is not a number shows as such whatever the picture: a wrong value must never
    // read like a plausible one.
    if (const char* t = NonFiniteText(value)) return t;
    if (pattern.empty()) return GeneralNumber(value);
    auto sections = SplitSections(pattern);
    bool negative = value < 0;
    double a = std::fabs(value);
    // The third section serves only an exact zero, and only when it is not empty.
    if (sections.size() >= 3 && value == 0.0 && !sections[2].empty()) {
        bool z;
        return RenderSection(0.0, ParsePicture(sections[2]), z);
    }
    // The negative section is given the absolute value and no minus sign is added, so the section
    // must show the sign itself: -2.5 with "0.0;(0.0)" gives "(2.5)".
    if (negative && sections.size() >= 2 && !sections[1].empty()) {
        bool z;
        return RenderSection(a, ParsePicture(sections[1]), z);
    }
    bool roundedZero = false;
    std::string s = RenderSection(a, ParsePicture(sections[0]), roundedZero);
    if (negative && !roundedZero) s.insert(s.begin(), '-');
    return s;
}

// Text that is not wholly a number gives 0 rather than an error: only surrounding blanks may be
// around it, and more than 256 characters also gives 0.
double SafeVal(std::string_view text) {
    size_t b = 0, e = text.size();
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    if (b == e || e - b > 256) return 0.0;
    char buf[260];
    size_t n = 0;
    size_t i = b;
    // One leading sign at most is taken, so "--5" finds no digits and gives 0.
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-') buf[n++] = '-';
        ++i;
    }
    char sep = DisplayDecimalSeparator();
    int mantDigits = 0;
    bool point = false;
    for (; i < e; ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            buf[n++] = c;
            ++mantDigits;
        } else if ((c == '.' || c == sep) && !point) {
            buf[n++] = '.';
            point = true;
        } else {
            break;
        }
    }
    // A lone sign or point, such as "-" or ".", gives 0.
    if (mantDigits == 0) return 0.0;
    if (i < e) {
        char c = text[i];
        // 'd' or 'D' works as an exponent letter like 'e', so "1.5D3" gives 1500; any other
        // trailing character, as in "12abc", gives 0.
        if (c != 'e' && c != 'E' && c != 'd' && c != 'D') return 0.0;
        buf[n++] = 'e';
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) buf[n++] = text[i++];
        int expDigits = 0;
        for (; i < e && text[i] >= '0' && text[i] <= '9'; ++i) buf[n++] = text[i], ++expDigits;
        // The exponent needs at least one digit and must end the text, so "1e" and "1e5x" give 0.
        if (expDigits == 0 || i != e) return 0.0;
    }
    double v = 0.0;
    auto r = std::from_chars(buf, buf + n, v);
    // Out-of-range input such as "1e999" fails from_chars or the finiteness test and gives 0.
    if (r.ec != std::errc() || r.ptr != buf + n || !std::isfinite(v)) return 0.0;
    return v;
}

}  // namespace quellon
