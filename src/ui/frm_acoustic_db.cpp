// frmAcousticDB: the acoustic material database window (see frm_acoustic_db.h).
#include "ui/frm_acoustic_db.h"

#include "util/error.h"

namespace quellon::ui {

namespace {
// The object and widget names the shared database window uses, in the order its Names type
// declares them.
const MaterialDbWindow::Names kNames{"frmAcousticDB",      "Acoustic Materials Database", "AcDBGrid",
                                     "AcousticTable",      "cmdCopyAcoustMatl",           "cmdAcousticDBOK",
                                     "cmdAcousticDBCancel"};
}

AcousticDbWindow::AcousticDbWindow(Session& s, std::array<AcousticMaterial, kMaxStackLayers + 1>& temp,
                                   int layer, QWidget* parent)
    : MaterialDbWindow(s, materials::DbKind::Acoustic, kNames, parent), temp_(temp), layer_(layer) {}

void AcousticDbWindow::CopyRow(const materials::Row& row) {
    // layer_ must lie in 1..kMaxStackLayers, else kErrSubscript is raised. The row is then copied
    // into the calling dialog's working array, not into the design.
    if (layer_ < 1 || layer_ > kMaxStackLayers) Raise(kErrSubscript);
    materials::CopyAcousticRow(row, temp_[static_cast<size_t>(layer_)]);
}

}  // namespace quellon::ui
