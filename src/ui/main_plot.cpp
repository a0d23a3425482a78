// frmPzMain: drawing the plot into the picture, the View entries, the plot-type list, Recalc,
// the core's hooks into the window, and Help.
#include <QComboBox>
#include <QFileInfo>
#include <QDir>
#include <QPlainTextEdit>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>

#include "ui/core_bridge.h"
#include "ui/help_window.h"
#include "ui/main_window.h"
#include "ui/plot_picture.h"
#include "surfaces/painter_surface.h"
#include "util/error.h"

namespace quellon::ui {

namespace {
// The module name that Trapped receives with each procedure name below.
const char* kModule = "frmPzMain";
}

const QImage& MainWindow::PlotImage() const { return picture_->image(); }

std::string MainWindow::TitleBoxText() const { return txtEdit_->toPlainText().toStdString(); }

// Fits the backing image to the picture before drawing, so the plot is drawn at the picture's
// current size.
void MainWindow::Redraw() {
    picture_->FitBacking();
    // A redraw removes the cursor: its line and readout are not part of the new picture.
    if (IsTrue(s_.render.CursorOn)) {
        s_.render.CursorOn = kFalse;
        hscroll_->setEnabled(false);
    }
    // Without valid data only empty axes are drawn; update() then schedules the repaint.
    if (dataValid_) core::DrawPlot(s_);
    else core::DrawEmptyAxes(s_);
    picture_->update();
}

// The core's requests arrive here through the Window hook, which passes the request as an int; the
// cast turns it back into a WindowRequest.
void MainWindow::OnWindowRequest(int request) {
    switch (static_cast<WindowRequest>(request)) {
        // New statistics bring the plot-type list and the three statistics frames up to date
        // together.
        case WindowRequest::RefreshStatistics:
            SyncPlotTypeList();
            DisplayCFBW();
            DisplayPulseWidth();
            DisplayAtten();
            break;
        case WindowRequest::CursorOff:
            // The picture is being redrawn: the cursor goes with the old picture.
            s_.render.CursorOn = kFalse;
            hscroll_->setEnabled(false);
            break;
        case WindowRequest::EnableCursorButton: cursor1_->setEnabled(true); break;
        case WindowRequest::PeakCaption: SetPeakCaption(); break;
    }
}

void MainWindow::SyncPlotTypeList() {
    // Blocks the combo box's signals so that clearing, refilling or choosing an entry here does
    // not fire PlotType_Click.
    QSignalBlocker block(plotType_);
    const auto& list = s_.plot.PlotTypeList;
    // The list is rebuilt only when its entries differ: a box of 3 entries against a session list
    // of 4 is cleared and refilled, while the same 4 texts leave it untouched.
    bool same = plotType_->count() == static_cast<int>(list.size());
    for (int i = 0; same && i < plotType_->count(); ++i)
        same = plotType_->itemText(i).toStdString() == list[static_cast<size_t>(i)];
    if (!same) {
        plotType_->clear();
        for (const auto& e : list) plotType_->addItem(QString::fromStdString(e));
    }
    int i = s_.plot.PlotTypeListIndex;
    // An index outside the box, such as -1 or 7 in a 4-entry box, leaves no entry chosen.
    plotType_->setCurrentIndex(i >= 0 && i < plotType_->count() ? i : -1);
}

void MainWindow::SelectCurrentPlot() {
    core::SelectPlot(s_);
    AfterPlotChange();
}

void MainWindow::AfterPlotChange() {
    SyncPlotTypeList();
    DisplayCFBW();
    DisplayPulseWidth();
    DisplayAtten();
    // Redraws here only when the session has no DrawPlot hook.
    if (!s_.hooks.DrawPlot) Redraw();
}

void MainWindow::ShowPlot(int plotNo) {
    Trapped(s_.host, "mnuView_Click", kModule, [&] {
        // The plot number is stored as int16_t before the core selects it.
        s_.plot.PlotNo = static_cast<int16_t>(plotNo);
        SelectCurrentPlot();
    });
}

void MainWindow::PlotType_Click(int index) {
    Trapped(s_.host, "PlotType_Click", kModule, [&] {
        // The cursor goes before the core changes the plot type, since its readout belongs to the
        // old plot.
        CursorOff();
        core::ChoosePlotType(s_, index);
        AfterPlotChange();
    });
}

// Marks the design changed, enables the cursor button again and selects the current plot under one
// wait cursor.
void MainWindow::Recalc() {
    Trapped(s_.host, "Recalc", kModule, [&] {
        WaitCursor wait(s_.host);
        s_.design.DesignChanged = kTrue;
        cursor1_->setEnabled(true);
        CursorOff();
        SelectCurrentPlot();
    });
}

void MainWindow::LoadSettings() { core::ReadSettings(s_); }

void MainWindow::InstallCoreCommands() {
    core::InstallHooks(s_);
    s_.hooks.EnableItems = [this](Session&, bool state) { EnableItems(state); };
    s_.hooks.EnableExciteViews = [this](Session&, bool on) { SetExciteViews(on); };
    s_.hooks.UpdateFileMenu = [this](Session&) { UpdateFileMenu(); };
    // The session draws into the picture's surface through this pointer, so picture_ has to
    // outlive any drawing by the session.
    s_.render.Picture = &picture_->surface();
    s_.hooks.Window = [this](Session&, WindowRequest r) { OnWindowRequest(static_cast<int>(r)); };
    if (core::CanCalculate()) {
        // Calculates the responses from the inputs; a stored result is an edit of the design.
        commands_["mnuInputCalc"].run = [this] {
            bool ok = false;
            {
                WaitCursor wait(s_.host);
                ok = core::CalculateResponses(s_);
            }
            // Recalc runs only on success; a failed calculation leaves the changed flag and the
            // plot as they were.
            if (ok) Recalc();
        };
    }
}

// ---- Help ----------------------------------------------------------------------------------

QString MainWindow::HelpFile() const {
    return QDir(QString::fromStdString(s_.ProgramFolder)).filePath("QLN.HLP");
}

// On a missing or unreadable file the user is told and false is returned, so neither Help command
// opens anything.
bool MainWindow::CheckHelpFile() {
    QFileInfo f(HelpFile());
    if (f.isFile() && f.isReadable()) return true;
    s_.host.MsgBox("The help file " + QDir::toNativeSeparators(HelpFile()).toStdString() +
                       " is missing or cannot be read.\r\n\r\nReinstall Quellon to restore the help.",
                   kMbExclamation, "   Missing File!");
    return false;
}

void MainWindow::HelpContents() {
    Trapped(s_.host, "mnuHelpItem_Click", kModule, [&] {
        if (CheckHelpFile()) s_.host.ShowHelp(HelpRequest::Contents);
    });
}

void MainWindow::HelpSearch() {
    Trapped(s_.host, "mnuHelpItem_Click", kModule, [&] {
        if (CheckHelpFile()) s_.host.ShowHelp(HelpRequest::Search);
    });
}

void MainWindow::OpenHelp(HelpRequest r) {
    // The help window is created once, parented to the main window, and reused for later requests.
    if (!help_) help_ = new HelpWindow(this);
    QString error;
    // A load failure shows the file's path with the error text from Load and leaves the help
    // window hidden.
    if (!help_->Load(HelpFile(), &error)) {
        s_.host.MsgBox("The help file " + QDir::toNativeSeparators(HelpFile()).toStdString() +
                           " cannot be shown: " + error.toStdString() + ".",
                       kMbExclamation, "   Missing File!");
        return;
    }
    if (r == HelpRequest::Contents) help_->ShowContents();
    else help_->ShowSearch();
}

}  // namespace quellon::ui
