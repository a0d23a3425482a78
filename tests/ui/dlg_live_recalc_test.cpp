// Live responses: the preview while a dialog is open, Cancel restoring the plot exactly, OK
// keeping the recalculated responses, and the "Recalculate After Each Change" entry.
#include <QLabel>
#include <QSettings>
#include <QStandardPaths>
#include <cmath>

#include "dlg_fixture.h"
#include "ui/input_dialog.h"
#include "ui/plot_picture.h"

namespace quellon::ui::testing {
namespace {

class LiveRecalcTest : public DialogTest {
protected:
    void SetUp() override {
        QStandardPaths::setTestModeEnabled(true);  // the preference goes to a test folder
        QSettings().clear();
        DialogTest::SetUp();
        Trigger("mnuViewTxZ");  // electrical input impedance
        ASSERT_EQ(DesignMinimum(), PlotMinimum()) << "the plot shows the design's impedance";
    }
    void TearDown() override {
        DialogTest::TearDown();
        QSettings().clear();
        QStandardPaths::setTestModeEnabled(false);
    }
    // Grid index of the smallest impedance magnitude: of the design's stored response, and of
    // the impedance the plot engine works on.
    int DesignMinimum() const {
        const Design& d = session->design;
        int best = 0;
        for (int i = 1; i <= d.NumFreqPoints; ++i)
            if (std::hypot(d.ZinElecRe[i], d.ZinElecIm[i]) < std::hypot(d.ZinElecRe[best], d.ZinElecIm[best]))
                best = i;
        return best;
    }
    int PlotMinimum() const {
        const auto& w = session->plot.WorkData;
        int best = 0;
        for (int i = 1; i <= session->design.NumFreqPoints; ++i)
            if (std::hypot(w[i].re, w[i].im) < std::hypot(w[best].re, w[best].im)) best = i;
        return best;
    }
    // Thickens the piezoelectric layer from 0.4 to 0.5 mm in the dialog and waits for the preview.
    void Thicken(QDialog& d) {
        const int shown = window->live().PreviewsShown();
        Type(d, "txtPZmm_0", "0.5");
        WaitForPreview();
        EXPECT_GT(window->live().PreviewsShown(), shown);
    }
    QLabel* Notice() { return window->findChild<QLabel*>("lblResponsesOutOfDate"); }
};

TEST_F(LiveRecalcTest, ThickerLayerMovesTheImpedanceMinimumDownAndCancelRestoresThePlot) {
    const int before = DesignMinimum();
    const QImage picture = window->PlotImage().copy();
    const FreqArray zRe = session->design.ZinElecRe;
    Drive("mnuInputPiezo", [&](QDialog& d) {
        Thicken(d);
        EXPECT_LT(PlotMinimum(), before * 0.9) << "the preview shows the thicker layer";
        EXPECT_NE(window->PlotImage(), picture);
        EXPECT_EQ(session->design.ZinElecRe, zRe);  // the design is not touched
        EXPECT_DOUBLE_EQ(session->design.PiezoThick[1], 0.0004);
        Click(d, "cmdPiezoCancel");
    });
    EXPECT_EQ(PlotMinimum(), before);
    EXPECT_EQ(window->PlotImage(), picture);
    EXPECT_EQ(session->design.ZinElecRe, zRe);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(LiveRecalcTest, OkKeepsTheRecalculatedResponses) {
    const int before = DesignMinimum();
    int previewed = -1;
    Drive("mnuInputPiezo", [&](QDialog& d) {
        Thicken(d);
        previewed = PlotMinimum();
        QTest::keyClick(Find(d, "txtPZmm_0"), Qt::Key_Return);  // Enter presses OK
    });
    EXPECT_LT(DesignMinimum(), before * 0.9);
    EXPECT_EQ(DesignMinimum(), previewed);
    EXPECT_EQ(PlotMinimum(), previewed);
    EXPECT_TRUE(IsTrue(session->design.DesignChanged));
    EXPECT_FALSE(window->live().OutOfDate());
    EXPECT_FALSE(Notice()->isVisible());
}

TEST_F(LiveRecalcTest, WithoutRecalculationTheResponsesAreOutOfDateUntilCalculated) {
    QAction* entry = window->findChild<QAction*>("mnuOptionsRecalc");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Recalculate After Each Change");
    EXPECT_TRUE(entry->isChecked());
    Trigger("mnuOptionsRecalc");
    EXPECT_FALSE(entry->isChecked());
    EXPECT_FALSE(QSettings().value("responses/recalculateAfterEachChange", true).toBool());

    const FreqArray zRe = session->design.ZinElecRe;
    Drive("mnuInputPiezo", [&](QDialog& d) {
        Type(d, "txtPZmm_0", "0.5");
        WaitForPreview();
        Click(d, "cmdPiezoOK");
    });
    EXPECT_EQ(session->design.ZinElecRe, zRe);  // the stored responses stay
    EXPECT_TRUE(window->live().OutOfDate());
    ASSERT_TRUE(Notice()->isVisible());
    EXPECT_EQ(Notice()->text().toStdString(),
              "The responses are out of date: Input, Calculate Responses brings them up to date.");

    Trigger("mnuInputCalc");
    EXPECT_NE(session->design.ZinElecRe, zRe);
    EXPECT_FALSE(window->live().OutOfDate());
    EXPECT_FALSE(Notice()->isVisible());

    // Opening a design clears the notice: its responses are its own.
    Drive("mnuInputElTerm", [&](QDialog& d) { Click(d, "cmdElecOK"); });
    EXPECT_TRUE(Notice()->isVisible());
    host.answers.push_back(Answer::No);  // the save-changes question
    OpenSample("Imaging 5MHz.dat");
    EXPECT_FALSE(Notice()->isVisible());
}

TEST_F(LiveRecalcTest, InputsTheEngineCannotTakeLeaveThePlotAndSaySo) {
    const QImage picture = window->PlotImage().copy();
    Drive("mnuInputPiezo", [&](QDialog& d) {
        Type(d, "txtPZmm_0", "0");
        WaitForPreview();
        EXPECT_TRUE(Notice()->isVisible());
        EXPECT_NE(Notice()->text().indexOf("cannot be calculated"), -1);
        EXPECT_EQ(window->PlotImage(), picture);
        Type(d, "txtPZmm_0", "0.45");
        WaitForPreview();
        EXPECT_FALSE(Notice()->isVisible());
        Click(d, "cmdPiezoCancel");
    });
    EXPECT_EQ(window->PlotImage(), picture);
}

// An input dialog whose edits set the rear layer's thickness directly.
class ThicknessDialog : public InputDialog {
public:
    ThicknessDialog(Session& s, QWidget* parent) : InputDialog(s, parent) {}
    void ApplyTo(Design& d) const override { d.PiezoThick[1] = thick; }
    void Set(double t) {
        thick = t;
        emit workingCopyChanged();
    }
    double thick = 0;
};

TEST_F(LiveRecalcTest, ANewerEditSupersedesTheOlderOnes) {
    ThicknessDialog dlg(*session, window.get());
    int previewed = -1, drawn = 0;
    QTimer::singleShot(0, &dlg, [&] {
        LiveRecalc& live = window->live();
        const int shown = live.PreviewsShown();
        dlg.Set(0.0006);
        // The first edit's calculation is under way while two more edits come in.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !live.Idle(); }, 1000));
        QApplication::processEvents();  // the first edit starts calculating
        dlg.Set(0.0007);
        QApplication::processEvents();
        dlg.Set(0.0005);
        EXPECT_TRUE(QTest::qWaitFor([&] { return live.Idle(); }, 20000));
        QApplication::processEvents();
        drawn = live.PreviewsShown() - shown;
        previewed = PlotMinimum();
        dlg.ApplyTo(session->design);  // as OK does: commit, then accept
        dlg.accept();
    });
    window->live().RunInputDialog(dlg);
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 2);                    // never one per edit behind the newest
    EXPECT_EQ(DesignMinimum(), previewed);  // the last preview is the newest edit's
}

}  // namespace
}  // namespace quellon::ui::testing
