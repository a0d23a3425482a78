// frmPzMain: construction, layout and resize rules, menus and the command table, the valid state,
// the window title and closing.
#include "ui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTextDocument>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

#include "materials/material_db.h"
#include "plot/catalogue.h"
#include "report/params_report.h"
#include "ui/about_dialog.h"
#include "ui/core_bridge.h"
#include "ui/frm_input_list.h"
#include "ui/frm_pz_report.h"
#include "ui/help_window.h"
#include "ui/icons.h"
#include "ui/live_recalc.h"
#include "ui/main_layout.h"
#include "ui/plot_picture.h"
#include "util/error.h"

namespace quellon::ui {

namespace {
// Passed to Trapped along with each routine's name when an error is reported.
const char* kModule = "frmPzMain";
// Per-user preference: the File menu's list of opened designs, oldest first.
const char* kRecentDesignsKey = "MainWindow/RecentDesigns";
// The list keeps the designs opened last; older ones leave it.
constexpr int kMaxRecentDesigns = 10;

// The twenty-three View entries: (submenu, control name, caption, plot number).
struct ViewEntry {
    // Object name of the submenu the entry goes under; BuildMenus looks it up among the submenus
    // it creates.
    const char* submenu;
    // Serves as both the command's key in the table and the action's object name.
    const char* name;
    const char* caption;
    // The number ShowPlot receives when the entry runs.
    int plot;
};
// Order matters: BuildMenus adds the entries in this order, and ViewCommands returns them in it.
// Each transfer-function submenu is created just before its first entry, so it sits between
// Efficiency and Impulse Response.
const ViewEntry kViewEntries[] = {
    {"mnuViewTx", "mnuViewTxZ", "Electrical &Input Impedance", 11},
    {"mnuViewTx", "mnuViewTxRefl", "Electrical &Reflection Coef", 12},
    {"mnuViewTx", "mnuViewTxEff", "Transmit &Efficiency", 13},
    {"mnuViewTxTF", "mnuViewTxTFPress", "&Pressure Out/Voltage In", 14},
    {"mnuViewTxTF", "mnuViewTxTFPower", "&Acoustic Power Out/Elec Power In", 15},
    {"mnuViewTx", "mnuViewTxWfm", "Transmit &Impulse Response", 16},
    {"mnuViewTx", "mnuViewTxExcite", "Transmit E&xcitation Response", 17},
    {"mnuViewRx", "mnuViewRxZ", "Acoustic &Input Impedance", 21},
    {"mnuViewRx", "mnuViewRxRefl", "Acoustic &Reflection Coef", 22},
    {"mnuViewRx", "mnuViewRxEff", "Receive &Efficiency", 23},
    {"mnuViewRxTF", "mnuViewRxTFPress", "&Voltage Out/Pressure In", 24},
    {"mnuViewRxTF", "mnuViewRxTFPower", "&Elec Power Out/Acoustic Power In", 25},
    {"mnuViewRx", "mnuViewRxWfm", "Receive &Impulse Response", 26},
    {"mnuViewRx", "mnuViewRxExcite", "Receive E&xcitation Response", 27},
    {"mnuView2Way", "mnuView2WayItem_0", "&Transfer Function", 31},
    {"mnuView2Way", "mnuView2WayItem_1", "&Insertion Loss", 32},
    {"mnuView2Way", "mnuView2WayItem_2", "&Pulse-Echo Impulse Response", 33},
    {"mnuView2Way", "mnuView2WayItem_3", "Pulse-Echo E&xcitation Response", 34},
    {"mnuViewAcLoads", "mnuViewAcFront", "&Front acoustic load", 41},
    {"mnuViewAcLoads", "mnuViewAcRear", "&Rear acoustic load", 42},
    {"mnuViewDisp", "mnuViewDispFP", "Velocity dispersion in faceplates", 51},
    {"mnuViewDisp", "mnuViewDispPiezo", "Velocity dispersion in piezoelectric layer", 52},
    {"mnuViewDisp", "mnuViewDispBP", "Velocity dispersion in backplates", 53},
};
}  // namespace

const std::vector<std::pair<std::string, int>>& ViewCommands() {
    // Built once on first use, as (name, plot number) pairs in table order.
    static const std::vector<std::pair<std::string, int>> list = [] {
        std::vector<std::pair<std::string, int>> v;
        for (const auto& e : kViewEntries) v.emplace_back(e.name, e.plot);
        return v;
    }();
    return list;
}

// Menus come before controls, because each tool button looks up its command by name and an unknown
// name throws. Enabling is refreshed after all commands have been installed.
MainWindow::MainWindow(Session& session, QWidget* parent) : QMainWindow(parent), s_(session) {
    setObjectName("frmPzMain");
    setWindowIcon(MakeIcon(Pict::Program));
    BuildMenus();
    BuildControls();
    InstallCoreCommands();
    InstallInputDialogs();
    InstallMeasureCommands();
    RefreshEnabled();
    SetWindowTitleText("Quellon DURI: Untitled");
}

MainWindow::~MainWindow() {
    // The session outlives the window: nothing it calls may reach into the window once it is gone.
    s_.hooks.EnableItems = nullptr;
    s_.hooks.EnableExciteViews = nullptr;
    s_.hooks.UpdateFileMenu = nullptr;
    s_.hooks.Window = nullptr;
    s_.render.Picture = nullptr;
}

double MainWindow::Tpp() const {
    const QScreen* sc = screen();
    // Falls back to 96 dpi when the window has no screen.
    return TwipsPerPixel(sc ? sc->logicalDotsPerInchY() : 96.0);
}

// ---- Menus and the command table -----------------------------------------------------------

MainWindow::Command& MainWindow::CommandTable::Add(const QString& name) {
    // A new name gets a default Command. A name added twice throws, so each menu entry exists
    // once.
    auto [it, added] = map_.try_emplace(name);
    if (!added) throw std::logic_error("menu entry added twice: " + name.toStdString());
    return it->second;
}

// Unlike std::map, this never inserts: an unknown name throws. A misspelt name therefore fails at
// once instead of adding an empty entry.
MainWindow::Command& MainWindow::CommandTable::operator[](const QString& name) {
    auto it = map_.find(name);
    if (it == map_.end()) throw std::invalid_argument("no menu entry named " + name.toStdString());
    return it->second;
}

// For lookups that may miss; returns null instead of throwing.
const MainWindow::Command* MainWindow::CommandTable::Find(const QString& name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : &it->second;
}

QAction* MainWindow::AddEntry(QMenu* menu, const QString& name, const QString& caption, bool needsDesign) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    Command& c = commands_.Add(name);
    c.action = a;
    c.needsDesign = needsDesign;
    // Triggering goes through Run by name, so the entry's run function can be set or replaced
    // after the menu is built.
    connect(a, &QAction::triggered, this, [this, name] { Run(name); });
    return a;
}

