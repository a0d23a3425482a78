// frmPlotScaleEntry through Options, Plot Scales and the plot's double click: what it shows, the
// typed values and what is stored, the redraw, the settings surviving a restart, Fit to Response,
// Cancel.
#include <QKeySequence>
#include <QRadioButton>

#include "dlg_fixture.h"
#include "model/settings_file.h"
#include "plot/catalogue.h"
#include "ui/plot_picture.h"

namespace quellon::ui::testing {
namespace {

using PlotScaleDialogTest = DialogTest;

// Plot 14 is asserted to be on a log scale, so the dialog must show the log range box. On this
// frequency plot only the frequency frame's button is enabled. The amplitude boxes stay disabled
// until manual scaling is picked, and picking it disables the log range box.
TEST_F(PlotScaleDialogTest, OpensOnTheAmplitudeFrameWithThePlotsScales) {
    window->ShowPlot(14);  // transfer function in decibels (the bundled settings' form)
    const PlotState& p = session->plot;
    ASSERT_TRUE(IsTrue(p.LogScale));
    Drive("mnuOptionsItem_1", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Plot Scale Entry");
        EXPECT_TRUE(Shown(d, "FrameAmp"));
        EXPECT_FALSE(Shown(d, "FrameFreq"));
        EXPECT_TRUE(Find<QPushButton>(d, "CmdShow_1")->isEnabled());
        EXPECT_FALSE(Find<QPushButton>(d, "CmdShow_2")->isEnabled());
        EXPECT_EQ(Text(d, "txtLeftMax"), p.Y1MaxText);
        EXPECT_EQ(Text(d, "txtLeftMin"), p.Y1MinText);
        EXPECT_EQ(Text(d, "lblLeftAxis"), p.LeftName);
        EXPECT_EQ(Text(d, "strLeftUnit"), p.Y1Prefix + p.LeftUnit);
        EXPECT_TRUE(Shown(d, "txtLogRng"));
        EXPECT_EQ(Text(d, "txtLogRng"), "60");
        EXPECT_EQ(Text(d, "txtAmplWindow"), "100");
        EXPECT_FALSE(Find(d, "txtLeftMax")->isEnabled());
        Click(d, "optAmplManual");
        EXPECT_TRUE(Find(d, "txtLeftMax")->isEnabled());
        EXPECT_FALSE(Find(d, "txtLogRng")->isEnabled());
        Click(d, "CmdShow_1");
        EXPECT_TRUE(Shown(d, "FrameFreq"));
        // The frequency frame shows the grid's limits, 0.1 to 15.0 MHz, which bound any manual
        // frequency window.
        EXPECT_EQ(Text(d, "lblStartFreqLimit"), "0.1");
        EXPECT_EQ(Text(d, "lblStopFreqLimit"), "15.0");
        EXPECT_EQ(Text(d, "lblFreqUnit"), "MHz");
        Click(d, "cmdPlotScaleCancel");
    });
    // Cancel put the automatic scaling back.
    EXPECT_TRUE(IsTrue(session->plot.AmplAuto));
}

// Each case types a log range and a span and presses OK. The cases show the log range raised to 1
// and cut to 200, and the span raised to 5 and cut to 100. In-range values such as 45 and 80 are
// kept as typed.
TEST_F(PlotScaleDialogTest, OkStoresClampedValuesRedrawsAndTheyOutliveARestart) {
    struct Case {
        const char* logRange;
        const char* span;
        double storedLog;
        float storedSpan;
    };
    const Case cases[] = {{"0.5", "2", 1, 5}, {"500", "150", 200, 100}, {"45", "80", 45, 80}};
    window->ShowPlot(14);
    for (const Case& c : cases) {
        // Removing the settings file first means the restart below can only succeed on a file that
        // this OK wrote.
        QFile::remove(tmp.filePath("PZSETUP"));
        Drive("mnuOptionsItem_1", [&](QDialog& d) {
            Type(d, "txtLogRng", c.logRange);
            Type(d, "txtAmplWindow", c.span);
            Click(d, "cmdPlotScaleOK");
        });
        EXPECT_EQ(session->plot.LogRange, c.storedLog) << c.logRange;
        EXPECT_EQ(session->plot.AmplWindowPct, c.storedSpan) << c.span;
        // The redraw used the new range: the left axis spans it.
        EXPECT_FLOAT_EQ(session->plot.Y1Max - session->plot.Y1Min, static_cast<float>(c.storedLog));
        // A restart reads them back.
        ScriptedHost other;
        // A second session on its own host, pointed at the same settings path, stands for the
        // program started again.
        Session restarted(other);
        restarted.SettingsPath = session->SettingsPath;
        ASSERT_TRUE(ReadPzSetup(restarted));
        EXPECT_EQ(restarted.plot.LogRange, c.storedLog);
        EXPECT_EQ(restarted.plot.AmplWindowPct, c.storedSpan);
    }
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));  // display settings are no design edit
}

