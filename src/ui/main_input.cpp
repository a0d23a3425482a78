// frmPzMain: the Input menu's dialogs, the Options entries "Excitation Waveforms", "Display
// Options" and "Recalculate After Each Change", and the Calculate Responses command, all through the live recalculation.
#include <QAction>
#include <QMenu>

#include "ui/core_bridge.h"
#include "ui/frm_acoust_load.h"
#include "ui/frm_display_opt.h"
#include "ui/frm_excite.h"
#include "ui/frm_el_net_entry.h"
#include "ui/frm_face_entry.h"
#include "ui/frm_elec_term_entry.h"
#include "ui/frm_piezo_entry.h"
#include "ui/frm_size_entry.h"
#include "ui/live_recalc.h"
#include "ui/main_window.h"

namespace quellon::ui {

void MainWindow::InstallInputDialogs() {
    live_ = new LiveRecalc(*this, s_);

    SetCommand("mnuInputPiezo", [this] {
        PiezoEntryDialog dlg(s_, this);
        live_->RunInputDialog(dlg);
    });
    SetCommand("mnuInputSz", [this] {
        SizeEntryDialog dlg(s_, this);
        live_->RunInputDialog(dlg);
    });
    // Face and back layers: whether confirmed or not, a side without layers has no dispersion view,
    // and a plot showing that view moves to the piezoelectric layer's.
    auto plates = [this](plate_entry::Stack stack) {
        FaceEntryDialog dlg(s_, stack, this);
        live_->RunInputDialog(dlg);
        const bool face = stack == plate_entry::Stack::Face;
        const int16_t layers = face ? s_.design.NumFaceLayers : s_.design.NumBackLayers;
        if (layers < 1 && s_.plot.PlotNo == (face ? 51 : 53)) {
            s_.plot.PlotNo = 52;
            SelectCurrentPlot();
        }
        RefreshEnabled();
    };
    SetCommand("mnuInputFP", [plates] { plates(plate_entry::Stack::Face); });
    SetCommand("mnuInputBP", [plates] { plates(plate_entry::Stack::Back); });
    SetCommand("mnuInputLoad", [this] {
        AcoustLoadDialog dlg(s_, this);
        live_->RunInputDialog(dlg);
    });
    SetCommand("mnuInputElTerm", [this] {
        ElecTermEntryDialog dlg(s_, this);
        live_->RunInputDialog(dlg);
    });
    SetCommand("mnuInputElNet", [this] {
        FrmElNetEntry dlg(s_, this);
        live_->RunInputDialog(dlg);
    });

    // Options: the excitation waveform and the display options redraw what they change themselves.
    SetCommand("mnuOptionsItem_0", [this] {
        ExciteDialog dlg(s_, this);
        if (dlg.exec() != QDialog::Accepted) return;
        EnableConvolve(s_.design.ExciteType);
        CursorOff();
        SelectCurrentPlot();
    });
    s_.render.GridLines = GridLinesSetting();
    SetCommand("mnuOptionsItem_2", [this] {
        DisplayOptDialog dlg(s_, [this] { SetTitleFont(); }, this);
        if (dlg.exec() != QDialog::Accepted) return;
        CursorOff();
        SelectCurrentPlot();
    });

    AddSeparator(mnuOptions_, "mnuOptionsSep");
    QAction* recalc = AddEntry(mnuOptions_, "mnuOptionsRecalc", "Recalculate After Each Change");
    recalc->setCheckable(true);
    recalc->setChecked(live_->AfterEachChange());
    SetCommand("mnuOptionsRecalc", [this, recalc] { live_->SetAfterEachChange(recalc->isChecked()); });

    if (core::CanCalculate()) SetCommand("mnuInputCalc", [this] { live_->CalculateResponses(); });
}

}  // namespace quellon::ui
