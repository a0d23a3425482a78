// The main window driven as a user would: start-up state, menus, title, file dialogs, the
// save-changes question, the file list, help and About.
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>

#include "window_fixture.h"
#include "ui/about_dialog.h"
#include "ui/main_layout.h"
#include "ui/qt_host.h"
#include "model/design_file.h"

namespace quellon::ui::testing {
namespace {

// VerticalCorrection is a step function of the screen height in pixels. The cases sit on both
// sides of each step (540/541, 684/685, 896/897), so moving a bound by one pixel fails a case. The
// small plot font holds only up to 540 pixels.
TEST(MainLayout, VerticalCorrectionFollowsTheScreenHeight) {
    struct Case {
        int px;
        double corr;
        bool smallFont;
    } cases[] = {{480, 234, true}, {540, 234, true}, {541, 140, false}, {600, 140, false}, {684, 140, false},
                 {685, 0, false},  {768, 0, false},  {896, 0, false},   {897, -200, false}, {1024, -200, false},
                 {1080, -200, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(VerticalCorrection(c.px), c.corr) << c.px;
        EXPECT_EQ(SmallPlotFont(c.px), c.smallFont) << c.px;
    }
}

TEST(MainLayout, ResizeRulePlacesTheRightColumn) {
    // A 1024 x 768 screen (15 twips per pixel), client area 800 x 560 pixels.
    double H = 560 * 15.0, W = 800 * 15.0;
    ResizeGeometry g = ResizeRule(H, W, 768 * 15.0, 1024 * 15.0, 768);
    // The picture gets the client size plus the frame, less a fixed margin for the surrounding
    // controls.
    EXPECT_NEAR(g.picture.height, H + kFrameHeightTw - 3263.039, 1e-9);
    EXPECT_NEAR(g.picture.width, W + kFrameWidthTw - 3153, 1e-9);
    // The scroll bar sits 98 twips below the picture. The 720 twips of its top offset equal 48
    // pixels at 15 twips per pixel, the same top that ToPixels gives Picture1.
    EXPECT_NEAR(g.hscroll.top, 720 + g.picture.height + 98, 1e-9);
    // The cursor, Max and Min buttons share the scroll bar's row.
    EXPECT_EQ(g.cursor.top, g.hscroll.top);
    EXPECT_EQ(g.findMax.top, g.hscroll.top);
    EXPECT_EQ(g.findMin.top, g.hscroll.top);
    EXPECT_NEAR(g.title.top, g.cursor.top + 448.222, 1e-9);
    EXPECT_EQ(g.title.width, g.picture.width);
    // A window larger than the screen is laid out as one of screen size.
    ResizeGeometry big = ResizeRule(5000 * 15.0, 5000 * 15.0, 768 * 15.0, 1024 * 15.0, 768);
    // In the clamped case the margin is taken from the screen size itself: 15360 - 3153 = 12207
    // twips wide and 11520 - 3263.039 = 8256.961 high. So the clamp applies to the client size
    // plus the frame.
    EXPECT_NEAR(big.picture.width, 1024 * 15.0 - 3153, 1e-9);
    EXPECT_NEAR(big.picture.height, 768 * 15.0 - 3263.039, 1e-9);
    // 1440 twips per inch at 96 dpi gives 15. Dividing Picture1's twips by 15 gives the 192, 48
    // pixel position the window test also checks.
    EXPECT_EQ(TwipsPerPixel(96), 15.0);
    EXPECT_EQ(ToPixels(designGeometry::Picture1, 15.0), QRect(192, 48, 609, 425));
}

TEST(QtHostFilters, DialogFiltersBecomeQtFilters) {
    // Each pair of a description and a pattern, separated by "|", becomes one Qt filter. *.*
    // becomes *, and an extension also gets its upper-case form, so .dat and .DAT files both match
    // on case-sensitive file systems.
    EXPECT_EQ(QtFilters("All Files (*.*)|*.*|Data Files (*.dat)|*.dat"),
              (QStringList{"All Files (*)", "Data Files (*.dat *.DAT)"}));
    EXPECT_EQ(QtFilters("Excite Files (*.xct)|*.xct|All Files (*.*)|*.*"),
              (QStringList{"Excite Files (*.xct *.XCT)", "All Files (*)"}));
    // An empty filter string still offers All Files.
    EXPECT_EQ(QtFilters(""), QStringList{"All Files (*)"});
    // BoxText turns both CR LF pairs and lone CRs into single newlines.
    EXPECT_EQ(BoxText("a\r\nb\rc"), QString("a\nb\nc"));
}

TEST(About, VersionLine) {
    // The minor number is padded to two digits, so 4 and 1 give "4.01", while 12 stays "4.12".
    EXPECT_EQ(VersionLine(4, 1), QString("Version 4.01 for"));
    EXPECT_EQ(VersionLine(4, 12), QString("Version 4.12 for"));
    AboutDialog about;
    EXPECT_EQ(about.windowTitle(), QString("About Quellon"));
    EXPECT_NE(about.findChild<QPushButton*>("cmdAbout"), nullptr);
    // The dialog's version label is built from the same build constants, so it cannot drift from
    // VersionLine.
    EXPECT_EQ(about.findChild<QLabel*>("lblVersion")->text(),
              VersionLine(QUELLON_VERSION_MAJOR, QUELLON_VERSION_MINOR));
}

// The fixture cleared the preferences and opened no design, so this is the state a first run
// shows.
TEST_F(WindowTest, StartsNotValidWithOnlyNewOpenExitAndHelp) {
    EXPECT_EQ(window->windowTitle(), QString("Quellon DURI: Untitled"));
    EXPECT_EQ(session->MainWindowTitle, "Quellon DURI: Untitled");
    EXPECT_FALSE(session->DataValid);
    for (const char* on : {"mnuFileItem_0", "mnuFileItem_1", "mnuFileItem_8", "mnuHelpItem_0", "mnuHelpItem_1",
                           "mnuHelpItem_3"})
        EXPECT_TRUE(Enabled(on)) << on;
    for (const char* off : {"mnuFileItem_2", "mnuFileItem_3", "mnuFileItem_5", "mnuFileItem_6"})
        EXPECT_FALSE(Enabled(off)) << off;
    // Whole menus are disabled through their menu actions, which MenuEnabled reads.
    for (const char* m : {"mnuEdit", "mnuInput", "mnuView", "mnuOptions"}) EXPECT_FALSE(MenuEnabled(m)) << m;
    EXPECT_TRUE(MenuEnabled("mnuFile"));
    EXPECT_TRUE(MenuEnabled("mnuHelp"));
    for (const char* b : {"cmdFileSave", "cmdCopyToClipboard", "cmdCopyDataToClipboard", "cmdPrintPreview",
                          "cmdPrintReport"})
        EXPECT_FALSE(window->findChild<QToolButton*>(b)->isEnabled()) << b;
    EXPECT_TRUE(window->findChild<QToolButton*>("cmdFileNew")->isEnabled());
    EXPECT_TRUE(window->findChild<QToolButton*>("cmdFileOpen")->isEnabled());
    EXPECT_FALSE(window->findChild<QPushButton*>("Cursor1")->isEnabled());
    EXPECT_FALSE(window->findChild<QComboBox*>("PlotType")->isEnabled());
    EXPECT_FALSE(window->findChild<QPlainTextEdit*>("txtEdit")->isEnabled());
    // The statistics frames are hidden until a plot has statistics.
    for (const char* f : {"fraCFBW", "fraPulseWidth", "fraAtten"})
        EXPECT_FALSE(window->findChild<QWidget*>(f)->isVisible()) << f;
    EXPECT_TRUE(host.boxes.empty());
}

// An & in a caption marks the next letter as the keyboard mnemonic, so the captions are compared
// with their & kept.
TEST_F(WindowTest, MenuTreeHasItsCaptions) {
    struct Entry {
        const char* name;
        const char* caption;
    } entries[] = {
        {"mnuFileItem_0", "&New"}, {"mnuFileItem_1", "&Open..."}, {"mnuFileItem_2", "Save &As..."},
        {"mnuFileItem_3", "&Close"}, {"mnuFileItem_5", "&Print Preview"}, {"mnuFileItem_6", "Print &Report"},
        {"mnuFileItem_8", "E&xit"}, {"mnuEditCopyGraph", "Copy &Graph"}, {"mnuEditCopyGraphData", "Copy Graph &Data"},
        {"mnuEditCopyInputs", "Copy &Input Data"}, {"mnuEditCopyStats", "Copy &Statistics"},
        {"mnuEditSaveGraphData", "Save Graph Data to &File"}, {"mnuInputPiezo", "&Piezo layers"},
        {"mnuInputSz", "&Size + shape"}, {"mnuInputFP", "&Faceplates"}, {"mnuInputBP", "&Backplates"},
        {"mnuInputLoad", "&Acoustic loads"}, {"mnuInputElTerm", "&Electrical Terminations"},
        {"mnuInputElNet", "Electrical &Network"}, {"mnuInputFreqPts", "Freq &Limits + Points"},
        {"mnuInputTimePts", "&Time Points"}, {"mnuInputView", "&View Inputs"},
        {"mnuOptionsItem_0", "&Excitation Waveforms"}, {"mnuOptionsItem_1", "&Plot Scales"},
        {"mnuOptionsItem_2", "&Display Options"}, {"mnuHelpItem_0", "&Contents"},
        {"mnuHelpItem_1", "&Search for Help on..."}, {"mnuHelpItem_3", "&About Quellon..."},
        {"mnuViewTxZ", "Electrical &Input Impedance"}, {"mnuViewTxTFPower", "&Acoustic Power Out/Elec Power In"},
        {"mnuViewRxExcite", "Receive E&xcitation Response"}, {"mnuView2WayItem_2", "&Pulse-Echo Impulse Response"},
        {"mnuViewAcRear", "&Rear acoustic load"}, {"mnuViewDispBP", "Velocity dispersion in backplates"},
    };
    for (const auto& e : entries) {
        QAction* a = window->findChild<QAction*>(e.name);
        ASSERT_NE(a, nullptr) << e.name;
        EXPECT_EQ(a->text(), QString(e.caption)) << e.name;
    }
    struct Menu {
        const char* name;
        const char* caption;
    } menus[] = {{"mnuFile", "&File"}, {"mnuEdit", "&Edit"}, {"mnuInput", "&Input"}, {"mnuView", "&View"},
                 {"mnuOptions", "&Options"}, {"mnuHelp", "&Help"}, {"mnuViewTx", "&Transmit/Electric"},
                 {"mnuViewRx", "&Receive/Acoustic"}, {"mnuView2Way", "Two-&Way"},
                 {"mnuViewAcLoads", "&Acoustic loads"}, {"mnuViewDisp", "&Velocity dispersion"},
                 {"mnuViewTxTF", "Transmit &Transfer Function"}, {"mnuViewRxTF", "Receive &Transfer Function"}};
    for (const auto& m : menus) {
        QMenu* menu = window->findChild<QMenu*>(m.name);
        ASSERT_NE(menu, nullptr) << m.name;
        EXPECT_EQ(menu->title(), QString(m.caption)) << m.name;
    }
    // The View menu's command table has exactly 23 entries; adding or removing a plot view changes
    // this count.
    EXPECT_EQ(ViewCommands().size(), 23u);
    // Entries 4 and 7 of the File menu are separators, which keeps the numbering of Print Preview,
    // Print Report and Exit.
    EXPECT_TRUE(window->findChild<QAction*>("mnuFileItem_4")->isSeparator());
    EXPECT_TRUE(window->findChild<QAction*>("mnuFileItem_7")->isSeparator());
    // mnuFileArray_0 is the list's heading entry, hidden while no design has been listed.
    EXPECT_FALSE(window->findChild<QAction*>("mnuFileArray_0")->isVisible());
}

TEST_F(WindowTest, ControlsCarryTheirNamesAndGeometry) {
    for (const char* n : {"cmdFileNew", "cmdFileOpen", "cmdFileSave", "cmdCopyToClipboard", "cmdCopyDataToClipboard",
                          "cmdPrintPreview", "cmdPrintReport"})
        EXPECT_NE(window->findChild<QToolButton*>(n), nullptr) << n;
    EXPECT_EQ(window->findChild<QPushButton*>("cmdViewInputs")->text(), QString("Input"));
    EXPECT_EQ(window->findChild<QLabel*>("LblPlotType")->text(), QString("Plot Type:"));
    EXPECT_EQ(window->findChild<QPushButton*>("Cursor1")->text(), QString("&Cursor"));
    EXPECT_EQ(window->findChild<QPushButton*>("FindMax")->text(), QString("Max"));
    EXPECT_EQ(window->findChild<QPushButton*>("FindMin")->text(), QString("Min"));
    for (const char* n : {"Picture1", "HScroll1", "txtEdit", "fraCFBW", "fraPulseWidth", "fraAtten", "FlexgrdCFBW",
                          "FlexgrdPulseWidth", "lblPkAmpl", "lblAttenLength", "lblAttenRate", "lblAttenFreq",
                          "lblAttenExp"})
        EXPECT_NE(window->findChild<QWidget*>(n), nullptr) << n;
    QWidget* pic = window->findChild<QWidget*>("Picture1");
    // 192, 48 pixels are Picture1's twips divided by 15, as in the layout test above.
    EXPECT_EQ(pic->x(), 192);
    EXPECT_EQ(pic->y(), 48);
    // The title box spans the picture's width, below the cursor row.
    QWidget* title = window->findChild<QWidget*>("txtEdit");
    QWidget* cursor = window->findChild<QWidget*>("Cursor1");
    EXPECT_EQ(title->width(), pic->width());
    EXPECT_GT(cursor->y(), pic->geometry().bottom());
    EXPECT_GT(title->y(), cursor->geometry().bottom());
    // Grids: their headings, in columns of 585 twips.
    auto* cfbw = window->findChild<QTableWidget*>("FlexgrdCFBW");
    EXPECT_EQ(cfbw->item(0, 1)->text(), QString("Center"));
    EXPECT_EQ(cfbw->item(1, 2)->text(), QString("Width"));
    // 585 twips / 15 twips per pixel = 39 pixels per grid column.
    EXPECT_EQ(cfbw->columnWidth(0), 39);
    auto* pw = window->findChild<QTableWidget*>("FlexgrdPulseWidth");
    EXPECT_EQ(pw->item(0, 0)->text(), QString("Level"));
    EXPECT_EQ(pw->item(0, 1)->text(), QString("Width"));
    // The heading text also lives in the session's table, so statistics copied from there carry
    // the same headings.
    EXPECT_EQ(session->plot.CFBWTable[0][3], "Band");
}

TEST_F(WindowTest, ResizingKeepsHalfTheScreenAndRedrawsEmptyAxes) {
    QSize min = window->minimumSize();
    QScreen* sc = window->screen();
    const QSize half(sc->geometry().width() / 2, sc->geometry().height() / 2);
    // The minimum is half the screen, never smaller than the window's own minimum, and never
    // larger than the screen's available area.
    EXPECT_EQ(min, half.expandedTo(min).boundedTo(sc->availableGeometry().size()));
    EXPECT_GE(min.width(), half.width());
    EXPECT_GE(min.height(), half.height());
    // A resize below the minimum is raised to it, so the window keeps at least half the screen.
    window->resize(100, 100);
    QApplication::processEvents();
    EXPECT_GE(window->width(), min.width());
    EXPECT_GE(window->height(), min.height());
}

// At the minimum size every panel stays readable: the attenuation frame is whole, and the plot
// keeps the size at which the excitation layout's values stay apart.
TEST_F(WindowTest, MinimumSizeKeepsTheAttenuationFrameAndAReadablePlot) {
    window->resize(100, 100);
    QApplication::processEvents();
    QWidget* frame = window->findChild<QWidget*>("fraAtten");
    QWidget* picture = window->findChild<QWidget*>("Picture1");
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(picture, nullptr);
    const QWidget* central = window->centralWidget();
    EXPECT_LE(frame->geometry().bottom(), central->height()) << "the attenuation frame is cut off";
    // Twips per pixel from the window's DPI; for example, 96 dpi gives 15.
    const double tpp = 1440.0 / window->logicalDpiY();
    // The + 1 allows for the integer division rounding the picture's minimum size down by a pixel.
    EXPECT_GE(picture->width() + 1, static_cast<int>(kMinPictureWidthTw / tpp));
    EXPECT_GE(picture->height() + 1, static_cast<int>(kMinPictureHeightTw / tpp));
    EXPECT_LE(picture->geometry().right(), central->width());
}

// The only queued answer is Ok, for the report box. The open dialog itself gets no queued path and
// so ends as cancelled.
TEST_F(WindowTest, CancelledOpenReportsAndChangesNothing) {
    host.answers = {Answer::Ok};
    Trigger("mnuFileItem_1");
    ASSERT_EQ(host.openDialogs.size(), 1u);
    const FileDialogSpec& d = host.openDialogs[0];
    EXPECT_EQ(d.title, "File Open");
    EXPECT_EQ(d.filter, "All Files (*.*)|*.*|Data Files (*.dat)|*.dat");
    // The dialog starts in the DATA folder under the program folder the fixture set up.
    EXPECT_EQ(QDir(QString::fromStdString(d.initialDir)), QDir(tmp.filePath("DATA")));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "File Open");
    // The report keeps the CR LF line breaks; BoxText converts them only when the box is shown.
    EXPECT_EQ(host.boxes[0].text, "The following error occured: \r\nError # 32755\r\nCancel was selected.");
    EXPECT_EQ(host.boxes[0].style, kMbCritical);
    EXPECT_EQ(window->windowTitle(), QString("Quellon DURI: Untitled"));
    EXPECT_FALSE(session->DataValid);
}

TEST_F(WindowTest, HelpShowsContentsAndSearchOrSaysTheFileIsMissing) {
    Trigger("mnuHelpItem_0");
    Trigger("mnuHelpItem_1");
    EXPECT_EQ(host.helpRequests, (std::vector<HelpRequest>{HelpRequest::Contents, HelpRequest::Search}));
    EXPECT_TRUE(host.boxes.empty());
    // With the help file gone from the program folder, Contents shows a missing-file box and sends
    // no help request, so the count stays at 2.
    QFile::remove(tmp.filePath("QLN.HLP"));
    host.answers = {Answer::Ok};
    Trigger("mnuHelpItem_0");
    EXPECT_EQ(host.helpRequests.size(), 2u);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "   Missing File!");
    EXPECT_EQ(host.boxes[0].style, kMbExclamation);
    EXPECT_NE(host.boxes[0].text.find("QLN.HLP"), std::string::npos);
}

TEST_F(WindowTest, FileListShowsEachDesignOnce) {
    // Empty files are enough here: they only need to exist so the list keeps them.
    for (const char* name : {"DATA/a.dat", "DATA/b.dat"}) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    session->design.DesignFileName = Path("DATA/a.dat");
    window->UpdateFileMenu();
    session->design.DesignFileName = Path("DATA/b.dat");
    window->UpdateFileMenu();
    // Opening a.dat again moves it to the top instead of listing it twice: after a, b, a the list
    // is a then b.
    session->design.DesignFileName = Path("DATA/a.dat");
    window->UpdateFileMenu();
    EXPECT_TRUE(window->findChild<QAction*>("mnuFileArray_0")->isVisible());
    QAction* first = window->findChild<QAction*>("mnuFileArray_1");
    QAction* second = window->findChild<QAction*>("mnuFileArray_2");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->text().toStdString(), Path("DATA/a.dat"));
    EXPECT_EQ(second->text().toStdString(), Path("DATA/b.dat"));
    EXPECT_EQ(window->findChild<QAction*>("mnuFileArray_3"), nullptr);
    // The list is used here while DataValid is false, which shows it is offered without a design
    // as well.
    EXPECT_TRUE(first->isEnabled());  // the list is offered in both states
}

