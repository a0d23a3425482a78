// frmAcoustLoad: the acoustic loads dialog ("Acoustic Terminations"). It edits a working copy of
// the front and rear media (real impedance, complex table from a load file) and writes it to the
// design on OK, with the effective loads rebuilt.
#pragma once

#include "model/load_entry.h"
#include "ui/input_dialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quellon::ui {

class AcoustLoadDialog : public InputDialog {
    Q_OBJECT
public:
    explicit AcoustLoadDialog(Session& s, QWidget* parent = nullptr);

    void ApplyTo(Design& d) const override;
    const load_entry::WorkingCopy& WorkingCopy() const { return w_; }

private:
    struct Side {
        bool front = true;
        load_entry::Medium* medium = nullptr;
        QLineEdit* z = nullptr;
        QRadioButton* real = nullptr;
        QRadioButton* complex = nullptr;
        QPushButton* select = nullptr;
        QLabel* file = nullptr;
        QLabel* comment = nullptr;
        bool rememberedComplex = false;  // the option chosen last for this medium
    };

    void Build(Side& side, const char* title, const char* zName, const char* optName, const char* selectName,
               const char* fileName, const char* commentName);
    void ShowMedium(Side& side);
    void ComplexChosen(Side& side);
    void RealChosen(Side& side);
    bool SelectFile(Side& side);
    void ShowLabels(Side& side, bool shown);

    load_entry::WorkingCopy w_;
    Side front_, back_;
    bool loading_ = false;
};

}  // namespace quellon::ui
