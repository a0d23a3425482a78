// Live responses: the input dialogs' previews and the recalculation after each change.
//
// While an input dialog is open, each workingCopyChanged() schedules a preview: a copy of the
// design with the working copy applied is calculated by the response engine on a worker thread
// (when "Recalculate After Each Change" is on) and then drawn in the main window's plot. A newer
// edit supersedes an older one: at most one calculation runs, at most one waits, and a result
// that is not the newest edit's is dropped. Cancel restores the plot state as it was when the
// dialog opened; OK commits, recalculates the session's design (or marks its responses out of
// date) and runs the window's Recalc.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "model/plot_state.h"
#include "model/session.h"
#include "model/signal_state.h"

class QLabel;
class QTimer;

namespace quellon::calc {
struct ResponseSet;
}

namespace quellon::ui {

class InputDialog;
class MainWindow;

class LiveRecalc : public QObject {
    Q_OBJECT
public:
    LiveRecalc(MainWindow& window, Session& s);
    ~LiveRecalc() override;

    // The "Recalculate After Each Change" preference (per user; on unless turned off).
    bool AfterEachChange() const { return afterEachChange_; }
    void SetAfterEachChange(bool on);

    // Shows the dialog modally with live previews; after OK the responses are brought up to date
    // (or marked out of date) and the plot is redrawn. Returns true on OK.
    bool RunInputDialog(InputDialog& dlg);

    // The Calculate Responses command: the engine on the design's inputs, then Recalc.
    void CalculateResponses();

    // A design was opened, or none is shown: its responses are its own.
    void DesignReset();

    // The inputs changed since the last calculation (and the preference is off, or it failed).
    bool OutOfDate() const { return outOfDate_; }
    // Undo and redo bring back a state whose responses were (or were not) out of date.
    void SetOutOfDate(bool on);
    // True once after the engine stored the responses of the design's current inputs (an input
    // dialog's OK, Calculate Responses): the undo history may calculate them again.
    bool TakeCalculated() { return std::exchange(calculated_, false); }
    // No preview is scheduled, calculating or waiting.
    bool Idle() const;
    // Previews drawn since the program started.
    int PreviewsShown() const { return previews_; }
    QLabel* notice() const { return notice_; }

private:
    struct Job {
        uint64_t generation = 0;
        std::shared_ptr<Design> design;
    };

    void Schedule();
    void StartPreview();
    void StartWorker(Job job);
    void WorkerDone(Job job, std::shared_ptr<calc::ResponseSet> result, std::string error);
    void ShowPreview(Design& d);
    void EndPreviews(bool accepted);
    void AfterCommit();
    void UpdateNotice();

    MainWindow& w_;
    Session& s_;
    bool afterEachChange_ = true;
    bool outOfDate_ = false;
    bool calculated_ = false;
    std::string previewError_;

    InputDialog* dialog_ = nullptr;  // the open input dialog
    uint64_t generation_ = 0;        // of the newest edit
    QTimer* scheduled_ = nullptr;    // coalesces the edits of one event-loop turn
    std::thread worker_;
    bool busy_ = false;
    uint64_t runningGeneration_ = 0;  // of the calculation under way
    std::optional<Job> pending_;
    bool previewShown_ = false;
    std::optional<PlotState> plotBefore_;
    std::optional<SignalState> sigBefore_;
    int previews_ = 0;
    QLabel* notice_ = nullptr;
};

}  // namespace quellon::ui
