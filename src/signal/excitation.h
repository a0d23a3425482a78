// Excitation waveforms: the tone-burst generator, the unit-peak scaling, the excitation file
// reader, and the core of the excitation dialog's procedures (frmExcite).
#pragma once

#include <cstdint>

namespace quellon {

struct Session;

// Fills ExciteTemp(0..L) with the burst of the working generator values (L = TempLastIndex);
// does nothing unless the working source is 1 (calculated tone burst). Standard trap "ERROR in
// CalcExciteWfm of frmExcite" (a zero frequency or sample rate, a delay or length beyond range).
// Returns true when the burst was generated.
[[nodiscard]] bool CalcExciteWfm(Session& s);

// The first step of the dialog's preview: a last index of 0 becomes 1, then ExciteTemp(0..L) is
// divided by its largest magnitude (1 when all zero). Trap "ERROR in PreviewExcite of frmExcite".
[[nodiscard]] bool ScaleToUnitPeak(Session& s);

// Copies the design's excitation settings into the dialog's working values; first chooses the
// time display unit for the automatic time window when none was chosen yet. Trap "ERROR in
// CopyExciteToTemp of frmExcite". Returns true when everything was copied.
[[nodiscard]] bool CopyExciteToTemp(Session& s);

// Reads the working file (TempFile) into ExciteTemp: its first line (at most 255 characters,
// control characters as blanks) becomes TempFileText, then at most 16001 samples in free format
// (commas, blanks, line ends); L = samples read, within 1..16000, samples the file did not supply
// up to L are 0. The file is read whole before anything changes: any failure (missing, empty,
// not a number, unreadable) shows "Open Excitation File" with the error number and description,
// returns false and leaves the working waveform, its text and L as they were.
[[nodiscard]] bool ReadExciteFile(Session& s);

// Enables (source != 0) or disables the three excitation-response views through the
// EnableExciteViews hook; with source 0 an excitation-response plot (17, 27, 34) becomes the
// matching impulse response (one less). Trap "ERROR in EnableConvolve of frmExcite".
void EnableConvolve(Session& s, int16_t source);

}  // namespace quellon
