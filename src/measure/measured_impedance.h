// Measured electrical impedance of a transducer: Touchstone version 1 one-port files and CSV tables,
// read as outside input into one complex impedance per frequency.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/plot_state.h"

namespace quellon {
class Host;
}

namespace quellon::measure {

// Lines after this many points are refused: no instrument writes more for one sweep.
constexpr size_t kMaxMeasuredPoints = 200000;

// name: the file name without its folder; frequencies >= 0 and increasing; impedances finite.
struct MeasuredImpedance : ImpedanceTrace {};

// The columns of a CSV table after the frequency.
enum class CsvForm { Auto, ReIm, MagPhase };

// Reads a Touchstone version 1 one-port file: "!" comments, the option line
// "# [Hz|kHz|MHz|GHz] [S|Z|Y] [RI|MA|DB] [R n]" (defaults GHz S MA R 50; Z and Y values normalised to
// R), then per line a frequency and one complex value. Raises QuellonError: the file errors of the
// data files (75, 53, 76, 70), 13 naming the line for text that is not a number or a line that does
// not hold exactly three numbers, 5 with a description for what a one-port file cannot hold (two-port
// parameters, version 2 keywords, frequencies that do not increase, S = 1, no data).
MeasuredImpedance ReadTouchstone(const std::string& path);

// Reads a CSV table: per line the frequency and two values, separated by commas, semicolons, tabs or
// blanks. An optional first line of column names chooses the frequency unit ("Hz", "kHz", "MHz",
// "GHz" in the first name) and, with form Auto, magnitude and phase in degrees when a name holds
// "mag", "|z|" or "phase"; otherwise the values are the real and imaginary parts in ohm. Raises as
// ReadTouchstone does.
MeasuredImpedance ReadImpedanceCsv(const std::string& path, CsvForm form = CsvForm::Auto);

// Chooses the reader by extension: ".s1p", ".z1p", ".y1p" (any case) are Touchstone, anything else
// CSV.
MeasuredImpedance ReadMeasuredImpedance(const std::string& path);

// Reads path into out. Any failure shows the file-error box titled "open Measured Impedance file"
// and leaves out exactly as it was. Returns true on success.
bool LoadMeasuredImpedance(Host& host, const std::string& path, MeasuredImpedance& out);

// The model's band within the measurement: indices of the points with low <= f <= high and f > 0.
std::vector<size_t> PointsInBand(const MeasuredImpedance& m, double lowHz, double highHz);

}  // namespace quellon::measure
