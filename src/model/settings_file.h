// The program settings file PZSETUP: the display choices remembered from one run to the next.
#pragma once

#include <string>
#include <string_view>

#include "model/session.h"

namespace quellon {

// Reads Session::SettingsPath into the plot state. Each of the ten lines is read on its own: a line
// whose items all read and are within what the program can show is stored; a line that does not
// (an unknown plot number, a list entry beyond its list, a detail, phase or font choice out of
// range: error 5; a line missing: 62; not a number: 13) keeps the values the session had, which
// are the bundled defaults (SettingsDefaults) at start. The three scale percentages and the
// decibel range are brought into their ranges as the plot scale dialog does. The first fault (or a
// missing file) is reported once as "ERROR in ReadPzSetup of FILES". Either way LastPlotNo =
// PlotNo, CursorBlank = 102 blanks and LastListIndex = -1. Returns true when every line was good.
[[nodiscard]] bool ReadPzSetup(Session& s);

// The same over bytes in memory (the fuzz target).
[[nodiscard]] bool ReadPzSetupBytes(Session& s, std::string_view bytes);

// Writes the ten lines to Session::SettingsPath through a temporary file that replaces the old one
// only when complete. Errors: "ERROR in writePzSetup of FILES"; the old file stays.
bool writePzSetup(Session& s);

// The text writePzSetup writes. A value the reader would refuse is written as its bundled default
// (and a scale value outside its range as the nearest limit), so the file always reads back.
std::string FormatPzSetup(const PlotState& p);

// True for the plot numbers of the catalogue (11-17, 21-27, 31-34, 41, 42, 51-53).
bool IsPlotNumber(int n);

}  // namespace quellon
