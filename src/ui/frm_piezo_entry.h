// frmPiezoEntry: the piezoelectric layers (count, connection, thickness, polarity, material) and
// their velocity dispersion data.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "ui/input_dialog.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedLayout;

namespace quellon::ui {

// The dialog's working copy of the piezoelectric slice of the design.
struct PiezoWorkingCopy {
    int16_t NumPiezoLayers = 1;
    int16_t PiezoLayer = 1;  // the layer the material view shows: 1 rear, 2 front
    std::array<PiezoMaterial, 3> PZMatl{};
    std::array<double, 3> PiezoThick{};
    std::array<int16_t, 3> PiezoPolarity{};
    int16_t PiezoConnect = 0;
    std::string PiezoConnectName;
    bool VelDispPiezo = false;
    // Dispersion slots 0 (front half) and 11 (rear half) of the element.
    std::array<std::string, 2> DispFile, DispComment;
    std::array<std::vector<double>, 2> DispData;
};

class PiezoEntryDialog : public InputDialog {
    Q_OBJECT
public:
    PiezoEntryDialog(Session& s, QWidget* parent);
    void ApplyTo(Design& d) const override;
    const PiezoWorkingCopy& working() const { return w_; }
    int CurrentView() const { return view_; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    enum Field { kLongVel, kShearVel, kDensity, kDielConst, kCoupling, kTanDe, kTanDm, kNumberFields };

    void BuildControls();
    void Load();
    void Edited();  // a valid edit of the working copy
    void LayerCount(int16_t n, bool byUser);
    void ConnectChosen(int16_t connect);
    void PolarityClick(int row);
    void ThickChanged(int row, bool lambdaBox);
    void ThickLostFocus(bool lambdaBox);
    void FdFpLabels();
    void CmdView_Click(int view);
    void SSTabPiezoLayer(int view);
    void PZLayerChosen(int index);
    void PZTextFormat(int layer);
    void NumberFieldChanged(Field f);
    void TextFieldChanged(int which);
    void DerivedParas();
    void CopyTextToTemp();
    void OpenPiezoDB();
    void VelDispClick(bool on);
    void LoadFile_Click();
    void update_Vnames();
    void cmdPiezoOK_Click();

    PiezoWorkingCopy w_;
    int thickEditMode_ = 2;  // 1 wavelength box, 2 mm box
    int view_ = 0, prevView_ = 0;
    bool matlViewActive_ = false, matlLoaded_ = false;
    double poisson_ = 0;
    bool loading_ = true;
    bool filling_ = false;       // the material fields are being filled from the working copy
    bool clampRewrite_ = false;  // a field is being rewritten with its limit
    int quietThick_ = 0;         // a thickness box is being written by the dialog itself

    std::array<QRadioButton*, 2> optPiezoNum_{}, optPZConnect_{}, optPZLayer_{};
    QGroupBox* fraConnection_ = nullptr;
    QGroupBox* fraPZLayer_ = nullptr;
    std::array<QPushButton*, 3> cmdView_{};
    std::array<QGroupBox*, 3> frames_{};
    QStackedLayout* views_ = nullptr;
    QLabel* lblLayer_ = nullptr;
    std::array<QLabel*, 2> lblPiezoNum_{}, lblPZName_{};
    std::array<QLineEdit*, 2> txtPZLambda_{}, txtPZmm_{}, txtPZpolar_{};
    QLabel* lblFd_ = nullptr;
    QLabel* lblFp_ = nullptr;
    QCheckBox* chkPZVelDisp_ = nullptr;
    std::array<QLineEdit*, kNumberFields> txtNumber_{};
    QLineEdit* txtPZMatlName_ = nullptr;
    QLineEdit* txtPZVendor_ = nullptr;
    QLineEdit* txtPZDataSource_ = nullptr;
    QLabel* lblLongZ_ = nullptr;
    QLabel* lblShearZ_ = nullptr;
    QLabel* lblPoisson_ = nullptr;
    QLabel* lblComment_ = nullptr;
    QLabel* lblFilename_ = nullptr;
};

}  // namespace quellon::ui
