// Graph data file and clipboard text.
#include "report/graph_data.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <vector>

#include "model/file_utils.h"
#include "model/session.h"
#include "plot/catalogue.h"
#include "util/checked_math.h"
#include "util/error.h"
#include "util/format.h"
#include "util/list_io.h"
#include "util/string_builder.h"

namespace quellon {

namespace {

// Every exported line, the file's and the clipboard's alike, ends in CR LF. QuotedLineWith relies
// on this being exactly two characters when it reopens a line.
constexpr const char* kCrLf = "\r\n";
// Format pattern shared by both exports: one digit before the point, five after, and a signed
// exponent.
constexpr const char* kNumber = "0.00000E+00";
constexpr const char* kSaveTitle = "Quellon Save Graph Data";

// The exported columns of the current plot.
struct Columns {
    // Number of data rows. It must not exceed PlotData's size, which ColumnsOf enforces.
    int32_t count = 0;
    // True for a time-domain plot, which never gets overlay columns.
    bool time = false;
    // Whether the right-axis column carries data. Without it, the right names and units stay
    // empty.
    bool second = false;
    std::string xName, xUnit, leftName, leftUnit, rightName, rightUnit;
    double x0 = 0, dx = 0;  // x_i = x0 + i * dx in display units
    // Divisors applied to the stored left and right trace values before they are written.
    float y1Scale = 1, y2Scale = 1;
};

Columns ColumnsOf(const Session& s) {
    const Design& d = s.design;
    const PlotState& p = s.plot;
    Columns c;
    c.time = IsTimePlot(p.PlotNo);
    c.second = IsTrue(p.SecondTrace);
    if (c.time) {
        c.count = d.NumTimePoints;
        c.xName = "Time";
        c.xUnit = p.TimeUnitName;
        c.x0 = 0;
        // The time step is one sample period in display units. For example, SampleFreq 2E+07 and
        // TimeUnitScale 1E-06 give dx = 1 / 20 = 0.05.
        c.dx = CheckedDiv(1, s.sig.SampleFreq * p.TimeUnitScale);
    } else {
        c.count = d.NumFreqPoints;
        c.xName = "Frequency";
        c.xUnit = d.FreqUnitName;
        c.x0 = CheckedDiv(d.FreqLow, d.FreqUnitScale);
        // For example, FreqLow 1E+06, FreqHigh 5E+06, FreqUnitScale 1E+06 and 400 points give x0 =
        // 1 and dx = 4E+06 / 4E+08 = 0.01.
        c.dx = CheckedDiv(d.FreqHigh - d.FreqLow, static_cast<double>(d.FreqUnitScale) * d.NumFreqPoints);
    }
    // Validating here lets both export loops index PlotData[i] for i below count without further
    // checks.
    if (c.count < 0 || static_cast<size_t>(c.count) > p.PlotData.size()) Raise(kErrSubscript);
    c.leftName = p.LeftName;
    c.leftUnit = p.Y1Prefix + p.LeftUnit;
    // A single-trace plot has no right axis; its names may still be those of an earlier plot.
    if (c.second) {
        c.rightName = p.RightName;
        c.rightUnit = p.Y2Prefix + p.RightUnit;
    }
    // The right divisor is only checked when the right column is written, since a single trace
    // never divides by Y2Engr.
    if (p.Y1Engr == 0 || (c.second && p.Y2Engr == 0)) Raise(kErrDivZero);
    c.y1Scale = p.Y1Engr;
    c.y2Scale = p.Y2Engr;
    return c;
}

// "0.00000E+00" with "." whatever the display separator: files always use ".".
std::string FileNumber(double v) {
    // A display separator of ',' would otherwise leave text such as "1,50000E+00" in a
    // comma-separated file.
    std::string t = Format(v, kNumber);
    const char sep = DisplayDecimalSeparator();
    if (sep != '.')
        for (char& ch : t)
            if (ch == sep) ch = '.';
    return t;
}

// Writes one CR LF line of items, each passed through ListSafeText and wrapped in double quotes,
// separated by commas.
void QuotedLine(std::string& out, std::initializer_list<std::string_view> items) {
    bool first = true;
    for (std::string_view it : items) {
        if (!first) out += ',';
        first = false;
        out += '"';
        out += ListSafeText(it);
        out += '"';
    }
    out += kCrLf;
}

// The overlays' columns (two each, named after the overlay and the axis), only for a frequency
// plot that shows overlays: without one the exports keep their three columns.
struct OverlayColumns {
    std::vector<const OverlayTrace*> traces;
    std::vector<std::string> names, units;
    OverlayColumns(const Session& s, const Columns& c) {
        if (c.time) return;
        for (const OverlayTrace& o : s.plot.Overlays) {
            traces.push_back(&o);
            names.push_back(o.name + " " + c.leftName);
            // An empty right-hand name still takes its place, so every overlay always adds exactly
            // two columns.
            names.push_back(c.second ? o.name + " " + c.rightName : std::string());
            units.push_back(c.leftUnit);
            units.push_back(c.rightUnit);
        }
    }
};

Cpx OverlayAt(const OverlayTrace& o, int32_t i) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    // An index beyond the overlay's grid yields NaN in both parts, which both exports write as an
    // empty cell.
    return i >= 0 && static_cast<size_t>(i) < o.onGrid.size() ? o.onGrid[static_cast<size_t>(i)] : Cpx{nan, nan};
}

void QuotedLineWith(std::string& out, std::initializer_list<std::string_view> items,
                    const std::vector<std::string>& more) {
    QuotedLine(out, items);
    if (more.empty()) return;
    // Drops the CR LF that QuotedLine just wrote, so the extra columns continue the same line
    // before a new CR LF is added.
    out.resize(out.size() - 2);  // the line goes on
    for (const std::string& m : more) {
        out += ",\"";
        out += ListSafeText(m);
        out += '"';
    }
    out += kCrLf;
}

}  // namespace

