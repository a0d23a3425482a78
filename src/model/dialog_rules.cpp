// The rules of the piezoelectric layer, element size and terminations dialogs that need no widgets.
#include "model/dialog_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <utility>

#include "util/error.h"
#include "util/format.h"

namespace quellon {

// For example, density 7500 and velocity 4000 give 30.
double ImpedanceMRayl(double density, double velocity) { return density * velocity / 1000000.0; }

// Uses r = (shear/long)^2 and (1 - 2r) / (2(1 - r)); e.g. 4000 and 2000 give r = 0.25 and 0.3333.
// A long velocity that is zero, negative or NaN gives 0.
double PoissonRatio(double longVel, double shearVel) {
    if (!(longVel > 0)) return 0;
    double r = (shearVel / longVel) * (shearVel / longVel);
    // Keeps r just below 1 so a shear velocity at or above the long one does not divide by zero.
    if (r >= 1) r = 0.99999999999;
    return (1 - 2 * r) / ((1 - r) * 2);
}

// Inverts PoissonRatio: sigma 1/3 gives q = 0.25, so the shear velocity is half the long one. When
// q is not positive, e.g. sigma 0.5, the result is 0.
double ShearVelForPoisson(double longVel, double sigma) {
    const double q = (1 - 2 * sigma) / ((1 - sigma) * 2);
    return q > 0 ? longVel * std::sqrt(q) : 0;
}

// At this shear velocity r is 0.5, the point where PoissonRatio reaches 0.
double MaxShearVel(double longVel) { return longVel * std::sqrt(2.0) * 0.5; }

// mm * 0.002 is twice the thickness in metres; e.g. 4000 m/s and 1 mm give 2000000. A thickness of
// 0 or less gives 0.
double ParallelFreq(double longVel, double mm) { return mm > 0 ? longVel / (mm * 0.002) : 0; }

// A zero velocity is replaced by 1 to avoid dividing by zero; e.g. 1 mm at 2000000 Hz and 4000 m/s
// is 0.5.
double MmToLambdas(double mm, double designFreq, double longVel) {
    const double v = longVel == 0 ? 1.0 : longVel;
    return (mm / 1000) * designFreq / v;
}

// A zero frequency is replaced by 1; e.g. 0.5 at 2000000 Hz and 4000 m/s gives back 1 mm.
double LambdasToMm(double lambdas, double designFreq, double longVel) {
    const double f = designFreq == 0 ? 1.0 : designFreq;
    return lambdas * 1000 * longVel / f;
}

// Returns the text the field should be set to, which is the violated limit in that field's
// pattern, or nullopt when the value is in range. longVel matters only for ShearVel.
std::optional<std::string> ClampPiezoField(PiezoField f, double value, double longVel) {
    auto range = [&](double lo, double hi, const char* pattern) -> std::optional<std::string> {
        if (value < lo) return Format(lo, pattern);
        if (value > hi) return Format(hi, pattern);
        return std::nullopt;
    };
    // An infinite upper bound gives the long velocity a lower limit only.
    constexpr double kNone = HUGE_VAL;
    switch (f) {
        case PiezoField::LongVel:
            return range(1, kNone, "#0.0");
        case PiezoField::ShearVel: {
            // A negative shear velocity becomes 0; above MaxShearVel the limit itself is offered.
            if (value < 0) return Format(0, "#0.0");
            const double limit = MaxShearVel(longVel);
            if (value <= limit) return std::nullopt;
            std::string text = Format(limit, "#0.0");
            // Rounding to one decimal may land above the limit: then one step below it.
            if (SafeVal(text) > limit) text = GeneralNumber(SafeVal(text) - 0.1);
            return text;
        }
        case PiezoField::Density:
            // Density limits are given as fixed texts instead of through a pattern.
            if (value < 1) return std::string("1");
            if (value > 100000) return std::string("100000");
            return std::nullopt;
        case PiezoField::DielConst:
            return range(1, 1000000, "#0.00");
        case PiezoField::Coupling:
            return range(0, 0.9999, "#0.0000");
        case PiezoField::TanDe:
            return range(0, 1, "#0.00000");
        case PiezoField::TanDm:
            return range(0, 1, "#0.0000");
    }
    return std::nullopt;
}

// Any polarity other than 1 shows as "-".
std::string PolarityText(int16_t polarity) { return polarity == 1 ? "+" : "-"; }

// Any polarity other than 1 becomes 1.
int16_t ReversedPolarity(int16_t polarity) { return polarity == 1 ? int16_t{-1} : int16_t{1}; }

// The bool tells whether the shape uses a second dimension; a shape other than 1 to 3 has no
// captions.
std::optional<ShapeCaptions> CaptionsForShape(int16_t shape) {
    switch (shape) {
        case 1:
            return ShapeCaptions{"Diameter", "", false};
        case 2:
            return ShapeCaptions{"Outer Diameter", "Inner Diameter", true};
        case 3:
            return ShapeCaptions{"Length", "Width", true};
        default:
            return std::nullopt;
    }
}

// Dimensions are in mm and the area in square metres; e.g. a 10 mm disk has radius 0.005 m and
// area about 7.854e-5.
void SetElementSize(Design& d, int16_t shape, std::string_view dim1Text, std::string_view dim2Text) {
    constexpr double kPi = 3.14159265358979;
    d.ElementShape = shape;
    // fabs turns a negative entry into a positive size.
    d.ElementDim1 = std::fabs(SafeVal(dim1Text));
    d.ElementDim2 = std::fabs(SafeVal(dim2Text));
    switch (shape) {
        case 1:
            d.ElementArea = (d.ElementDim1 / 2000) * (d.ElementDim1 / 2000) * kPi;
            d.ElementSizeText = GeneralNumber(d.ElementDim1) + " mm disk";
            break;
        case 2:
            // Swapping keeps the outer diameter first so the area is not negative; the text then
            // names the inner diameter first.
            if (d.ElementDim1 < d.ElementDim2) std::swap(d.ElementDim1, d.ElementDim2);
            d.ElementArea = ((d.ElementDim1 / 2000) * (d.ElementDim1 / 2000) -
                             (d.ElementDim2 / 2000) * (d.ElementDim2 / 2000)) *
                            kPi;
            d.ElementSizeText =
                GeneralNumber(d.ElementDim2) + " x" + LeadingBlank(d.ElementDim1) + " mm annulus";
            break;
        case 3:
            d.ElementArea = d.ElementDim2 * d.ElementDim1 / 1000000;
            d.ElementSizeText =
                GeneralNumber(d.ElementDim1) + " x" + LeadingBlank(d.ElementDim2) + " mm rect. bar";
            break;
        // For another shape only shape and dimensions are stored; area and text keep their
        // previous values.
        default:
            break;
    }
    // A zero area becomes 1E-20, so later divisions by the area stay finite.
    if (d.ElementArea == 0) d.ElementArea = 1E-20;
}

namespace {

constexpr size_t kMaxLine = 64 * 1024;  // longer lines are not a dispersion file's

// A trailing '\r' is also dropped, so lines ending in CRLF parse like LF lines.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A line holding a NUL byte is taken as binary data and refused.
bool IsText(std::string_view s) {
    return std::none_of(s.begin(), s.end(), [](char c) { return c == '\0'; });
}

// One number and nothing else: optional sign, digits with "." and an optional exponent.
bool ParseNumber(std::string_view s, double& v) {
    s = Trim(s);
    // from_chars takes no leading '+', so it is removed here; the end and isfinite checks refuse
    // trailing text and "inf" or "nan".
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(v);
}

// Feeds lines from next() (false at the end) into a dispersion file.
DispersionFile ParseLines(const std::function<bool(std::string&)>& next) {
    DispersionFile out;
    std::string line;
    // The first line is the comment and must exist; an empty input raises kErrPastEof.
    if (!next(line)) Raise(kErrPastEof);
    // Drops a UTF-8 byte order mark from the start of the first line.
    if (line.size() >= 3 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
    if (!IsText(line)) Raise(kErrTypeMismatch);
    out.comment = line;  // verbatim, without the line end
    while (!out.comment.empty() && out.comment.back() == '\r') out.comment.pop_back();
    // Blank lines are only allowed at the end: "1\n\n2" raises, while "1\n2\n\n" gives two values.
    size_t blanks = 0;  // blank lines seen since the last number
    // Reading stops at kFreqCap values; any later lines are not read or checked.
    while (out.values.size() < static_cast<size_t>(kFreqCap) && next(line)) {
        if (!IsText(line)) Raise(kErrTypeMismatch);
        if (Trim(line).empty()) {
            ++blanks;
            continue;
        }
        if (blanks > 0) Raise(kErrTypeMismatch);  // a gap would shift every later point
        double v = 0;
        if (!ParseNumber(line, v)) Raise(kErrTypeMismatch);
        out.values.push_back(v);
    }
    return out;
}

}  // namespace

// Splits on '\n'; any '\r' is left for Trim and the comment clean-up. After a final '\n', pos
// reaches the end, so no empty line follows.
DispersionFile ParseDispersionText(std::string_view text) {
    size_t pos = 0;
    return ParseLines([&](std::string& line) {
        if (pos >= text.size()) return false;
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        if (end - pos > kMaxLine) Raise(kErrTypeMismatch);
        line.assign(text.substr(pos, end - pos));
        pos = end + 1;
        return true;
    });
}

// A file that cannot be opened raises kErrFileNotFound.
DispersionFile ReadDispersionFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) Raise(kErrFileNotFound);
    // Reads one char at a time so an overlong line raises before it is fully stored; a last line
    // without '\n' still counts, because any is set.
    return ParseLines([&](std::string& line) {
        line.clear();
        char c;
        bool any = false;
        while (in.get(c)) {
            any = true;
            if (c == '\n') return true;
            if (line.size() >= kMaxLine) Raise(kErrTypeMismatch);
            line.push_back(c);
        }
        return any;
    });
}

}  // namespace quellon
