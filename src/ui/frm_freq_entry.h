// frmFreqEntry ("Frequency Scale"): display unit, frequency limits, number of calculated points
// and the design centre frequency.
#pragma once

#include "plot/scale_entry.h"
#include "ui/input_dialog.h"

class QLabel;
class QLineEdit;
class QRadioButton;

namespace quellon::ui {

class FreqEntryDialog : public InputDialog {
    Q_OBJECT
public:
    FreqEntryDialog(Session& s, QWidget* parent);
    // Steps of OK on any design (no message box).
    void ApplyTo(Design& d) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FreqEntry Entry() const;
    void UnitChosen(int k);
    void FieldChanged(QLineEdit* box, FreqField f);
    void cmdFreqOK_Click();

    std::string unitName_;
    double unitScale_ = 1E6;      // the dialog's current unit
    double prevUnitScale_ = 1E6;  // the unit before the last change of unit
    QRadioButton* optUnit_[3] = {};
    QLineEdit* txtStartFreq_ = nullptr;
    QLineEdit* txtStopFreq_ = nullptr;
    QLineEdit* txtNoPts_ = nullptr;
    QLineEdit* txtDesFreq_ = nullptr;
    QLabel* unitLabels_[3] = {};
};

}  // namespace quellon::ui