QAction* MainWindow::AddSeparator(QMenu* menu, const QString& name) {
    // Separators are named so they can be found by name, but they are not commands.
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

void MainWindow::SetCommand(const QString& name, std::function<void()> run) {
    // The name must already be a menu entry. Enabling is refreshed because an entry without a run
    // function is disabled.
    commands_[name].run = std::move(run);
    RefreshEnabled();
}

bool MainWindow::HasCommand(const QString& name) const {
    const Command* c = commands_.Find(name);
    // True only when the entry exists and something has been registered to run.
    return c && c->run;
}

QAction* MainWindow::Action(const QString& name) const {
    const Command* c = commands_.Find(name);
    return c ? c->action : nullptr;
}

void MainWindow::Run(const QString& name) {
    Command& c = commands_[name];
    // Menu triggers, tool buttons and shortcuts all arrive here, so a disabled or empty command
    // does nothing however it is reached.
    if (!c.run || !c.action->isEnabled()) return;
    auto run = c.run;  // the command may replace itself
    run();
}

void MainWindow::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName("menuBar");

    mnuFile_ = bar->addMenu("&File");
    mnuFile_->setObjectName("mnuFile");
    AddEntry(mnuFile_, "mnuFileItem_0", "&New", false);
    AddEntry(mnuFile_, "mnuFileItem_1", "&Open...", false);
    AddEntry(mnuFile_, "mnuFileItem_2", "Save &As...");
    AddEntry(mnuFile_, "mnuFileItem_3", "&Close");
    AddSeparator(mnuFile_, "mnuFileItem_4");
    AddEntry(mnuFile_, "mnuFileItem_5", "&Print Preview");
    AddEntry(mnuFile_, "mnuFileItem_6", "Print &Report");
    AddSeparator(mnuFile_, "mnuFileItem_7");
    AddEntry(mnuFile_, "mnuFileItem_8", "E&xit", false);
    // A hidden separator heads the recent-design list as fileArray_[0]. BuildFileMenu shows it
    // only when the list has entries.
    QAction* sep = AddSeparator(mnuFile_, "mnuFileArray_0");
    sep->setVisible(false);
    fileArray_.push_back(sep);
    // A design whose file has gone since the list was built leaves it when the menu opens.
    connect(mnuFile_, &QMenu::aboutToShow, this, [this] { BuildFileMenu(); });

    mnuEdit_ = bar->addMenu("&Edit");
    mnuEdit_->setObjectName("mnuEdit");
    // Undo takes the platform's standard shortcuts.
    AddEntry(mnuEdit_, "mnuEditUndo", "&Undo")->setShortcuts(QKeySequence::Undo);
    AddEntry(mnuEdit_, "mnuEditRedo", "&Redo")
        ->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    AddSeparator(mnuEdit_, "mnuEditSepUndo");
    AddEntry(mnuEdit_, "mnuEditCopyGraph", "Copy &Graph");
    AddEntry(mnuEdit_, "mnuEditCopyGraphData", "Copy Graph &Data");
    AddEntry(mnuEdit_, "mnuEditCopyInputs", "Copy &Input Data");
    AddEntry(mnuEdit_, "mnuEditCopyStats", "Copy &Statistics");
    AddEntry(mnuEdit_, "mnuEditSaveGraphData", "Save Graph Data to &File");

    mnuInput_ = bar->addMenu("&Input");
    mnuInput_->setObjectName("mnuInput");
    AddEntry(mnuInput_, "mnuInputPiezo", "&Piezo layers");
    AddEntry(mnuInput_, "mnuInputSz", "&Size + shape");
    AddEntry(mnuInput_, "mnuInputFP", "&Faceplates");
    AddEntry(mnuInput_, "mnuInputBP", "&Backplates");
    AddEntry(mnuInput_, "mnuInputLoad", "&Acoustic loads");
    AddEntry(mnuInput_, "mnuInputElTerm", "&Electrical Terminations");
    AddEntry(mnuInput_, "mnuInputElNet", "Electrical &Network");
    AddEntry(mnuInput_, "mnuInputFreqPts", "Freq &Limits + Points");
    AddEntry(mnuInput_, "mnuInputTimePts", "&Time Points");
    AddEntry(mnuInput_, "mnuInputView", "&View Inputs");
    AddSeparator(mnuInput_, "mnuInputSep");
    AddEntry(mnuInput_, "mnuInputCalc", "&Calculate Responses");

    mnuView_ = bar->addMenu("&View");
    mnuView_->setObjectName("mnuView");
    // Maps submenu object names to their menus, so each table entry can find its parent.
    std::map<QString, QMenu*> sub;
    auto addSub = [&](QMenu* parent, const char* name, const char* caption) {
        QMenu* m = parent->addMenu(caption);
        m->setObjectName(name);
        // The submenu's own action gets a separate name ending in "_action".
        m->menuAction()->setObjectName(QString(name) + "_action");
        sub[name] = m;
        return m;
    };
    QMenu* tx = addSub(mnuView_, "mnuViewTx", "&Transmit/Electric");
    QMenu* rx = addSub(mnuView_, "mnuViewRx", "&Receive/Acoustic");
    addSub(mnuView_, "mnuView2Way", "Two-&Way");
    addSub(mnuView_, "mnuViewAcLoads", "&Acoustic loads");
    addSub(mnuView_, "mnuViewDisp", "&Velocity dispersion");
    for (const auto& e : kViewEntries) {
        // The nested transfer-function submenus are created inside the loop, so they land at the
        // place of their first entry in the parent menu.
        if (QString(e.name) == "mnuViewTxTFPress") addSub(tx, "mnuViewTxTF", "Transmit &Transfer Function");
        if (QString(e.name) == "mnuViewRxTFPress") addSub(rx, "mnuViewRxTF", "Receive &Transfer Function");
        int plot = e.plot;
        AddEntry(sub[e.submenu], e.name, e.caption);
        // The plot number is captured by value, so each entry keeps its own number.
        commands_[e.name].run = [this, plot] { ShowPlot(plot); };
    }

    mnuOptions_ = bar->addMenu("&Options");
    mnuOptions_->setObjectName("mnuOptions");
    AddEntry(mnuOptions_, "mnuOptionsItem_0", "&Excitation Waveforms");
    AddEntry(mnuOptions_, "mnuOptionsItem_1", "&Plot Scales");
    AddEntry(mnuOptions_, "mnuOptionsItem_2", "&Display Options");

    mnuHelp_ = bar->addMenu("&Help");
    mnuHelp_->setObjectName("mnuHelp");
    AddEntry(mnuHelp_, "mnuHelpItem_0", "&Contents", false);
    AddEntry(mnuHelp_, "mnuHelpItem_1", "&Search for Help on...", false);
    AddSeparator(mnuHelp_, "mnuHelpItem_2");
    AddEntry(mnuHelp_, "mnuHelpItem_3", "&About Quellon...", false);

    // The commands of this window; the dialogs of the Input and Options menus, the report and
    // printing register theirs when they exist.
    commands_["mnuFileItem_0"].run = [this] { FileNew(); };
    commands_["mnuFileItem_1"].run = [this] { FileOpen(); };
    // Save As reports its own outcome; nothing follows it here.
    commands_["mnuFileItem_2"].run = [this] { static_cast<void>(FileSave()); };
    commands_["mnuFileItem_3"].run = [this] { FileClose(); };
    commands_["mnuFileItem_8"].run = [this] { EndProgram(); };
    commands_["mnuEditUndo"].run = [this] { Undo(); };
    commands_["mnuEditRedo"].run = [this] { Redo(); };
    commands_["mnuEditCopyGraph"].run = [this] { CopyGraph(); };
    commands_["mnuEditCopyGraphData"].run = [this] { CopyGraphData(); };
    commands_["mnuEditCopyStats"].run = [this] { CopyStatistics(); };
    commands_["mnuEditSaveGraphData"].run = [this] { SaveGraphData(); };
    // The report: print preview, printing, the input text on the clipboard and in its window.
    // Each takes the title box's text first, so the report carries the title the window shows.
    commands_["mnuFileItem_5"].run = [this] {
        TakeTitle();
        // A modal dialog on the stack: exec returns only once it is closed.
        FrmPzReport preview(s_, this);
        preview.exec();
    };
    commands_["mnuFileItem_6"].run = [this] {
        TakeTitle();
        static_cast<void>(PrintReport(s_, this));  // reports its own errors
    };
    commands_["mnuEditCopyInputs"].run = [this] {
        TakeTitle();
        s_.host.SetClipboardText(ParasToClipboard(s_, kDetailFull).text);  // parts that failed were reported
    };
    commands_["mnuInputView"].run = [this] {
        TakeTitle();
        FrmInputList list(s_, this);
        list.exec();
    };
    commands_["mnuHelpItem_0"].run = [this] { HelpContents(); };
    commands_["mnuHelpItem_1"].run = [this] { HelpSearch(); };
    commands_["mnuHelpItem_3"].run = [this] { ShowAbout(); };
}

