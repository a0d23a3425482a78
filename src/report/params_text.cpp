// The text form of the input-parameter report (ParasToClipboard): tab-separated columns, CR LF
// line ends.
#include "model/session.h"
#include "plot/catalogue.h"
#include "report/params_report.h"
#include "report/utf8_text.h"
#include "util/checked_math.h"
#include "util/error.h"
#include "util/format.h"
#include "util/string_builder.h"

namespace quellon {

namespace {

// Every line of the clipboard text ends with this pair, including the last line of each part.
constexpr const char* kCrLf = "\r\n";

// The part of the text built in one trapped procedure.
struct Clip {
    // The text one part gathers; ParasToClipboard appends it to the whole when the part ends, so
    // lines added before an error is raised stay in the result.
    std::string t;
    void Line(const std::string& text) { t += text + kCrLf; }
    // Two columns on one line, separated by a single tab.
    void Pair(const std::string& a, const std::string& b) { t += a + '\t' + b + kCrLf; }
};

void PiezoParasToClip(const Design& d, int16_t detail, Clip& c) {
    // With two or more layers the connection line is shown, and every table row gets a second
    // value column (see TabPrnClip).
    const bool two = d.NumPiezoLayers >= 2;
    c.Line("PIEZOELECTRIC ELEMENT DESCRIPTION");
    if (two) c.Line("Connection = " + d.PiezoConnectName);
    c.Pair("Element size: " + d.ElementSizeText,
           "Element area: " + Format(d.ElementArea * 1E+06, "0.0000") + " mm^2");
    // Built whole before it joins the text, so that a failing value leaves no half table.
    std::string table = TabPrnClip(PiezoHeaderRow(d, true), two);
    // One line per row that PiezoRows gives at this detail level, after the header row.
    for (const PiezoRow& r : PiezoRows(d, detail, true)) table += TabPrnClip(r, two);
    c.t += table;
}

// Zero layers gives only the header rows, or nothing when headers is false; layer rows are
// numbered from 1 to n.
void LayersToClip(const Design& d, Stack stack, bool headers, Clip& c) {
    const int n = stack == Stack::Face ? d.NumFaceLayers : d.NumBackLayers;
    if (headers)
        for (const LayerCells& h : LayerHeaderRows(stack, true)) c.t += TPStrClip(h);
    for (int k = 1; k <= n; ++k) c.t += TPStrClip(LayerRow(d, stack, k));
}

}  // namespace

// The label is cut to 30 code points and padded to 31. For a single layer this gives label, tab,
// value1, tab, unit, CR LF; value2 and its tab are added only for two layers.
std::string TabPrnClip(const PiezoRow& row, bool twoLayers) {
    std::string t = CutPad(row.label, 30, 31);
    t += '\t';
    t += row.value1;
    t += '\t';
    if (twoLayers) {
        t += row.value2;
        t += '\t';
    }
    t += row.unit;
    t += kCrLf;
    return t;
}

// Cells are joined by tabs, and only the second cell is cut and padded to exactly 15 code points.
// An empty row gives a bare CR LF.
std::string TPStrClip(const LayerCells& cells) {
    std::string t;
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i) t += '\t';
        t += i == 1 ? CutPad(cells[i], 15, 15) : cells[i];
    }
    t += kCrLf;
    return t;
}

ParasText ParasToClipboard(Session& s, int16_t detail) {
    const Design& d = s.design;
    Host& host = s.host;
    cStringBuilder sb(host);
    // Starts true, and any part whose trap reports an error clears it for good; the text still
    // holds every part.
    bool complete = true;
    // Each procedure's text joins the whole when it ends, also after a reported error.
    auto part = [&](const char* procedure, const std::function<void(Clip&)>& body) {
        Clip c;
        // The procedure name is what the error report shows, so the first and fifth parts both
        // report as ParasToClipboard.
        complete &= Trapped(host, procedure, kPrintModule, [&] { body(c); });
        sb.Append(c.t);
    };

    part("ParasToClipboard", [&](Clip& c) {
        c.Pair("QUELLON INPUT PARAMETERS ", "Program version: " + d.FileHeader);
        c.Pair(DataFileText(d), "Date and time calculated: " + d.CalcDateTime);
        c.Line("TITLE:  " + d.DesignTitle);
        // The excitation line is shown only for an excitation plot, and only when ExcitationText
        // gives something.
        if (IsExcitationPlot(s.plot.PlotNo)) {
            const std::string excite = ExcitationText(s);
            if (!excite.empty()) c.Pair("EXCITATION WAVEFORM", excite);
        }
        // Frequencies are shown in the display unit; dividing by a zero scale raises, and the
        // lines of this part added before that point still reach the text.
        const double fu = d.FreqUnitScale;
        c.Line("FREQUENCY AND TIME");
        c.Pair(
            "Design center frequency Fd = " + Format(CheckedDiv(d.DesignFreq, fu), "0.000 ") + d.FreqUnitName,
            "Frequency range of calculation: " + Format(CheckedDiv(d.FreqLow, fu), "0.000 ") + " to " +
                Format(CheckedDiv(d.FreqHigh, fu), "0.000 ") + d.FreqUnitName);
        c.Pair("Number of points in frequency domain: " + GeneralNumber(d.NumFreqPoints),
               "Time domain: " + GeneralNumber(d.NumTimePoints));
    });
    part("PiezoParasToClip", [&](Clip& c) { PiezoParasToClip(d, detail, c); });
    part("FacePlatesToClip", [&](Clip& c) {
        c.Line("ACOUSTIC LAYERS");
        if (d.NumFaceLayers == 0)
            c.Line("No Faceplates");
        else
            LayersToClip(d, Stack::Face, true, c);
    });
    // With faceplates present, the header rows printed above serve the back layers as well, so
    // only a BACKPLATES heading comes first. With no faceplates, the back layers get their own
    // header rows and no heading.
    part("BackPlatesToClip", [&](Clip& c) {
        if (d.NumBackLayers == 0) {
            c.Line("No Backplates");
        } else if (d.NumFaceLayers > 0) {
            c.Line("BACKPLATES");
            LayersToClip(d, Stack::Back, false, c);
        } else {
            LayersToClip(d, Stack::Back, true, c);
        }
    });
    part("ParasToClipboard", [&](Clip& c) {
        c.Line("ACOUSTIC LOAD IMPEDANCES: ");
        c.Pair("Rear: " + LoadImpedanceText(d.ZLoadBack, true),
               "Front: " + LoadImpedanceText(d.ZLoadFront, true));
        c.Line("ELECTRICAL TERMINATIONS: ");
        c.Pair("Transmitter output = " + Format(d.XmtrZ, "0.0  ") + "Ohms",
               "Receiver input = " + Format(d.RcvrZ, "0.0") + " Ohms");
    });
    part("ElNetToClip", [&](Clip& c) {
        c.Line("ELECTRICAL MATCHING NETWORK: ");
        const std::vector<std::string> net = NetworkDescriptions(d);
        // The return only ends this part's body; the parts after it would still run.
        if (net.empty()) {
            c.Line(kNoNetworkText);
            return;
        }
        std::string line;
        // All descriptions go on one line, joined by ", ", with no width limit in the text form.
        for (size_t i = 0; i < net.size(); ++i) line += (i ? ", " : "") + net[i];
        c.Line(line);
    });
    return {sb.ToString(), complete};
}

}  // namespace quellon
