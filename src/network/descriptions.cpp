// The one-line descriptions of network elements.
#include "network/descriptions.h"

#include "network/element_table.h"
#include "util/format.h"

namespace quellon::network {

namespace {

// Every number in a description goes through GeneralNumber.
std::string G(double v) { return GeneralNumber(v); }

// "##0.##" keeps the decimal separator when no decimals follow: 12 gives "12.".
std::string TwoDecimals(double v) {
    std::string s = Format(v, "##0.##");
    if (s.find(DisplayDecimalSeparator()) == std::string::npos) s += DisplayDecimalSeparator();
    return s;
}

// Builds "<row>. ", then an optional Series or Shunt word, then the kind's values converted back
// to display units. Henries are multiplied by 1E+06 for uH and farads by 1E+12 for pF, so a stored
// 2.2E-06 shows as 2.2 uH. An unknown kind (KindCode -1) or kind 0 reaches the default and adds
// nothing.
std::string Describe(const ElNetTable& t, int row, bool editorList) {
    const ElNetRow& r = t[static_cast<size_t>(row)];
    const double c1 = r[1], c2 = r[2], c3 = r[3], c4 = r[4];
    std::string s = G(row) + ". ";
    const int kind = KindCode(r[0]);
    // Only the six single-element kinds get the word here; the circuit kinds add their own "Series
    // A ", "Shunt B " and so on.
    if (kind == kNetSeriesR || kind == kNetSeriesL || kind == kNetSeriesC) s += "Series ";
    if (kind == kNetShuntR || kind == kNetShuntL || kind == kNetShuntC) s += "Shunt ";
    // Shared by the seven circuit kinds: column 1 in ohms, column 2 in henries and column 3 in
    // farads.
    auto rlc = [&] {
        s += "R " + G(c1) + " Ohms " + "L " + G(c2 * 1E+06) + " uH " + "Ca " + G(c3 * 1E+12) + " pF";
    };
    switch (kind) {
        case kNetSeriesR:
        case kNetShuntR:
            s += "R " + G(c1) + " Ohms";
            break;
        case kNetSeriesL:
        case kNetShuntL:
            s += "L " + G(c1 * 1E+06) + " uH";
            break;
        case kNetSeriesC:
        case kNetShuntC:
            s += "C " + G(c1 * 1E+12) + " pF";
            break;
        case kNetCable:
            s += "Coaxial cable " + G(c1) + " Ohms " + G(c2) + " m " + TwoDecimals(c3) + " dB/km at " + G(c4) +
                 " MHz";
            break;
        case kNetIdealXfmr:
            s += "Xfmr " + G(c1) + ":" + G(c2) + " turns";
            break;
        case kNetXfmr:
            s += "Xfmr Lse " + G(c1 * 1E+06) + " uH " + "R " + G(c2) + " Ohms " + "Lsh " + G(c3 * 1E+06) + " uH " +
                 "C " + G(c4 * 1E+12) + " pF";
            break;
        case kNetSeriesA: s += "Series A "; rlc(); break;
        case kNetSeriesB: s += "Series B "; rlc(); break;
        case kNetSeriesCircC: s += "Series C "; rlc(); break;
        case kNetSeriesE:
            s += "Series E ";
            rlc();
            // Kind E alone adds a second capacitor from column 4.
            s += " Cb " + G(c4 * 1E+12) + " pF";
            break;
        case kNetShuntB: s += "Shunt B "; rlc(); break;
        case kNetShuntCircC: s += "Shunt C "; rlc(); break;
        case kNetShuntD: s += "Shunt D "; rlc(); break;
        case kNetPiezoLayers:
            // The two wordings of kind 17 are the only place where the editor's list and the
            // report text differ.
            s += editorList ? "Piezo layers " + G(c2) : "Piezo " + G(c2) + " layers";
            break;
        default:
            break;
    }
    return s;
}

}  // namespace

std::string GetElNetString(const ElNetTable& t, int row) {
    // A row outside 1..kNetRows gets only its number, and the table is not indexed.
    if (row < 1 || row > kNetRows) return G(row) + ". ";
    return Describe(t, row, false);
}

std::vector<std::string> ElNetListItems(const ElNetTable& t) {
    std::vector<std::string> items;
    const int used = UsedRows(t);
    for (int r = 1; r <= used; ++r) items.push_back(Describe(t, r, true));
    // The closing item is "No matching network" when no row is used, a blank when some rows are
    // free, and nothing when the table is full.
    if (used == 0)
        items.emplace_back(kNoNetworkItem);
    else if (used < kNetRows)
        items.emplace_back(" ");
    return items;
}

}  // namespace quellon::network
