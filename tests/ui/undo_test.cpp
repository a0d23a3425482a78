// Edit > Undo and Redo driven through the window: each kind of committed change taken back and
// forward with the design compared field by field and as the file it saves; Cancel adds no step;
// the save-changes question follows the saved point.
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTableView>

#include "calc/response_engine.h"
#include "dlg_fixture.h"
#include "model/design_file.h"
#include "ui/frm_enter_element.h"

namespace quellon::ui::testing {
namespace {

class UndoTest : public DialogTest {
protected:
    // The text the design file writer makes of the design (what Save As writes, byte for byte).
    std::string FileText() {
        std::string text;
        EXPECT_TRUE(FormatDesignFile(*session, text));
        return text;
    }
    QString UndoCaption() { return window->findChild<QAction*>("mnuEditUndo")->text(); }
    QString RedoCaption() { return window->findChild<QAction*>("mnuEditRedo")->text(); }
    QByteArray Bytes(const std::string& path) {
        QFile f(QString::fromStdString(path));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return f.readAll();
    }
    void SaveAs(const std::string& path) {
        host.saveDialogAnswers.push_back(path);
        Trigger("mnuFileItem_2");
    }
    // Runs drive on the next modal dialog of type D once it is up (a dialog opened by another).
    template <class D>
    static void WhenModal(std::function<void(D&)> drive) {
        auto tries = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [drive, tries, poll] {
            if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
                drive(*d);
                return;
            }
            if (++*tries > 200) {
                ADD_FAILURE() << "the dialog did not open";
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
                return;
            }
            QTimer::singleShot(5, *poll);
        };
        QTimer::singleShot(0, *poll);
    }
};

struct Change {
    const char* step;  // the name the Edit menu shows
    std::function<void()> make;
};

// Each committed change, undone and redone: the design and the file it saves exactly as before
// and after, the captions naming the step, the plot drawn again.
TEST_F(UndoTest, EveryCommittedChangeUndoesAndRedoesExactly) {
    EXPECT_EQ(UndoCaption(), "&Undo");
    EXPECT_FALSE(Enabled("mnuEditUndo"));
    EXPECT_FALSE(Enabled("mnuEditRedo"));
    const std::vector<Change> changes = {
        {"Piezoelectric Layers",
         [this] {
             Drive("mnuInputPiezo", [](QDialog& d) {
                 Type(d, "txtPZmm_0", "0.41");
                 Click(d, "cmdPiezoOK");
             });
         }},
        {"Piezoelectric Layers",  // a material copied from the database and confirmed
         [this] {
             Drive("mnuInputPiezo", [](QDialog& d) {
                 Click(d, "CmdView_1");
                 QTimer::singleShot(0, [&d] {
                     auto* db = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                     ASSERT_NE(db, nullptr);
                     ASSERT_NE(db, &d) << "no database window";
                     auto* view = db->findChild<QTableView*>("DBGrid1");
                     ASSERT_NE(view, nullptr);
                     for (int r = 0; r < view->model()->rowCount(); ++r)
                         if (view->model()->index(r, 0).data().toString() == "PZT-4")
                             view->setCurrentIndex(view->model()->index(r, 0));
                     Click(*db, "cmdCopyPiezoMatl");
                     Click(*db, "cmdPiezoDBOK");
                     if (db->isVisible()) db->reject();
                 });
                 Click(d, "cmdOpenPiezoDB");
                 Click(d, "cmdPiezoOK");
             });
             EXPECT_EQ(session->design.PZMatl[1].Name, "PZT-4");
         }},
        {"Network Insert",
         [this] {
             Drive("mnuInputElNet", [](QDialog& d) {
                 d.findChild<QListWidget*>("lstElNet")->setCurrentRow(0);
                 WhenModal<FrmEnterElement>([](FrmEnterElement& e) {
                     e.findChild<QRadioButton*>("optElSelect_1")->click();
                     e.findChild<QLineEdit*>("txtElValue_0")->setText("4.7");
                     e.findChild<QPushButton*>("cmdElSelectOK")->click();
                 });
                 Click(d, "cmdInsert");
                 Click(d, "cmdElnetOK");
             });
         }},
        {"Frequency Limits and Points",
         [this] {
             Drive("mnuInputFreqPts", [](QDialog& d) {
                 Type(d, "txtNoPts", "700");
                 Click(d, "cmdFreqOK");
             });
         }},
        {"Electrical Terminations",
         [this] {
             Drive("mnuInputElTerm", [](QDialog& d) {
                 Paste(d, "txtXmtrZ", "75");
                 Click(d, "cmdElecOK");
             });
         }},
        {"Time Points",
         [this] {
             Drive("mnuInputTimePts", [](QDialog& d) {
                 Click(d, "optPoints_6");
                 Click(d, "CmdTimeOK");
             });
         }},
        {"Excitation Waveform",
         [this] {
             Drive("mnuOptionsItem_0", [](QDialog& d) {
                 Click(d, "optXwfmSource_1");
                 Paste(d, "txtExciteCycles", "3");
                 Click(d, "cmdExciteOK");
             });
         }},
        {"Display Options",
         [this] {
             Drive("mnuOptionsItem_2", [](QDialog& d) {
                 Paste(d, "txtAttenLength", "7.5");
                 Click(d, "cmdDisplayOptOK");
             });
         }},
        // An accepted fit, through the one path that writes a fit into the design.
        {"Fit to Measured Impedance",
         [this] {
             const PiezoMaterial m = session->design.PZMatl[1];
             measure::FitSetup setup;
             setup.params = {measure::FitParam::Coupling, measure::FitParam::DielConst,
                             measure::FitParam::TanDm};
             measure::FitResult r;
             r.converged = true;
             r.values = {{measure::FitParam::Coupling, m.Coupling, m.Coupling * 0.97, 0.001},
                         {measure::FitParam::DielConst, m.DielConst, m.DielConst * 1.03, 1},
                         {measure::FitParam::TanDm, m.TanDm, 0.02, 0.001}};
             window->AcceptFit(setup, r);
             EXPECT_DOUBLE_EQ(session->design.PZMatl[1].TanDm, 0.02);
         }},
        {"Title",
         [this] {
             auto* title = window->findChild<QPlainTextEdit*>("txtEdit");
             title->setFocus();
             title->selectAll();
             QTest::keyClicks(title, "Undo probe");
             QFocusEvent out(QEvent::FocusOut);  // the box loses the focus: the title is taken
             QApplication::sendEvent(title, &out);
         }},
        {"Calculate Responses",
         [this] {
             session->design.PZMatl[1].TanDe = 0.05;  // as a change made without recalculation
             Trigger("mnuInputCalc");
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.step);
        const std::string beforeText = FileText();  // formatting marks the design as format 4
        const Design before = session->design;
        const QImage beforePlot = window->PlotImage().copy();
        c.make();
        const std::string afterText = FileText();
        const Design after = session->design;
        ASSERT_NE(afterText, beforeText);
        ASSERT_TRUE(Enabled("mnuEditUndo"));
        EXPECT_EQ(UndoCaption().toStdString(), std::string("&Undo ") + c.step);

        Trigger("mnuEditUndo");
        EXPECT_TRUE(session->design == before);
        EXPECT_EQ(FileText(), beforeText);
        EXPECT_EQ(window->PlotImage(), beforePlot);
        EXPECT_EQ(RedoCaption().toStdString(), std::string("&Redo ") + c.step);
        EXPECT_EQ(window->findChild<QPlainTextEdit*>("txtEdit")->toPlainText().toStdString(),
                  before.DesignTitle);

        Trigger("mnuEditRedo");
        EXPECT_TRUE(session->design == after);
        EXPECT_EQ(FileText(), afterText);
        EXPECT_FALSE(Enabled("mnuEditRedo"));
    }
    // All the way back is the opened design: nothing to save.
    while (Enabled("mnuEditUndo")) Trigger("mnuEditUndo");
    EXPECT_EQ(window->history().Position(), 0u);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
    EXPECT_TRUE(host.boxes.empty()) << host.boxes[0].title << ": " << host.boxes[0].text;
}

TEST_F(UndoTest, CancelAndAnUnchangedOkAddNoStep) {
    Drive("mnuInputPiezo", [](QDialog& d) {
        Type(d, "txtPZmm_0", "0.55");
        Click(d, "cmdPiezoCancel");
    });
    Drive("mnuInputElNet", [](QDialog& d) { Click(d, "cmdElnetCancel"); });
    EXPECT_FALSE(Enabled("mnuEditUndo"));
    EXPECT_EQ(window->history().StepCount(), 0u);
    // OK without an edit: the responses calculated from the inputs are a step only when they
    // differ from the stored ones; a second OK changes nothing at all.
    Drive("mnuInputSz", [](QDialog& d) { Click(d, "cmdSizeOK"); });
    const size_t steps = window->history().StepCount();
    Drive("mnuInputSz", [](QDialog& d) { Click(d, "cmdSizeOK"); });
    EXPECT_EQ(window->history().StepCount(), steps);
}

// Undoing back to the saved point leaves nothing to save: New asks no question. Undoing past it
// does.
TEST_F(UndoTest, TheSaveChangesQuestionFollowsTheSavedPoint) {
    const std::string saved = Path("DATA/saved.dat");
    Drive("mnuInputElTerm", [](QDialog& d) {
        Paste(d, "txtXmtrZ", "62");
        Click(d, "cmdElecOK");
    });
    SaveAs(saved);
    const QByteArray savedBytes = Bytes(saved);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
    EXPECT_TRUE(Enabled("mnuEditUndo"));  // Save keeps the history

    Drive("mnuInputPiezo", [](QDialog& d) {
        Type(d, "txtPZmm_0", "0.45");
        Click(d, "cmdPiezoOK");
    });
    EXPECT_TRUE(IsTrue(session->design.DesignChanged));
    Trigger("mnuEditUndo");
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
    // The design undone to the saved point saves the same bytes.
    const std::string again = Path("DATA/again.dat");
    SaveAs(again);
    EXPECT_EQ(Bytes(again), savedBytes);

    Trigger("mnuEditUndo");  // past the saved point: the terminations as opened
    EXPECT_TRUE(IsTrue(session->design.DesignChanged));
    Trigger("mnuEditRedo");
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
    host.boxes.clear();
    Trigger("mnuFileItem_0");  // New: nothing to save, no question (the host fails on one)
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_FALSE(session->DataValid);
    EXPECT_FALSE(window->history().Active());
    EXPECT_FALSE(Enabled("mnuEditUndo"));
}

// A new design starts a fresh history; the keyboard reaches Undo and Redo.
TEST_F(UndoTest, OpenStartsAFreshHistoryAndTheShortcutsWork) {
    Drive("mnuInputElTerm", [](QDialog& d) {
        Paste(d, "txtRcvrZ", "1000");
        Click(d, "cmdElecOK");
    });
    const Design edited = session->design;
    QApplication::setActiveWindow(window.get());
    auto* plotType = window->findChild<QWidget*>("PlotType");
    plotType->setFocus();
    QTest::keyClick(plotType, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(session->design == edited);
    QTest::keyClick(plotType, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(session->design == edited);
    QTest::keyClick(plotType, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(session->design == edited);
    QTest::keyClick(plotType, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(session->design == edited);

    host.answers.push_back(Answer::No);  // the save-changes question before another design
    OpenSample("Contact 1MHz steel.dat");
    EXPECT_EQ(window->history().StepCount(), 0u);
    EXPECT_FALSE(Enabled("mnuEditUndo"));
}

}  // namespace
}  // namespace quellon::ui::testing
