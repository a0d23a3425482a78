// Velocity dispersion data files.
#include "model/dispersion_file.h"

#include <algorithm>
#include <new>

#include "model/data_lines.h"
#include "model/file_utils.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon {

DispersionFile ReadDispersionFile(const std::string& path) {
    DataLines lines(path);
    DispersionFile out;
    if (!lines.Next(out.comment)) Raise(kErrPastEof);
    out.values.reserve(kMaxFilePoints);
    std::string line;
    // The count is tested before Next, so no line after the last accepted value is read.
    while (static_cast<int>(out.values.size()) < kMaxFilePoints && lines.Next(line)) {
        if (TrimBlanks(line).empty()) continue;
        try {
            out.values.push_back(ParseDataNumber(line));
        } catch (const QuellonError& e) {
            // Keeps the parse error's number but adds the reader's current line, so the message
            // names the failing line.
            RaiseAtLine(e.number, lines.LineNumber());
        }
    }
    // A comment with no value line raises the same error as a missing comment line.
    if (out.values.empty()) Raise(kErrPastEof);
    return out;
}

bool LoadDispersionFile(Host& host, const std::string& path, DispersionSlotRef slot) {
    try {
        DispersionFile f = ReadDispersionFile(path);
        // The whole file is read before the slot is written, so a failure leaves the slot
        // unchanged. Only the shorter length is copied: 100 values into a longer slot set points
        // 0..99 and leave the rest as they were.
        const size_t n = std::min(f.values.size(), slot.data.size());
        std::copy_n(f.values.begin(), n, slot.data.begin());
        slot.comment = std::move(f.comment);
        slot.fileName = ExtractFileName(path);
        return true;
    } catch (const QuellonError& e) {
        ShowFileError(host, "open velocity dispersion file", e.number, e.description);
    } catch (const std::bad_alloc&) {
        // Allocation failure is shown as error 7 with its standard description.
        ShowFileError(host, "open velocity dispersion file", 7, ErrorDescription(7));
    }
    return false;
}

void ClearDispersionSlot(DispersionSlotRef slot) {
    std::fill(slot.data.begin(), slot.data.end(), 1.0);
    slot.fileName.clear();
    slot.comment.clear();
}

}  // namespace quellon
