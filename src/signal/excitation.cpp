// Excitation waveforms: the tone-burst generator, the unit-peak scaling, the excitation file
// reader, and the core of the excitation dialog's procedures (frmExcite).
#include "signal/excitation.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/session.h"
#include "util/checked_math.h"
#include "signal/time_scale.h"
#include "util/error.h"

namespace quellon {

namespace {

constexpr int32_t kMaxFileIndex = 16000;  // an excitation file supplies samples 0..16000 at most
constexpr size_t kMaxCommentLength = 255;  // characters of the file's first line that are kept

void CheckLastIndex(int32_t last) {
    if (last >= kWfmCap) Raise(kErrSubscript);
}

}  // namespace

bool CalcExciteWfm(Session& s) {
    return Trapped(s.host, "CalcExciteWfm", "frmExcite", [&] {
        SignalState& g = s.sig;
        if (g.TempSource != 1) return;
        const double fs = g.SampleFreq;
        const int32_t last = g.TempLastIndex;
        CheckLastIndex(last);
        const double f = g.TempFreq;

        const float phi0 = CheckedSingle(g.TempPhase * 3.14159265358979 / 180);
        float dS = CheckedSingle(g.TempDelay * fs);
        if (dS > last) dS = static_cast<float>(last);
        const int32_t first = CheckedLong(std::floor(dS + 0.5));
        float bS = CheckedSingle(CheckedDiv(g.TempCycles * fs, f));
        if (bS > last) bS = static_cast<float>(last);
        const int32_t end = CheckedLong(std::floor(static_cast<double>(bS) + dS + 0.5));

        std::fill_n(g.ExciteTemp.begin(), std::max(last + 1, 0), 0.0);
        const int32_t stop = std::min(end, last);
        if (first <= stop && first < 0) Raise(kErrSubscript);  // a negative delay reaches before sample 0
        for (int32_t i = first; i <= stop; ++i) {
            double v = std::sin(CheckedDiv((i - static_cast<double>(dS)) * 6.28318530717958 * f, fs) + phi0);
            if (g.TempWaveType == 2) v = v > 0 ? 1.0 : v < 0 ? -1.0 : 0.0;
            g.ExciteTemp[i] = v;
        }
    });
}

bool ScaleToUnitPeak(Session& s) {
    return Trapped(s.host, "PreviewExcite", "frmExcite", [&] {
        SignalState& g = s.sig;
        if (g.TempLastIndex == 0) g.TempLastIndex = 1;
        const int32_t last = g.TempLastIndex;
        CheckLastIndex(last);
        double hi = -1E+99, lo = 1E+99;
        for (int32_t i = 0; i <= last; ++i) {
            hi = std::max(hi, g.ExciteTemp[i]);
            lo = std::min(lo, g.ExciteTemp[i]);
        }
        double peak = std::fabs(hi) >= std::fabs(lo) ? std::fabs(hi) : std::fabs(lo);
        if (peak == 0) peak = 1;
        for (int32_t i = 0; i <= last; ++i) g.ExciteTemp[i] = g.ExciteTemp[i] / peak;
    });
}

bool CopyExciteToTemp(Session& s) {
    return Trapped(s.host, "CopyExciteToTemp", "frmExcite", [&] {
        const Design& d = s.design;
        SignalState& g = s.sig;
        if (s.plot.TimeUnitScale == 0) {
            // Without a sample rate there is no window to choose by; GetTimeScale then falls back
            // to seconds rather than stopping the copy.
            const double window = std::floor(static_cast<double>(s.plot.TimeWindowPct) * d.NumTimePoints / 100);
            GetTimeScale(s, g.SampleFreq != 0 ? window / g.SampleFreq : NAN);
        }
        g.TempSource = d.ExciteType;
        g.TempWaveType = d.GenWaveType;
        g.TempFreq = d.GenFreq;
        g.TempCycles = d.GenCycles;
        g.TempDelay = d.GenDelay;
        g.TempPhase = d.GenPhase;
        if (g.TempSource == 1) g.TempLastIndex = d.GenPoints;
    });
}

namespace {

// A number of the file's free format: [sign] digits [. digits] [E|D [sign] digits], with a digit
// before or after the point. 13 "Type mismatch" for anything else, 6 "Overflow" beyond the double
// range; a value below the smallest double reads as 0.
double ParseSample(std::string token) {
    size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    size_t digits = 0;
    int firstDigitExp = 0;  // decimal position of the leading significant digit, roughly
    bool seenNonZero = false;
    int intDigits = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
        if (token[i] != '0' && !seenNonZero) seenNonZero = true;
        if (seenNonZero) ++intDigits;
        ++i;
        ++digits;
    }
    int leadingFracZeros = 0;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
            if (!seenNonZero) {
                if (token[i] == '0')
                    ++leadingFracZeros;
                else
                    seenNonZero = true;
            }
            ++i;
            ++digits;
        }
    }
    if (digits == 0) Raise(kErrTypeMismatch);
    firstDigitExp = intDigits > 0 ? intDigits - 1 : -(leadingFracZeros + 1);
    long exponent = 0;
    if (i < token.size() && (token[i] == 'e' || token[i] == 'E' || token[i] == 'd' || token[i] == 'D')) {
        token[i] = 'e';
        ++i;
        bool negative = false;
        if (i < token.size() && (token[i] == '+' || token[i] == '-')) negative = token[i++] == '-';
        size_t expDigits = 0;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) {
            if (exponent < 100000) exponent = exponent * 10 + (token[i] - '0');
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) Raise(kErrTypeMismatch);
        if (negative) exponent = -exponent;
    }
    if (i != token.size()) Raise(kErrTypeMismatch);
    if (!seenNonZero) return 0.0;

    const char* begin = token.data();
    if (*begin == '+') ++begin;
    double v = 0;
    const auto [ptr, ec] = std::from_chars(begin, token.data() + token.size(), v);
    if (ec == std::errc::result_out_of_range) {
        if (firstDigitExp + exponent < 0) return 0.0;  // below the smallest double
        Raise(kErrOverflow);
    }
    if (ec != std::errc() || ptr != token.data() + token.size()) Raise(kErrTypeMismatch);
    return CheckFinite(v);
}