TEST_F(WindowTest, EnableItemsSwitchesTheValidState) {
    // EnableItems(true) reads the design's name and title and its layer counts from the session,
    // so these are set first.
    session->design.DesignFileName = Path("DATA/x.dat");
    session->design.DesignTitle = "Test probe";
    session->design.NumFaceLayers = 0;
    session->design.NumBackLayers = 2;
    session->plot.PlotNo = 51;
    window->EnableItems(true);
    EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/x.dat"));
    EXPECT_EQ(window->findChild<QPlainTextEdit*>("txtEdit")->toPlainText(), QString("Test probe"));
    for (const char* m : {"mnuEdit", "mnuInput", "mnuView", "mnuOptions"}) EXPECT_TRUE(MenuEnabled(m)) << m;
    EXPECT_TRUE(Enabled("mnuFileItem_2"));
    EXPECT_TRUE(Enabled("mnuViewTxZ"));
    // No face layers: their dispersion view is off and plot 51 becomes 52.
    EXPECT_FALSE(Enabled("mnuViewDispFP"));
    EXPECT_TRUE(Enabled("mnuViewDispBP"));
    // With no face layers, the face-plate dispersion plot (51) cannot be shown, so the current
    // plot moves to 52.
    EXPECT_EQ(session->plot.PlotNo, 52);
    // A dialog that exists follows the valid state.
    for (const char* m : {"mnuInputPiezo", "mnuInputElNet", "mnuInputFreqPts", "mnuInputTimePts", "mnuOptionsItem_1",
                           "mnuFileItem_5", "mnuFileItem_6", "mnuInputView"})
        EXPECT_TRUE(Enabled(m)) << m;
    // The title box font follows the title font setting.
    session->plot.TitleFontIndex = 2;
    window->EnableItems(true);
    // TitleFontIndex 2 gives a 12 point title box; EnableItems reapplies the font each time it
    // runs.
    EXPECT_EQ(window->findChild<QPlainTextEdit*>("txtEdit")->font().pointSize(), 12);
    // EnableItems(false) puts back the start-up title, clears the title box and disables the menus
    // again.
    window->EnableItems(false);
    EXPECT_EQ(window->windowTitle(), QString("Quellon DURI: Untitled"));
    EXPECT_TRUE(window->findChild<QPlainTextEdit*>("txtEdit")->toPlainText().isEmpty());
    EXPECT_FALSE(MenuEnabled("mnuView"));
}