TEST_F(PlotScaleDialogTest, ManualRangesAndWindowsAreStoredAndDrawn) {
    window->ShowPlot(11);
    Drive("mnuOptionsItem_1", [&](QDialog& d) {
        Click(d, "optAmplManual");
        Type(d, "txtLeftMax", "5");
        Type(d, "txtLeftMin", "5");
        Click(d, "CmdShow_1");
        Click(d, "optFreqManual");
        Type(d, "txtFreqLower", "0.05");
        Type(d, "txtFreqUpper", "7.5");
        Click(d, "cmdPlotScaleOK");
    });
    const PlotState& p = session->plot;
    EXPECT_FALSE(IsTrue(p.AmplAuto));
    // Equal limits of 5 and 5 come back as 6 and 5 in Y1Engr units, which gives this case a range
    // one unit high instead of none.
    EXPECT_FLOAT_EQ(p.Y1Max, 6 * p.Y1Engr);
    EXPECT_FLOAT_EQ(p.Y1Min, 5 * p.Y1Engr);
    EXPECT_FLOAT_EQ(p.FStart, 1E5f);  // raised to the grid's start
    EXPECT_EQ(p.PlotFirst, 0);
    EXPECT_EQ(p.PlotLast, 740);  // (7.5 - 0.1) / 0.01
    // The stop text keeps what was typed rather than a value rebuilt from the 0.01 MHz grid index.
    EXPECT_EQ(p.FStopText, "7.5");

    // Another plot turns automatic amplitude scaling back on; the frequency window stays.
    window->ShowPlot(12);
    EXPECT_TRUE(IsTrue(p.AmplAuto));
    EXPECT_FALSE(IsTrue(p.FreqAuto));
}

// On a time plot the frequency frame's button is disabled, and manual time scaling disables the
// window share box. The limits are typed in reverse order, 8 and then 3 microseconds.
TEST_F(PlotScaleDialogTest, TimeWindowsManualAndFittedToTheResponse) {
    window->ShowPlot(16);
    const double rate = session->sig.SampleFreq;
    Drive("mnuOptionsItem_1", [&](QDialog& d) {
        EXPECT_FALSE(Find<QPushButton>(d, "CmdShow_1")->isEnabled());
        Click(d, "CmdShow_2");
        EXPECT_TRUE(Shown(d, "FrameTime"));
        EXPECT_EQ(Text(d, "txtTWindow"), "15");
        EXPECT_EQ(Text(d, "lblTimeUnit"), "usec");
        Click(d, "optTimeManual");
        EXPECT_FALSE(Find(d, "txtTWindow")->isEnabled());
        Type(d, "txtTimeLower", "8");
        Type(d, "txtTimeUpper", "3");
        Click(d, "cmdPlotScaleOK");
    });
    PlotState& p = session->plot;
    EXPECT_FALSE(IsTrue(p.TimeAuto));
    // The reversed limits are stored in order: 3 µs gives the first index and 8 µs the last. Each
    // is rounded to the nearest sample by adding 0.5 before the floor. TStart is then the time of
    // the rounded index, not the typed 3 µs.
    EXPECT_EQ(p.PlotFirst, static_cast<int32_t>(std::floor(rate * 3E-6 + 0.5)));
    EXPECT_EQ(p.PlotLast, static_cast<int32_t>(std::floor(rate * 8E-6 + 0.5)));
    EXPECT_DOUBLE_EQ(p.TStart, p.PlotFirst / rate);

    // Fit to Response: a manual window around the pulse, shown in the boxes, kept by OK.
    int32_t fittedFirst = -1, fittedLast = -1;
    Drive("mnuOptionsItem_1", [&](QDialog& d) {
        Click(d, "CmdShow_2");
        Click(d, "optTimeAuto");
        Click(d, "cmdFitToResponse");
        EXPECT_TRUE(Find<QRadioButton>(d, "optTimeManual")->isChecked());
        EXPECT_TRUE(Find(d, "txtTimeUpper")->isEnabled());
        // The indices are read while the dialog is still open, so Fit to Response has already
        // written the plot state before OK.
        fittedFirst = p.PlotFirst;
        fittedLast = p.PlotLast;
        EXPECT_EQ(Text(d, "txtTimeUpper"), p.TStopText);
        Click(d, "cmdPlotScaleOK");
    });
    EXPECT_FALSE(IsTrue(p.TimeAuto));
    // The fitted window ends within the first half of the record.
    EXPECT_LT(fittedLast, session->design.NumTimePoints / 2);
    EXPECT_GT(fittedLast, fittedFirst);
    EXPECT_NEAR(p.PlotFirst, fittedFirst, 1);  // through the box's three decimals
    EXPECT_NEAR(p.PlotLast, fittedLast, 1);
}

