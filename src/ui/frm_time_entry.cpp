// frmTimeEntry ("Time Window Points"): the size of the inverse transform, with the sample rate and
// time window it gives.
#include "ui/frm_time_entry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/design_validity.h"
#include "plot/scale_entry.h"
#include "signal/sample_rate.h"
#include "ui/core_bridge.h"
#include "util/error.h"

namespace quellon::ui {

// Copies the plot's time unit name and scale before any widget exists, so that reject can write
// them back when the dialog is cancelled.
TimeEntryDialog::TimeEntryDialog(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmTimeEntry");
    setWindowTitle("Time Window Points");
    timeUnitName_ = s.plot.TimeUnitName;
    timeUnitScale_ = s.plot.TimeUnitScale;

    auto* fraSize = new QGroupBox("Size of Inverse Fast Fourier Transform", this);
    fraSize->setObjectName("fraPoints");
    auto* sizeGrid = new QGridLayout(fraSize);
    // Nine radio buttons, three per row: k / 3 gives the row and k % 3 the column, so index 4
    // lands in row 1, column 1. Each click passes its index k to SizeChosen, which changes only
    // the pending size and the labels.
    for (int k = 0; k < 9; ++k) {
        optPoints_[k] = new QRadioButton(QString::number(TimeRecord::kSizes[k]), fraSize);
        optPoints_[k]->setObjectName(QString("optPoints_%1").arg(k));
        sizeGrid->addWidget(optPoints_[k], k / 3, k % 3);
        connect(optPoints_[k], &QRadioButton::clicked, this, [this, k] { SizeChosen(k); });
    }

    auto* fraParams = new QGroupBox("Related parameters", this);
    fraParams->setObjectName("fraRelated");
    auto* paramBox = new QVBoxLayout(fraParams);
    auto label = [&](const char* name) {
        auto* l = new QLabel(fraParams);
        l->setObjectName(name);
        paramBox->addWidget(l);
        return l;
    };
    lblStartFreq_ = label("lblStartFreq");
    lblStopFreq_ = label("lblStopFreq");
    lblSampleRate_ = label("lblSampleRate");
    lblTMax_ = label("lblTMax");
    // The label's minimum width comes from a sample text, so the layout keeps its width when the
    // label's text changes from one size to another.
    lblSampleRate_->setMinimumWidth(
        lblSampleRate_->fontMetrics().horizontalAdvance("Waveform sample rate 000.000 MHz  "));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("CmdTimeOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("CmdTimeCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* body = new QHBoxLayout;
    body->addWidget(fraSize);
    body->addWidget(fraParams);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body);
    top->addLayout(buttons);
    // OK goes through CmdTimeOK_Click, which stores the size. Cancel calls reject, which this
    // class overrides to put the time unit back.
    connect(ok, &QPushButton::clicked, this, [this] { CmdTimeOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: the stored size (512 for a size that is none of the nine), and only the sizes that
    // hold the grid without aliasing may be chosen.
    const Design& d = s.design;
    // TimeOptionIndex is negative for a size outside the nine choices. The dialog then starts at
    // 512 and writes 512 into the session's design at once, before either OK or Cancel.
    size_ = TimeOptionIndex(d.NumTimePoints) >= 0 ? d.NumTimePoints : 512;
    // d refers to s.design, so after this line d.NumTimePoints equals size_ and the loop below
    // sees the corrected value.
    if (size_ != d.NumTimePoints) s.design.NumTimePoints = size_;
    for (int k = 0; k < 9; ++k) {
        optPoints_[k]->setEnabled(TimeSizeEnabled(d, TimeRecord::kSizes[k]));
        // The check mark follows size_ whatever TimeSizeEnabled says, so the checked button can be
        // one that is disabled.
        optPoints_[k]->setChecked(TimeRecord::kSizes[k] == size_);
    }
    ShowParameters();
}

// k indexes TimeRecord::kSizes. The design is untouched until OK, so the labels show what the
// pending size would give.
void TimeEntryDialog::SizeChosen(int k) {
    size_ = TimeRecord::kSizes[k];
    ShowParameters();
}

void TimeEntryDialog::ShowParameters() {
    // The four labels are filled from TimeRelatedParameters for the pending size_ against the
    // session. The update runs inside Trapped, under this method's and form's names.
    Trapped(s_.host, "ShowParameters", "frmTimeEntry", [&] {
        const TimeParameters t = TimeRelatedParameters(s_, size_);
        lblStartFreq_->setText(QString::fromStdString(t.startFreq));
        lblStopFreq_->setText(QString::fromStdString(t.stopFreq));
        lblSampleRate_->setText(QString::fromStdString(t.sampleRate));
        lblTMax_->setText(QString::fromStdString(t.tMax));
    });
}

// Only the time unit is restored before the base reject closes the dialog. A size of 512 written
// by the constructor stays in the design.
void TimeEntryDialog::reject() {
    s_.plot.TimeUnitName = timeUnitName_;
    s_.plot.TimeUnitScale = timeUnitScale_;
    QDialog::reject();
}

void TimeEntryDialog::CmdTimeOK_Click() {
    // This is computed before the store, so it compares the design's previous size with the chosen
    // one. Choosing the size that is already stored leaves Changed false.
    changed_ = s_.design.NumTimePoints != size_;
    s_.design.NumTimePoints = size_;
    // The result is discarded. The call comes after the new size is stored and before the settings
    // are written.
    static_cast<void>(SampleRate(s_));
    core::WriteSettings(s_);
    accept();
}

}  // namespace quellon::ui