bool IsSeparator(int c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n'; }

class ExciteFileReader {
public:
    explicit ExciteFileReader(const std::string& path) {
        if (path.empty()) Raise(kErrPathAccess);
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (!std::filesystem::exists(status)) Raise(kErrFileNotFound);
        if (std::filesystem::is_directory(status)) Raise(kErrPathAccess);
        in_.open(path, std::ios::binary);
        if (!in_) Raise(kErrPermission);
    }

    // The first line, ended by CR, LF or CR LF; 62 "Input past end of file" on an empty file. Only
    // the first kMaxCommentLength characters are kept (the rest of a long line is skipped), and
    // control characters become blanks, so that a binary file gives a short, printable comment.
    std::string FirstLine() {
        std::string line;
        int c = in_.get();
        if (c == EOF) Raise(kErrPastEof);
        while (c != EOF && c != '\r' && c != '\n') {
            if (line.size() < kMaxCommentLength)
                line.push_back(static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? ' ' : static_cast<char>(c));
            c = in_.get();
        }
        if (c == '\r' && in_.peek() == '\n') in_.get();
        return line;
    }

    // The next item, or false at the end of the file.
    bool NextToken(std::string& token) {
        token.clear();
        int c = in_.get();
        while (c != EOF && IsSeparator(c)) c = in_.get();
        if (c == EOF) {
            if (in_.bad()) Raise(57);  // "Device I/O error"
            return false;
        }
        while (c != EOF && !IsSeparator(c)) {
            if (token.size() > 400) Raise(kErrTypeMismatch);  // no number is this long
            token.push_back(static_cast<char>(c));
            c = in_.get();
        }
        return true;
    }

private:
    std::ifstream in_;
};

}  // namespace

bool ReadExciteFile(Session& s) {
    SignalState& g = s.sig;
    // Read into a temporary: the working waveform, its text and its last index change only when
    // the whole file read, so a bad file leaves the waveform that was shown (and that OK would
    // store) as it was.
    std::vector<double> samples;
    std::string text;
    try {
        ExciteFileReader reader(g.TempFile);
        text = reader.FirstLine();
        std::string token;
        while (static_cast<int32_t>(samples.size()) <= kMaxFileIndex && reader.NextToken(token))
            samples.push_back(ParseSample(token));
    } catch (const QuellonError& e) {
        ShowFileError(s.host, "Open Excitation File", e.number, e.description);
        return false;
    }
    const int32_t count = static_cast<int32_t>(samples.size());
    const int32_t last = std::clamp(count, 1, kMaxFileIndex);
    std::copy(samples.begin(), samples.end(), g.ExciteTemp.begin());
    for (int32_t i = count; i <= last; ++i) g.ExciteTemp[i] = 0;
    g.TempLastIndex = last;
    g.TempFileText = std::move(text);
    return true;
}

void EnableConvolve(Session& s, int16_t source) {
    Trapped(s.host, "EnableConvolve", "frmExcite", [&] {
        if (s.hooks.EnableExciteViews) s.hooks.EnableExciteViews(s, source != 0);
        if (source == 0) {
            int16_t& plotNo = s.plot.PlotNo;
            if (plotNo == 17 || plotNo == 27 || plotNo == 34) plotNo = static_cast<int16_t>(plotNo - 1);
        }
    });
}

}  // namespace quellon
