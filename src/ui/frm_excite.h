// frmExcite: the excitation waveform that drives the excitation responses (none, a calculated
// tone burst, or a waveform file), with a live preview drawn by the plot renderer.
#pragma once

#include <QDialog>
#include <QWidget>
#include <memory>
#include <vector>

#include "model/session.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace quellon {
class PainterSurface;
}

namespace quellon::ui {

// picExcite: a raster PainterSurface the size of the widget, drawn by ExcitePreviewOn.
class ExcitePreview : public QWidget {
    Q_OBJECT
public:
    explicit ExcitePreview(QWidget* parent);
    ~ExcitePreview() override;
    // Draws ExciteTemp(0..last); last < 1 leaves the picture blank.
    void Show(const std::vector<double>& wfm, int32_t last);
    void Blank() { Show({}, -1); }
    const QImage& image();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void Draw();
    std::unique_ptr<PainterSurface> surface_;
    const std::vector<double>* wfm_ = nullptr;
    int32_t last_ = -1;
};

class ExciteDialog : public QDialog {
    Q_OBJECT
public:
    ExciteDialog(Session& s, QWidget* parent);
    ~ExciteDialog() override;
    // True after OK when the design's excitation differs from what it was when the dialog opened.
    bool Changed() const { return changed_; }

private:
    void SourceClicked(int16_t source);
    void ShapeClicked(int index);
    void TextChanged(QLineEdit* box);
    void cmdOpenExciteFile_Click();
    void cmdExciteOK_Click();
    void PreviewExcite();
    void ShowFileLabels();
    void SelectSource(int16_t source);  // the option, without running its click step
    int32_t PointsFromBox() const;

    Session& s_;
    bool loading_ = true;
    bool changed_ = false;
    bool fileLoaded_ = false;     // a file's waveform is in the working values
    int16_t previousSource_ = 0;  // the source selected before the last click
    QRadioButton* optXwfmSource_[3] = {};
    QRadioButton* optSineSquare_[2] = {};
    QPushButton* cmdOpenExciteFile_ = nullptr;
    QGroupBox* fraToneBurst_ = nullptr;
    QGroupBox* fraExciteFileParas_ = nullptr;
    QLineEdit* txtExciteFreq_ = nullptr;
    QLineEdit* txtExciteCycles_ = nullptr;
    QLineEdit* txtExciteDelay_ = nullptr;
    QLineEdit* txtExcitePhase_ = nullptr;
    QLineEdit* txtExcitePoints_ = nullptr;
    QLabel* lblExFreq_ = nullptr;
    QLabel* lblExDelay_ = nullptr;
    QLabel* lblExciteFileName_ = nullptr;
    QLabel* lblExciteLength_ = nullptr;
    QLabel* lblExciteFileHeader_ = nullptr;
    QLabel* lblFsample_ = nullptr;
    QLabel* lblTimePts_ = nullptr;
    QLabel* lblXPreview_ = nullptr;
    ExcitePreview* picExcite_ = nullptr;
};

}  // namespace quellon::ui
