// Complex acoustic load files.
#include "model/load_file.h"

#include <algorithm>
#include <new>

#include "model/data_lines.h"
#include "model/dispersion_file.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon {

// The first line becomes the comment. Each later non-blank line adds one point until
// kMaxFilePoints are held, and the rest of the file is never read.
LoadFile ReadLoadFile(const std::string& path) {
    DataLines lines(path);
    LoadFile out;
    if (!lines.Next(out.comment)) Raise(kErrPastEof);
    out.re.reserve(kMaxFilePoints);
    out.im.reserve(kMaxFilePoints);
    std::string line;
    while (static_cast<int>(out.re.size()) < kMaxFilePoints && lines.Next(line)) {
        const std::string_view l = line;
        if (TrimBlanks(l).empty()) continue;
        try {
            const size_t c1 = l.find(',');
            if (c1 == std::string_view::npos) Raise(kErrTypeMismatch);  // no imaginary part
            // c2 ends the imaginary field when a third field follows; otherwise that field runs to
            // the end of the line.
            const size_t c2 = l.find(',', c1 + 1);
            const double re = ParseDataNumber(l.substr(0, c1));
            const double im =
                ParseDataNumber(l.substr(c1 + 1, c2 == std::string_view::npos ? l.npos : c2 - c1 - 1));
            out.re.push_back(re);
            out.im.push_back(im);
        } catch (const QuellonError& e) {
            RaiseAtLine(e.number, lines.LineNumber());
        }
    }
    // A comment followed only by blank lines yields no points and is treated as reading past the
    // end.
    if (out.re.empty()) Raise(kErrPastEof);
    return out;
}

bool LoadComplexLoadFile(Host& host, const std::string& path, bool front, std::string& comment, FreqArray& re,
                         FreqArray& im) {
    const std::string title = front ? "open Front Acoustic Load file" : "open Rear Acoustic Load file";
    try {
        LoadFile f = ReadLoadFile(path);
        // The tables change only after the whole file has parsed, so any failure leaves them as
        // they were. Only the points that both the file and the tables hold are copied.
        const size_t n = std::min({f.re.size(), re.size(), im.size()});
        std::copy_n(f.re.begin(), n, re.begin());
        std::copy_n(f.im.begin(), n, im.begin());
        comment = std::move(f.comment);
        return true;
    } catch (const QuellonError& e) {
        ShowFileError(host, title, e.number, e.description);
    } catch (const std::bad_alloc&) {
        ShowFileError(host, title, 7, ErrorDescription(7));
    }
    return false;
}

}  // namespace quellon
