// frmFitMeasured through Input: loading a measured impedance (and a hostile one), the overlay it
// puts on the electrical impedance plot, the fit run with progress, Accept writing the constants,
// Discard and a fit that cannot converge leaving the design alone. Designs and measurements are
// built here, not taken from the bundled samples.
#include <QCheckBox>
#include <QComboBox>
#include <QProgressBar>
#include <QTableWidget>
#include <cstdio>
#include <fstream>

#include "../core/measure_fixtures.h"
#include "dlg_fixture.h"
#include "calc/response_engine.h"
#include "model/design_file.h"

namespace quellon::ui::testing {
namespace {

// Opens in binary mode so the CSV's newlines are written byte for byte, and truncates so a file
// left at the same path by an earlier test is wholly replaced.
void Spit(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

// SetUp skips DialogTest::SetUp and calls WindowTest::SetUp directly, so no bundled sample is
// opened; the window starts on the design that WriteFiles builds.
class FitDialogTest : public DialogTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        host.failOnUnexpected = true;
        // This must come before the push below, because WriteFiles is what sets design_.
        WriteFiles();
        host.openDialogAnswers.push_back(design_);
        Trigger("mnuFileItem_1");
        ASSERT_TRUE(session->DataValid);
        // Message boxes raised while opening are dropped, so a test's checks of host.boxes count
        // only the boxes it caused.
        host.boxes.clear();
    }

    // The air-backed plate's measurement (1 % noise) as CSV, and the plate with kt, permittivity
    // and velocity 20 % off as the design.
    void WriteFiles() {
        const auto truth = measuretest::AirBackedPlate();
        const auto m = measuretest::Synthetic(*truth);
        std::string csv = "Frequency (MHz),Re (ohm),Im (ohm)\n";
        char line[128];
        // Only every second synthetic point is written, giving ceil(n/2) rows; for example, 1401
        // points give rows 0, 2, …, 1400, which is 701 rows.
        for (size_t i = 0; i < m.size(); i += 2) {
            // Hertz are divided by 1e6 to match the "Frequency (MHz)" header, and %.9g keeps nine
            // significant digits.
            std::snprintf(line, sizeof line, "%.9g,%.9g,%.9g\n", m.freqHz[i] / 1e6, m.re[i], m.im[i]);
            csv += line;
        }
        measured_ = Path("DATA/plate.csv");
        Spit(measured_, csv);
        // A separate host and session serve only to write the design file, so the fixture's own
        // session is not touched.
        ScriptedHost h;
        Session s(h);
        s.design = *truth;
        s.design.FreqUnitScale = 1e6f;
        s.design.FreqUnitName = "MHz";
        s.design.DesignFreq = 2.3e6;
        s.design.DesignTitle = "Plate to fit";
        // Coupling 0.51 becomes 0.612, the starting value the result table later shows; the fit
        // has to bring it back near 0.51.
        s.design.PZMatl[1].Coupling *= 1.2;
        s.design.PZMatl[1].DielConst *= 0.8;
        s.design.PZMatl[1].LongVel *= 1.2;
        design_ = Path("DATA/plate.dat");
        // ASSERT inside a helper returns only from WriteFiles; SetUp then goes on, and its own
        // ASSERT on DataValid stops the test.
        ASSERT_TRUE(WriteDesignFile(s, design_));
    }

    void LoadMeasurement() {
        // The answer is queued before the menu fires, because the menu's open-file request takes
        // the next queued answer.
        host.openDialogAnswers.push_back(measured_);
        Trigger("mnuInputMeasured");
        ASSERT_FALSE(session->plot.Measured.empty());
    }

    // Runs the fit with the checked constants and waits until it has finished.
    static void RunFit(QDialog& d) {
        Click(d, "cmdFitRun");
        // Completion is detected by Run becoming enabled again; qWaitFor keeps the event loop
        // turning, so progress and finish signals are delivered. The timeout is two minutes.
        auto* run = d.findChild<QPushButton*>("cmdFitRun");
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->isEnabled(); }, 120000));
    }

    static void Check(QDialog& d, std::initializer_list<const char*> keys) {
        // Every checkbox in the dialog is set, not only the chkFit_ ones, so a choice left from an
        // earlier run cannot stay checked.
        for (auto* c : d.findChildren<QCheckBox*>()) {
            bool on = false;
            for (const char* k : keys) on = on || c->objectName() == QString("chkFit_") + k;
            c->setChecked(on);
        }
    }

    std::string design_, measured_;
};

