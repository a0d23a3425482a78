// frmPzMain: the main window. Thin over the core: it reads and writes the Session and calls the
// core procedures; every question goes through the session's Host.
#pragma once

#include <QMainWindow>
#include <QStringList>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "model/history.h"
#include "measure/piezo_fit.h"
#include "model/session.h"

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QScrollBar;
class QTableWidget;
class QToolButton;

namespace quellon::ui {

class PlotPicture;
class LiveRecalc;

// The wait cursor for the life of a scope, restored however the scope ends.
class WaitCursor {
public:
    explicit WaitCursor(Host& h) : host_(h) { host_.SetWaitCursor(true); }
    ~WaitCursor() { host_.SetWaitCursor(false); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    Host& host_;
};

// The View entries: control name and the plot number each selects.
const std::vector<std::pair<std::string, int>>& ViewCommands();
class HelpWindow;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(Session& session, QWidget* parent = nullptr);
    ~MainWindow() override;

    Session& session() { return s_; }
    // The input dialogs' live previews and the recalculation after each change.
    LiveRecalc& live() { return *live_; }

    // The load sequence: settings, not-valid state, size and place, grids.
    void Load();

    // Valid / not-valid state of the window.
    void EnableItems(bool state);
    // Excitation-response views on (source other than 0) or off.
    void EnableConvolve(int16_t source);
    void SetExciteViews(bool on);  // the three excitation-response entries
    // Replot after an input dialog changed the design.
    void Recalc();
    // Writes an accepted fit of the measured impedance into the design, calculates the responses
    // and redraws: the one place a fit changes the design.
    void AcceptFit(const measure::FitSetup& setup, const measure::FitResult& result);
    // The File menu's list of opened designs: the design just read joins the list, which the
    // per-user preferences keep from one run to the next.
    void UpdateFileMenu();
    // Rebuilds the list's entries from the preferences, dropping designs whose file has gone.
    void BuildFileMenu();

    // File commands.
    void FileNew();
    void FileOpen();
    // Save As. True when the design was written; a cancelled dialog, a declined overwrite or a
    // failed write leaves the file name, the title and every file as they were.
    [[nodiscard]] bool FileSave();
    void FileClose();
    void OpenListedFile(int index);   // an entry of the file list
    void OpenPath(const std::string& path);  // the command line's design: as the file list does
    void SaveGraphData();
    // Ends the program (File Exit) after the save-changes question.
    void EndProgram();

    // View entries: set PlotNo and select the plot.
    void ShowPlot(int plotNo);
    void PlotType_Click(int index);

    // Statistics panel and cursor.
    void InitGrids();
    void DisplayCFBW();
    void DisplayPulseWidth();
    void DisplayAtten();
    void Cursor1_Click();
    void HScroll1_Change();
    void FindMax_Click();
    void FindMin_Click();

    // The undo history of the open design. Every place that commits a change to the design calls
    // CommitStep with the step's name ("Piezoelectric Layers", "Fit to Measured Impedance", ...)
    // once the change is in the session's design and the plot is redrawn; a commit that changed
    // nothing adds no step. The design's changed flag follows the history's saved point.
    void CommitStep(const std::string& name);
    // Edit > Undo and Redo: the design, its responses and the plot as they were.
    void Undo();
    void Redo();
    const History& history() const { return history_; }

    // Edit menu.
    void CopyGraph();
    void CopyGraphData();
    void CopyStatistics();

    // Help menu.
    void HelpContents();
    void HelpSearch();
    void ShowAbout();

    // The command behind a menu entry (object name, "mnuFileItem_5" for an array member). An
    // entry without a command stays greyed out; later dialogs register theirs here. A name that is
    // not an entry of the menu tree is a programming error: std::invalid_argument.
    void SetCommand(const QString& objectName, std::function<void()> run);
    bool HasCommand(const QString& objectName) const;
    QAction* Action(const QString& objectName) const;

    // Redraws the current plot, or the empty axes while no design is loaded.
    void Redraw();
    // The picture of the plot exactly as shown.
    const QImage& PlotImage() const;
    PlotPicture* picture() const { return picture_; }

    // The save-changes question while the design has unsaved edits. True when the caller may go
    // on (saved, or the user chose not to save); false on Cancel or when the save did not happen.
    // Answering No leaves DesignChanged set: the caller discards the design when it replaces it.
    [[nodiscard]] bool MaySaveChanges();

