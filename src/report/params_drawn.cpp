// The drawn form of the input-parameter report (PrintParasOn) and its row procedures.
#include <cmath>

#include "model/session.h"
#include "plot/catalogue.h"
#include "report/params_report.h"
#include "report/print_layout.h"
#include "report/statistics_text.h"
#include "util/checked_math.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon {

namespace {

// Column stops of the three kinds of lines (index 1..12; 0 unused).
void SetHeaderStops(ReportPage& page) { page.TabX = {0, 0, 0.15, 4.0}; }
void SetPiezoStops(ReportPage& page) { page.TabX = {0, 0.15, 2.0, 4.0, 6.0}; }
void SetLayerStops(ReportPage& page) {
    page.TabX = {0, 0.15, 0.7, 1.8, 2.6, 3.4, 4.2, 5.0, 5.8, 6.6, 7.4, 8.2, 9.0};
}

// A text cut to its column: the column's width less one blank, so that neighbouring columns
// never touch.
std::string CutToColumn(const ReportPage& page, double width, const std::string& text) {
    return LimTextWidth(page.surface, width - page.surface.TextWidth(" "), text);
}

// A section starts: the block of n lines (the title and what must stay with it) on one page, and
// an empty line before the title unless the page has just started with one.
void SectionTitle(ReportPage& page, int n, const std::string& title) {
    if (!YCheck(page, n + 1)) EndLine(page);
    PrintAtX(page, page.TabX[1], title);
}

// TabPrn / TabPrnStr: label at TabX1, value 1 at TabX2, value 2 at TabX3 with two layers, the
// unit at the next stop; every text cut to the width of its column.
void TabPrn(ReportPage& page, const PiezoRow& row, bool two) {
    const auto& x = page.TabX;
    PrintAtX(page, x[1], CutToColumn(page, x[2] - x[1], row.label));
    PrintAtX(page, x[2], CutToColumn(page, x[3] - x[2], row.value1));
    if (two) PrintAtX(page, x[3], CutToColumn(page, x[4] - x[3], row.value2));
    const double unitX = two ? x[4] : x[3];
    PrintAtX(page, unitX, LimTextWidth(page.surface, kPageRight - unitX, row.unit));
    EndLine(page);
}

// TPStr / TPNum: one row of a layer table in the twelve columns. The material name is cut to its
// column and the last text to the right edge; numbers are written whole.
void TPStr(ReportPage& page, const LayerCells& cells) {
    const auto& x = page.TabX;
    for (size_t i = 0; i < cells.size(); ++i) {
        const size_t col = i + 1;
        std::string text = cells[i];
        if (col == 2) text = CutToColumn(page, x[3] - x[2], text);
        if (col == 12) text = LimTextWidth(page.surface, kPageRight - x[12], text);
        if (col == 1) text = CutToColumn(page, x[2] - x[1], text);
        PrintAtX(page, x[col], text);
    }
    EndLine(page);
}

// Step 3: the statistics lines of the current plot.
void PrintStatistics(const Session& s, ReportPage& page) {
    const PlotState& p = s.plot;
    const auto& c = p.CFBWTable;
    const auto& w = p.PulseWidthTable;
    const double x = page.TabX[2];
    SectionTitle(page, 4, "PLOT STATISTICS");
    EndLine(page);
    if (IsTrue(p.ShowCFBW)) {
        PrintFlow(page, x,
                  "Center frequency at " + c[3][0] + ", " + c[4][0] + ", and " + c[5][0] + " dB: " + c[3][1] +
                      ", " + c[4][1] + ", " + c[5][1] + " " + c[2][1],
                  x);
        EndLine(page);
        PrintFlow(page, x,
                  "Bandwidth at " + c[3][0] + ", " + c[4][0] + ", and " + c[5][0] + " dB: " + c[3][2] + ", " +
                      c[4][2] + ", " + c[5][2] + " " + c[2][1] + "  In percent of CF: " + c[3][3] + ", " +
                      c[4][3] + ", " + c[5][3] + " % of CF",
                  x);
        EndLine(page);
    } else {
        PrintAtX(page, x, "Center frequency: No valid data");
        EndLine(page);
        PrintAtX(page, x, "Bandwidth: No valid data");
        EndLine(page);
    }
    if (IsTrue(p.ShowPulseWidth)) {
        PrintFlow(page, x,
                  "Pulse width at " + w[2][0] + ", " + w[3][0] + ", " + w[4][0] + " dB: " + w[2][1] + ", " +
                      w[3][1] + ", " + w[4][1] + " " + w[1][1] + "  " + p.PeakText,
                  x);
    } else {
        PrintAtX(page, x, "Pulse width: No valid data");
    }
    EndLine(page);
}

bool PrintPiezoParasOn(Session& s, ReportPage& page) {
    return Trapped(s.host, "PrintPiezoParasOn", kPrintModule, [&] {
        const Design& d = s.design;
        const bool two = d.NumPiezoLayers >= 2;
        const std::vector<PiezoRow> rows = PiezoRows(d, s.plot.ReportDetail, false);
        const size_t partial = 4;  // thickness, Fp, material, polarity
        SetHeaderStops(page);
        SectionTitle(page, (two ? 4 : 3) + 1 + static_cast<int>(std::min(rows.size(), partial)),
                     "PIEZOELECTRIC ELEMENT DESCRIPTION");
        EndLine(page);
        if (two) {
            PrintAtX(page, page.TabX[2], "Connection = " + d.PiezoConnectName);
            EndLine(page);
        }
        PrintPair(page, page.TabX[2], "Element size: " + d.ElementSizeText, page.TabX[3],
                  "Element area: " + Format(d.ElementArea * 1E+06, "0.0000") + " mm^2");
        SetPiezoStops(page);
        TabPrn(page, PiezoHeaderRow(d, false), two);
        for (size_t i = 0; i < rows.size(); ++i) {
            // The material-property rows stay together.
            if (i == partial) YCheck(page, static_cast<int>(rows.size() - partial));
            TabPrn(page, rows[i], two);
        }
        YCheck(page, 1);
    });
}

// A layer table: the three header rows and the rows of the layers, each row after the first
// checked for room.
void PrintLayers(const Design& d, ReportPage& page, Stack stack) {
    const int n = stack == Stack::Face ? d.NumFaceLayers : d.NumBackLayers;
    SetLayerStops(page);
    for (const LayerCells& h : LayerHeaderRows(stack, false)) TPStr(page, h);
    for (int k = 1; k <= n; ++k) {
        if (k > 1) YCheck(page, 1);
        TPStr(page, LayerRow(d, stack, k));
    }
}

bool PrintFacePlatesOn(Session& s, ReportPage& page) {
    return Trapped(s.host, "PrintFacePlatesOn", kPrintModule, [&] {
        const Design& d = s.design;
        SetHeaderStops(page);
        SectionTitle(page, d.NumFaceLayers > 0 ? 5 : 2, "ACOUSTIC LAYERS");
        EndLine(page);
        if (d.NumFaceLayers == 0) {
            PrintAtX(page, page.TabX[2], "No Faceplates");
            EndLine(page);
            return;
        }
        PrintLayers(d, page, Stack::Face);
    });
}

bool PrintBackPlatesOn(Session& s, ReportPage& page) {
    return Trapped(s.host, "PrintBackPlatesOn", kPrintModule, [&] {
        const Design& d = s.design;
        SetHeaderStops(page);
        // After a face table an empty line sets the back layers apart.
        const bool apart = d.NumFaceLayers > 0;
        const int block = (d.NumBackLayers == 0 ? 1 : 4) + (apart ? 1 : 0);
        if (!YCheck(page, block) && apart) EndLine(page);
        if (d.NumBackLayers == 0) {
            PrintAtX(page, page.TabX[2], "No Backplates");
            EndLine(page);
            return;
        }
        PrintLayers(d, page, Stack::Back);
    });
}

bool PrintElNetOn(Session& s, ReportPage& page) {
    return Trapped(s.host, "PrintElNetOn", kPrintModule, [&] {
        const std::vector<std::string> net = NetworkDescriptions(s.design);
        if (net.empty())
            PrintAtX(page, page.TabX[2], kNoNetworkText);
        else
            PrintJoined(page, page.TabX[2], net, kPageRight - page.TabX[2]);
        EndLine(page);
    });
}

}  // namespace