// The first dialog changes the amplitude scaling and runs Fit to Response, which writes the plot
// state at once, and then cancels. The second dialog is left with Escape. Both must leave the
// state and the drawn picture as they were.
TEST_F(PlotScaleDialogTest, CancelAndClosingLeaveEverythingAsItWas) {
    window->ShowPlot(16);
    const PlotState before = session->plot;
    const QImage picture = window->PlotImage();
    Drive("mnuOptionsItem_1", [&](QDialog& d) {
        Click(d, "optAmplManual");
        Type(d, "txtLeftMax", "9");
        Click(d, "CmdShow_2");
        Click(d, "cmdFitToResponse");
        Click(d, "cmdPlotScaleCancel");
    });
    Drive("mnuOptionsItem_1", [&](QDialog& d) {
        Click(d, "optAmplManual");
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    const PlotState& p = session->plot;
    EXPECT_EQ(p.AmplAuto, before.AmplAuto);
    EXPECT_EQ(p.TimeAuto, before.TimeAuto);
    EXPECT_EQ(p.PlotLast, before.PlotLast);
    EXPECT_EQ(p.Y1Max, before.Y1Max);
    EXPECT_EQ(window->PlotImage(), picture);
}

TEST_F(PlotScaleDialogTest, DoubleClickOnThePlotOpensIt) {
    bool opened = false;
    // The zero-delay timer fires once the modal dialog's own event loop runs. It records whether
    // the active modal widget is the plot scale dialog and rejects it so that the double click
    // returns.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        opened = d && d->objectName() == "frmPlotScaleEntry";
        if (d) d->reject();
    });
    QTest::mouseDClick(window->picture(), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(opened);
}

// The menu action carries the F shortcut. On frequency plot 14 it leaves automatic time scaling
// on. On time plot 16 it switches to a manual window whose last index differs from the automatic
// one.
TEST_F(PlotScaleDialogTest, FitToResponseKeyFramesATimePlot) {
    QAction* fit = window->Action("mnuOptionsFit");
    ASSERT_NE(fit, nullptr);
    EXPECT_EQ(fit->text(), "&Fit to Response");
    EXPECT_EQ(fit->shortcut(), QKeySequence(Qt::Key_F));
    // A frequency plot keeps its window.
    window->ShowPlot(14);
    Trigger("mnuOptionsFit");
    EXPECT_TRUE(IsTrue(session->plot.TimeAuto));
    window->ShowPlot(16);
    const int32_t autoLast = session->plot.PlotLast;
    Trigger("mnuOptionsFit");
    EXPECT_FALSE(IsTrue(session->plot.TimeAuto));
    EXPECT_NE(session->plot.PlotLast, autoLast);
    EXPECT_GT(session->plot.PlotLast, session->plot.PlotFirst);
    // It stays a manual window the dialog shows and can change.
    Drive("mnuOptionsItem_1", [&](QDialog& d) {
        EXPECT_TRUE(Find<QRadioButton>(d, "optTimeManual")->isChecked());
        EXPECT_EQ(Text(d, "txtTimeUpper"), session->plot.TStopText);
        Click(d, "cmdPlotScaleCancel");
    });
}

}  // namespace
}  // namespace quellon::ui::testing
