// Measured electrical impedance: Touchstone version 1 one-port files and CSV tables.
#include "measure/measured_impedance.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <complex>
#include <filesystem>
#include <new>

#include "model/data_lines.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon::measure {

namespace {

using Cx = std::complex<double>;
constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

[[noreturn]] void BadLine(long line, const std::string& why) {
    throw QuellonError(kErrInvalidCall, why + " in line " + std::to_string(line));
}

[[noreturn]] void BadFile(const std::string& why) { throw QuellonError(kErrInvalidCall, why); }

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Fields separated by any of seps; runs of blanks count as one separator, other separators do not
// merge (an empty field between two commas is a missing value).
std::vector<std::string_view> SplitFields(std::string_view line, std::string_view seps) {
    std::vector<std::string_view> out;
    // When blanks are among the separators, leading blanks are skipped and runs of blanks and tabs
    // merge, so "1  2 " gives "1","2". Otherwise each separator ends a field: "1,,2" gives
    // "1","","2", and "1,2," gives "1","2","".
    const bool blanks = seps.find(' ') != std::string_view::npos;
    size_t i = 0;
    while (true) {
        if (blanks)
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size()) {
            if (!blanks && !out.empty()) out.emplace_back();  // a trailing separator
            break;
        }
        size_t j = i;
        while (j < line.size() && seps.find(line[j]) == std::string_view::npos) ++j;
        out.push_back(TrimBlanks(line.substr(i, j - i)));
        if (j >= line.size()) break;
        i = j + 1;
        // Splitting stops after 65 fields, and the rest of the line is left unsplit.
        if (out.size() > 64) break;  // no table of impedances has this many columns
    }
    return out;
}

// The parser's error number is kept but re-raised through RaiseAtLine, so the message names the
// line.
double Number(std::string_view field, long line) {
    try {
        return ParseDataNumber(field);
    } catch (const QuellonError& e) {
        RaiseAtLine(e.number, line);
    }
}

// Returns 0 for a word that is not a unit. The option-line loop uses this to fall through to the
// other keywords.
double FreqScaleOf(std::string_view unitLower) {
    if (unitLower == "hz") return 1.0;
    if (unitLower == "khz") return 1e3;
    if (unitLower == "mhz") return 1e6;
    if (unitLower == "ghz") return 1e9;
    return 0.0;
}

// Appends one point after checking that it is a usable measurement.
void AddPoint(MeasuredImpedance& m, double f, Cx z, long line) {
    // The negated comparisons also refuse NaN. Frequencies must strictly increase, so a repeated
    // frequency is refused just like a decreasing one.
    if (!std::isfinite(f) || f < 0) BadLine(line, "The frequency must be 0 or more");
    if (!m.freqHz.empty() && !(f > m.freqHz.back())) BadLine(line, "The frequencies must increase");
    if (!std::isfinite(z.real()) || !std::isfinite(z.imag())) BadLine(line, "The impedance is not finite");
    // The count is checked before the push, so at most kMaxMeasuredPoints points are kept.
    if (m.freqHz.size() >= kMaxMeasuredPoints)
        BadLine(line, "More than " + std::to_string(kMaxMeasuredPoints) + " points");
    m.freqHz.push_back(f);
    m.re.push_back(z.real());
    m.im.push_back(z.imag());
}

Cx Polar(double mag, double deg) { return std::polar(mag, deg * kDegToRad); }

std::string BaseName(const std::string& path) {
    const size_t k = path.find_last_of("/\\");
    return k == std::string::npos ? path : path.substr(k + 1);
}

}  // namespace

