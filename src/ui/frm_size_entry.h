// frmSizeEntry: the lateral shape and dimensions of the piezoelectric element.
#pragma once

#include "ui/input_dialog.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace quellon::ui {

class SizeEntryDialog : public InputDialog {
    Q_OBJECT
public:
    SizeEntryDialog(Session& s, QWidget* parent);
    void ApplyTo(Design& d) const override;
    int16_t Shape() const { return shape_; }

private:
    void ShapeChosen(int16_t shape);
    void cmdSizeOK_Click();

    int16_t shape_ = 0;  // the chosen shape code until OK
    QRadioButton* optCircle_ = nullptr;
    QRadioButton* optAnnulus_ = nullptr;
    QRadioButton* optRect_ = nullptr;
    QLabel* lblPiezoDim1_ = nullptr;
    QLabel* lblPiezoDim2_ = nullptr;
    QLabel* lblPiezoUnit2_ = nullptr;
    QLineEdit* txtPiezoDim1_ = nullptr;
    QLineEdit* txtPiezoDim2_ = nullptr;
};

}  // namespace quellon::ui
