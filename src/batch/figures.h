// The figures a sweep reports for each design, calculated from the response engine's output.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "calc/response_engine.h"

namespace quellon::batch {

enum class Figure {
    CentreHz,          // centre of the -6 dB two-way band
    Bandwidth6dB,      // -6 dB two-way bandwidth, % of the centre
    Bandwidth20dB,     // -20 dB two-way bandwidth, % of its own centre
    InsertionLossDb,   // peak two-way insertion loss, 20 log10(0.25 / peak |TwoWayTF|)
    PulseLength20dB,   // -20 dB length of the pulse-echo impulse response's envelope, s
    TxSensitivity,     // |TxTF| at the centre frequency, Pa/V
    ImpedanceRe,       // electrical input impedance at the design frequency, ohm
    ImpedanceIm,
};
constexpr int kFigureCount = 8;

// The column name of a figure ("bandwidth_6db_percent"); FigureByName is its inverse.
const char* FigureName(Figure f);
bool FigureByName(const std::string& name, Figure& out);
std::vector<Figure> AllFigures();

// Every figure of one design; NaN where the design has none (no band, no response).
using FigureValues = std::array<double, kFigureCount>;

// Calculates designs one after another with buffers allocated once: one per thread.
class FigureCalculator {
public:
    FigureCalculator();
    // Runs the response engine on d and derives every figure. Throws QuellonError when the engine
    // refuses the design or its time record cannot hold the spectrum (pulse length).
    FigureValues Calculate(const Design& d, bool withPulse);

private:
    calc::ResponseSet r_;
    std::vector<double> mag_, re_, im_;
};

}  // namespace quellon::batch
