// frmTimeEntry through Input, Time Points: the sizes offered, the related parameters, OK with its
// settings rewrite and redraw, the aliasing question with both answers, Cancel.
#include <QRadioButton>

#include "dlg_fixture.h"
#include "signal/sample_rate.h"

namespace quellon::ui::testing {
namespace {

using TimeDialogTest = DialogTest;

TEST_F(TimeDialogTest, OffersOnlySizesThatHoldTheGridAndShowsWhatTheyGive) {
    // The sample: 0.1 to 15 MHz in 1490 steps needs 3000 samples.
    Drive("mnuInputTimePts", [&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Time Window Points");
        for (int k = 0; k < 9; ++k) {
            auto* o = Find<QRadioButton>(d, ("optPoints_" + std::to_string(k)).c_str());
            EXPECT_EQ(o->isEnabled(), k >= 4) << k;
            EXPECT_EQ(o->isChecked(), k == 4) << k;
            EXPECT_EQ(o->text(), QString::number(256 << k));
        }
        EXPECT_EQ(Text(d, "lblStartFreq"), "Start frequency 0.1 MHz");
        EXPECT_EQ(Text(d, "lblStopFreq"), "Stop frequency 15.0 MHz");
        EXPECT_EQ(Text(d, "lblSampleRate"), "Waveform sample rate 40.96 MHz");  // 14.9 x 4096 / 1490
        EXPECT_EQ(Text(d, "lblTMax"), "Max. time window 99.976 usec");          // 4095 / 40.96 MHz
        Click(d, "optPoints_6");
        EXPECT_EQ(Text(d, "lblSampleRate"), "Waveform sample rate 163.84 MHz");
        EXPECT_EQ(Text(d, "lblTMax"), "Max. time window 99.994 usec");
        Click(d, "CmdTimeCancel");
    });
    EXPECT_EQ(session->design.NumTimePoints, 4096);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
}

TEST_F(TimeDialogTest, OkStoresTheSizeRewritesTheSettingsAndRedrawsATimePlot) {
    window->ShowPlot(16);
    const QImage before = window->PlotImage();
    QFile::remove(tmp.filePath("PZSETUP"));
    Drive("mnuInputTimePts", [&](QDialog& d) {
        Click(d, "optPoints_6");
        Click(d, "CmdTimeOK");
    });
    EXPECT_EQ(session->design.NumTimePoints, 16384);
    EXPECT_TRUE(IsTrue(session->design.DesignChanged));
    EXPECT_TRUE(QFile::exists(tmp.filePath("PZSETUP")));
    EXPECT_DOUBLE_EQ(session->sig.SampleFreq, 14.9E6 * 16384 / 1490);
    // The automatic window is the same share of the larger record.
    EXPECT_EQ(session->plot.PlotLast, 15 * 16384 / 100);
    EXPECT_NE(window->PlotImage(), before);
}

TEST_F(TimeDialogTest, AnAliasingRecordAsksBeforeEveryTransform) {
    // A stored design whose record cannot hold its grid (the reader takes it; only the dialogs
    // refuse to make one).
    window->ShowPlot(14);
    session->design.NumTimePoints = 2048;
    ASSERT_TRUE(SampleRate(*session));
    host.Expect("WARNING:  ALIASING ERROR", Answer::Ok);
    window->ShowPlot(16);
    ASSERT_TRUE(host.expected.empty());
    struct Case {
        Answer answer;
        bool aborted;
    };
    for (const Case& c : {Case{Answer::Ok, false}, Case{Answer::Cancel, true}}) {
        host.boxes.clear();
        host.Expect("WARNING:  ALIASING ERROR", c.answer);
        Drive("mnuInputTimePts", [&](QDialog& d) {
            // The stored size is shown, but cannot be chosen again once left.
            auto* o = Find<QRadioButton>(d, "optPoints_3");
            EXPECT_TRUE(o->isChecked());
            EXPECT_FALSE(o->isEnabled());
            Click(d, "CmdTimeOK");
        });
        ASSERT_EQ(host.boxes.size(), 1u);
        EXPECT_EQ(host.boxes[0].style, 273);
        EXPECT_EQ(IsTrue(session->sig.IFTAborted), c.aborted);
    }
    // Choosing a size that holds the grid ends the question.
    host.boxes.clear();
    Drive("mnuInputTimePts", [&](QDialog& d) {
        Click(d, "optPoints_4");
        Click(d, "CmdTimeOK");
    });
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(IsTrue(session->sig.IFTAborted));
}
}  // namespace
}  // namespace quellon::ui::testing