TEST_F(FitDialogTest, MeasurementLiesOverTheImpedancePlotUntilCleared) {
    // The image taken before loading is the reference: drawing the overlay must change the pixels,
    // and clearing it must restore them exactly.
    window->ShowPlot(11);
    const QImage before = window->PlotImage();
    LoadMeasurement();
    EXPECT_EQ(session->plot.Measured.name, "plate.csv");
    // 701 rows, as produced by the halving in WriteFiles.
    EXPECT_EQ(session->plot.Measured.size(), 701u);
    ASSERT_EQ(session->plot.Overlays.size(), 1u);
    EXPECT_NE(window->PlotImage(), before);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));  // the measurement is not part of the design
    Trigger("mnuInputMeasuredClear");
    EXPECT_TRUE(session->plot.Overlays.empty());
    EXPECT_EQ(window->PlotImage(), before);
}

TEST_F(FitDialogTest, AHostileFileShowsTheFileErrorAndKeepsTheMeasurement) {
    LoadMeasurement();
    const std::string bad = Path("DATA/bad.s1p");
    // The line holds a frequency and four values, while the expected error says a one-port line
    // holds a frequency and two.
    Spit(bad, "# MHz S RI\n1 0 0 0 0\n");
    host.openDialogAnswers.push_back(bad);
    // The host fails on unexpected boxes, so the error box's title is declared before it can
    // appear.
    host.Expect("open Measured Impedance file");
    Trigger("mnuInputMeasured");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_NE(host.boxes[0].text.find("A one-port line holds a frequency and two values"), std::string::npos);
    // The failed load leaves the earlier measurement in place.
    EXPECT_EQ(session->plot.Measured.name, "plate.csv");
}

TEST_F(FitDialogTest, AcceptWritesTheFittedConstantsAndDiscardLeavesThem) {
    LoadMeasurement();
    // This copy is compared whole with == after each Discard, so any constant changed by the fit
    // would show.
    const PiezoMaterial start = session->design.PZMatl[1];
    Drive("mnuInputFitMeasured", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Fit to Measured Impedance");
        Check(d, {"kt", "eps", "vel"});
        RunFit(d);
        EXPECT_NE(Text(d, "lblFitStatus").find("Converged after"), std::string::npos) << Text(d, "lblFitStatus");
        // Discard comes after a converged fit, so the test shows that the results are thrown away,
        // not merely left unfinished.
        Click(d, "cmdFitDiscard");
    });
    EXPECT_TRUE(session->design.PZMatl[1] == start);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));

    Drive("mnuInputFitMeasured", [&](QDialog& d) {
        EXPECT_TRUE(Find<QCheckBox>(d, "chkFit_kt")->isChecked());  // the choice is remembered
        EXPECT_FALSE(Find<QCheckBox>(d, "chkFit_tande")->isChecked());
        RunFit(d);
        auto* table = Find<QTableWidget>(d, "tblFitResult");
        ASSERT_EQ(table->rowCount(), 3);
        EXPECT_EQ(table->item(0, 0)->text(), "Coupling kt");
        EXPECT_EQ(table->item(0, 1)->text(), "0.612");
        // Column 2 holds the fitted value, expected near the true 0.51; column 1 holds the 0.612
        // start.
        EXPECT_NEAR(table->item(0, 2)->text().toDouble(), 0.51, 0.005);
        EXPECT_GT(table->item(0, 3)->text().toDouble(), 0);
        EXPECT_EQ(Find<QProgressBar>(d, "prgFit")->value(), Find<QProgressBar>(d, "prgFit")->maximum());
        Click(d, "cmdFitAccept");
    });
    EXPECT_NEAR(session->design.PZMatl[1].Coupling, 0.51, 0.005);
    // The tolerances are about 1 % of the true values: 1470 ± 15 and 4600 ± 46.
    EXPECT_NEAR(session->design.PZMatl[1].DielConst, 1470, 15);
    EXPECT_NEAR(session->design.PZMatl[1].LongVel, 4600, 46);
    EXPECT_TRUE(IsTrue(session->design.DesignChanged));
    // PiezoFp is recalculated from the accepted velocity: 4600 / 2e-3 gives 2.3e6 Hz, the design
    // frequency set in WriteFiles.
    EXPECT_NEAR(session->design.PiezoFp[1], session->design.PZMatl[1].LongVel / 2e-3, 1e-6);
}

