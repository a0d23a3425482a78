// frmFaceEntry: the face and back layer dialog. One class serves both stacks; it edits a working
// copy of the stack (layers, thicknesses, areas, materials, velocity dispersion) and writes it to
// the design on OK.
#pragma once

#include <QString>
#include <array>

#include "model/plate_entry.h"
#include "ui/input_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace quellon::ui {

class FaceEntryDialog : public InputDialog {
    Q_OBJECT
public:
    // Opens on the thickness view, or on the material view of layer `layer` when materialView is set
    // (the materials database hands a chosen material back that way).
    FaceEntryDialog(Session& s, plate_entry::Stack stack, QWidget* parent = nullptr,
                    bool materialView = false, int layer = 1);

    void ApplyTo(Design& d) const override;
    const plate_entry::WorkingCopy& WorkingCopy() const { return w_; }

private:
    enum MatlText {
        kName,
        kLongVel,
        kShearVel,
        kDensity,
        kLoss,
        kLossFreq,
        kLossExp,
        kVendor,
        kFormula,
        kComments,
        kDataSource,
        kMatlFields
    };

    void BuildThickView(QWidget* page);
    void BuildMaterialView(QWidget* page);
    void BuildDispersionView(QWidget* page);
    void LoadFields();

    // Rows of the thickness grid (row i is layer i + 1).
    void FillRow(int i);
    void MmEdited(int i);
    void LambdaEdited(int i);
    void AreaEdited(int i);
    void ReformatColumn(std::array<QLineEdit*, kMaxStackLayers>& boxes, const char* picture,
                        void (FaceEntryDialog::*rule)(int));

    void LayerUp();
    void LayerDown();
    void MatlTabEnable();
    void VelDispClicked(bool on);

    void ShowView(int k);
    void AcTextFormat(int layer);
    void MatlEdited(int field, bool user);
    void DerivedParas();
    void CopyAcTextToTemp();
    void StepMatlLayer(int delta);
    void OpenAcousticDB();

    int DispLayer() const;
    void StepDispLayer(int delta);
    void DispLayerEdited();
    void UpdateNames();
    void SelectDispersionFile();

    void Changed() { emit workingCopyChanged(); }

    plate_entry::WorkingCopy w_;
    double fd_ = 0;  // design centre frequency, Hz
    int prevView_ = 0;
    bool materialActive_ = false, materialLoaded_ = false;
    double poisson_ = 0;

    std::array<QPushButton*, 3> cmdView_{};
    QStackedWidget* frames_ = nullptr;
    QLabel* lblNumAcLayers_ = nullptr;
    QLineEdit* txtNFace_ = nullptr;
    QCheckBox* chkAcVelDisp_ = nullptr;
    QLabel* lblFdes_ = nullptr;
    std::array<QLabel*, kMaxStackLayers> lblFaceNum_{}, lblFaceMatl_{}, lblZ_{};
    std::array<QLineEdit*, kMaxStackLayers> txtFaceArea_{}, txtFaceLambda_{}, txtFaceMM_{};
    QLineEdit* txtMatlLayer_ = nullptr;
    std::array<QLineEdit*, kMatlFields> matl_{};
    QLabel *lblLongZ_ = nullptr, *lblShearZ_ = nullptr, *lblPoisson_ = nullptr;
    QLabel* label10_ = nullptr;
    QLineEdit* txtCurrentLayer_ = nullptr;
    QLabel *lblComment_ = nullptr, *lblFilename_ = nullptr;
};

}  // namespace quellon::ui