// ---- Controls ------------------------------------------------------------------------------

void MainWindow::BuildControls() {
    // All controls are children of this widget and are placed by hand in LayoutControls; no Qt
    // layout is used.
    auto* central = new QWidget(this);
    central->setObjectName("frmPzMainClient");
    setCentralWidget(central);

    struct Tool {
        const char* name;
        Pict pict;
        const char* command;
        const char* tip;
    };
    const Tool tools[] = {
        {"cmdFileNew", Pict::New, "mnuFileItem_0", "New"},
        {"cmdFileOpen", Pict::Open, "mnuFileItem_1", "Open"},
        {"cmdFileSave", Pict::Save, "mnuFileItem_2", "Save As"},
        {"cmdCopyToClipboard", Pict::CopyGraph, "mnuEditCopyGraph", "Copy graph"},
        {"cmdCopyDataToClipboard", Pict::CopyData, "mnuEditCopyGraphData", "Copy graph data"},
        {"cmdPrintPreview", Pict::PrintPreview, "mnuFileItem_5", "Print preview"},
        {"cmdPrintReport", Pict::PrintReport, "mnuFileItem_6", "Print report"},
    };
    for (const auto& t : tools) {
        auto* b = new QToolButton(central);
        b->setObjectName(t.name);
        b->setIcon(MakeIcon(t.pict));
        b->setToolTip(t.tip);
        b->setAutoRaise(false);
        QString cmd = t.command;
        commands_[cmd];  // the button's command is an entry of the menus
        // Clicks go through Run, so a button does nothing while its command is disabled or empty.
        // RefreshEnabled also greys it.
        connect(b, &QToolButton::clicked, this, [this, cmd] { Run(cmd); });
        // LayoutControls and RefreshEnabled both walk these pairs.
        toolButtons_.emplace_back(b, cmd);
    }
    cmdViewInputs_ = new QPushButton("Input", central);
    cmdViewInputs_->setObjectName("cmdViewInputs");
    cmdViewInputs_->setToolTip("View inputs");
    connect(cmdViewInputs_, &QPushButton::clicked, this, [this] { Run("mnuInputView"); });

    lblPlotType_ = new QLabel("Plot Type:", central);
    lblPlotType_->setObjectName("LblPlotType");
    plotType_ = new QComboBox(central);
    plotType_->setObjectName("PlotType");
    // activated fires only when the user picks an item, not when the list or index is set from
    // code.
    connect(plotType_, &QComboBox::activated, this, [this](int i) { PlotType_Click(i); });

    // Read-only grids without selection, focus or scroll bars. Every cell gets an item here, which
    // InitGrids and MarkFixed rely on.
    auto makeGrid = [&](QWidget* parent, const char* name, int rows, int cols) {
        auto* g = new QTableWidget(rows, cols, parent);
        g->setObjectName(name);
        g->horizontalHeader()->hide();
        g->verticalHeader()->hide();
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setSelectionMode(QAbstractItemView::NoSelection);
        g->setFocusPolicy(Qt::NoFocus);
        g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        g->setWordWrap(false);
        g->setTextElideMode(Qt::ElideNone);
        g->setShowGrid(true);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) g->setItem(r, c, new QTableWidgetItem());
        return g;
    };
    fraCFBW_ = new QGroupBox("Center Freq and Bandwidth", central);
    fraCFBW_->setObjectName("fraCFBW");
    gridCFBW_ = makeGrid(fraCFBW_, "FlexgrdCFBW", kCFBWRows, kCFBWCols);
    fraPulseWidth_ = new QGroupBox("Pulse Width and Level", central);
    fraPulseWidth_->setObjectName("fraPulseWidth");
    gridPulseWidth_ = makeGrid(fraPulseWidth_, "FlexgrdPulseWidth", kPulseWidthRows, kPulseWidthCols);
    lblPkAmpl_ = new QLabel("Peak ampl = 00.00 dB re 1V/V", fraPulseWidth_);
    lblPkAmpl_->setObjectName("lblPkAmpl");
    lblPkAmpl_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblPkAmpl_->setWordWrap(false);
    fraAtten_ = new QGroupBox("Attenuation in Load Medium", central);
    fraAtten_->setObjectName("fraAtten");
    // Double clicks on the attenuation frame and its labels are caught in eventFilter and open the
    // display options.
    fraAtten_->installEventFilter(this);
    auto attenLabel = [&](const char* name) {
        auto* l = new QLabel(fraAtten_);
        l->setObjectName(name);
        l->installEventFilter(this);
        return l;
    };
    lblAttenLength_ = attenLabel("lblAttenLength");
    lblAttenRate_ = attenLabel("lblAttenRate");
    lblAttenFreq_ = attenLabel("lblAttenFreq");
    lblAttenExp_ = attenLabel("lblAttenExp");

    picture_ = new PlotPicture(central);
    picture_->setObjectName("Picture1");
    connect(picture_, &PlotPicture::doubleClicked, this, [this] {
        // Double-clicking the plot opens Plot Scales only while a design's data is valid.
        if (dataValid_) Run("mnuOptionsItem_1");
    });

    cursor1_ = new QPushButton("&Cursor", central);
    cursor1_->setObjectName("Cursor1");
    connect(cursor1_, &QPushButton::clicked, this, [this] { Cursor1_Click(); });
    hscroll_ = new QScrollBar(Qt::Horizontal, central);
    hscroll_->setObjectName("HScroll1");
    hscroll_->setEnabled(false);
    // Qt's scroll bar runs its arrow keys backwards by default; Right and Up move the cursor to
    // higher x, Left and Down to lower.
    hscroll_->setInvertedControls(false);
    // Value changes from the user, from keys and from Max/Min all reach the cursor handler this
    // way.
    connect(hscroll_, &QScrollBar::valueChanged, this, [this] { HScroll1_Change(); });
    findMax_ = new QPushButton("Max", central);
    findMax_->setObjectName("FindMax");
    connect(findMax_, &QPushButton::clicked, this, [this] { FindMax_Click(); });
    findMin_ = new QPushButton("Min", central);
    findMin_->setObjectName("FindMin");
    connect(findMin_, &QPushButton::clicked, this, [this] { FindMin_Click(); });

    txtEdit_ = new QPlainTextEdit(central);
    txtEdit_->setObjectName("txtEdit");
    // Filtered so that leaving the title box hands its text to the design.
    txtEdit_->installEventFilter(this);
    // Tab moves the focus on instead of typing a tab into the title.
    txtEdit_->setTabChangesFocus(true);

    // Widgets made later stack above earlier ones; raising keeps the tool buttons and the Input
    // button on top where they overlap.
    for (auto& [b, cmd] : toolButtons_) b->raise();
    cmdViewInputs_->raise();
    LayoutControls();
}

