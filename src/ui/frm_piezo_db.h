// frmPiezoDB: the piezoelectric material database window. OK copies the chosen row into the
// calling dialog's record of the layer being edited.
#pragma once

#include <array>

#include "ui/material_db_window.h"

namespace quellon::ui {

class PiezoDbWindow : public MaterialDbWindow {
    Q_OBJECT
public:
    // temp is the calling dialog's working copy (index 1 rear, 2 front); layer the one edited.
    PiezoDbWindow(Session& s, std::array<PiezoMaterial, 3>& temp, int layer, QWidget* parent);

protected:
    void CopyRow(const materials::Row& row) override;

private:
    std::array<PiezoMaterial, 3>& temp_;
    int layer_;
};

}  // namespace quellon::ui
