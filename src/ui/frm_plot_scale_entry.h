// frmPlotScaleEntry ("Plot Scale Entry"): automatic or manual amplitude, frequency and time
// ranges of the current plot, and the parameters of the automatic rules.
#pragma once

#include <QDialog>
#include <memory>

#include "model/session.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quellon::ui {

class PlotScaleEntryDialog : public QDialog {
    Q_OBJECT
public:
    PlotScaleEntryDialog(Session& s, QWidget* parent);
    ~PlotScaleEntryDialog() override;

    // Closing without OK puts the plot state back as it was when the dialog opened.
    void reject() override;

private:
    void ShowFrame(int k);
    void ShowAmplitude();
    void ShowFrequency();
    void ShowTime();
    void EnableBoxes();
    void AmplChosen(bool automatic);
    void FreqChosen(bool automatic);
    void TimeChosen(bool automatic);
    void cmdFitToResponse_Click();
    void cmdPlotScaleOK_Click();

    Session& s_;
    std::unique_ptr<PlotState> before_;  // the working copy's origin, for Cancel

    QPushButton* cmdShow_[3] = {};
    QGroupBox* frames_[3] = {};
    QRadioButton* optAmplAuto_ = nullptr;
    QRadioButton* optAmplManual_ = nullptr;
    QRadioButton* optFreqAuto_ = nullptr;
    QRadioButton* optFreqManual_ = nullptr;
    QRadioButton* optTimeAuto_ = nullptr;
    QRadioButton* optTimeManual_ = nullptr;
    QLabel* lblLeftAxis_ = nullptr;
    QLabel* lblRightAxis_ = nullptr;
    QLineEdit* txtLeftMax_ = nullptr;
    QLineEdit* txtLeftMin_ = nullptr;
    QLineEdit* txtRightMax_ = nullptr;
    QLineEdit* txtRightMin_ = nullptr;
    QLabel* strLeftUnit_ = nullptr;
    QLabel* strRightUnit_ = nullptr;
    QLabel* lblLogRng_ = nullptr;
    QLineEdit* txtLogRng_ = nullptr;
    QLabel* lblLogRngUnit_ = nullptr;
    QLineEdit* txtAmplWindow_ = nullptr;
    QLineEdit* txtFreqLower_ = nullptr;
    QLineEdit* txtFreqUpper_ = nullptr;
    QLabel* lblFreqUnit_ = nullptr;
    QLabel* lblFreqUnit2_ = nullptr;
    QLabel* lblStartFreqLimit_ = nullptr;
    QLabel* lblStopFreqLimit_ = nullptr;
    QLineEdit* txtTimeLower_ = nullptr;
    QLineEdit* txtTimeUpper_ = nullptr;
    QLabel* lblTimeUnit_ = nullptr;
    QLabel* lblTimeUnit2_ = nullptr;
    QLabel* lblStopTimeLimit_ = nullptr;
    QLineEdit* txtTWindow_ = nullptr;
};

}  // namespace quellon::ui