void MainWindow::LayoutControls() {
    // Positions are kept in twips and converted with the current screen's twips per pixel on every
    // layout.
    double tpp = Tpp();
    QWidget* central = centralWidget();
    auto place = [&](QWidget* w, const Twips& t) { w->setGeometry(ToPixels(t, tpp)); };
    for (auto& [b, cmd] : toolButtons_) {
        const QString n = b->objectName();
        // Picks each button's rectangle by object name; any name not listed here gets the Print
        // Report rectangle.
        Twips t = n == "cmdFileNew"                ? designGeometry::cmdFileNew
                  : n == "cmdFileOpen"             ? designGeometry::cmdFileOpen
                  : n == "cmdFileSave"             ? designGeometry::cmdFileSave
                  : n == "cmdCopyToClipboard"      ? designGeometry::cmdCopyToClipboard
                  : n == "cmdCopyDataToClipboard"  ? designGeometry::cmdCopyDataToClipboard
                  : n == "cmdPrintPreview"         ? designGeometry::cmdPrintPreview
                                                   : designGeometry::cmdPrintReport;
        place(b, t);
        int side = b->height();
        // The icon is two thirds of the button's height: a 24-pixel button gets a 16-pixel icon.
        b->setIconSize(QSize(side * 2 / 3, side * 2 / 3));
    }
    place(cmdViewInputs_, designGeometry::cmdViewInputs);
    place(lblPlotType_, designGeometry::LblPlotType);
    place(plotType_, designGeometry::PlotType);
    place(fraCFBW_, designGeometry::fraCFBW);
    place(fraPulseWidth_, designGeometry::fraPulseWidth);
    place(fraAtten_, designGeometry::fraAtten);

    // Grids: columns of 585 twips, rows filling the frame below its caption.
    auto placeGrid = [&](QTableWidget* g, QGroupBox* frame, int rows, int cols, double topTw, double heightTw) {
        int colPx = static_cast<int>(std::lround(designGeometry::GridColumn / tpp));
        int top = static_cast<int>(std::lround(topTw / tpp));
        // Rows share the given height evenly, but are never below 10 pixels. At 15 twips per pixel
        // a column is 39 pixels, and 1740 twips over six rows gives 116 / 6 = 19 pixels a row.
        int rowPx = std::max(10, static_cast<int>(std::lround(heightTw / tpp)) / rows);
        for (int c = 0; c < cols; ++c) g->setColumnWidth(c, colPx);
        // A cell shows five characters ("100.00" at most): the font shrinks until they fit.
        QFont f = font();
        for (double pt = f.pointSizeF(); pt >= 6.0; pt -= 0.5) {
            f.setPointSizeF(pt);
            QFontMetrics fm(f);
            // Fits when "100.00" plus 4 pixels fits the column and the line height plus 2 fits the
            // row. If no size fits, it ends at the last size not below 6 points.
            if (fm.horizontalAdvance("100.00") + 4 <= colPx && fm.height() + 2 <= rowPx) break;
        }
        g->setFont(f);
        for (int r = 0; r < rows; ++r) g->setRowHeight(r, rowPx);
        int w = colPx * cols + 2 * g->frameWidth();
        int h = rowPx * rows + 2 * g->frameWidth();
        // Centred across the frame's width, starting topTw below the frame's top edge.
        g->setGeometry((frame->width() - w) / 2, top, w, h);
    };
    placeGrid(gridCFBW_, fraCFBW_, kCFBWRows, kCFBWCols, 300, 1740);
    placeGrid(gridPulseWidth_, fraPulseWidth_, kPulseWidthRows, kPulseWidthCols, 300, 1400);
    // The peak caption sits below the pulse-width grid; SetPeakCaption fits its font to this
    // width.
    lblPkAmpl_->setGeometry(ToPixels({90, 1760, 2475, 480}, tpp));
    const QLabel* atten[] = {lblAttenLength_, lblAttenRate_, lblAttenFreq_, lblAttenExp_};
    for (int i = 0; i < 4; ++i)
        const_cast<QLabel*>(atten[i])->setGeometry(ToPixels({180, 260.0 + i * 255, 2400, 240}, tpp));

    // The right-hand column follows the resize rule.
    QSize client = central->size();
    const QScreen* sc = screen();
    // Without a screen, a 1024 by 768 screen is assumed.
    QRect scr = sc ? sc->geometry() : QRect(0, 0, 1024, 768);
    // The client and screen sizes go to ResizeRule in twips, along with the screen height in
    // pixels. It returns the rectangles for the plot, cursor controls and title box.
    ResizeGeometry g = ResizeRule(client.height() * tpp, client.width() * tpp, scr.height() * tpp,
                                  scr.width() * tpp, scr.height());
    place(picture_, g.picture);
    place(hscroll_, g.hscroll);
    place(cursor1_, g.cursor);
    place(findMax_, g.findMax);
    place(findMin_, g.findMin);
    place(txtEdit_, g.title);
}

