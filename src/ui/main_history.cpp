// frmPzMain: the undo history of the open design (Edit > Undo and Redo) and its commit points.
#include <QAction>
#include <QPlainTextEdit>

#include "ui/core_bridge.h"
#include "ui/live_recalc.h"
#include "ui/main_window.h"
#include "util/error.h"

namespace quellon::ui {

namespace {
const char* kModule = "frmPzMain";
}

void MainWindow::CommitStep(const std::string& name) {
    // Responses the engine has just stored for these inputs can be calculated again; any other
    // responses are held as they are.
    const ResponseOrigin origin = live_->TakeCalculated() ? ResponseOrigin::Calculated
                                  : live_->OutOfDate()    ? ResponseOrigin::OutOfDate
                                                          : ResponseOrigin::Stored;
    AddHistoryStep(name, origin);
}

void MainWindow::CommitStepKeepingResponses(const std::string& name) {
    live_->TakeCalculated();
    const ResponseOrigin origin = live_->OutOfDate() ? ResponseOrigin::OutOfDate : history_.Origin();
    AddHistoryStep(name, origin);
}

void MainWindow::AddHistoryStep(const std::string& name, ResponseOrigin origin) {
    if (!dataValid_) return;
    if (!history_.Active()) {
        s_.design.DesignChanged = kTrue;
        return;
    }
    Trapped(s_.host, "CommitStep", kModule, [&] { history_.Commit(s_.design, name, origin); });
    // Changed means: differs from the file it was opened from or saved to.
    s_.design.DesignChanged = history_.AtSavedPoint() ? kFalse : kTrue;
    RefreshEnabled();
}

void MainWindow::Undo() {
    TakeTitle();  // a title being typed is a step of its own, taken back first
    if (!history_.CanUndo()) return;
    Trapped(s_.host, "mnuEditUndo_Click", kModule, [&] {
        WaitCursor wait(s_.host);
        std::string error;
        if (!history_.Undo(s_.design, [&](Design& d) { return core::RecalculateResponses(d, error); }))
            throw QuellonError{kErrInvalidCall, error.empty() ? "The step cannot be taken back." : error};
        AfterHistoryMove();
    });
}

void MainWindow::Redo() {
    TakeTitle();
    if (!history_.CanRedo()) return;
    Trapped(s_.host, "mnuEditRedo_Click", kModule, [&] {
        WaitCursor wait(s_.host);
        std::string error;
        if (!history_.Redo(s_.design, [&](Design& d) { return core::RecalculateResponses(d, error); }))
            throw QuellonError{kErrInvalidCall, error.empty() ? "The step cannot be taken again." : error};
        AfterHistoryMove();
    });
}

// What a confirmed edit brings up to date besides the design: the sample rate, the excitation
// views, the title box, the out-of-date notice, the changed flag and the plot.
void MainWindow::AfterHistoryMove() {
    Design& d = s_.design;
    d.DesignChanged = history_.AtSavedPoint() ? kFalse : kTrue;
    if (s_.hooks.SampleRate) static_cast<void>(s_.hooks.SampleRate(s_));
    EnableConvolve(d.ExciteType);
    txtEdit_->setPlainText(QString::fromStdString(d.DesignTitle));
    txtEdit_->document()->setModified(false);
    live_->SetOutOfDate(history_.Origin() == ResponseOrigin::OutOfDate);
    LeaveEmptyDispersionViews();
    CursorOff();
    SelectCurrentPlot();
    RefreshEnabled();
}

void MainWindow::RefreshUndoEntries() {
    QAction* undo = Action("mnuEditUndo");
    QAction* redo = Action("mnuEditRedo");
    if (!undo || !redo) return;
    const bool valid = dataValid_;
    undo->setText(valid && history_.CanUndo() ? "&Undo " + QString::fromStdString(history_.UndoName())
                                              : "&Undo");
    redo->setText(valid && history_.CanRedo() ? "&Redo " + QString::fromStdString(history_.RedoName())
                                              : "&Redo");
}

}  // namespace quellon::ui
