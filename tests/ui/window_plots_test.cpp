// Plots through the window: every View entry and plot-type list entry, the statistics grids and
// their texts, the settings file rewrite, Copy Statistics, Copy Graph, Save Graph Data and the
// cursor with Max and Min.
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "plot/plot_graph.h"
#include "report/statistics_text.h"
#include "util/format.h"
#include "ui/plot_picture.h"
#include "window_fixture.h"

namespace quellon::ui::testing {
namespace {

// Fixture for the plot tests: before each test it copies a sample data file into the temporary
// DATA folder and opens it through File item 1, then keeps the plot-type combo box and the cursor
// scroll bar for the tests to drive.
class PlotTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        QString to = tmp.filePath("DATA/probe.dat");
        // The copy goes into the temporary tree so the application can rewrite it without touching
        // the checked-in sample.
        ASSERT_TRUE(QFile::copy(QString(QUELLON_TEST_DATA) + "/design_v4_small.dat", to));
        // QFile::copy keeps the source permissions, so the copy is made owner-readable and
        // writable explicitly.
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The queued path is the answer the open dialog shown by File item 1 receives.
        host.openDialogAnswers.push_back(Path("DATA/probe.dat"));
        Trigger("mnuFileItem_1");
        ASSERT_TRUE(session->DataValid);
        // Message boxes raised while loading are dropped, so later checks see only boxes caused by
        // the test's own steps.
        host.boxes.clear();
        combo = window->findChild<QComboBox*>("PlotType");
        scroll = window->findChild<QScrollBar*>("HScroll1");
    }
    // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction, so
    // the signal is emitted by hand to act like a user's pick. processEvents then lets any queued
    // handling finish before the caller checks state.
    void Choose(int index) {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QApplication::processEvents();
    }
    // Returns the text of one cell of the named grid as std::string, for comparison with the
    // core's string tables.
    std::string Cell(const char* grid, int r, int c) {
        return window->findChild<QTableWidget*>(grid)->item(r, c)->text().toStdString();
    }
    bool Shown(const char* name) { return window->findChild<QWidget*>(name)->isVisible(); }
    // The combo box must hold exactly the core's PlotTypeList, in the same order, and select the
    // core's PlotTypeListIndex.
    void ExpectListMirrored() {
        const auto& list = session->plot.PlotTypeList;
        ASSERT_EQ(combo->count(), static_cast<int>(list.size()));
        for (int i = 0; i < combo->count(); ++i) EXPECT_EQ(combo->itemText(i).toStdString(), list[static_cast<size_t>(i)]);
        EXPECT_EQ(combo->currentIndex(), session->plot.PlotTypeListIndex);
    }

    QComboBox* combo = nullptr;
    QScrollBar* scroll = nullptr;
};

// Walks every enabled View command and, within it, every plot-type entry, checking that the core
// and the combo box agree after each choice.
TEST_F(PlotTest, EveryViewEntryAndListEntrySelectsAndTheListMirrorsTheCore) {
    int walked = 0;
    for (const auto& [name, plot] : ViewCommands()) {
        if (!Enabled(name.c_str())) continue;  // dispersion views without layers, excitation views
        // Boxes are cleared per view so any reported failure names the view that raised it.
        host.boxes.clear();
        Trigger(name.c_str());
        EXPECT_EQ(session->plot.PlotNo, plot) << name;
        ExpectListMirrored();
        for (int i = 0; i < combo->count(); ++i) {
            Choose(i);
            EXPECT_EQ(session->plot.PlotTypeListIndex, i) << name;
            EXPECT_EQ(combo->currentIndex(), i) << name;
            ++walked;
        }
        // Any message box shown while selecting counts as a failure.
        for (const auto& b : host.boxes) ADD_FAILURE() << name << ": " << b.title << ": " << b.text;
    }
    // Guards against the loops passing vacuously: across all enabled views, more than 60 entries
    // must have been chosen.
    EXPECT_GT(walked, 60);
}

