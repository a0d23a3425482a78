// frmInputList ("Quellon Input Parameters"): the text form of the input report in a text box,
// at the details level chosen with the Full and Partial options.
#pragma once

#include <QDialog>

#include "model/session.h"

class QGroupBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace quellon::ui {

class FrmInputList : public QDialog {
    Q_OBJECT
public:
    FrmInputList(Session& s, QWidget* parent);

    // Fills the text box with ParasToClipboard at the current details level.
    void Fill();
    // The text as ParasToClipboard built it (CR LF line ends); the box shows it with plain line ends.
    const std::string& Text() const { return text_; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void Layout();
    void OptDetails_Click(int index);

    Session& s_;
    std::string text_;
    QPlainTextEdit* txtInputList_ = nullptr;
    QGroupBox* fraDetails_ = nullptr;
    QRadioButton* optDetails_[2] = {};
    QPushButton* cmdInputListOK_ = nullptr;
};

}  // namespace quellon::ui