std::string GraphDataFileText(Session& s) {
    const Columns c = ColumnsOf(s);
    const PlotState& p = s.plot;
    std::string out;
    // Reserves about 48 characters per data row plus room for the header lines, to limit regrowth
    // of the string.
    out.reserve(static_cast<size_t>(c.count) * 48 + 512);
    QuotedLine(out, {"Quellon for Windows Version 4.01"});
    QuotedLine(out, {"Title: " + s.design.DesignTitle});
    QuotedLine(out, {"Plot Title: " + p.PlotTitle});
    QuotedLine(out, {"Data Units"});
    const OverlayColumns extra(s, c);
    QuotedLineWith(out, {c.xName, c.leftName, c.rightName}, extra.names);
    QuotedLineWith(out, {c.xUnit, c.leftUnit, c.rightUnit}, extra.units);
    for (int32_t i = 0; i < c.count; ++i) {
        // x is recomputed from the index on every row, so rounding in dx does not accumulate down
        // the column.
        const std::string x = FileNumber(c.x0 + i * c.dx);
        const std::string y1 = FileNumber(p.PlotData[i].re / c.y1Scale);
        // A single-trace plot writes an empty quoted third column, keeping three columns on every
        // row.
        const std::string y2 = c.second ? FileNumber(p.PlotData[i].im / c.y2Scale) : std::string();
        out += '"';
        out += x;
        out += "\",\"";
        out += y1;
        out += "\",\"";
        out += y2;
        out += '"';
        for (const OverlayTrace* o : extra.traces) {
            const Cpx v = OverlayAt(*o, i);
            out += ",\"";
            if (!std::isnan(v.re)) out += FileNumber(v.re / c.y1Scale);
            out += "\",\"";
            if (c.second && !std::isnan(v.im)) out += FileNumber(v.im / c.y2Scale);
            out += '"';
        }
        out += kCrLf;
    }
    return out;
}

bool SaveGraphData(Session& s, const std::string& path) {
    std::error_code ec;
    // If the existence check itself fails, ec is set and exists returns false, so the save goes
    // ahead without asking.
    if (std::filesystem::exists(path, ec)) {
        const Answer a =
            s.host.MsgBox("Overwrite existing file?", kMbYesNo + kMbQuestion + kMbDefaultButton2, kSaveTitle);
        if (a != Answer::Yes) return false;
    }
    try {
        // The whole text is built before ReplaceFileContents is called, so a failure while
        // building leaves the file untouched.
        ReplaceFileContents(path, GraphDataFileText(s));
        return true;
    } catch (const QuellonError&) {
        s.host.MsgBox("Error occurred trying to close file.", kMbExclamation, kSaveTitle);
    } catch (const std::bad_alloc&) {
        s.host.MsgBox("Error occurred trying to close file.", kMbExclamation, kSaveTitle);
    }
    return false;
}

GraphDataResult GraphDataToClipboard(Session& s) {
    cStringBuilder sb(s.host);
    // Trapped reports an error and returns false. Whatever was appended to sb before the error
    // still goes into the result.
    const bool complete = Trapped(s.host, "GraphDataToClipboard", "PRINTIT", [&] {
        const Columns c = ColumnsOf(s);
        const PlotState& p = s.plot;
        sb.Append("Title: " + s.design.DesignTitle + kCrLf);
        sb.Append("Plot Title: " + p.PlotTitle + kCrLf);
        sb.Append(std::string("Data Units") + kCrLf);
        const OverlayColumns extra(s, c);
        auto tabbed = [](std::string line, const std::vector<std::string>& more) {
            for (const std::string& m : more) line += '\t' + m;
            return line + kCrLf;
        };
        sb.Append(tabbed(c.xName + '\t' + c.leftName + '\t' + c.rightName, extra.names));
        sb.Append(tabbed(c.xUnit + '\t' + c.leftUnit + '\t' + c.rightUnit, extra.units));
        std::string line;
        for (int32_t i = 0; i < c.count; ++i) {
            line = Format(c.x0 + i * c.dx, kNumber);
            line += '\t';
            line += Format(p.PlotData[i].re / c.y1Scale, kNumber);
            line += '\t';
            // Unlike the file, the clipboard fills the third column with "0.000" when there is no
            // second trace.
            line += c.second ? Format(p.PlotData[i].im / c.y2Scale, kNumber) : std::string("0.000");
            for (const OverlayTrace* o : extra.traces) {
                const Cpx v = OverlayAt(*o, i);
                line += '\t';
                if (!std::isnan(v.re)) line += Format(v.re / c.y1Scale, kNumber);
                line += '\t';
                // Overlay cells use the tab layout, left value then right value. Either cell is
                // left blank for NaN, and the right one also for a single trace.
                if (c.second && !std::isnan(v.im)) line += Format(v.im / c.y2Scale, kNumber);
            }
            line += kCrLf;
            sb.Append(line);
        }
    });
    return {sb.ToString(), complete};
}

}  // namespace quellon
