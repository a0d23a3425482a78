// frmDisplayOpt: how the phase of transfer functions is shown, the attenuation in the load medium,
// the text window's font size, and the grid lines of the plot.
#pragma once

#include <QDialog>
#include <functional>

#include "model/session.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quellon::ui {

// The preference key of the grid lines (QSettings) and its reading, for the window at start.
inline constexpr const char* kGridLinesKey = "display/gridLines";
bool GridLinesSetting();

class DisplayOptDialog : public QDialog {
    Q_OBJECT
public:
    // applyFont sets the text window's font from PlotState::TitleFontIndex.
    DisplayOptDialog(Session& s, std::function<void()> applyFont, QWidget* parent);
    // True after OK when the design's attenuation values changed.
    bool DesignEdited() const { return designEdited_; }

protected:
    void reject() override;  // Cancel and closing: the phase and font chosen here are undone

private:
    void ShowFrame(int index);
    void cmdDisplayOptOK_Click();

    Session& s_;
    std::function<void()> applyFont_;
    int16_t phaseAtOpen_ = 0, fontAtOpen_ = 0;
    bool designEdited_ = false;
    QPushButton* CmdView_[3] = {};
    QGroupBox* frames_[3] = {};
    QRadioButton* optPhase_[3] = {};
    QRadioButton* optFontSize_[3] = {};
    QCheckBox* chkAttenEnable_ = nullptr;
    QCheckBox* chkGridLines_ = nullptr;
    QLineEdit* txtAttenLength_ = nullptr;
    QLineEdit* txtAttenRate_ = nullptr;
    QLineEdit* txtAttenFreq_ = nullptr;
    QLineEdit* txtAttenExp_ = nullptr;
    QLabel* lblAttenFreq_ = nullptr;
};

}  // namespace quellon::ui