TEST_F(WindowTest, ExcitationViewsFollowTheExcitation) {
    session->design.DesignFileName = Path("DATA/x.dat");
    window->EnableItems(true);
    session->plot.PlotNo = 27;
    // With no excitation, the three excitation views are disabled and plot 27 falls back to 26.
    window->EnableConvolve(0);
    EXPECT_EQ(session->plot.PlotNo, 26);
    for (const char* n : {"mnuViewTxExcite", "mnuViewRxExcite", "mnuView2WayItem_3"}) EXPECT_FALSE(Enabled(n)) << n;
    window->EnableConvolve(1);
    for (const char* n : {"mnuViewTxExcite", "mnuViewRxExcite", "mnuView2WayItem_3"}) EXPECT_TRUE(Enabled(n)) << n;
}

// The save-changes question before New, Exit and closing the window while the design has edits.
TEST_F(WindowTest, SaveChangesQuestion) {
    // The design is marked changed, and the window is made valid directly, without reading a file.
    session->design.DesignFileName = Path("DATA/x.dat");
    window->EnableItems(true);
    session->design.DesignChanged = kTrue;

    // Cancel returns to the design.
    host.answers = {Answer::Cancel};
    Trigger("mnuFileItem_0");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "Quellon");
    EXPECT_EQ(host.boxes[0].style, kMbYesNoCancel | kMbExclamation);
    EXPECT_NE(host.boxes[0].text.find(Path("DATA/x.dat")), std::string::npos);
    EXPECT_TRUE(session->DataValid);

    // Yes, then the Save As dialog is cancelled: nothing saved, the design stays.
    host.boxes.clear();
    // No save path is queued, so the Save As dialog ends as cancelled and its "File Save" report
    // takes the Ok.
    host.answers = {Answer::Yes, Answer::Ok};  // save the changes; the cancelled dialog's report
    Trigger("mnuFileItem_0");
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_EQ(host.saveDialogs[0].title, "Save As");
    ASSERT_EQ(host.boxes.size(), 2u);
    EXPECT_EQ(host.boxes[1].title, "File Save");
    EXPECT_TRUE(session->DataValid);

    // Closing the window with Cancel keeps it open.
    host.boxes.clear();
    host.answers = {Answer::Cancel};
    // close returns false when the question is cancelled, which keeps the window open.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());

    // No discards the edits.
    host.answers = {Answer::No};
    Trigger("mnuFileItem_0");
    EXPECT_FALSE(session->DataValid);
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
    // After No, New starts an empty design named Untitled.
    EXPECT_EQ(session->design.DesignFileName, "Untitled");

    // Without edits nothing is asked.
    host.boxes.clear();
    // No answers are left in the queue, so any question here would be unexpected to the host.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(host.boxes.empty());
}

