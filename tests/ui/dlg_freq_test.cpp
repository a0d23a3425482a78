// frmFreqEntry through Input, Freq Limits + Points: typed text and what is stored, the unit
// switch, the settings file rewrite, the responses after OK, the raised stop frequency, Cancel.
#include <QRadioButton>
#include <algorithm>

#include "dlg_fixture.h"
#include "model/settings_file.h"
#include "util/format.h"

namespace quellon::ui::testing {
namespace {

using FreqDialogTest = DialogTest;

// The line number is 1-based; an empty string comes back when the file cannot be opened or the
// line is past the end.
std::string SettingsLine(const QString& path, int line) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QList<QByteArray> lines = f.readAll().split('\n');
    return line <= lines.size() ? lines[line - 1].trimmed().toStdString() : std::string();
}

TEST_F(FreqDialogTest, TypedTextIsClampedAsTypedAndOnLeaving) {
    struct Case {
        const char* box;
        const char* typed;
        const char* shown;
    };
    // Both clamping and formatting are checked: 20000 points drop to 16000 and 1 rises to 2; "-5"
    // shows as "5"; zero or negative frequencies become 0.000, but the design frequency becomes
    // 0.001; text that is not a number becomes 0.000; numbers show three decimals.
    const Case cases[] = {
        {"txtNoPts", "20000", "16000"}, {"txtNoPts", "1", "2"},          {"txtNoPts", "-5", "5"},
        {"txtNoPts", "1000", "1000"},   {"txtStartFreq", "-3", "0.000"}, {"txtStartFreq", "2.25", "2.250"},
        {"txtDesFreq", "0", "0.001"},   {"txtDesFreq", "0.5", "0.500"},  {"txtStopFreq", "abc", "0.000"},
    };
    Drive("mnuInputFreqPts", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Frequency Scale");
        for (const Case& c : cases) {
            // Each value is typed and then the box is left, so both the check on each keystroke
            // and the formatting on focus-out apply.
            Type(d, c.box, c.typed);
            LeaveBox(d, c.box);
            EXPECT_EQ(Text(d, c.box), c.shown) << c.box << " typed " << c.typed;
        }
        Click(d, "cmdFreqCancel");
    });
    // Cancel discards every edit, so the sample's 1490 points stay.
    EXPECT_EQ(session->design.NumFreqPoints, 1490);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
}

TEST_F(FreqDialogTest, OpensInTheDesignsUnitAndSwitchesUnitsKeepingHertz) {
    const Design before = session->design;
    Drive("mnuInputFreqPts", [&](QDialog& d) {
        EXPECT_TRUE(Find<QRadioButton>(d, "optMHz")->isChecked());
        EXPECT_EQ(Text(d, "txtStartFreq"), "0.100");
        EXPECT_EQ(Text(d, "txtStopFreq"), "15.000");
        EXPECT_EQ(Text(d, "txtDesFreq"), "5.000");
        EXPECT_EQ(Text(d, "txtNoPts"), "1490");
        EXPECT_EQ(Text(d, "lblDesFreqUnit"), "MHz");
        // The displayed values are converted with each unit: 0.1 MHz shows as 100.000 kHz, and 15
        // MHz as 15000.000 kHz, then 0.015 GHz.
        Click(d, "optKHz");
        EXPECT_EQ(Text(d, "txtStartFreq"), "100.000");
        EXPECT_EQ(Text(d, "txtStopFreq"), "15000.000");
        EXPECT_EQ(Text(d, "lblStartFreqUnit"), "kHz");
        EXPECT_EQ(Text(d, "lblStopFreqUnit"), "kHz");
        Click(d, "optGHz");
        EXPECT_EQ(Text(d, "txtStopFreq"), "0.015");
        // The stored frequencies do not change until OK.
        EXPECT_EQ(session->design.FreqUnitName, "MHz");
        Click(d, "cmdFreqCancel");
    });
    EXPECT_EQ(session->design.FreqLow, before.FreqLow);
    EXPECT_EQ(session->design.FreqUnitScale, before.FreqUnitScale);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
}