TEST_F(PlotTest, EveryListEntryConvertsAndIsRememberedInTheSettings) {
    Trigger("mnuViewTxWfm");  // plot 16: the nine waveform forms
    ASSERT_EQ(combo->count(), 9);
    for (int i = 0; i < combo->count(); ++i) {
        Choose(i);
        EXPECT_EQ(session->plot.PlotTypeListIndex, i);
        // PlotListIndex remembers the choice per plot number, so slot 16 must follow each pick on
        // this plot.
        EXPECT_EQ(session->plot.PlotListIndex[16], i);
        ExpectListMirrored();
    }
    for (const auto& b : host.boxes) ADD_FAILURE() << b.title << ": " << b.text;
    // The settings file was rewritten with the last choice (line 2 holds plots 11..17).
    QFile f(tmp.filePath("PZSETUP"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[1].trimmed().split(',').value(5), QByteArray("8"));
}

// Checks that the statistics frames match the plot shown and that their grids and labels carry the
// core's texts unchanged.
TEST_F(PlotTest, StatisticsGridsShowTheCoreTables) {
    Trigger("mnuViewTxTFPress");  // plot 14: centre frequency and bandwidth
    ASSERT_TRUE(IsTrue(session->plot.ShowCFBW));
    EXPECT_TRUE(Shown("fraCFBW"));
    EXPECT_FALSE(Shown("fraPulseWidth"));
    // Each CFBW grid cell must equal the matching string in the core's table.
    for (int r = 0; r < kCFBWRows; ++r)
        for (int c = 0; c < kCFBWCols; ++c)
            EXPECT_EQ(Cell("FlexgrdCFBW", r, c), session->plot.CFBWTable[static_cast<size_t>(r)][static_cast<size_t>(c)]);
    EXPECT_EQ(Cell("FlexgrdCFBW", 0, 0), "Level");

    Trigger("mnuViewTxWfm");  // plot 16: pulse width and peak
    ASSERT_TRUE(IsTrue(session->plot.ShowPulseWidth));
    EXPECT_TRUE(Shown("fraPulseWidth"));
    EXPECT_FALSE(Shown("fraCFBW"));
    // From row 1 on, only column 1 of the pulse-width grid is compared with the core table.
    for (int r = 1; r < kPulseWidthRows; ++r)
        EXPECT_EQ(Cell("FlexgrdPulseWidth", r, 1), session->plot.PulseWidthTable[static_cast<size_t>(r)][1]);
    EXPECT_EQ(window->findChild<QLabel*>("lblPkAmpl")->text().toStdString(), session->plot.PeakCaption);

    // The attenuation frame: shown for the plots that apply it, with the core's label texts.
    session->design.AttenEnable = kTrue;
    session->design.AttenLength = 2.5f;
    session->design.AttenFreq = 2e6f;
    Trigger("mnuViewTxTFPress");
    // The frame is checked only when the core marks it shown. The labels use three decimals: 2.5
    // cm reads 2.500 cm and 2e6 Hz reads 2.000 MHz.
    if (IsTrue(session->plot.ShowAtten)) {
        EXPECT_TRUE(Shown("fraAtten"));
        EXPECT_EQ(window->findChild<QLabel*>("lblAttenLength")->text(), QString("Path length 2.500 cm"));
        EXPECT_EQ(window->findChild<QLabel*>("lblAttenFreq")->text(), QString("Atten freq 2.000 MHz"));
    }

    // Clearing first means a stale clipboard value cannot satisfy the checks.
    host.clipboardText.clear();
    Trigger("mnuEditCopyStats");
    EXPECT_EQ(host.clipboardText, StatisticsText(*session));
    // rfind with start position 0 matches only at the beginning, so this is a prefix test.
    EXPECT_EQ(host.clipboardText.rfind("Center frequency and bandwidth:\r\nLevel\tCenter\tBand\tBand\r\n", 0), 0u);
}

// File item 0 leaves no valid data: every statistics section reads No valid data, the CFBW frame
// is hidden and the plot-type list is empty.
TEST_F(PlotTest, NotValidStateCopiesNoValidData) {
    Trigger("mnuFileItem_0");
    EXPECT_EQ(StatisticsText(*session),
              "Center frequency and bandwidth:\r\nNo valid data\r\n\r\nPulse width:\r\nNo valid data\r\n\r\n"
              "Attenuation in the load medium:\r\nNo valid data\r\n\r\n");
    EXPECT_FALSE(Shown("fraCFBW"));
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(PlotTest, SaveGraphDataWritesTheFileOrReportsTheCancel) {
    Trigger("mnuViewTxZ");
    // The queued path answers the save dialog; the checks that follow verify the name it suggested
    // and its title.
    host.saveDialogAnswers.push_back(Path("DATA/graph.txt"));
    Trigger("mnuEditSaveGraphData");
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_EQ(host.saveDialogs[0].fileName, "GRAPH1.DAT");
    EXPECT_EQ(host.saveDialogs[0].title, "Save As");
    QFile f(tmp.filePath("DATA/graph.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The saved file starts with a quoted header line.
    EXPECT_TRUE(f.readLine().startsWith("\"Quellon for Windows Version 4.01\""));
    EXPECT_TRUE(host.boxes.empty());

    // No save answer is queued this time, so the second save dialog is cancelled, and the queued
    // Ok dismisses the error box reported for it.
    host.answers = {Answer::Ok};
    Trigger("mnuEditSaveGraphData");  // cancelled
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "Open Error");
    EXPECT_EQ(host.boxes[0].text, "The following error occured: \r\nError # 32755\r\nCancel was selected.");

    host.clipboardText.clear();
    Trigger("mnuEditCopyGraphData");
    // Copy Graph Data puts text on the clipboard that starts with the title line.
    EXPECT_EQ(host.clipboardText.rfind("Title: Test probe, 5 MHz\r\n", 0), 0u);
}

TEST_F(PlotTest, CopyGraphIsThePictureAsShown) {
    Trigger("mnuViewTxZ");
    Trigger("mnuEditCopyGraph");
    const QImage& shown = window->picture()->image();
    ASSERT_EQ(host.clipboardImage.width, shown.width());
    ASSERT_EQ(host.clipboardImage.height, shown.height());
    // The clipboard pixels are ARGB32 values in row-major order (index y*width+x), so the shown
    // image is converted before comparing. Sampling every 7th row and 5th column keeps the check
    // short.
    QImage argb = shown.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < shown.height(); y += 7)
        for (int x = 0; x < shown.width(); x += 5)
            ASSERT_EQ(host.clipboardImage.pixels[static_cast<size_t>(y * shown.width() + x)], argb.pixel(x, y));
}

// Exercises the cursor with Max and Min on the waveform plot, the time readout, switching the
// cursor off, and the cursor going off when another form is chosen.
TEST_F(PlotTest, CursorMaxAndMin) {
    Trigger("mnuViewTxWfm");
    auto* cursor = window->findChild<QPushButton*>("Cursor1");
    // Max with the cursor off switches it on first.
    window->findChild<QPushButton*>("FindMax")->click();
    ASSERT_TRUE(window->CursorOn());
    // The scroll bar's range is the plot's window PlotFirst..PlotLast.
    EXPECT_EQ(scroll->minimum(), session->plot.PlotFirst);
    EXPECT_EQ(scroll->maximum(), session->plot.PlotLast);
    const auto& d = session->plot.PlotData;
    // An independent scan over the window; the strict comparisons keep the first index when values
    // tie.
    int maxAt = scroll->minimum(), minAt = scroll->minimum();
    for (int i = scroll->minimum(); i <= scroll->maximum(); ++i) {
        if (d[static_cast<size_t>(i)].re > d[static_cast<size_t>(maxAt)].re) maxAt = i;
        if (d[static_cast<size_t>(i)].re < d[static_cast<size_t>(minAt)].re) minAt = i;
    }
    EXPECT_EQ(scroll->value(), maxAt);
    EXPECT_EQ(session->render.CursorIndex, maxAt);
    window->findChild<QPushButton*>("FindMin")->click();
    EXPECT_EQ(scroll->value(), minAt);
    // The readout names the time of the point under the cursor.
    std::string yText, xText;
    CursorTexts(*session, true, yText, xText);
    // Example: point 50 at SampleFreq 100e6 with TimeUnitScale 1e-6 gives 50 / 100e6 / 1e-6 = 0.5
    // time units.
    const double t = minAt / session->sig.SampleFreq / session->plot.TimeUnitScale;
    EXPECT_EQ(xText, " at " + Format(t, "##0.##0") + " " + session->plot.TimeUnitName);
    EXPECT_FALSE(yText.empty());
    // A second click on Cursor1 switches the cursor off and disables the scroll bar.
    cursor->click();
    EXPECT_FALSE(window->CursorOn());
    EXPECT_FALSE(scroll->isEnabled());
    // Choosing another form switches the cursor off.
    cursor->click();
    ASSERT_TRUE(window->CursorOn());
    Choose(1);
    EXPECT_FALSE(window->CursorOn());
    for (const auto& b : host.boxes) ADD_FAILURE() << b.title << ": " << b.text;
}

// The arrow keys move the cursor along x: Right and Up to the next point, Left and Down to the
// one before. After a click on Max or Min the cursor keeps the keyboard, so the arrows go on
// from the point found.
TEST_F(PlotTest, CursorArrowKeysMoveAlongXAlsoAfterMaxAndMin) {
    // The window must be active so that key clicks reach the widget holding focus.
    Trigger("mnuViewTxZ");
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    QTest::mouseClick(window->findChild<QPushButton*>("Cursor1"), Qt::LeftButton);
    ASSERT_TRUE(window->CursorOn());
    // Requires at least three points beyond the minimum so the steps have room to move.
    ASSERT_LT(scroll->minimum() + 2, scroll->maximum());
    struct Step {
        Qt::Key key;
        int by;
    } steps[] = {{Qt::Key_Right, 1}, {Qt::Key_Up, 1}, {Qt::Key_Left, -1}, {Qt::Key_Down, -1}, {Qt::Key_Left, -1}};
    for (const auto& s : steps) {
        const int before = scroll->value();
        // Keys go to whichever widget has focus, so focus is confirmed on the scroll bar before
        // each key.
        ASSERT_EQ(QApplication::focusWidget(), scroll);
        QTest::keyClick(QApplication::focusWidget(), s.key);
        EXPECT_EQ(scroll->value(), before + s.by) << s.key;
        EXPECT_EQ(session->render.CursorIndex, scroll->value()) << s.key;
    }
    for (const char* button : {"FindMax", "FindMin"}) {
        QTest::mouseClick(window->findChild<QPushButton*>(button), Qt::LeftButton);
        ASSERT_TRUE(window->CursorOn());
        EXPECT_EQ(QApplication::focusWidget(), scroll) << button;
        // Away from the end of the window the point found lies at.
        const bool atTop = scroll->value() == scroll->maximum();
        const int before = scroll->value();
        QTest::keyClick(QApplication::focusWidget(), atTop ? Qt::Key_Left : Qt::Key_Right);
        EXPECT_EQ(scroll->value(), before + (atTop ? -1 : 1)) << button;
    }
    for (const auto& b : host.boxes) ADD_FAILURE() << b.title << ": " << b.text;
}

// Covers the largest record, 65536 points, and a window of one point, both on a time plot and on a
// frequency plot.
TEST_F(PlotTest, CursorCoversTheWholeRecordAndAOnePointWindow) {
    Trigger("mnuViewTxWfm");
    // A record of 65536 points: the scroll bar takes it all and Max finds the last point.
    auto& p = session->plot;
    p.PlotFirst = 0;
    p.PlotLast = 65535;
    // The real parts rise with the index (0, 0.001, …, 65.535), so Max must land on 65535 and Min
    // on 0.
    for (int i = 0; i <= 65535; ++i) p.PlotData[static_cast<size_t>(i)] = {i * 1e-3, 0};
    window->findChild<QPushButton*>("FindMax")->click();
    ASSERT_TRUE(window->CursorOn());
    EXPECT_EQ(scroll->maximum(), 65535);
    EXPECT_EQ(scroll->value(), 65535);
    EXPECT_DOUBLE_EQ(session->render.CursorX, 10.0);
    window->findChild<QPushButton*>("FindMin")->click();
    EXPECT_EQ(scroll->value(), 0);
    EXPECT_DOUBLE_EQ(session->render.CursorX, 0.0);
    // The cursor is switched off before the window is changed, so the next click turns it on
    // afresh.
    window->findChild<QPushButton*>("Cursor1")->click();

    // One point: the cursor stands in the middle, no division by zero.
    p.PlotFirst = p.PlotLast = 5;
    window->findChild<QPushButton*>("Cursor1")->click();
    ASSERT_TRUE(window->CursorOn());
    EXPECT_EQ(scroll->value(), 5);
    EXPECT_DOUBLE_EQ(session->render.CursorX, 5.0);
    window->findChild<QPushButton*>("Cursor1")->click();

    // The same on a frequency plot, whose readout reads the frequency of the point.
    Trigger("mnuViewTxZ");
    // A one-point window at index 2 on the frequency plot.
    p.PlotFirst = p.PlotLast = 2;
    window->findChild<QPushButton*>("FindMax")->click();
    ASSERT_TRUE(window->CursorOn());
    EXPECT_EQ(scroll->value(), 2);
    for (const auto& b : host.boxes) ADD_FAILURE() << b.title << ": " << b.text;
}

// Switching the cursor on and off must leave the picture exactly as it was, even after the cursor
// has moved.
TEST_F(PlotTest, CursorLineAndReadoutAppearAndGoWithoutTrace) {
    Trigger("mnuViewTxZ");
    // copy() makes a deep copy, so later drawing into the shown image cannot change the reference.
    const QImage before = window->picture()->image().copy();
    auto* cursor = window->findChild<QPushButton*>("Cursor1");
    cursor->click();
    ASSERT_TRUE(window->CursorOn());
    EXPECT_NE(window->picture()->image(), before);  // line and readout drawn
    // Moving three points means the line has been redrawn elsewhere before the cursor goes off.
    for (int i = 0; i < 3; ++i) scroll->setValue(scroll->value() + 1);
    cursor->click();
    EXPECT_FALSE(window->CursorOn());
    EXPECT_EQ(window->picture()->image(), before);  // the XOR line and the erased readout leave nothing
}

}  // namespace
}  // namespace quellon::ui::testing

