// frmFreqEntry ("Frequency Scale"): display unit, frequency limits, number of calculated points
// and the design centre frequency.
#include "ui/frm_freq_entry.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <memory>

#include "model/piezo_constants.h"
#include "signal/sample_rate.h"
#include "ui/core_bridge.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

FreqEntryDialog::FreqEntryDialog(Session& s, QWidget* parent) : InputDialog(s, parent) {
    setObjectName("frmFreqEntry");
    setWindowTitle("Frequency Scale");

    // Each option passes its index into FreqUnits() for its caption and, in UnitChosen, for its
    // scale and name, so the order of the three object names must match that table.
    auto* fraUnits = new QGroupBox("Frequency units:", this);
    fraUnits->setObjectName("fraFreqUnits");
    auto* unitBox = new QHBoxLayout(fraUnits);
    const char* names[3] = {"optKHz", "optMHz", "optGHz"};
    for (int k = 0; k < 3; ++k) {
        optUnit_[k] = new QRadioButton(FreqUnits()[k].name, fraUnits);
        optUnit_[k]->setObjectName(names[k]);
        unitBox->addWidget(optUnit_[k]);
        connect(optUnit_[k], &QRadioButton::clicked, this, [this, k] { UnitChosen(k); });
    }

    auto* grid = new QGridLayout;
    // Every box gets this dialog as its event filter, so eventFilter sees the box lose focus and
    // can reformat its text.
    auto box = [&](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->installEventFilter(this);
        return e;
    };
    auto label = [&](const char* name, const char* text) {
        auto* l = new QLabel(text, this);
        if (name) l->setObjectName(name);
        return l;
    };
    txtStartFreq_ = box("txtStartFreq");
    txtStopFreq_ = box("txtStopFreq");
    txtNoPts_ = box("txtNoPts");
    txtDesFreq_ = box("txtDesFreq");
    unitLabels_[0] = label("lblStartFreqUnit", "");
    unitLabels_[1] = label("lblStopFreqUnit", "");
    unitLabels_[2] = label("lblDesFreqUnit", "");
    grid->addWidget(label("lblStartFreq", "Start frequency: "), 0, 0);
    grid->addWidget(txtStartFreq_, 0, 1);
    grid->addWidget(unitLabels_[0], 0, 2);
    grid->addWidget(label("lblStopFreq", "Stop frequency:"), 1, 0);
    grid->addWidget(txtStopFreq_, 1, 1);
    grid->addWidget(unitLabels_[1], 1, 2);
    grid->addWidget(label("lblNoPts", "Number of calculated points:"), 2, 0);
    grid->addWidget(txtNoPts_, 2, 1);
    grid->addWidget(label("lblDesFreq", "Design center frequency Fd:"), 3, 0);
    grid->addWidget(txtDesFreq_, 3, 1);
    grid->addWidget(unitLabels_[2], 3, 2);
    // Each unit label is at least as wide as "MHz  ", so a change of unit does not shift the grid.
    for (QLabel* l : unitLabels_) l->setMinimumWidth(l->fontMetrics().horizontalAdvance("MHz  "));

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdFreqOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdFreqCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* top = new QVBoxLayout(this);
    top->addWidget(fraUnits);
    top->addLayout(grid);
    top->addLayout(buttons);

    connect(ok, &QPushButton::clicked, this, [this] { cmdFreqOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Opening: the unit's option (none for another name), the texts in that unit.
    const Design& d = s.design;
    unitName_ = d.FreqUnitName;
    // A stored scale of zero or below falls back to 1E6, so the divisions below never divide by
    // zero. prevUnitScale_ starts equal to it, so the first change of unit converts from the unit
    // the texts are shown in. Example: FreqLow 2.5E6 with scale 1E6 shows "2.500".
    unitScale_ = prevUnitScale_ = d.FreqUnitScale > 0 ? d.FreqUnitScale : 1E6;
    // When the design's unit name matches none of the three table names, no option is checked, but
    // the texts are still shown in the stored scale.
    for (int k = 0; k < 3; ++k) optUnit_[k]->setChecked(d.FreqUnitName == FreqUnits()[k].name);
    txtStartFreq_->setText(Q(Format(d.FreqLow / unitScale_, "#0.000")));
    txtStopFreq_->setText(Q(Format(d.FreqHigh / unitScale_, "#0.000")));
    txtDesFreq_->setText(Q(Format(d.DesignFreq / unitScale_, "#0.000")));
    txtNoPts_->setText(QString::number(d.NumFreqPoints));
    for (QLabel* l : unitLabels_) l->setText(Q(unitName_));

    // Connected after loading: the first change is the user's. No preview is drawn while typing:
    // a new grid changes the time record too, which the plot shows only after OK.
    connect(txtStartFreq_, &QLineEdit::textEdited, this,
            [this] { FieldChanged(txtStartFreq_, FreqField::Start); });
    connect(txtStopFreq_, &QLineEdit::textEdited, this,
            [this] { FieldChanged(txtStopFreq_, FreqField::Stop); });
    connect(txtNoPts_, &QLineEdit::textEdited, this, [this] { FieldChanged(txtNoPts_, FreqField::Points); });
    connect(txtDesFreq_, &QLineEdit::textEdited, this,
            [this] { FieldChanged(txtDesFreq_, FreqField::DesignFreq); });
}

void FreqEntryDialog::FieldChanged(QLineEdit* box, FreqField f) {
    // FreqFieldOnChange returns a text only when the typed text has to be replaced. Otherwise the
    // box keeps what the user typed. setText does not emit textEdited, so the rewrite does not
    // come back here.
    if (auto text = FreqFieldOnChange(f, box->text().toStdString())) box->setText(Q(*text));
}

bool FreqEntryDialog::eventFilter(QObject* watched, QEvent* event) {
    // Only focus-out is handled. The left box's text is replaced by FreqFieldOnLeave's result, and
    // the event still goes on to the base filter, so focus handling carries on as usual.
    if (event->type() == QEvent::FocusOut) {
        const std::pair<QLineEdit*, FreqField> fields[] = {{txtStartFreq_, FreqField::Start},
                                                           {txtStopFreq_, FreqField::Stop},
                                                           {txtNoPts_, FreqField::Points},
                                                           {txtDesFreq_, FreqField::DesignFreq}};
        for (auto [box, f] : fields)
            if (watched == box) box->setText(Q(FreqFieldOnLeave(f, box->text().toStdString())));
    }
    return InputDialog::eventFilter(watched, event);
}

void FreqEntryDialog::UnitChosen(int k) {
    // The old scale is kept before it is overwritten, because FreqTextInUnit converts each text
    // from the old scale to the new one.
    prevUnitScale_ = unitScale_;
    unitScale_ = FreqUnits()[k].scale;
    unitName_ = FreqUnits()[k].name;
    // The point count has no unit, so it is left out of the conversion.
    for (QLineEdit* e : {txtStartFreq_, txtStopFreq_, txtDesFreq_})
        e->setText(Q(FreqTextInUnit(e->text().toStdString(), prevUnitScale_, unitScale_)));
    for (QLabel* l : unitLabels_) l->setText(Q(unitName_));
}

// The unit and the raw texts are bundled unparsed, so OK and ApplyTo hand ApplyFreqEntry the same
// entry.
FreqEntry FreqEntryDialog::Entry() const {
    return FreqEntry{unitName_,
                     unitScale_,
                     txtStartFreq_->text().toStdString(),
                     txtStopFreq_->text().toStdString(),
                     txtNoPts_->text().toStdString(),
                     txtDesFreq_->text().toStdString()};
}

void FreqEntryDialog::ApplyTo(Design& d) const {
    // The results are discarded because ApplyTo shows no message. PiezoLayers runs only when
    // PiezoConstants succeeds.
    static_cast<void>(ApplyFreqEntry(d, Entry()));
    if (PiezoConstants(s_.host, d)) static_cast<void>(PiezoLayers(s_.host, d));
}

void FreqEntryDialog::cmdFreqOK_Click() {
    // The new values are applied to a copy: when they make no grid, or the piezoelectric
    // constants cannot be built, the error is reported and the dialog stays open.
    auto next = std::make_unique<Design>(s_.design);
    FreqEntryOutcome outcome;
    // When Trapped reports a failure, the dialog stays open and nothing has been written to the
    // session.
    if (!Trapped(s_.host, "cmdFreqOK_Click", "frmFreqEntry",
                 [&] { outcome = ApplyFreqEntry(*next, Entry()); }))
        return;
    // A raised stop frequency is only reported; it does not stop the OK.
    if (outcome.stopRaised) s_.host.MsgBox(StopRaisedText(*next), 48, "Error in Frequency Entry");
    // Either step failing returns before the session's design is replaced.
    if (!PiezoConstants(s_.host, *next) || !PiezoLayers(s_.host, *next)) return;
    // The copy replaces the session's design only after every step on it has succeeded.
    s_.design = std::move(*next);
    // SampleRate runs on the session after the new design is in place; its result is not used
    // here.
    static_cast<void>(SampleRate(s_));
    // The plot windows follow the new range.
    s_.plot.FreqAuto = kTrue;
    s_.plot.TimeAuto = kTrue;
    // Settings are written before accept closes the dialog.
    core::WriteSettings(s_);
    accept();
}

}  // namespace quellon::ui
