// frmElecTermEntry: the transmitter's output and the receiver's input impedance.
#pragma once

#include "ui/input_dialog.h"

class QLineEdit;

namespace quellon::ui {

class ElecTermEntryDialog : public InputDialog {
    Q_OBJECT
public:
    ElecTermEntryDialog(Session& s, QWidget* parent);
    void ApplyTo(Design& d) const override;

private:
    void cmdElecOK_Click();

    QLineEdit* txtXmtrZ_ = nullptr;
    QLineEdit* txtRcvrZ_ = nullptr;
};

}  // namespace quellon::ui
