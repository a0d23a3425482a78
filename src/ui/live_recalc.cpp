// Live responses: the input dialogs' previews and the recalculation after each change.
#include "ui/live_recalc.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <utility>

#include "calc/response_engine.h"
#include "ui/core_bridge.h"
#include "ui/input_dialog.h"
#include "ui/main_window.h"
#include "ui/plot_picture.h"
#include "util/error.h"
#include "ui/centre.h"

namespace quellon::ui {

namespace {
// Per-user QSettings key. A missing value reads as on, because of the default passed in the
// constructor.
const char* kSettingKey = "responses/recalculateAfterEachChange";
}

LiveRecalc::LiveRecalc(MainWindow& window, Session& s) : QObject(&window), w_(window), s_(s) {
    afterEachChange_ = QSettings().value(kSettingKey, true).toBool();
    scheduled_ = new QTimer(this);
    // A single-shot timer with zero interval. Every Schedule call in one event-loop turn restarts
    // the same timer, so StartPreview runs once, for the newest generation.
    scheduled_->setSingleShot(true);
    scheduled_->setInterval(0);
    connect(scheduled_, &QTimer::timeout, this, [this] { StartPreview(); });

    // The notice is a child of the plot picture, pinned at its top-left corner and hidden until
    // UpdateNotice gives it text.
    notice_ = new QLabel(w_.picture());
    notice_->setObjectName("lblResponsesOutOfDate");
    notice_->setStyleSheet(
        "QLabel { background: #fff3c0; color: black; border: 1px solid #b08000; padding: 2px 6px; }");
    notice_->move(4, 4);
    notice_->hide();
}

LiveRecalc::~LiveRecalc() {
    // A worker still joinable at destruction is waited for, since destroying a joinable
    // std::thread terminates the program.
    if (worker_.joinable()) worker_.join();
}

void LiveRecalc::DesignReset() {
    outOfDate_ = false;
    previewError_.clear();
    UpdateNotice();
}

void LiveRecalc::SetAfterEachChange(bool on) {
    afterEachChange_ = on;
    QSettings().setValue(kSettingKey, on);
    // Turning it on brings stale responses up to date at once.
    if (on && outOfDate_ && s_.DataValid && !dialog_) CalculateResponses();
    UpdateNotice();
}

bool LiveRecalc::Idle() const { return !scheduled_->isActive() && !busy_ && !pending_; }

void LiveRecalc::SetOutOfDate(bool on) {
    outOfDate_ = on;
    UpdateNotice();
}

bool LiveRecalc::RunInputDialog(InputDialog& dlg) {
    calculated_ = false;
    dialog_ = &dlg;
    previewShown_ = false;
    previewError_.clear();
    // The connection lasts only for this dialog, and each valid edit restarts the coalescing
    // timer.
    auto conn = connect(&dlg, &InputDialog::workingCopyChanged, this, [this] { Schedule(); });
    CentreOnScreen(dlg, &w_);
    // exec runs a nested event loop, so timer timeouts and queued worker results are handled while
    // the dialog is open.
    const bool accepted = dlg.exec() == QDialog::Accepted;
    disconnect(conn);
    // EndPreviews joins the worker and, on Cancel, restores the plot before AfterCommit
    // recalculates on OK.
    EndPreviews(accepted);
    dialog_ = nullptr;
    if (accepted) AfterCommit();
    UpdateNotice();
    return accepted;
}

void LiveRecalc::Schedule() {
    if (!dialog_) return;
    // Raising generation_ marks any calculation running or waiting as stale.
    ++generation_;
    scheduled_->start();
}

void LiveRecalc::StartPreview() {
    if (!dialog_) return;
    if (!plotBefore_) {
        // The plot as it is before the first preview, for Cancel.
        plotBefore_ = s_.plot;
        sigBefore_ = s_.sig;
    }
    // The copy of the session's design is shared by the worker and its queued result. ApplyTo
    // writes the dialog's working copy into this copy, never into the session's design.
    Job job{generation_, std::make_shared<Design>(s_.design)};
    dialog_->ApplyTo(*job.design);
    if (!afterEachChange_) {
        ShowPreview(*job.design);  // inputs only: the stored responses stay
        return;
    }
    // While a calculation runs, the job waits in pending_, and WorkerDone starts it when the
    // running one ends.
    if (busy_)
        pending_ = std::move(job);  // replaces an older waiting edit
    else
        StartWorker(std::move(job));
}

void LiveRecalc::StartWorker(Job job) {
    busy_ = true;
    runningGeneration_ = job.generation;
    // job is captured by value, so the thread holds its own reference to the design copy. The
    // result returns through a queued call on this object and is handled on the object's thread.
    worker_ = std::thread([this, job] {
        auto result = std::make_shared<calc::ResponseSet>();
        std::string error;
        try {
            calc::CalcResponses(*job.design, *result);
        } catch (const QuellonError& e) {
            error = e.description;
        } catch (const std::exception& e) {
            error = e.what();
        }
        QMetaObject::invokeMethod(
            this, [this, job, result, error] { WorkerDone(job, result, error); }, Qt::QueuedConnection);
    });
}

void LiveRecalc::WorkerDone(Job job, std::shared_ptr<calc::ResponseSet> result, std::string error) {
    // A result whose thread was already joined (the dialog closed) is dropped.
    if (!busy_ || job.generation != runningGeneration_) return;
    // Posting the result is the lambda's last statement, so this join waits only for the thread to
    // return.
    worker_.join();
    busy_ = false;
    // Only the newest edit's result is drawn. With generation 3 running and generation_ at 5, the
    // result of 3 is discarded, but busy_ is still cleared so the next job can start.
    if (dialog_ && job.generation == generation_) {
        if (error.empty()) {
            Design& d = *job.design;
            calc::ResponseSet& r = *result;
            // Only the response arrays are moved into the job's design; its inputs stay those of
            // the working copy the job was built from.
            d.ZinElecRe = std::move(r.ZinElecRe);
            d.ZinElecIm = std::move(r.ZinElecIm);
            d.ZinAcRe = std::move(r.ZinAcRe);
            d.ZinAcIm = std::move(r.ZinAcIm);
            d.EffTx = std::move(r.EffTx);
            d.EffRx = std::move(r.EffRx);
            d.TxTFRe = std::move(r.TxTFRe);
            d.TxTFIm = std::move(r.TxTFIm);
            d.RxTFRe = std::move(r.RxTFRe);
            d.RxTFIm = std::move(r.RxTFIm);
            d.TwoWayTFRe = std::move(r.TwoWayTFRe);
            d.TwoWayTFIm = std::move(r.TwoWayTFIm);
            ShowPreview(d);
        } else {
            previewError_ = error;
            UpdateNotice();
        }
    }
    if (pending_) {
        Job next = std::move(*pending_);
        pending_.reset();
        // A pending job older than the newest edit is not started; the newer edit's timer leads to
        // its own StartPreview.
        if (dialog_ && next.generation == generation_) StartWorker(std::move(next));
    }
}

void LiveRecalc::ShowPreview(Design& d) {
    // The window draws the session's design: the preview stands in for it while the plot is
    // selected, and the session's own design is back before anything else runs.
    std::swap(s_.design, d);
    Trapped(s_.host, "Preview", "frmPzMain", [&] {
        w_.CursorOff();
        w_.SelectCurrentPlot();
    });
    std::swap(s_.design, d);
    previewShown_ = true;
    previewError_.clear();
    ++previews_;
    UpdateNotice();
}

void LiveRecalc::EndPreviews(bool accepted) {
    ++generation_;  // results still under way are dropped
    scheduled_->stop();
    pending_.reset();
    if (worker_.joinable()) {
        // Wait for the calculation under way; its queued result finds no dialog and is dropped.
        worker_.join();
    }
    busy_ = false;
    // The plot is restored only when a preview actually changed it. Cancel with no preview drawn
    // leaves the window alone.
    if (!accepted && previewShown_ && plotBefore_) {
        s_.plot = std::move(*plotBefore_);
        s_.sig = std::move(*sigBefore_);
        w_.CursorOff();
        w_.Redraw();
        w_.AfterPlotChange();
    }
    plotBefore_.reset();
    sigBefore_.reset();
    previewShown_ = false;
    previewError_.clear();
}

void LiveRecalc::AfterCommit() {
    if (afterEachChange_) {
        bool ok = false;
        {
            WaitCursor wait(s_.host);
            ok = core::CalculateResponses(s_);
        }
        // A failed calculation leaves the responses marked out of date. With the preference off
        // they are marked out of date without any calculation.
        outOfDate_ = !ok;
        calculated_ = ok;
    } else {
        outOfDate_ = true;
    }
    w_.Recalc();
}

void LiveRecalc::CalculateResponses() {
    bool ok = false;
    {
        WaitCursor wait(s_.host);
        ok = core::CalculateResponses(s_);
    }
    // On failure Recalc is not run and outOfDate_ keeps its former value.
    calculated_ = ok;
    if (ok) {
        outOfDate_ = false;
        w_.Recalc();
    }
    UpdateNotice();
}

void LiveRecalc::UpdateNotice() {
    QString text;
    // The preview error takes precedence over the stale-responses message, and it shows only while
    // a dialog is open. With neither message the text stays empty and the label is hidden.
    if (dialog_ && !previewError_.empty())
        text =
            "The responses cannot be calculated for these inputs: " + QString::fromStdString(previewError_);
    else if (outOfDate_ && s_.DataValid)
        text = "The responses are out of date: Input, Calculate Responses brings them up to date.";
    notice_->setText(text);
    // adjustSize makes the label as wide as its new text.
    notice_->adjustSize();
    notice_->setVisible(!text.isEmpty());
    // raise keeps the notice above the picture's other children.
    if (!text.isEmpty()) notice_->raise();
}

}  // namespace quellon::ui