namespace quellon::ui::testing {
namespace {

// Calculate Responses must recompute the design, mark it changed, stamp a new calculation time and
// show plot 11.
TEST_F(PlotTest, CalculateResponsesStoresMarksChangedAndRedraws) {
    Trigger("mnuViewTxZ");
    ASSERT_TRUE(Enabled("mnuInputCalc"));
    EXPECT_EQ(window->findChild<QAction*>("mnuInputCalc")->text(), QString("&Calculate Responses"));
    const std::string before = session->design.CalcDateTime;
    const double z0 = session->design.ZinElecRe[1];
    // DesignChanged is cleared first so the test can see the calculation set it.
    session->design.DesignChanged = kFalse;
    Trigger("mnuInputCalc");
    for (const auto& b : host.boxes) ADD_FAILURE() << b.title << ": " << b.text;
    EXPECT_TRUE(IsTrue(session->design.DesignChanged));
    EXPECT_NE(session->design.CalcDateTime, before);
    EXPECT_NE(session->design.ZinElecRe[1], z0);  // the fixture's stored values are not a model's
    // After the calculation, plot 11 is shown with six plot-type entries.
    EXPECT_EQ(session->plot.PlotNo, 11);
    EXPECT_EQ(combo->count(), 6);
}

}  // namespace
}  // namespace quellon::ui::testing
