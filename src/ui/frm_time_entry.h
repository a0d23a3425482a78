// frmTimeEntry ("Time Window Points"): the size of the inverse transform, with the sample rate and
// time window it gives.
#pragma once

#include <QDialog>
#include <string>

#include "model/session.h"

class QLabel;
class QRadioButton;

namespace quellon::ui {

class TimeEntryDialog : public QDialog {
    Q_OBJECT
public:
    TimeEntryDialog(Session& s, QWidget* parent);
    int32_t Size() const { return size_; }
    // OK stored a size other than the design had.
    bool Changed() const { return changed_; }

    void reject() override;

private:
    void SizeChosen(int k);
    void ShowParameters();
    void CmdTimeOK_Click();

    Session& s_;
    int32_t size_ = 512;  // the chosen size until OK
    bool changed_ = false;
    std::string timeUnitName_;  // the plot's time unit, back on Cancel
    double timeUnitScale_ = 0;
    QRadioButton* optPoints_[9] = {};
    QLabel* lblStartFreq_ = nullptr;
    QLabel* lblStopFreq_ = nullptr;
    QLabel* lblSampleRate_ = nullptr;
    QLabel* lblTMax_ = nullptr;
};

}  // namespace quellon::ui
