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

// Writes the design to path as format 4. A design the reader would refuse (DesignProblem) is not
// written: "The design cannot be saved: <why>." shows and nothing is asked or written. Otherwise asks
// "Overwrite existing file?" when path exists (No: nothing is written). The text goes to a
// temporary file beside path that replaces path only when everything was written; otherwise "Error
// occurred trying to close file." shows and path is left as it was. Clears DesignChanged on
// success. Returns true when the file was written. Overwrite::Confirmed skips the question: the
// caller has asked already (Close saving the changes to the design's own file).
enum class Overwrite { Ask, Confirmed };
[[nodiscard]] bool WriteDesignFile(Session& s, const std::string& path, Overwrite overwrite = Overwrite::Ask);

// Replaces the design by the file's content and brings the rest of the program up to date (sample
// rate, valid state, excitation views, File menu). The file is read into a fresh design whose
// effective loads, piezoelectric constants and element halves are derived there; only when every
// step succeeded does it replace the session's design (DesignFileName = path, unchanged). Asks
// "Revert to the saved file ?" when path is the design shown. A failure shows the failing step's
// report (if it has one), then "Error encountered while trying to open file, please retry.", and
// leaves the session's design and plot state exactly as they were. Returns true on a good read.
[[nodiscard]] bool ReadDesignFile(Session& s, const std::string& path);

// ReadDesignFile after the file is in memory (the design keeps its DesignFileName). Used by
// ReadDesignFile and by the fuzz target.
[[nodiscard]] bool ReadDesignBytes(Session& s, std::string_view bytes);

// The text WriteDesignFile writes (format 4). Sets FileVersion to 4. Returns false when a block
// could not be written (its error was reported); raises QuellonError for a design that cannot be
// written (DesignProblem, a number that is not finite).
[[nodiscard]] bool FormatDesignFile(Session& s, std::string& out);

// Array blocks. AryOutput writes header, then values(0 .. count), one per line; AryOutput2 writes
// header, then first(i), second(i) on one line for i = 0 .. count. AryInput / AryInput2 read the
// header into scratch and the same items into the arrays. Each reports its own errors ("ERROR in
// AryInput of FILES", ...) and returns false after one.
[[nodiscard]] bool AryOutput(Host& host, ListWriter& w, int16_t count, std::span<const double> values,
               std::string_view header);
[[nodiscard]] bool AryOutput2(Host& host, ListWriter& w, int32_t count, std::span<const double> first,
                std::span<const double> second, std::string_view header);
[[nodiscard]] bool AryInput(Host& host, ListReader& r, int16_t count, std::span<double> values, std::string& scratch);
[[nodiscard]] bool AryInput2(Host& host, ListReader& r, int32_t count, std::span<double> first, std::span<double> second,
               std::string& scratch);

}  // namespace quellon