void MainWindow::resizeEvent(QResizeEvent* e) {
    QMainWindow::resizeEvent(e);
    // Laying out or redrawing may resize again; the flag keeps that from re-entering.
    if (inResize_) return;
    inResize_ = true;
    Trapped(s_.host, "Form_Resize", kModule, [&] {
        LayoutControls();
        Redraw();
    });
    inResize_ = false;
}

void MainWindow::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // Laid out again on show, since the screen and its dots per inch are known by then. The plot's
    // backing is fitted before the redraw.
    LayoutControls();
    picture_->FitBacking();
    Redraw();
}

// ---- Load, state and title -----------------------------------------------------------------

void MainWindow::Load() {
    WaitCursor wait(s_.host);
    materials::RegisterDatabases(s_.host, s_.ProgramFolder);
    LoadSettings();
    // An absent key gives an empty list.
    recentDesigns_ = QSettings().value(kRecentDesignsKey).toStringList();
    BuildFileMenu();
    // The window starts with no design: menus needing one are disabled and the panels are hidden.
    EnableItems(false);
    // 0.8 of the screen in each direction, centred; never below half the screen.
    if (const QScreen* sc = screen()) {
        QRect scr = sc->geometry();
        QRect avail = sc->availableGeometry();
        // Half the screen, and never so small that the attenuation frame is cut off or the plot's
        // values run into each other.
        const double tpp = Tpp();
        const int menu = menuBar() ? menuBar()->sizeHint().height() : 0;
        // The smallest readable client area, converted from twips and rounded up, plus the menu
        // bar's height.
        const QSize readable(static_cast<int>(std::ceil(MinimumClientWidthTw() / tpp)),
                             static_cast<int>(std::ceil(MinimumClientHeightTw(scr.height()) / tpp)) + menu);
        // Example on a 1920 by 1080 screen: half is 960 by 540. A readable size of 1000 by 600
        // raises that, and the result is capped to the available area.
        setMinimumSize(QSize(scr.width() / 2, scr.height() / 2).expandedTo(readable).boundedTo(avail.size()));
        // Four fifths of 1920 by 1080 is 1536 by 864. It is capped to the available area and
        // centred on it.
        QSize want(scr.width() * 4 / 5, scr.height() * 4 / 5);
        want = want.boundedTo(avail.size());
        resize(want);
        move(avail.center() - QPoint(want.width() / 2, want.height() / 2));
    }
    InitGrids();
}