    bool CursorOn() const { return IsTrue(s_.render.CursorOn); }
    void CursorOff();
    // Shows the help window (the Qt host's help requests land here).
    void OpenHelp(HelpRequest r);
    QString HelpFile() const;
    HelpWindow* helpWindow() const { return help_; }

protected:
    void closeEvent(QCloseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject*, QEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    friend class LiveRecalc;  // previews select and redraw the plot as Recalc does

    struct Command {
        QAction* action = nullptr;
        std::function<void()> run;
        bool needsDesign = true;  // enabled only in the valid state
    };
    // The commands by entry name. Entries are added once, when the menus are built; looking up a
    // name that was never added throws std::invalid_argument instead of making an empty entry.
    class CommandTable {
    public:
        Command& Add(const QString& name);
        Command& operator[](const QString& name);
        const Command* Find(const QString& name) const;
        auto begin() { return map_.begin(); }
        auto end() { return map_.end(); }

    private:
        std::map<QString, Command> map_;
    };

    void BuildControls();
    void InstallCoreCommands();  // hooks and commands that call into the core
    void InstallInputDialogs();  // the Input menu's dialogs and the live recalculation
    void InstallMeasureCommands();  // the measured impedance: load, clear, fit (main_measure.cpp)
    void LoadSettings();
    void BuildMenus();
    QAction* AddEntry(QMenu* menu, const QString& name, const QString& caption, bool needsDesign = true);
    QAction* AddSeparator(QMenu* menu, const QString& name);
    void Run(const QString& name);
    void RefreshEnabled();
    void LayoutControls();
    void OnWindowRequest(int request);
    void SetPeakCaption();
    void SelectCurrentPlot();  // PlotSelect with PlotNo, then the list and the statistics
    // A side without layers has no dispersion view: a plot showing one moves to the piezoelectric
    // layer's. Returns true when PlotNo changed.
    bool LeaveEmptyDispersionViews();
    void AfterPlotChange();  // what the drawing asks of the window
    bool CheckHelpFile();
    std::string TitleBoxText() const;
    void TakeTitle();  // the title box's text into the design (an edit when it differs)
    // CommitStep for an edit that changes no input of the response engine (title, time points,
    // excitation, display options): the state's responses keep their origin.
    void CommitStepKeepingResponses(const std::string& name);
    void AddHistoryStep(const std::string& name, ResponseOrigin origin);
    void AfterHistoryMove();
    void RefreshUndoEntries();
    // Reads a design and shows it (valid state, current plot). A failed or declined read leaves
    // the window showing the design it showed before, or the empty not-valid state.
    [[nodiscard]] bool ReadAndShow(const std::string& path);
    // "The design ... has changed. Do you want to save the changes?" (Yes, No, Cancel).
    Answer AskSaveChanges();
    void SyncPlotTypeList();
    void SetTitleFont();
    void SetWindowTitleText(const std::string& title);
    // The one message box for a file command's error: "The following error occured: " ...
    void ReportFileError(const char* title, int number, const std::string& description);
    void SaveRecentDesigns() const;
    double Tpp() const;

    Session& s_;
    CommandTable commands_;
    std::vector<QAction*> fileArray_;  // item 0 is the separator
    QStringList recentDesigns_;        // the file list, oldest first
    bool dataValid_ = false;
    bool convolveOn_ = true;
    bool inResize_ = false;

    // Controls
    QMenu* mnuFile_ = nullptr;
    QMenu* mnuEdit_ = nullptr;
    QMenu* mnuInput_ = nullptr;
    QMenu* mnuView_ = nullptr;
    QMenu* mnuOptions_ = nullptr;
    QMenu* mnuHelp_ = nullptr;
    std::vector<std::pair<QToolButton*, QString>> toolButtons_;
    QPushButton* cmdViewInputs_ = nullptr;
    QLabel* lblPlotType_ = nullptr;
    QComboBox* plotType_ = nullptr;
    QGroupBox* fraCFBW_ = nullptr;
    QGroupBox* fraPulseWidth_ = nullptr;
    QGroupBox* fraAtten_ = nullptr;
    QTableWidget* gridCFBW_ = nullptr;
    QTableWidget* gridPulseWidth_ = nullptr;
    QLabel* lblPkAmpl_ = nullptr;
    QLabel* lblAttenLength_ = nullptr;
    QLabel* lblAttenRate_ = nullptr;
    QLabel* lblAttenFreq_ = nullptr;
    QLabel* lblAttenExp_ = nullptr;
    PlotPicture* picture_ = nullptr;
    QPushButton* cursor1_ = nullptr;
    QScrollBar* hscroll_ = nullptr;
    QPushButton* findMax_ = nullptr;
    QPushButton* findMin_ = nullptr;
    QPlainTextEdit* txtEdit_ = nullptr;
    HelpWindow* help_ = nullptr;
    LiveRecalc* live_ = nullptr;
    History history_;
};

}  // namespace quellon::ui
