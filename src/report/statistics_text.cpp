// The statistics panel's texts.
#include "report/statistics_text.h"

#include "model/session.h"
#include "util/checked_math.h"
#include "util/format.h"

namespace quellon {

AttenLabels AttenLabelTexts(const Session& s) {
    AttenLabels l;
    const Design& d = s.design;
    // Both flags are needed; otherwise all four texts stay empty.
    if (!(IsTrue(s.plot.ShowAtten) && IsTrue(d.AttenEnable))) return l;
    l.length = "Path length " + Format(d.AttenLength, "0.000") + " cm";
    l.rate = "Atten rate " + Format(d.AttenRate, "0.000") + " dB/cm";
    // The frequency is shown in the display unit; a zero scale raises here.
    l.freq = "Atten freq " + Format(CheckedDiv(d.AttenFreq, d.FreqUnitScale), "0.000 ") + d.FreqUnitName;
    l.exponent = "Exponent " + Format(d.AttenExp, "0.000");
    return l;
}

std::string StatisticsText(const Session& s) {
    constexpr const char* kCrLf = "\r\n";
    const PlotState& p = s.plot;
    std::string t = "Center frequency and bandwidth:";
    t += kCrLf;
    if (IsTrue(p.ShowCFBW)) {
        // Each table row becomes one line, with all of its cells joined by tabs.
        for (const auto& row : p.CFBWTable) {
            for (size_t c = 0; c < row.size(); ++c) {
                if (c) t += '\t';
                t += row[c];
            }
            t += kCrLf;
        }
    } else {
        t += "No valid data";
        t += kCrLf;
    }
    t += kCrLf;
    t += "Pulse width:";
    t += kCrLf;
    if (IsTrue(p.ShowPulseWidth)) {
        for (const auto& row : p.PulseWidthTable) {
            // Only the first two cells of each pulse-width row are used; every row must have at
            // least two cells.
            t += row[0];
            t += '\t';
            t += row[1];
            t += kCrLf;
        }
        t += p.PeakCaption;
        t += kCrLf;
    } else {
        t += "No valid data";
        t += kCrLf;
    }
    t += kCrLf;
    t += "Attenuation in the load medium:";
    t += kCrLf;
    // This is the same test AttenLabelTexts makes, so the four labels here are always filled.
    if (IsTrue(p.ShowAtten) && IsTrue(s.design.AttenEnable)) {
        const AttenLabels l = AttenLabelTexts(s);
        for (const std::string* x : {&l.length, &l.rate, &l.freq, &l.exponent}) {
            t += *x;
            t += kCrLf;
        }
    } else {
        t += "No valid data";
        t += kCrLf;
    }
    // Each of the three sections, the last one included, ends with an empty line.
    t += kCrLf;
    return t;
}

}  // namespace quellon