void MainWindow::SetWindowTitleText(const std::string& title) {
    // The session keeps the title too, alongside the window.
    s_.MainWindowTitle = title;
    setWindowTitle(QString::fromStdString(title));
}

void MainWindow::SetTitleFont() {
    QFont f = txtEdit_->font();
    // Index 0, 1 or 2 gives 8, 10 or 12 points; anything outside is clamped.
    f.setPointSize(8 + 2 * std::clamp<int>(s_.plot.TitleFontIndex, 0, 2));
    txtEdit_->setFont(f);
}

void MainWindow::EnableItems(bool state) {
    Trapped(s_.host, "EnableItems", kModule, [&] {
        // Window and session hold the same flag, so both sides agree on whether a design is
        // loaded.
        dataValid_ = state;
        s_.DataValid = state;
        if (live_) live_->DesignReset();
        if (!state) history_.Clear();  // New and Close: no design, no history
        if (state) {
            SetWindowTitleText("Quellon DURI: " + s_.design.DesignFileName);
            txtEdit_->setPlainText(QString::fromStdString(s_.design.DesignTitle));
            // Marked unmodified after the window fills it, so TakeTitle ignores it until the user
            // types.
            txtEdit_->document()->setModified(false);
        } else {
            SetWindowTitleText("Quellon DURI: Untitled");
            txtEdit_->clear();
            // With no design, all three statistics panels are switched off and blanked.
            s_.plot.ShowCFBW = kFalse;
            s_.plot.ShowPulseWidth = kFalse;
            s_.plot.ShowAtten = kFalse;
            DisplayCFBW();
            DisplayPulseWidth();
            DisplayAtten();
        }
        // Whole menus are disabled through their menu actions; File and Help stay usable.
        for (QMenu* m : {mnuEdit_, mnuInput_, mnuView_, mnuOptions_}) m->menuAction()->setEnabled(state);
        txtEdit_->setEnabled(state);
        lblPlotType_->setEnabled(state);
        plotType_->setEnabled(state);
        cursor1_->setEnabled(state);
        findMax_->setEnabled(state);
        findMin_->setEnabled(state);
        // The dispersion views need layers on their side.
        LeaveEmptyDispersionViews();
        // Run after dataValid_ changes, since commands needing a design follow it.
        RefreshEnabled();
        SetTitleFont();
        if (!state) {
            // The plot-type list is emptied with no selection, and the combo box is brought in
            // line with it.
            s_.plot.PlotTypeList.clear();
            s_.plot.PlotTypeListIndex = -1;
            SyncPlotTypeList();
            txtEdit_->clear();
        }
        // The cursor ends up off in both cases.
        CursorOff();
    });
}

