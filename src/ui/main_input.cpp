// frmPzMain: the Input menu's dialogs, the Options entries "Excitation Waveforms", "Plot Scales",
// "Display Options", "Fit to Response" and "Recalculate After Each Change", and the Calculate
// Responses command.
#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QScreen>

#include "plot/catalogue.h"
#include "plot/fit_response.h"
#include "ui/core_bridge.h"
#include "ui/frm_acoust_load.h"
#include "ui/frm_display_opt.h"
#include "ui/frm_excite.h"
#include "ui/frm_el_net_entry.h"
#include "ui/frm_elec_term_entry.h"
#include "ui/frm_face_entry.h"
#include "ui/frm_freq_entry.h"
#include "ui/frm_piezo_entry.h"
#include "ui/frm_plot_scale_entry.h"
#include "ui/frm_size_entry.h"
#include "ui/frm_time_entry.h"
#include "ui/live_recalc.h"
#include "ui/main_window.h"
#include "ui/centre.h"

namespace quellon::ui {

void MainWindow::InstallInputDialogs() {
    live_ = new LiveRecalc(*this, s_);

    SetCommand("mnuInputPiezo", [this] {
        PiezoEntryDialog dlg(s_, this);
        if (live_->RunInputDialog(dlg)) CommitStep("Piezoelectric Layers");
    });
    SetCommand("mnuInputSz", [this] {
        SizeEntryDialog dlg(s_, this);
        if (live_->RunInputDialog(dlg)) CommitStep("Size and Shape");
    });
    // Face and back layers: whether confirmed or not, a side without layers has no dispersion view,
    // and a plot showing that view moves to the piezoelectric layer's.
    auto plates = [this](plate_entry::Stack stack) {
        FaceEntryDialog dlg(s_, stack, this);
        const bool accepted = live_->RunInputDialog(dlg);
        if (LeaveEmptyDispersionViews()) SelectCurrentPlot();
        if (accepted) CommitStep(stack == plate_entry::Stack::Face ? "Face Layers" : "Back Layers");
        RefreshEnabled();
    };
    SetCommand("mnuInputFP", [plates] { plates(plate_entry::Stack::Face); });
    SetCommand("mnuInputBP", [plates] { plates(plate_entry::Stack::Back); });
    SetCommand("mnuInputLoad", [this] {
        AcoustLoadDialog dlg(s_, this);
        if (live_->RunInputDialog(dlg)) CommitStep("Acoustic Loads");
    });
    SetCommand("mnuInputElTerm", [this] {
        ElecTermEntryDialog dlg(s_, this);
        if (live_->RunInputDialog(dlg)) CommitStep("Electrical Terminations");
    });
    SetCommand("mnuInputElNet", [this] {
        FrmElNetEntry dlg(s_, this);
        if (live_->RunInputDialog(dlg)) CommitStep(dlg.StepName());
    });
    // The frequency grid: OK recalculates the responses (or marks them out of date).
    SetCommand("mnuInputFreqPts", [this] {
        FreqEntryDialog dlg(s_, this);
        if (live_->RunInputDialog(dlg)) CommitStep("Frequency Limits and Points");
    });
    // The time record: the time responses are transformed again from the stored responses.
    SetCommand("mnuInputTimePts", [this] {
        TimeEntryDialog dlg(s_, this);
        CentreOnScreen(dlg, this);
        if (dlg.exec() != QDialog::Accepted) return;
        // A new size is an edit of the design; a time plot is transformed again either way.
        if (dlg.Changed()) {
            Recalc();
            CommitStepKeepingResponses("Time Points");
        } else if (IsTimePlot(s_.plot.PlotNo)) {
            WaitCursor wait(s_.host);
            CursorOff();
            SelectCurrentPlot();
        }
    });
    SetCommand("mnuOptionsItem_1", [this] {
        PlotScaleEntryDialog dlg(s_, this);
        CentreOnScreen(dlg, this);
        if (dlg.exec() != QDialog::Accepted) return;
        CursorOff();
        SelectCurrentPlot();
    });
    QAction* fit = AddEntry(mnuOptions_, "mnuOptionsFit", "&Fit to Response");
    fit->setShortcut(QKeySequence(Qt::Key_F));
    SetCommand("mnuOptionsFit", [this] {
        // A manual time window around the response; frequency plots keep their window.
        if (!IsTimePlot(s_.plot.PlotNo) || !FitTimeWindowToResponse(s_)) return;
        CursorOff();
        SelectCurrentPlot();
    });

    // Options: the excitation waveform and the display options redraw what they change themselves.
    SetCommand("mnuOptionsItem_0", [this] {
        ExciteDialog dlg(s_, this);
        if (dlg.exec() != QDialog::Accepted) return;
        EnableConvolve(s_.design.ExciteType);
        CursorOff();
        SelectCurrentPlot();
        CommitStepKeepingResponses("Excitation Waveform");
    });
    s_.render.GridLines = GridLinesSetting();
    SetCommand("mnuOptionsItem_2", [this] {
        DisplayOptDialog dlg(s_, [this] { SetTitleFont(); }, this);
        if (dlg.exec() != QDialog::Accepted) return;
        CursorOff();
        SelectCurrentPlot();
        CommitStepKeepingResponses("Display Options");  // the attenuation in the load medium
    });

    AddSeparator(mnuOptions_, "mnuOptionsSep");
    QAction* recalc = AddEntry(mnuOptions_, "mnuOptionsRecalc", "Recalculate After Each Change");
    recalc->setCheckable(true);
    recalc->setChecked(live_->AfterEachChange());
    // Turning it on brings stale responses up to date: a step like Calculate Responses.
    SetCommand("mnuOptionsRecalc", [this, recalc] {
        live_->SetAfterEachChange(recalc->isChecked());
        CommitStep("Calculate Responses");
    });

    if (core::CanCalculate())
        SetCommand("mnuInputCalc", [this] {
            live_->CalculateResponses();
            CommitStep("Calculate Responses");
        });
}

}  // namespace quellon::ui
