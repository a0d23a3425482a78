// Reads and writes design files (formats 3 and 4; format 4 is written).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "model/session.h"
#include "util/list_io.h"

namespace quellon {

// First line of every file written: "Quellon for Windows Version 4.1.0".
std::string DesignFileHeader();

// Title prefix of the main window while a design is shown.
inline constexpr std::string_view kMainTitlePrefix = "Quellon DURI: ";

// Largest file the reader accepts; the largest design takes about 20 MB.
constexpr size_t kMaxDesignFileBytes = size_t(256) << 20;

// Writes the design to path as format 4. Asks "Overwrite existing file?" when path exists (No:
// nothing is written). The text goes to a temporary file beside path that replaces path only when
// everything was written; otherwise "Error occurred trying to close file." shows and path is left
// as it was. Clears DesignChanged on success. Returns true when the file was written.
bool WriteDesignFile(Session& s, const std::string& path);

// Replaces the design by the file's content and brings the rest of the program up to date (loads,
// sample rate, piezo constants, valid state, excitation views, File menu). Asks "Revert to the saved
// file ?" when path is the design shown. A read error shows "Error encountered while trying to open
// file, please retry."; fields read before it keep their new values. Returns true on a good read.
bool ReadDesignFile(Session& s, const std::string& path);

// Steps of ReadDesignFile after the file is in memory: the items, the derived values and the
// updates. Used by ReadDesignFile and by the fuzz target.
bool ReadDesignBytes(Session& s, std::string_view bytes);

// The text WriteDesignFile writes (format 4). Sets FileVersion to 4. Returns false when a block
// could not be written (its error was reported); raises QuellonError for a design that cannot be
// written (a count beyond the capacities, a number that is not finite).
bool FormatDesignFile(Session& s, std::string& out);

// Array blocks. AryOutput writes header, then values(0 .. count), one per line; AryOutput2 writes
// header, then first(i), second(i) on one line for i = 0 .. count. AryInput / AryInput2 read the
// header into scratch and the same items into the arrays. Each reports its own errors ("ERROR in
// AryInput of FILES", ...) and returns false after one.
bool AryOutput(Host& host, ListWriter& w, int16_t count, std::span<const double> values,
               std::string_view header);
bool AryOutput2(Host& host, ListWriter& w, int32_t count, std::span<const double> first,
                std::span<const double> second, std::string_view header);
bool AryInput(Host& host, ListReader& r, int16_t count, std::span<double> values, std::string& scratch);
bool AryInput2(Host& host, ListReader& r, int32_t count, std::span<double> first, std::span<double> second,
               std::string& scratch);

}  // namespace quellon
