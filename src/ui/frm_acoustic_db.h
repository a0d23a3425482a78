// frmAcousticDB: the acoustic (passive layer) material database window. OK copies the chosen row,
// within the velocity and density limits, into the calling dialog's record of the layer edited.
#pragma once

#include <array>

#include "model/plate_entry.h"
#include "ui/material_db_window.h"

namespace quellon::ui {

class AcousticDbWindow : public MaterialDbWindow {
    Q_OBJECT
public:
    // temp is the calling dialog's working copy (index 1 to 10); layer the one edited.
    AcousticDbWindow(Session& s, std::array<AcousticMaterial, kMaxStackLayers + 1>& temp, int layer,
                     QWidget* parent);

protected:
    void CopyRow(const materials::Row& row) override;

private:
    std::array<AcousticMaterial, kMaxStackLayers + 1>& temp_;
    int layer_;
};

}  // namespace quellon::ui
