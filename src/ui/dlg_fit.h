// frmFitMeasured ("Fit to Measured Impedance"): chooses the constants of a piezoelectric layer and
// the band, runs the fit off the interface thread with progress and cancel, shows each fitted value
// with its standard error and the measured, start and fitted impedance magnitudes, and on Accept
// hands the result to the main window (MainWindow::AcceptFit).
#pragma once

#include <QDialog>
#include <QWidget>
#include <atomic>
#include <complex>
#include <memory>
#include <thread>
#include <vector>

#include "measure/piezo_fit.h"
#include "model/session.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QTimer;

namespace quellon::ui {

// The measured impedance magnitude with the model's before and after the fit, on logarithmic axes.
class FitOverlayView : public QWidget {
public:
    explicit FitOverlayView(QWidget* parent);
    void SetCurves(std::vector<double> freqHz, std::vector<std::complex<double>> measured,
                   std::vector<std::complex<double>> before, std::vector<std::complex<double>> after,
                   QString measuredName);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::vector<double> f_;
    std::vector<std::complex<double>> measured_, before_, after_;
    QString name_;
};

class FitDialog : public QDialog {
    Q_OBJECT
public:
    FitDialog(Session& s, const measure::MeasuredImpedance& measured, QWidget* parent);
    ~FitDialog() override;

    // After Accept: what to write into the design.
    const measure::FitSetup& Setup() const { return setup_; }
    const measure::FitResult& Result() const { return result_; }
    bool Running() const { return worker_.joinable(); }

    void reject() override;

private:
    void CmdFitRun_Click();
    void CmdFitCancel_Click();
    void Poll();
    void Finished();
    void ShowResult();
    void SaveChoices() const;

    Session& s_;
    const measure::MeasuredImpedance& measured_;
    measure::FitSetup setup_;
    measure::FitResult result_;
    std::unique_ptr<Design> work_;  // the design the worker fits (a copy)
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    std::atomic<bool> done_{false};
    std::atomic<int> iteration_{0};
    std::atomic<double> rms_{0};
    std::string error_;  // a setup the fit refused

    QComboBox* cboFitLayer_ = nullptr;
    std::vector<std::pair<measure::FitParam, QCheckBox*>> chk_;
    QLineEdit* txtFitBandLow_ = nullptr;
    QLineEdit* txtFitBandHigh_ = nullptr;
    QPushButton* cmdFitRun_ = nullptr;
    QPushButton* cmdFitCancel_ = nullptr;
    QPushButton* cmdFitAccept_ = nullptr;
    QPushButton* cmdFitDiscard_ = nullptr;
    QProgressBar* prgFit_ = nullptr;
    QLabel* lblFitStatus_ = nullptr;
    QTableWidget* tblFitResult_ = nullptr;
    FitOverlayView* pltFitOverlay_ = nullptr;
    QTimer* poll_ = nullptr;
};

}  // namespace quellon::ui