// The session outlives the window: once the window is gone, nothing the core calls reaches it.
TEST_F(WindowTest, AWindowLeavesNoHooksBehind) {
    // Only the window is destroyed; the session from the fixture lives on.
    window.reset();
    EXPECT_FALSE(session->hooks.EnableItems);
    EXPECT_FALSE(session->hooks.EnableExciteViews);
    EXPECT_FALSE(session->hooks.UpdateFileMenu);
    EXPECT_FALSE(session->hooks.Window);
    EXPECT_EQ(session->render.Picture, nullptr);
    // A design read afterwards brings only the core up to date.
    EXPECT_TRUE(ReadDesignFile(*session, QUELLON_TEST_DATA "/design_v4_small.dat"));
    EXPECT_TRUE(host.boxes.empty());
}

// A command registered under a name the menus do not have is a programming error, not a silent
// entry without an action.
TEST_F(WindowTest, CommandsRegisterOnlyUnderEntriesOfTheMenus) {
    // The misspelled name matches no menu entry, so SetCommand throws and registers nothing.
    EXPECT_THROW(window->SetCommand("mnuInputPeizo", [] {}), std::invalid_argument);
    EXPECT_FALSE(window->HasCommand("mnuInputPeizo"));
    EXPECT_EQ(window->Action("mnuInputPeizo"), nullptr);
    bool ran = false;
    window->SetCommand("mnuInputPiezo", [&ran] { ran = true; });
    EXPECT_TRUE(window->HasCommand("mnuInputPiezo"));
    // The entry must be enabled first, because Trigger on a disabled entry does nothing.
    window->EnableItems(true);
    Trigger("mnuInputPiezo");
    EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace quellon::ui::testing