bool MainWindow::LeaveEmptyDispersionViews() {
    int16_t& plotNo = s_.plot.PlotNo;
    // A face or back dispersion view with no layers on that side switches to the piezo dispersion
    // view. The return value tells whether the plot number changed.
    if ((s_.design.NumFaceLayers < 1 && IsPlot(plotNo, PlotId::DispFace)) ||
        (s_.design.NumBackLayers < 1 && IsPlot(plotNo, PlotId::DispBack))) {
        plotNo = PlotNumber(PlotId::DispPiezo);
        return true;
    }
    return false;
}

void MainWindow::EnableConvolve(int16_t source) { core::ExciteViews(s_, source); }

void MainWindow::SetExciteViews(bool on) {
    // Only the three excitation views depend on this flag.
    convolveOn_ = on;
    RefreshEnabled();
}

void MainWindow::RefreshEnabled() {
    for (auto& [name, c] : commands_) {
        // A command is on when it has a run function and either needs no design or has a valid
        // one. Example: with a valid design but no face layers, the faceplate dispersion entry
        // stays off.
        bool on = static_cast<bool>(c.run) && (!c.needsDesign || dataValid_);
        if (name == "mnuViewDispFP") on = on && s_.design.NumFaceLayers >= 1;
        if (name == "mnuViewDispBP") on = on && s_.design.NumBackLayers >= 1;
        if (name == "mnuViewTxExcite" || name == "mnuViewRxExcite" || name == "mnuView2WayItem_3")
            on = on && convolveOn_;
        if (name == "mnuEditUndo") on = on && history_.CanUndo();
        if (name == "mnuEditRedo") on = on && history_.CanRedo();
        c.action->setEnabled(on);
    }
    RefreshUndoEntries();
    // Each tool button mirrors its command's entry, and the Input button mirrors View Inputs.
    for (auto& [b, cmd] : toolButtons_) b->setEnabled(commands_[cmd].action->isEnabled());
    cmdViewInputs_->setEnabled(commands_["mnuInputView"].action->isEnabled());
}