bool PrintParasOn(Session& s, ReportPage& page) {
    bool complete = true;
    Surface& surface = page.surface;
    complete &= Trapped(s.host, "PrintParasOn", kPrintModule, [&] {
        const Design& d = s.design;
        const PlotState& p = s.plot;
        SetHeaderStops(page);
        const double x1 = page.TabX[1], x2 = page.TabX[2], x3 = page.TabX[3];

        // 1, 2: what, which file, when, the title.
        PrintPair(page, x1, "QUELLON INPUT PARAMETERS", x3, "Program version: " + d.FileHeader);
        PrintPair(page, x1, DataFileText(d), x3, "Date and time calculated: " + d.CalcDateTime);
        PrintTitle(page, d.DesignTitle);

        // 3: the statistics of the current plot.
        if (IsTrue(p.ShowCFBW) || IsTrue(p.ShowPulseWidth)) PrintStatistics(s, page);

        // 4: the attenuation in the load medium.
        if (IsTrue(p.ShowAtten)) {
            std::vector<std::string> items;
            if (IsTrue(d.AttenEnable)) {
                const AttenLabels l = AttenLabelTexts(s);
                items = {l.length, l.rate, l.freq, l.exponent};
            } else {
                items = {"Not enabled"};
            }
            SectionTitle(page, 1, "ATTENUATION IN THE LOAD MEDIUM:  ");
            PrintJoined(page, surface.CurrentX, items);
            EndLine(page);
        }

        // 5: the excitation of an excitation-response plot.
        if (IsExcitationPlot(p.PlotNo)) {
            const std::string excite = ExcitationText(s);
            if (!excite.empty()) {
                SectionTitle(page, 1, "EXCITATION WAVEFORM:  ");
                PrintFlow(page, surface.CurrentX, excite, x2);
                EndLine(page);
            }
        }

        // 6: frequency and time.
        const double fu = d.FreqUnitScale;
        const std::string fd =
            "Design center frequency Fd = " + Format(CheckedDiv(d.DesignFreq, fu), "0.000 ") + d.FreqUnitName;
        const std::string range =
            "Frequency range of calculation: " + Format(CheckedDiv(d.FreqLow, fu), "0.000 ") + " to " +
            Format(CheckedDiv(d.FreqHigh, fu), "0.000 ") + d.FreqUnitName;
        SectionTitle(page, 3, "FREQUENCY AND TIME");
        EndLine(page);
        PrintPair(page, x2, fd, x3, range);
        PrintPair(page, x2, "Number of points in frequency domain: " + GeneralNumber(d.NumFreqPoints), x3,
                  "Time domain: " + GeneralNumber(d.NumTimePoints));
    });

    // 7, 8: the piezoelectric element and the acoustic layers.
    complete &= PrintPiezoParasOn(s, page);
    complete &= PrintFacePlatesOn(s, page);
    complete &= PrintBackPlatesOn(s, page);

    // 9, 10: loads and terminations.
    complete &= Trapped(s.host, "PrintParasOn", kPrintModule, [&] {
        const Design& d = s.design;
        SetHeaderStops(page);
        SectionTitle(page, 2, "ACOUSTIC LOAD IMPEDANCES:   ");
        EndLine(page);
        PrintPair(page, page.TabX[2], "Rear: " + LoadImpedanceText(d.ZLoadBack, false), page.TabX[3],
                  "Front: " + LoadImpedanceText(d.ZLoadFront, false));
        SectionTitle(page, 2, "ELECTRICAL TERMINATIONS:   ");
        EndLine(page);
        PrintPair(page, page.TabX[2], "Transmitter output = " + Format(d.XmtrZ, "0.0  ") + "Ohms",
                  page.TabX[3], "Receiver input = " + Format(d.RcvrZ, "0.0") + " Ohms");
        // 11: the network.
        SectionTitle(page, 2, "ELECTRICAL MATCHING NETWORK: ");
        EndLine(page);
    });
    complete &= PrintElNetOn(s, page);
    return complete;
}

}  // namespace quellon
