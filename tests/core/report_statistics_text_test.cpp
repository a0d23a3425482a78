// The Copy Statistics text and the attenuation labels.
#include <gtest/gtest.h>

#include "plot/plot_select.h"
#include "plot_test_support.h"
#include "report/statistics_text.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

// A fresh session has selected no plot, so all three sections print No valid data; every line ends
// in CRLF and each section is followed by one blank line, including the last.
TEST(StatisticsText, NothingValid) {
    TestSession t;
    EXPECT_EQ(StatisticsText(t.s),
              "Center frequency and bandwidth:\r\nNo valid data\r\n"
              "\r\nPulse width:\r\nNo valid data\r\n"
              "\r\nAttenuation in the load medium:\r\nNo valid data\r\n"
              "\r\n");
}

// The labels print three decimals and a unit. AttenFreq is given in Hz and shown in MHz, so
// 2000000 becomes 2.000 MHz.
TEST(AttenLabelTexts, ShownOnlyWithAttenuationEnabled) {
    TestSession t;
    auto& d = t.s.design;
    d.AttenFreq = 2000000;
    d.AttenLength = 12.5;
    d.AttenRate = 0.3f;
    d.AttenExp = -1;
    t.s.plot.ShowAtten = kTrue;
    // ShowAtten is already on, so the empty freq label here shows that AttenEnable alone switches
    // the labels off.
    d.AttenEnable = kFalse;
    EXPECT_EQ(AttenLabelTexts(t.s).freq, "");
    d.AttenEnable = kTrue;
    const AttenLabels l = AttenLabelTexts(t.s);
    EXPECT_EQ(l.length, "Path length 12.500 cm");
    EXPECT_EQ(l.rate, "Atten rate 0.300 dB/cm");
    EXPECT_EQ(l.freq, "Atten freq 2.000 MHz");
    EXPECT_EQ(l.exponent, "Exponent -1.000");
}

// The expected text is built from rows 3 to 5 of the CFBWTable that PlotSelect filled, so this
// checks layout and order, not the computed values. The attenuation lines come from the
// DesignShape with atten set.
TEST(StatisticsText, FrequencyPlotWithAttenuation) {
    DesignShape sh;
    sh.atten = true;
    TestSession t(sh);
    t.s.plot.PlotListIndex[14] = 1;
    t.s.plot.PlotNo = 14;
    // StatisticsText reads the tables that PlotSelect fills, so PlotSelect has to succeed first.
    ASSERT_TRUE(PlotSelect(t.s));
    const auto& c = t.s.plot.CFBWTable;
    const std::string expected =
        "Center frequency and bandwidth:\r\n"
        "Level\tCenter\tBand\tBand\r\n"
        "\tFreq\tWidth\tWidth\r\n"
        "dB\tMHz\tMHz\t% CF\r\n" +
        c[3][0] + "\t" + c[3][1] + "\t" + c[3][2] + "\t" + c[3][3] + "\r\n" + c[4][0] + "\t" + c[4][1] +
        "\t" + c[4][2] + "\t" + c[4][3] + "\r\n" + c[5][0] + "\t" + c[5][1] + "\t" + c[5][2] + "\t" +
        c[5][3] +
        "\r\n"
        "\r\nPulse width:\r\nNo valid data\r\n"
        "\r\nAttenuation in the load medium:\r\n"
        "Path length 5.000 cm\r\nAtten rate 0.500 dB/cm\r\nAtten freq 1.000 MHz\r\nExponent 1.100\r\n"
        "\r\n";
    EXPECT_EQ(StatisticsText(t.s), expected);
    // Checking a real -6 row and a non-empty centre cell guards against a trivial match, where
    // both texts would be built from empty cells.
    EXPECT_EQ(c[3][0], "-6");
    EXPECT_FALSE(c[3][1].empty());
}

TEST(StatisticsText, WaveformPlotWithPeakCaption) {
    TestSession t;
    t.s.plot.PlotNo = 33;
    ASSERT_TRUE(PlotSelect(t.s));
    const std::string text = StatisticsText(t.s);
    const auto& w = t.s.plot.PulseWidthTable;
    // The pulse section lists rows 2 to 4 of PulseWidthTable and then the PeakCaption line. Only
    // find is used because the other sections are not checked exactly here.
    const std::string pulse = "Pulse width:\r\nLevel\tWidth\r\ndB\tusec\r\n" + w[2][0] + "\t" + w[2][1] +
                              "\r\n" + w[3][0] + "\t" + w[3][1] + "\r\n" + w[4][0] + "\t" + w[4][1] + "\r\n" +
                              t.s.plot.PeakCaption + "\r\n";
    EXPECT_NE(text.find(pulse), std::string::npos) << text;
    EXPECT_EQ(t.s.plot.PeakCaption.substr(0, 10), "Pk Ampl = ");
    EXPECT_NE(t.s.plot.PeakCaption.find(" dB re 1 V/V"), std::string::npos);
    // The attenuation frame is shown for waveforms, but attenuation is off.
    EXPECT_NE(text.find("Attenuation in the load medium:\r\nNo valid data\r\n"), std::string::npos);
}

}  // namespace
}  // namespace quellon