MeasuredImpedance ReadTouchstone(const std::string& path) {
    DataLines lines(path);
    MeasuredImpedance out;
    out.name = BaseName(path);
    // These are the Touchstone defaults used when no option line appears: GHz, S parameters,
    // magnitude-angle and a 50 ohm reference.
    double freqScale = 1e9, refOhm = 50;
    char param = 'S';
    std::string format = "ma";
    bool optionSeen = false;
    std::string raw;
    while (lines.Next(raw)) {
        const long n = lines.LineNumber();
        std::string_view l = raw;
        // Everything from "!" on is a comment, including text after data on the same line.
        if (const size_t bang = l.find('!'); bang != std::string_view::npos) l = l.substr(0, bang);
        l = TrimBlanks(l);
        if (l.empty()) continue;
        if (l.front() == '[') BadLine(n, "Touchstone version 2 keywords are not read (save the file as version 1)");
        if (l.front() == '#') {
            // Option lines after the first are skipped entirely, without being checked.
            if (optionSeen) continue;  // only the first option line counts
            optionSeen = true;
            const auto words = SplitFields(l.substr(1), " \t");
            for (size_t k = 0; k < words.size(); ++k) {
                const std::string w = Lower(words[k]);
                if (const double s = FreqScaleOf(w); s > 0) {
                    freqScale = s;
                } else if (w == "s" || w == "z" || w == "y") {
                    param = static_cast<char>(std::toupper(static_cast<unsigned char>(w[0])));
                } else if (w == "g" || w == "h") {
                    BadLine(n, "G and H parameters describe two-ports, not a one-port impedance");
                } else if (w == "ri" || w == "ma" || w == "db") {
                    format = w;
                } else if (w == "r") {
                    if (k + 1 >= words.size()) BadLine(n, "The reference resistance is missing after R");
                    // R takes the following word as its value, and ++k keeps the loop from reading
                    // that word as a keyword.
                    refOhm = Number(words[++k], n);
                    if (!(refOhm > 0) || !std::isfinite(refOhm))
                        BadLine(n, "The reference resistance must be above 0");
                } else {
                    BadLine(n, "\"" + std::string(words[k].substr(0, 40)) + "\" is not an option of a Touchstone file");
                }
            }
            continue;
        }
        const auto f = SplitFields(l, " \t");
        if (f.size() != 3)
            BadLine(n, "A one-port line holds a frequency and two values (" + std::to_string(f.size()) +
                           " found; a file of more ports is not a one-port impedance)");
        // Example: after "# MHz", a frequency field of 2.5 gives 2.5e6 Hz.
        const double freq = Number(f[0], n) * freqScale;
        const double a = Number(f[1], n), b = Number(f[2], n);
        Cx v;
        if (format == "ri")
            v = {a, b};
        else if (format == "ma")
            v = Polar(a, b);
        else
            v = Polar(std::pow(10.0, a / 20.0), b);
        Cx z;
        if (param == 'S') {
            if (v == Cx{1.0, 0.0}) BadLine(n, "A reflection coefficient of 1 is an open circuit");
            // Reflection is turned into impedance by Z = R(1+Γ)/(1−Γ). Γ = 0 gives R, and Γ = 0.5
            // at R 50 gives 150 ohm. Only exactly 1 is refused, the one value that divides by
            // zero.
            z = refOhm * (1.0 + v) / (1.0 - v);
        } else if (param == 'Z') {
            // Z values are normalised to R, so a value of 1 at R 50 is 50 ohm.
            z = v * refOhm;
        } else {
            if (v == Cx{0.0, 0.0}) BadLine(n, "An admittance of 0 is an open circuit");
            // Y values are normalised admittances, so Z = R / y. Example: y = 2 at R 50 gives 25
            // ohm.
            z = refOhm / v;
        }
        AddPoint(out, freq, z, n);
    }
    if (out.empty()) BadFile("The file holds no measured points");
    return out;
}