// ---- File list -----------------------------------------------------------------------------

void MainWindow::UpdateFileMenu() {
    const QString path = QString::fromStdString(s_.design.DesignFileName);
    // A path already listed keeps its place. A new one goes to the end, and past ten entries the
    // oldest drops off: adding an eleventh removes the first. Settings are written only when the
    // list changed.
    if (!recentDesigns_.contains(path)) {
        recentDesigns_.append(path);
        while (recentDesigns_.size() > kMaxRecentDesigns) recentDesigns_.removeFirst();
        SaveRecentDesigns();
    }
    BuildFileMenu();
}

void MainWindow::SaveRecentDesigns() const {
    QSettings settings;
    // An empty list removes the key instead of storing an empty value.
    if (recentDesigns_.isEmpty()) settings.remove(kRecentDesignsKey);
    else settings.setValue(kRecentDesignsKey, recentDesigns_);
}

void MainWindow::BuildFileMenu() {
    const qsizetype before = recentDesigns_.size();
    // Paths whose files no longer exist are dropped; settings are written only if something was
    // removed.
    recentDesigns_.removeIf([](const QString& p) { return !QFileInfo::exists(p); });
    if (recentDesigns_.size() != before) SaveRecentDesigns();
    // The entry being triggered may rebuild the list (a design read from it joins the list), so
    // old entries are deleted once control is back in the event loop.
    for (size_t i = 1; i < fileArray_.size(); ++i) {
        QAction* old = fileArray_[i];
        mnuFile_->removeAction(old);
        // Clearing the name means a search by name finds only the new entries while the old ones
        // wait for deletion.
        old->setObjectName(QString());
        old->deleteLater();
    }
    // Only the heading separator stays.
    fileArray_.resize(1);
    fileArray_[0]->setVisible(!recentDesigns_.isEmpty());
    // Indices start at 1 to match the names mnuFileArray_1 onward, and OpenListedFile receives the
    // same index.
    for (int index = 1; index <= static_cast<int>(recentDesigns_.size()); ++index) {
        const QString& path = recentDesigns_[index - 1];
        // Ampersands are doubled so a path shows as written and gains no mnemonic.
        QAction* a = mnuFile_->addAction(QString(path).replace("&", "&&"));
        a->setObjectName(QString("mnuFileArray_%1").arg(index));
        a->setData(path);
        connect(a, &QAction::triggered, this, [this, index] { OpenListedFile(index); });
        fileArray_.push_back(a);
    }
}

// ---- Closing -------------------------------------------------------------------------------

bool MainWindow::eventFilter(QObject* o, QEvent* e) {
    // Leaving the title box hands its text to the design. The event still passes on.
    if (o == txtEdit_ && e->type() == QEvent::FocusOut) TakeTitle();
    if (e->type() == QEvent::MouseButtonDblClick &&
        (o == fraAtten_ || o == lblAttenLength_ || o == lblAttenRate_ || o == lblAttenFreq_ || o == lblAttenExp_)) {
        // The double click opens Display Options and is consumed.
        Run("mnuOptionsItem_2");
        return true;
    }
    return QMainWindow::eventFilter(o, e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    // The title box keeps its text in the design when the window closes with the focus in it.
    TakeTitle();
    // When the user cancels the save-changes question, the window stays open.
    if (!MaySaveChanges()) {
        e->ignore();
        return;
    }
    if (help_) help_->close();
    e->accept();
}

// Exit closes through closeEvent, so it takes the same title and save checks as closing the
// window.
void MainWindow::EndProgram() { close(); }

void MainWindow::TakeTitle() {
    // Only what the user typed: the box is unmodified after the window fills it.
    if (!dataValid_ || !txtEdit_->document()->isModified()) return;
    // Cleared before comparing, so the same typing isn't checked twice.
    txtEdit_->document()->setModified(false);
    std::string text = TitleBoxText();
    // Unchanged text adds no history step.
    if (text == s_.design.DesignTitle) return;
    s_.design.DesignTitle = text;
    // A new title is a step of the history, which the save-changes question protects.
    CommitStepKeepingResponses("Title");
}

void MainWindow::ShowAbout() {
    Trapped(s_.host, "mnuHelpItem_Click", kModule, [&] {
        // A modal dialog: exec returns only once it is closed.
        AboutDialog about(this);
        about.exec();
    });
}

}  // namespace quellon::ui
