// The plot catalogue and the plot-type list kinds.
#include "plot/catalogue.h"

#include "model/design.h"
#include "util/format.h"

namespace quellon {

const std::vector<PlotInfo>& PlotCatalogue() {
    using S = PlotSource;
    using X = PlotExtra;
    static const std::vector<PlotInfo> kPlots = {
        {11, "Electrical Input Impedance", 1, S::ZinElec, 0, 0, false, false, X::None, false, false, true},
        {12, "Voltage Reflection Coefficient - V(refl)/V(inc)", 2, S::ElecRefl, 0, 0, true, false, X::None,
         false, false, true},
        {13, "Transmit Efficiency - Po(acoustic)/Pi(electric)", 2, S::EffTx, 10, 1, true, false, X::None,
         false, false, false},
        {14, "Transmit Transfer Function - P(Pascals)/V(Tx)", 2, S::TxTF, 20, 1, true, true, X::None, false,
         false, true},
        {15, "Transmit Power Transfer Function - Pout(acoust)/Pavail(elec)", 2, S::TxTF, 20, 1, false, false,
         X::TxPowerRatio, false, false, false},
        {16, "Transmit Impulse Response - P(Pascals)/V(Tx)", 3, S::TxTF, 20, 1, false, false, X::None, true,
         false, true},
        {17, "Transmit Excitation Response - P(Pascals)/V(Tx)", 3, S::TxTF, 20, 1, false, false, X::None,
         true, true, true},
        {21, "Acoustical Input Impedance", 1, S::ZinAc, 0, 0, false, false, X::None, false, false, true},
        {22, "Pressure Reflection Coefficient - P(refl)/P(inc)", 2, S::AcRefl, 0, 0, true, false, X::None,
         false, false, true},
        {23, "Receive Efficiency - Po(electric)/Pi(acoustic)", 2, S::EffRx, 10, 1, true, false, X::None,
         false, false, false},
        {24, "Receive Transfer Function - V(Rx)/P(Pascals)", 2, S::RxTFDoubled, 20, 1, true, true, X::None,
         false, false, true},
        {25, "Receive Power Transfer Function - Pout(elec)/Pavail(acoust)", 2, S::RxTF, 20, 1, false, false,
         X::RxPowerRatio, false, false, false},
        {26, "Receive Impulse Response - V(Rx)/P(Pascals)", 3, S::RxTFDoubled, 20, 1, false, false, X::None,
         true, false, true},
        {27, "Receive Excitation Response - V(Rx)/P(Pascals)", 3, S::RxTFDoubled, 20, 1, false, false,
         X::None, true, true, true},
        {31, "Two-way Transfer Function - V(Rx)/V(Tx)", 2, S::TwoWay, 20, 2, true, true, X::None, false,
         false, true},
        {32, "Two-way Insertion Loss - V(Rx)/V(Tx)", 2, S::TwoWay, 20, 2, true, true, X::InsertionLoss, false,
         false, true},
        {33, "Pulse-Echo (Two-way) Impulse Response - V(Rx)/V(Tx)", 3, S::TwoWay, 20, 2, false, false,
         X::None, true, false, true},
        {34, "Pulse-Echo (Two-way) Excitation Response - V(Rx)/V(Tx)", 3, S::TwoWay, 20, 2, false, false,
         X::None, true, true, true},
        {41, "Front Port Acoustic Load Impedance", 1, S::LoadFront, 0, 0, false, false, X::None, false, false,
         true},
        {42, "Rear Port Acoustic Load Impedance", 1, S::LoadBack, 0, 0, false, false, X::None, false, false,
         true},
        {51, "Velocity dispersion in face layer", 4, S::DispFace, 0, 0, true, false, X::None, false, false,
         false},
        {52, "Velocity dispersion in piezoelectric layer", 5, S::DispPiezo, 0, 0, true, false, X::None, false,
         false, false},
        {53, "Velocity dispersion in back layer", 6, S::DispBack, 0, 0, true, false, X::None, false, false,
         false},
    };
    return kPlots;
}

const PlotInfo* FindPlot(int number) {
    for (const auto& p : PlotCatalogue())
        if (p.number == number) return &p;
    return nullptr;
}

bool IsTimePlot(int n) { return n == 16 || n == 17 || n == 26 || n == 27 || n == 33 || n == 34; }

bool IsExcitationPlot(int n) { return n == 17 || n == 27 || n == 34; }

bool HasRememberedListIndex(int n) {
    return (n >= 11 && n <= 17) || (n >= 21 && n <= 27) || (n >= 31 && n <= 34) || n == 41 || n == 42;
}

std::vector<std::string> PlotTypeEntries(const Design& d, int kind) {
    switch (kind) {
        case 1:
            return {"Z, Theta", "Y, Theta", "R + jX", "G + jB", "Log Z, Theta", "Log Y, Theta"};
        case 2:
            return {"Linear", "Log"};
        case 3:
            return {"Waveform",
                    "Envelope",
                    "Log Envelope",
                    "Re & Im Waveform",
                    "Envelope & |Waveform|",
                    "Log Envelope & |Wfm|",
                    "Waveform & Spectrum",
                    "Envelope & Spectrum",
                    "Log Envel & Spectrum"};
        case 4: {
            std::vector<std::string> v;
            for (int n = 1; n <= d.NumFaceLayers && n <= kMaxStackLayers; ++n)
                v.push_back("Face Layer " + LeadingBlank(n));
            return v;
        }
        case 5:
            return {"Piezo Layer"};
        case 6: {
            std::vector<std::string> v;
            for (int n = 1; n <= d.NumBackLayers && n <= kMaxStackLayers; ++n)
                v.push_back("Back Layer " + LeadingBlank(n));
            return v;
        }
        default:
            return {};
    }
}

}  // namespace quellon