MeasuredImpedance ReadImpedanceCsv(const std::string& path, CsvForm form) {
    DataLines lines(path);
    MeasuredImpedance out;
    out.name = BaseName(path);
    double freqScale = 1.0;
    bool magPhase = form == CsvForm::MagPhase;
    bool first = true;
    std::string raw;
    while (lines.Next(raw)) {
        const long n = lines.LineNumber();
        const std::string_view l = TrimBlanks(raw);
        if (l.empty()) continue;
        // A line holding a comma or semicolon is split on commas, semicolons and tabs, so blanks
        // never separate there. Any other line is split on blanks and tabs, with runs merged.
        const std::string_view seps = l.find_first_of(",;") != std::string_view::npos ? ",;" : " \t";
        const auto f = SplitFields(l, seps == ",;" ? std::string_view(",;\t") : seps);
        // Only the first non-blank line can be a header, and only when its first field does not
        // parse as a number. A later text line raises an error in Number instead.
        const bool header = first && !f.empty() && [&] {
            try {
                ParseDataNumber(f[0]);
                return false;
            } catch (const QuellonError&) {
                return true;
            }
        }();
        first = false;
        if (header) {
            const std::string h0 = Lower(f[0]);
            // The unit comes from the first column name alone. Example: "Freq (MHz)" gives 1e6,
            // while a name with no unit word leaves Hz.
            for (const char* unit : {"ghz", "mhz", "khz"})
                if (h0.find(unit) != std::string::npos) {
                    freqScale = FreqScaleOf(unit);
                    break;
                }
            // Only in Auto form can a name such as "|Z|" or "Phase" switch to magnitude and phase.
            // With ReIm or MagPhase given, the header only sets the unit.
            if (form == CsvForm::Auto)
                for (size_t k = 1; k < f.size(); ++k) {
                    const std::string h = Lower(f[k]);
                    if (h.find("mag") != std::string::npos || h.find("|z|") != std::string::npos ||
                        h.find("phase") != std::string::npos)
                        magPhase = true;
                }
            continue;
        }
        // At least three fields are required, and any columns after the third are ignored.
        if (f.size() < 3)
            BadLine(n, "A line holds a frequency and two values (" + std::to_string(f.size()) + " found)");
        const double freq = Number(f[0], n) * freqScale;
        const double a = Number(f[1], n), b = Number(f[2], n);
        AddPoint(out, freq, magPhase ? Polar(a, b) : Cx{a, b}, n);
    }
    if (out.empty()) BadFile("The file holds no measured points");
    return out;
}

MeasuredImpedance ReadMeasuredImpedance(const std::string& path) {
    const std::string ext = Lower(std::filesystem::path(path).extension().string());
    if (ext == ".s1p" || ext == ".z1p" || ext == ".y1p") return ReadTouchstone(path);
    return ReadImpedanceCsv(path);
}

bool LoadMeasuredImpedance(Host& host, const std::string& path, MeasuredImpedance& out) {
    const char* title = "open Measured Impedance file";
    try {
        // Reading into a local and moving only on success leaves out untouched when the read
        // throws.
        MeasuredImpedance m = ReadMeasuredImpedance(path);
        out = std::move(m);
        return true;
    } catch (const QuellonError& e) {
        ShowFileError(host, title, e.number, e.description);
    } catch (const std::bad_alloc&) {
        ShowFileError(host, title, kErrOutOfMemory, ErrorDescription(kErrOutOfMemory));
    } catch (const std::exception& e) {
        const QuellonError q = ErrorFromException(e);
        ShowFileError(host, title, q.number, q.description);
    }
    return false;
}

std::vector<size_t> PointsInBand(const MeasuredImpedance& m, double lowHz, double highHz) {
    std::vector<size_t> idx;
    // The f > 0 test drops a DC point even when lowHz is 0 or below. The indices come out in
    // increasing frequency order because AddPoint kept the frequencies increasing.
    for (size_t i = 0; i < m.freqHz.size(); ++i)
        if (m.freqHz[i] > 0 && m.freqHz[i] >= lowHz && m.freqHz[i] <= highHz) idx.push_back(i);
    return idx;
}

}  // namespace quellon::measure
