// The matching assistant: L-networks that match the design's electrical input impedance at one
// frequency to the transmitter impedance, each judged by the two-way response it gives.
#pragma once

#include <string>
#include <vector>

#include "calc/response_engine.h"
#include "calc/two_port.h"
#include "network/element_catalogue.h"

namespace quellon::calc {

// The pulse-echo figures of a design's two-way transfer function, as the statistics panel reads
// them: the peak of |TwoWayTF|, the outermost -6 dB (half the peak) crossings interpolated between
// grid points, their centre and the bandwidth in per cent of the centre.
struct TwoWayFigures {
    double peak = 0;             // V/V
    double peakHz = 0;
    bool hasBand = false;        // false when the peak is 0
    double lowHz = 0, highHz = 0;
    double centreHz = 0;
    double bandwidthPercent = 0;
    double insertionLossDb = 0;  // 20 log10(0.25 / peak): the lowest two-way insertion loss
};

TwoWayFigures FiguresOf(const Design& d, const ResponseSet& r);

// The electrical input impedance (ohm) the transmitter sees at frequency f > 0, through the
// design's network; loads and velocity dispersion are interpolated between the grid points around
// f (held at the grid's ends outside it). Throws QuellonError for inputs the engine refuses.
Cx ElectricalInputImpedance(const Design& d, double f);

struct MatchSuggestion {
    std::vector<network::ElNetRow> rows;  // to go before the network's first row, in order
    std::string text;                     // "Shunt C 123.4 pF, Series L 2.345 uH"
    TwoWayFigures figures;                // of the design with the rows inserted
};

struct MatchStudy {
    double freqHz = 0;
    Cx zIn;                   // electrical input impedance with the present network
    double sourceR = 0;       // XmtrZ
    TwoWayFigures present;    // of the design as it is
    std::vector<MatchSuggestion> suggestions;
    int best = -1;            // the suggestion with the highest two-way peak
};

// Component values of a suggestion are rounded to 4 significant digits; the figures are those of
// the rounded values. Throws QuellonError (5) with the reason when no match can be suggested: a
// frequency not above 0, XmtrZ not above 0, an input impedance without resistance, a network with
// fewer than two free rows; and whatever the engine refuses.
MatchStudy SuggestMatches(const Design& d, double freqHz);

// A frequency in the design's unit: "5.012 MHz" (Hz when the design has no unit scale).
std::string FrequencyText(const Design& d, double hz);
// "centre 5.012 MHz, -6 dB bandwidth 3.456 MHz (68.96 %), peak insertion loss 12.34 dB".
std::string FiguresText(const Design& d, const TwoWayFigures& f);
// "23.45 - j 67.89 ohms".
std::string ImpedanceText(Cx z);

// Puts the suggestion's rows before the first row of t (the electronics side). Rows pushed past
// row 20 are dropped; SuggestMatches refuses a network without room.
void InsertSuggestion(network::ElNetTable& t, const MatchSuggestion& m);

}  // namespace quellon::calc
