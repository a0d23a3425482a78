// frmPzMain: the Input menu's dialogs, the Options entry "Recalculate After Each Change" and
// the Calculate Responses command, all through the live recalculation.
#include <QAction>
#include <QMenu>

#include "ui/core_bridge.h"
#include "ui/frm_el_net_entry.h"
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
    SetCommand("mnuInputElTerm", [this] {
        ElecTermEntryDialog dlg(s_, this);
        live_->RunInputDialog(dlg);
    });
    SetCommand("mnuInputElNet", [this] {
        FrmElNetEntry dlg(s_, this);
        live_->RunInputDialog(dlg);
    });

    AddSeparator(mnuOptions_, "mnuOptionsSep");
    QAction* recalc = AddEntry(mnuOptions_, "mnuOptionsRecalc", "Recalculate After Each Change");
    recalc->setCheckable(true);
    recalc->setChecked(live_->AfterEachChange());
    SetCommand("mnuOptionsRecalc", [this, recalc] { live_->SetAfterEachChange(recalc->isChecked()); });

    if (core::CanCalculate()) SetCommand("mnuInputCalc", [this] { live_->CalculateResponses(); });
}

}  // namespace quellon::ui
