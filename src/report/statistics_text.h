// Texts of the statistics panel: the Copy Statistics clipboard text and the four attenuation
// labels of the attenuation frame.
#pragma once

#include <string>

namespace quellon {

struct Session;

struct AttenLabels {
    std::string length, rate, freq, exponent;  // lblAttenLength, lblAttenRate, lblAttenFreq, lblAttenExp
};

// The four label texts as the attenuation frame shows them: filled when ShowAtten and AttenEnable
// are both set, otherwise empty. Raises 11 for a zero FreqUnitScale (the caller's trap reports it).
AttenLabels AttenLabelTexts(const Session& s);

// The Copy Statistics text (CR LF line ends): centre frequency and bandwidth, pulse width with the
// peak caption, and the attenuation in the load medium, each "No valid data" when not valid.
std::string StatisticsText(const Session& s);

}  // namespace quellon