TEST_F(FreqDialogTest, OkStoresTheGridRecalculatesAndRewritesTheSettings) {
    struct Case {
        const char *start, *stop, *points, *des;
        double low, high;
        int32_t n, timePoints;
    };
    // Start 10 and stop 5 are stored swapped, as 5e6 to 10e6 Hz, and a start of 0 is stored as
    // 1e-5 Hz. 8192 is the first power of two above the 6000 needed, while the 400-point case gets
    // 4096.
    const Case cases[] = {
        {"10", "5", "400", "5", 5E6, 10E6, 400, 4096},     // reversed; the record already holds it
        {"0", "20", "3000", "5", 1E-5, 20E6, 3000, 8192},  // need 6000
    };
    session->plot.PlotNo = 14;
    for (const Case& c : cases) {
        // A value only the settings file can show was rewritten.
        session->plot.LogRange = 77;
        QFile::remove(tmp.filePath("PZSETUP"));
        Drive("mnuInputFreqPts", [&](QDialog& d) {
            Type(d, "txtStartFreq", c.start);
            Type(d, "txtStopFreq", c.stop);
            Type(d, "txtNoPts", c.points);
            Type(d, "txtDesFreq", c.des);
            Click(d, "cmdFreqOK");
        });
        const Design& d = session->design;
        EXPECT_DOUBLE_EQ(d.FreqLow, c.low) << c.start;
        EXPECT_DOUBLE_EQ(d.FreqHigh, c.high);
        EXPECT_EQ(d.NumFreqPoints, c.n);
        EXPECT_EQ(d.NumTimePoints, c.timePoints);
        EXPECT_TRUE(IsTrue(d.DesignChanged));
        EXPECT_EQ(SettingsLine(tmp.filePath("PZSETUP"), 8), "77");
        // Responses of the new grid, drawn over it.
        EXPECT_FALSE(window->live().OutOfDate());
        EXPECT_NE(d.TxTFRe[c.n / 2], 0);
        EXPECT_EQ(session->plot.PlotLast, c.n);
        // The step is the span over the point count: (10e6 − 5e6) / 400 gives 12500 Hz.
        EXPECT_DOUBLE_EQ(session->sig.FreqStep, (c.high - c.low) / c.n);
        EXPECT_TRUE(IsTrue(session->plot.FreqAuto));
        EXPECT_TRUE(IsTrue(session->plot.TimeAuto));
    }
}

TEST_F(FreqDialogTest, WithoutRecalculationANewGridLeavesNoStaleResponses) {
    window->live().SetAfterEachChange(false);
    Drive("mnuInputFreqPts", [&](QDialog& d) {
        Type(d, "txtNoPts", "500");
        Click(d, "cmdFreqOK");
    });
    const Design& d = session->design;
    EXPECT_EQ(d.NumFreqPoints, 500);
    // With recalculation off, the old grid's responses are not kept: every value is expected to be
    // 0, and the notice that results are out of date is shown.
    EXPECT_EQ(*std::max_element(d.TxTFRe.begin(), d.TxTFRe.end()), 0.0);
    EXPECT_TRUE(window->live().OutOfDate());
    EXPECT_TRUE(window->live().notice()->isVisible());
    // Calculate Responses brings them back.
    Trigger("mnuInputCalc");
    EXPECT_FALSE(window->live().OutOfDate());
    EXPECT_NE(d.TxTFRe[250], 0);
}

TEST_F(FreqDialogTest, AGridNoRecordCanHoldRaisesTheStopFrequency) {
    host.Expect("Error in Frequency Entry");
    Drive("mnuInputFreqPts", [&](QDialog& d) {
        Type(d, "txtStartFreq", "10");
        Type(d, "txtStopFreq", "11");
        // 16000 points over 10–11 MHz cannot be held, so the stop frequency is raised to 19.543
        // MHz with 65536 time points, and the sampling rate is at least twice the new stop
        // frequency.
        Type(d, "txtNoPts", "16000");
        Click(d, "cmdFreqOK");
    });
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].style, 48);
    // The message uses \r\n line breaks and has a space before the second break, so the text is
    // compared exactly.
    EXPECT_EQ(host.boxes[0].text,
              "Current frequency values will result in aliasing of the time waveform.\r\n"
              "To eliminate the aliasing, the stop frequency has been increased to: \r\n"
              "Stop frequency = 19.543 MHz");
    EXPECT_DOUBLE_EQ(session->design.FreqHigh, 19.543E6);
    EXPECT_EQ(session->design.NumTimePoints, 65536);
    EXPECT_GE(session->sig.SampleFreq, 2 * session->design.FreqHigh);
}

TEST_F(FreqDialogTest, EqualLimitsAreReportedAndTheDialogStaysOpen) {
    const Design before = session->design;
    host.Expect("ERROR in cmdFreqOK_Click of frmFreqEntry");
    Drive("mnuInputFreqPts", [&](QDialog& d) {
        Type(d, "txtStartFreq", "5");
        Type(d, "txtStopFreq", "5");
        Click(d, "cmdFreqOK");
        // The dialog stays open after the error, so Cancel is still needed to close it, and the
        // design's limits are left unchanged.
        EXPECT_TRUE(d.isVisible());
        Click(d, "cmdFreqCancel");
    });
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Error: 5. the upper frequency limit must be above the lower one");
    EXPECT_EQ(session->design.FreqLow, before.FreqLow);
    EXPECT_EQ(session->design.FreqHigh, before.FreqHigh);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
}

TEST_F(FreqDialogTest, ANewDesignFrequencyRetunesThePiezoLayer) {
    const double thick = session->design.PiezoThick[1];
    Drive("mnuInputFreqPts", [&](QDialog& d) {
        Type(d, "txtDesFreq", "10");
        Click(d, "cmdFreqOK");
    });
    EXPECT_DOUBLE_EQ(session->design.DesignFreq, 10E6);
    // The design frequency doubles from 5 to 10 MHz, and OK halves the piezo layer's thickness.
    EXPECT_DOUBLE_EQ(session->design.PiezoThick[1], thick / 2);
}

}  // namespace
}  // namespace quellon::ui::testing
