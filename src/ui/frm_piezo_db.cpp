// frmPiezoDB: the piezoelectric material database window (see frm_piezo_db.h).
#include "ui/frm_piezo_db.h"

#include "util/error.h"

namespace quellon::ui {

namespace {
// Object names and title for the window, its grid, its table and its three buttons, handed to the
// base window.
const MaterialDbWindow::Names kNames{"frmPiezoDB",       "Piezoelectric Material Database",
                                     "DBGrid1",          "PiezoTable",
                                     "cmdCopyPiezoMatl", "cmdPiezoDBOK",
                                     "cmdPiezoDBCancel"};
}

PiezoDbWindow::PiezoDbWindow(Session& s, std::array<PiezoMaterial, 3>& temp, int layer, QWidget* parent)
    : MaterialDbWindow(s, materials::DbKind::Piezo, kNames, parent), temp_(temp), layer_(layer) {}

void PiezoDbWindow::CopyRow(const materials::Row& row) {
    // Only layers 1 and 2 are accepted; any other value raises the subscript error before temp_ is
    // indexed.
    if (layer_ < 1 || layer_ > 2) Raise(kErrSubscript);
    // temp_ is a reference, so the copied row lands in the calling dialog's record.
    materials::CopyPiezoRow(row, temp_[static_cast<size_t>(layer_)]);
}

}  // namespace quellon::ui
