// The program settings file PZSETUP: the display choices remembered from one run to the next.
#pragma once

#include <string>
#include <string_view>

#include "model/session.h"

namespace quellon {

// Reads Session::SettingsPath into the plot state. On success LastPlotNo = PlotNo, CursorBlank =
// 102 blanks and LastListIndex = -1. A missing or bad file is reported as "ERROR in ReadPzSetup of
// FILES"; fields read before the fault keep their new values, the rest keep theirs. A value outside
// what the program can show (an unknown plot number, a list entry beyond its list, a detail, phase
// or font choice out of range) counts as a fault (error 5) and is not stored; the three scale
// percentages and the decibel range are brought into their ranges as the plot scale dialog does.
bool ReadPzSetup(Session& s);

// The same over bytes in memory (the fuzz target).
bool ReadPzSetupBytes(Session& s, std::string_view bytes);

// Writes the ten lines to Session::SettingsPath through a temporary file that replaces the old one
// only when complete. Errors: "ERROR in writePzSetup of FILES"; the old file stays.
bool writePzSetup(Session& s);

// The text writePzSetup writes.
std::string FormatPzSetup(const PlotState& p);

// True for the plot numbers of the catalogue (11-17, 21-27, 31-34, 41, 42, 51-53).
bool IsPlotNumber(int n);

}  // namespace quellon