TEST_F(FitDialogTest, AFitThatCannotConvergeOrIsCancelledCannotBeAccepted) {
    LoadMeasurement();
    const PiezoMaterial start = session->design.PZMatl[1];
    Drive("mnuInputFitMeasured", [&](QDialog& d) {
        Check(d, {"vel", "thick", "eps"});
        // With velocity, thickness and permittivity chosen together, the expected status says the
        // band cannot determine them all; Accept stays disabled.
        RunFit(d);
        EXPECT_EQ(Text(d, "lblFitStatus"),
                  "The fit did not converge: the measured band does not determine every chosen constant. The "
                  "design is not changed.");
        EXPECT_FALSE(Find<QPushButton>(d, "cmdFitAccept")->isEnabled());

        Check(d, {"kt", "eps", "tande", "tandm", "vel"});
        // Cancel is clicked straight after Run, before the fit can finish, and the wait is for Run
        // to be enabled again.
        Click(d, "cmdFitRun");
        Click(d, "cmdFitCancel");
        auto* run = d.findChild<QPushButton*>("cmdFitRun");
        ASSERT_TRUE(QTest::qWaitFor([&] { return run->isEnabled(); }, 60000));
        EXPECT_EQ(Text(d, "lblFitStatus"), "The fit was cancelled. The design is not changed.");
        EXPECT_FALSE(Find<QPushButton>(d, "cmdFitAccept")->isEnabled());

        // An empty band says why.
        Paste(d, "txtFitBandLow", "3");
        // A lower limit of 3 above an upper limit of 1 is rejected when Run is clicked; the status
        // is read at once, with no wait.
        Paste(d, "txtFitBandHigh", "1");
        Click(d, "cmdFitRun");
        EXPECT_EQ(Text(d, "lblFitStatus"), "The band's lower limit must be below its upper limit.");
        Click(d, "cmdFitDiscard");
    });
    EXPECT_TRUE(session->design.PZMatl[1] == start);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
}

}  // namespace
}  // namespace quellon::ui::testing

namespace quellon::ui::testing {
namespace {

TEST_F(FitDialogTest, CompareWithDesignDrawsTheOtherDesignOverEveryFrequencyPlot) {
    // The other design: the same plate with its responses calculated from the true constants.
    ScriptedHost h;
    Session other(h);
    other.design = *measuretest::AirBackedPlate();
    other.design.FreqUnitScale = 1e6f;
    other.design.FreqUnitName = "MHz";
    other.design.DesignTitle = "Plate as built";
    // Responses are calculated before writing, so the compared file carries curves to draw.
    ASSERT_TRUE(calc::CalculateResponses(other));
    const std::string path = Path("DATA/built.dat");
    ASSERT_TRUE(WriteDesignFile(other, path));

    window->ShowPlot(14);
    const QImage before = window->PlotImage();
    host.openDialogAnswers.push_back(path);
    Trigger("mnuInputCompare");
    ASSERT_EQ(session->plot.Overlays.size(), 1u);
    EXPECT_EQ(session->plot.Overlays[0].name, "built.dat");
    EXPECT_NE(window->PlotImage(), before);
    EXPECT_EQ(session->design.DesignTitle, "Plate to fit");  // the design shown stays
    // Switching plots must keep the one overlay rather than drop it or add another.
    window->ShowPlot(12);  // every frequency plot shows it
    ASSERT_EQ(session->plot.Overlays.size(), 1u);
    window->ShowPlot(11);
    LoadMeasurement();  // both at once: the measurement first, then the design
    ASSERT_EQ(session->plot.Overlays.size(), 2u);
    // The order of overlays follows the order of loading: the measurement is at 0 and the design
    // at 1. Clearing the comparison removes only the design.
    EXPECT_EQ(session->plot.Overlays[1].name, "built.dat");
    Trigger("mnuInputCompareClear");
    ASSERT_EQ(session->plot.Overlays.size(), 1u);
    EXPECT_EQ(session->plot.Overlays[0].name, "plate.csv");
}

}  // namespace
}  // namespace quellon::ui::testing
