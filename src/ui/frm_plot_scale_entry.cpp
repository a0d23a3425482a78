// frmPlotScaleEntry ("Plot Scale Entry"): automatic or manual amplitude, frequency and time
// ranges of the current plot, and the parameters of the automatic rules.
#include "ui/frm_plot_scale_entry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "plot/axis_scaling.h"
#include "plot/catalogue.h"
#include "plot/fit_response.h"
#include "plot/scale_entry.h"
#include "ui/core_bridge.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::ui {

namespace {
// Converts a standard string to a QString, reading its bytes as UTF-8; every text the dialog shows
// goes through it.
QString Q(const std::string& s) { return QString::fromStdString(s); }
// Module name handed to Trapped with the handler name when the OK step is run.
constexpr const char* kModule = "frmPlotScaleEntry";
}  // namespace

// before_ is a copy of the session's plot state taken when the dialog opens. The option handlers
// below write s_.plot directly, so the plot already reflects a choice before OK; reject puts this
// copy back.
PlotScaleEntryDialog::PlotScaleEntryDialog(Session& s, QWidget* parent)
    : QDialog(parent), s_(s), before_(std::make_unique<PlotState>(s.plot)) {
    setObjectName("frmPlotScaleEntry");
    setWindowTitle("Plot Scale Entry");

    // Every number box is capped at the width of a thirteen-character number, so the grid columns
    // keep one size whatever text is loaded.
    auto box = [](QWidget* parent, const char* name) {
        auto* e = new QLineEdit(parent);
        e->setObjectName(name);
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance("000000.000000"));
        return e;
    };
    auto label = [](QWidget* parent, const char* name, const char* text) {
        auto* l = new QLabel(text, parent);
        if (name) l->setObjectName(name);
        return l;
    };
    // Builds the Auto/Manual pair for one frame and hands both buttons back through the reference
    // parameters. Since they share a parent, Qt makes them mutually exclusive.
    auto options = [](QWidget* parent, const char* autoName, const char* manualName, QRadioButton*& a,
                      QRadioButton*& m) {
        a = new QRadioButton("Auto", parent);
        a->setObjectName(autoName);
        m = new QRadioButton("Manual", parent);
        m->setObjectName(manualName);
        auto* row = new QHBoxLayout;
        row->addWidget(a);
        row->addWidget(m);
        row->addStretch();
        return row;
    };

    // The three frames share one place; the buttons above them choose the one shown.
    auto* showRow = new QHBoxLayout;
    // The three caption and name arrays are indexed by the same k as cmdShow_ and frames_: 0
    // amplitude, 1 frequency, 2 time.
    const char* showCaptions[3] = {"Amplitude", "Frequency", "Time"};
    const char* frameNames[3] = {"FrameAmp", "FrameFreq", "FrameTime"};
    const char* innerCaptions[3] = {"Amplitude scale", "Frequency window", "Time window"};
    QGroupBox* inner[3] = {};
    auto* stack = new QGridLayout;
    for (int k = 0; k < 3; ++k) {
        cmdShow_[k] = new QPushButton(showCaptions[k], this);
        cmdShow_[k]->setObjectName(QString("CmdShow_%1").arg(k));
        // Auto-default is turned off here so that Enter in a number box triggers OK, the only
        // default button, instead of a frame button.
        cmdShow_[k]->setAutoDefault(false);
        showRow->addWidget(cmdShow_[k]);
        connect(cmdShow_[k], &QPushButton::clicked, this, [this, k] { ShowFrame(k); });
        frames_[k] = new QGroupBox(showCaptions[k], this);
        frames_[k]->setObjectName(frameNames[k]);
        inner[k] = new QGroupBox(innerCaptions[k], frames_[k]);
        inner[k]->setObjectName(QString(frameNames[k]) + "Inner");
        (new QVBoxLayout(frames_[k]))->addWidget(inner[k]);
        // All three frames go into cell (0,0) of one grid, so they overlap; ShowFrame makes one
        // visible at a time.
        stack->addWidget(frames_[k], 0, 0);
    }

    // Amplitude
    {
        QGroupBox* f = inner[0];
        auto* v = new QVBoxLayout(f);
        v->addLayout(options(f, "optAmplAuto", "optAmplManual", optAmplAuto_, optAmplManual_));
        auto* g = new QGridLayout;
        g->addWidget(label(f, "lblMax", "Max"), 0, 1);
        g->addWidget(label(f, "lblMin", "Min"), 0, 2);
        g->addWidget(label(f, "lblUnits", "Units"), 0, 3);
        lblLeftAxis_ = label(f, "lblLeftAxis", "Left scale");
        lblRightAxis_ = label(f, "lblRightAxis", "Right scale");
        txtLeftMax_ = box(f, "txtLeftMax");
        txtLeftMin_ = box(f, "txtLeftMin");
        txtRightMax_ = box(f, "txtRightMax");
        txtRightMin_ = box(f, "txtRightMin");
        strLeftUnit_ = label(f, "strLeftUnit", "");
        strRightUnit_ = label(f, "strRightUnit", "");
        // The minimum widths are sized to the longest expected caption and unit. The labels are
        // filled later from plot state, and this keeps the boxes from shifting when those texts
        // change.
        for (QLabel* l : {lblLeftAxis_, lblRightAxis_})
            l->setMinimumWidth(l->fontMetrics().horizontalAdvance("Right scale  "));
        for (QLabel* l : {strLeftUnit_, strRightUnit_})
            l->setMinimumWidth(l->fontMetrics().horizontalAdvance("dB V/MPa  "));
        g->addWidget(lblLeftAxis_, 1, 0);
        g->addWidget(txtLeftMax_, 1, 1);
        g->addWidget(txtLeftMin_, 1, 2);
        g->addWidget(strLeftUnit_, 1, 3);
        g->addWidget(lblRightAxis_, 2, 0);
        g->addWidget(txtRightMax_, 2, 1);
        g->addWidget(txtRightMin_, 2, 2);
        g->addWidget(strRightUnit_, 2, 3);
        v->addLayout(g);
        auto* rows = new QGridLayout;
        lblLogRng_ = label(f, "lblLogRng", "Log range:");
        txtLogRng_ = box(f, "txtLogRng");
        lblLogRngUnit_ = label(f, "lblLogRngUnit", "dB");
        rows->addWidget(lblLogRng_, 0, 0);
        rows->addWidget(txtLogRng_, 0, 1);
        rows->addWidget(lblLogRngUnit_, 0, 2);
        txtAmplWindow_ = box(f, "txtAmplWindow");
        rows->addWidget(label(f, "lblAmplWindow", "Autoscale on:"), 1, 0);
        rows->addWidget(txtAmplWindow_, 1, 1);
        rows->addWidget(label(f, "lblAmplWindowUnit", "% of span"), 1, 2);
        rows->setColumnStretch(3, 1);
        v->addLayout(rows);
        // QRadioButton::clicked fires only on user action, not on the setChecked calls further
        // down, so loading the dialog never runs these handlers.
        connect(optAmplAuto_, &QRadioButton::clicked, this, [this] { AmplChosen(true); });
        connect(optAmplManual_, &QRadioButton::clicked, this, [this] { AmplChosen(false); });
    }
    // Frequency
    {
        QGroupBox* f = inner[1];
        auto* v = new QVBoxLayout(f);
        v->addLayout(options(f, "optFreqAuto", "optFreqManual", optFreqAuto_, optFreqManual_));
        auto* g = new QGridLayout;
        g->addWidget(label(f, "lblFreqLimits", "Limits"), 0, 3);
        txtFreqLower_ = box(f, "txtFreqLower");
        txtFreqUpper_ = box(f, "txtFreqUpper");
        lblFreqUnit_ = label(f, "lblFreqUnit", "");
        lblFreqUnit2_ = label(f, "lblFreqUnit2", "");
        lblStartFreqLimit_ = label(f, "lblStartFreqLimit", "");
        lblStopFreqLimit_ = label(f, "lblStopFreqLimit", "");
        g->addWidget(label(f, "lblFreqStart", "Start"), 1, 0);
        g->addWidget(txtFreqLower_, 1, 1);
        g->addWidget(lblFreqUnit_, 1, 2);
        g->addWidget(lblStartFreqLimit_, 1, 3);
        g->addWidget(label(f, "lblFreqStop", "Stop"), 2, 0);
        g->addWidget(txtFreqUpper_, 2, 1);
        g->addWidget(lblFreqUnit2_, 2, 2);
        g->addWidget(lblStopFreqLimit_, 2, 3);
        v->addLayout(g);
        v->addStretch();
        connect(optFreqAuto_, &QRadioButton::clicked, this, [this] { FreqChosen(true); });
        connect(optFreqManual_, &QRadioButton::clicked, this, [this] { FreqChosen(false); });
    }
    // Time
    {
        QGroupBox* f = inner[2];
        auto* v = new QVBoxLayout(f);
        v->addLayout(options(f, "optTimeAuto", "optTimeManual", optTimeAuto_, optTimeManual_));
        auto* g = new QGridLayout;
        g->addWidget(label(f, "lblTimeLimits", "Limit"), 0, 3);
        txtTimeLower_ = box(f, "txtTimeLower");
        txtTimeUpper_ = box(f, "txtTimeUpper");
        lblTimeUnit_ = label(f, "lblTimeUnit", "");
        lblTimeUnit2_ = label(f, "lblTimeUnit2", "");
        lblStopTimeLimit_ = label(f, "lblStopTimeLimit", "");
        g->addWidget(label(f, "lblTimeStart", "Start"), 1, 0);
        g->addWidget(txtTimeLower_, 1, 1);
        g->addWidget(lblTimeUnit_, 1, 2);
        g->addWidget(label(f, "lblTimeStop", "Stop"), 2, 0);
        g->addWidget(txtTimeUpper_, 2, 1);
        g->addWidget(lblTimeUnit2_, 2, 2);
        g->addWidget(lblStopTimeLimit_, 2, 3);
        txtTWindow_ = box(f, "txtTWindow");
        g->addWidget(label(f, "lblTWindow", "Auto window:"), 3, 0);
        g->addWidget(txtTWindow_, 3, 1);
        // The unit label spans columns 2 and 3, because this row has no limit label.
        g->addWidget(label(f, "lblTWindowUnit", "% of record"), 3, 2, 1, 2);
        v->addLayout(g);
        auto* fit = new QPushButton("Fit to Response", f);
        fit->setObjectName("cmdFitToResponse");
        fit->setAutoDefault(false);
        fit->setToolTip(
            "A manual window from the start of the response to where its envelope has fallen below "
            "the log range");
        auto* fitRow = new QHBoxLayout;
        fitRow->addWidget(fit);
        fitRow->addStretch();
        v->addLayout(fitRow);
        v->addStretch();
        connect(optTimeAuto_, &QRadioButton::clicked, this, [this] { TimeChosen(true); });
        connect(optTimeManual_, &QRadioButton::clicked, this, [this] { TimeChosen(false); });
        connect(fit, &QPushButton::clicked, this, [this] { cmdFitToResponse_Click(); });
    }

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdPlotScaleOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdPlotScaleCancel");
    cancel->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    connect(ok, &QPushButton::clicked, this, [this] { cmdPlotScaleOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* top = new QVBoxLayout(this);
    top->addLayout(showRow);
    top->addLayout(stack);
    top->addLayout(buttons);

    // Opening: the Auto options, the texts, the frame of the amplitude; the x frame of the plot's
    // kind is the one offered.
    const PlotState& p = s.plot;
    // Both buttons of each pair are set explicitly from the stored flag; IsTrue turns the flag
    // into a bool.
    optAmplAuto_->setChecked(IsTrue(p.AmplAuto));
    optAmplManual_->setChecked(!IsTrue(p.AmplAuto));
    optFreqAuto_->setChecked(IsTrue(p.FreqAuto));
    optFreqManual_->setChecked(!IsTrue(p.FreqAuto));
    optTimeAuto_->setChecked(IsTrue(p.TimeAuto));
    optTimeManual_->setChecked(!IsTrue(p.TimeAuto));
    // The amplitude texts are filled before the window and log range boxes. ShowFrequency and
    // ShowTime then load their texts whether or not those frames can be shown.
    ShowAmplitude();
    txtAmplWindow_->setText(Q(GeneralSingle(p.AmplWindowPct)));
    txtLogRng_->setText(Q(GeneralNumber(p.LogRange)));
    ShowFrequency();
    ShowTime();
    txtTWindow_->setText(Q(GeneralSingle(p.TimeWindowPct)));
    // Only one x frame is offered. Time plots enable Time and disable Frequency, and every other
    // plot does the reverse. Amplitude stays enabled and is the frame shown first.
    const bool time = IsTimePlot(p.PlotNo);
    cmdShow_[1]->setEnabled(!time);
    cmdShow_[2]->setEnabled(time);
    // EnableBoxes reads the Auto flags in s_.plot, not the radio buttons, so the enabling always
    // follows the stored state.
    EnableBoxes();
    ShowFrame(0);
}

PlotScaleEntryDialog::~PlotScaleEntryDialog() = default;

// Any k outside 0..2 hides all three frames.
void PlotScaleEntryDialog::ShowFrame(int k) {
    for (int i = 0; i < 3; ++i) frames_[i]->setVisible(i == k);
}

// Copies the stored amplitude texts into the boxes. Each unit label is the axis prefix joined to
// the unit. The right-axis row is shown only when a second trace exists, and the log range only on
// a log scale.
void PlotScaleEntryDialog::ShowAmplitude() {
    const PlotState& p = s_.plot;
    txtLeftMax_->setText(Q(p.Y1MaxText));
    txtLeftMin_->setText(Q(p.Y1MinText));
    txtRightMax_->setText(Q(p.Y2MaxText));
    txtRightMin_->setText(Q(p.Y2MinText));
    lblLeftAxis_->setText(Q(p.LeftName));
    lblRightAxis_->setText(Q(p.RightName));
    strLeftUnit_->setText(Q(p.Y1Prefix + p.LeftUnit));
    strRightUnit_->setText(Q(p.Y2Prefix + p.RightUnit));
    const bool second = IsTrue(p.SecondTrace);
    for (QWidget* w :
         std::initializer_list<QWidget*>{lblRightAxis_, txtRightMax_, txtRightMin_, strRightUnit_})
        w->setVisible(second);
    const bool log = IsTrue(p.LogScale);
    for (QWidget* w : std::initializer_list<QWidget*>{lblLogRng_, txtLogRng_, lblLogRngUnit_})
        w->setVisible(log);
}

// The unit comes from the design and the limit labels from the signal settings. The start and stop
// texts come from the plot state.
void PlotScaleEntryDialog::ShowFrequency() {
    const PlotState& p = s_.plot;
    txtFreqLower_->setText(Q(p.FStartText));
    txtFreqUpper_->setText(Q(p.FStopText));
    lblFreqUnit_->setText(Q(s_.design.FreqUnitName));
    lblFreqUnit2_->setText(Q(s_.design.FreqUnitName));
    lblStartFreqLimit_->setText(Q(s_.sig.FreqLowText));
    lblStopFreqLimit_->setText(Q(s_.sig.FreqHighText));
}

void PlotScaleEntryDialog::ShowTime() {
    const PlotState& p = s_.plot;
    txtTimeLower_->setText(Q(p.TStartText));
    txtTimeUpper_->setText(Q(p.TStopText));
    lblTimeUnit_->setText(Q(p.TimeUnitName));
    lblTimeUnit2_->setText(Q(p.TimeUnitName));
    lblStopTimeLimit_->setText(Q(p.TMaxText));
}

// In Auto mode the min/max boxes are disabled and the boxes that set the automatic rule are
// enabled; Manual is the reverse. The log range counts as an automatic-rule parameter, so it is
// disabled under manual amplitude even when it is visible.
void PlotScaleEntryDialog::EnableBoxes() {
    const PlotState& p = s_.plot;
    const bool ampl = IsTrue(p.AmplAuto);
    for (QLineEdit* e : {txtLeftMax_, txtLeftMin_, txtRightMax_, txtRightMin_}) e->setEnabled(!ampl);
    txtAmplWindow_->setEnabled(ampl);
    for (QWidget* w : std::initializer_list<QWidget*>{lblLogRng_, txtLogRng_, lblLogRngUnit_})
        w->setEnabled(ampl);
    for (QLineEdit* e : {txtFreqLower_, txtFreqUpper_}) e->setEnabled(!IsTrue(p.FreqAuto));
    for (QLineEdit* e : {txtTimeLower_, txtTimeUpper_}) e->setEnabled(!IsTrue(p.TimeAuto));
    txtTWindow_->setEnabled(IsTrue(p.TimeAuto));
}

// Stores the choice first, because GetAmplScale and the later EnableBoxes read s_.plot. Only Auto
// recomputes the scale and labels and reloads the boxes. Manual leaves the current texts in place
// as the starting values.
void PlotScaleEntryDialog::AmplChosen(bool automatic) {
    s_.plot.AmplAuto = ToFlag(automatic);
    if (automatic) {
        GetAmplScale(s_, s_.plot.PlotData, kTrue);
        GetAmplLabels(s_, s_.plot.PlotNo);
        ShowAmplitude();
    }
    EnableBoxes();
}

// Same pattern as AmplChosen: the frequency range is recomputed and redisplayed only when Auto is
// chosen.
void PlotScaleEntryDialog::FreqChosen(bool automatic) {
    s_.plot.FreqAuto = ToFlag(automatic);
    if (automatic) {
        GetPlotFreqTimeScale(s_);
        ShowFrequency();
    }
    EnableBoxes();
}

// Unlike the other two handlers, this one calls GetPlotFreqTimeScale for both choices. The boxes
// and window percentage are reloaded only on Auto.
void PlotScaleEntryDialog::TimeChosen(bool automatic) {
    s_.plot.TimeAuto = ToFlag(automatic);
    GetPlotFreqTimeScale(s_);
    if (automatic) {
        ShowTime();
        txtTWindow_->setText(Q(GeneralSingle(s_.plot.TimeWindowPct)));
    }
    EnableBoxes();
}

// Returns at once when the fit reports failure, leaving the radio buttons and boxes as they were.
void PlotScaleEntryDialog::cmdFitToResponse_Click() {
    if (!FitTimeWindowToResponse(s_)) return;
    GetPlotFreqTimeScale(s_);
    // setChecked does not emit clicked, so TimeChosen is not run here. The boxes are enabled by
    // EnableBoxes from whatever TimeAuto value the fit left in s_.plot.
    optTimeManual_->setChecked(true);
    ShowTime();
    EnableBoxes();
}

// The eleven box texts are passed raw, in the aggregate order of PlotScaleEntry, so reordering
// either side swaps fields. ApplyPlotScaleEntry does the parsing and checking.
void PlotScaleEntryDialog::cmdPlotScaleOK_Click() {
    const PlotScaleEntry e{txtLeftMax_->text().toStdString(),   txtLeftMin_->text().toStdString(),
                           txtRightMax_->text().toStdString(),  txtRightMin_->text().toStdString(),
                           txtLogRng_->text().toStdString(),    txtAmplWindow_->text().toStdString(),
                           txtFreqLower_->text().toStdString(), txtFreqUpper_->text().toStdString(),
                           txtTimeLower_->text().toStdString(), txtTimeUpper_->text().toStdString(),
                           txtTWindow_->text().toStdString()};
    // When Trapped reports failure, the dialog stays open and before_ is kept, so Cancel still
    // restores the opening state.
    if (!Trapped(s_.host, "cmdPlotScaleOK_Click", kModule, [&] { ApplyPlotScaleEntry(s_, e); })) return;
    core::WriteSettings(s_);
    // Dropping the snapshot before accept marks the applied state as the one to keep.
    before_.reset();
    accept();
}

// QDialog routes Cancel, Escape and the window's close through reject, so every non-OK exit
// restores the state from opening. The snapshot is moved back and then reset, so a second call
// finds no snapshot and does nothing.
void PlotScaleEntryDialog::reject() {
    if (before_) s_.plot = std::move(*before_);
    before_.reset();
    QDialog::reject();
}

}  // namespace quellon::ui
