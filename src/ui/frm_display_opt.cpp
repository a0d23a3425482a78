// frmDisplayOpt: how the phase of transfer functions is shown, the attenuation in the load medium,
// the text window's font size, and the grid lines of the plot.
#include "ui/frm_display_opt.h"

#include <algorithm>
#include <cmath>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include "model/settings_file.h"
#include "util/format.h"

namespace quellon::ui {

namespace {
QString Q(const std::string& s) { return QString::fromStdString(s); }
}  // namespace

// Only a stored bool, or text that is exactly "true", turns the grid lines on. A missing key, or
// text such as "1" or "yes", gives false.
bool GridLinesSetting() {
    // Anything but a clear true (a damaged or foreign value) keeps the default picture.
    const QVariant v = QSettings().value(kGridLinesKey, false);
    return v.typeId() == QMetaType::Bool ? v.toBool() : v.toString() == "true";
}

// The phase and font choices write to the session as soon as they are clicked, so they are
// snapshotted here for reject to restore. The attenuation values and grid lines are only read from
// the widgets at OK.
DisplayOptDialog::DisplayOptDialog(Session& s, std::function<void()> applyFont, QWidget* parent)
    : QDialog(parent), s_(s), applyFont_(std::move(applyFont)) {
    setObjectName("frmDisplayOpt");
    setWindowTitle("Display Options");
    PlotState& p = s_.plot;
    const Design& d = s_.design;
    // The radio clicks below change p.PhaseMode and p.TitleFontIndex at once. These copies are
    // what reject puts back on Cancel or close.
    phaseAtOpen_ = p.PhaseMode;
    fontAtOpen_ = p.TitleFontIndex;

    auto* views = new QHBoxLayout;
    const char* viewCaptions[] = {"Phase", "Attenuation", "Fonts"};
    // The three view buttons act as tabs. Being auto-exclusive, only one stays checked, and each
    // click shows its frame through ShowFrame.
    for (int i = 0; i < 3; ++i) {
        CmdView_[i] = new QPushButton(viewCaptions[i], this);
        CmdView_[i]->setObjectName(QString("CmdView_%1").arg(i));
        CmdView_[i]->setCheckable(true);
        CmdView_[i]->setAutoExclusive(true);
        views->addWidget(CmdView_[i]);
        connect(CmdView_[i], &QPushButton::clicked, this, [this, i] { ShowFrame(i); });
    }
    views->addStretch();

    // Phase
    frames_[0] = new QGroupBox("Phase", this);
    frames_[0]->setObjectName("FramePhase");
    auto* phaseInner = new QGroupBox("Transfer function phase or delay plots", frames_[0]);
    phaseInner->setObjectName("fraPhaseMode");
    auto* phaseBox = new QVBoxLayout(phaseInner);
    const char* phases[] = {"Phase ( +/- 180 degree window)", "Unwrapped phase", "Delay ( -phase slope)"};
    for (int i = 0; i < 3; ++i) {
        optPhase_[i] = new QRadioButton(phases[i], phaseInner);
        optPhase_[i]->setObjectName(QString("optPhase_%1").arg(i));
        phaseBox->addWidget(optPhase_[i]);
        // The phase mode takes effect on click, not at OK: button i stores mode i (0, 1 or 2).
        connect(optPhase_[i], &QRadioButton::clicked, this, [this, i] { s_.plot.PhaseMode = static_cast<int16_t>(i); });
    }
    (new QVBoxLayout(frames_[0]))->addWidget(phaseInner);

    // Attenuation
    frames_[1] = new QGroupBox("Attenuation", this);
    frames_[1]->setObjectName("FrameAttin");
    chkAttenEnable_ = new QCheckBox("Enable attenuation in load medium", frames_[1]);
    chkAttenEnable_->setObjectName("chkAttenEnable");
    auto* paras = new QGroupBox("Attenuation parameters:", frames_[1]);
    paras->setObjectName("fraAttenParas");
    auto* grid = new QGridLayout(paras);
    // Builds one caption, edit box and unit label in grid row r. unitOut hands back the unit label
    // when its text must be set later, as the frequency unit is at load.
    auto row = [&](int r, const char* caption, const char* name, const char* unit, QLabel** unitOut) {
        auto* e = new QLineEdit(paras);
        e->setObjectName(name);
        e->setMaximumWidth(100);
        grid->addWidget(new QLabel(caption, paras), r, 0);
        grid->addWidget(e, r, 1);
        auto* u = new QLabel(unit, paras);
        grid->addWidget(u, r, 2);
        if (unitOut) *unitOut = u;
        return e;
    };
    txtAttenLength_ = row(0, "One-way path length L", "txtAttenLength", "cm", nullptr);
    txtAttenRate_ = row(1, "Attenuation rate A", "txtAttenRate", "dB/cm", nullptr);
    // The frequency unit is left blank here and set from the design's FreqUnitName at load.
    txtAttenFreq_ = row(2, "Frequency Fo", "txtAttenFreq", "", &lblAttenFreq_);
    lblAttenFreq_->setObjectName("lblAttenFreq");
    txtAttenExp_ = row(3, "Exponent n", "txtAttenExp", "", nullptr);
    auto* formula = new QLabel("Attenuation  =  L * A * (F/Fo)^n   dB (one way)", paras);
    formula->setObjectName("lblAttenFormula");
    grid->addWidget(formula, 4, 0, 1, 3);
    auto* attin = new QVBoxLayout(frames_[1]);
    attin->addWidget(chkAttenEnable_);
    attin->addWidget(paras);

    // Fonts
    frames_[2] = new QGroupBox("Fonts", this);
    frames_[2]->setObjectName("FrameFonts");
    auto* fontInner = new QGroupBox("Text window font size", frames_[2]);
    fontInner->setObjectName("fraFontSize");
    auto* fontBox = new QVBoxLayout(fontInner);
    const char* sizes[] = {"8 point", "10 point", "12 point"};
    for (int i = 0; i < 3; ++i) {
        optFontSize_[i] = new QRadioButton(sizes[i], fontInner);
        optFontSize_[i]->setObjectName(QString("optFontSize_%1").arg(i));
        fontBox->addWidget(optFontSize_[i]);
        // The font size is applied on click, so the text window shows it while the dialog is open.
        // applyFont_ may be empty, hence the check.
        connect(optFontSize_[i], &QRadioButton::clicked, this, [this, i] {
            s_.plot.TitleFontIndex = static_cast<int16_t>(i);
            if (applyFont_) applyFont_();
        });
    }
    (new QVBoxLayout(frames_[2]))->addWidget(fontInner);

    // The three frames share one place; one is visible at a time.
    auto* stack = new QGridLayout;
    // All three frames share cell (0,0), so the grid sizes to the largest and ShowFrame hides the
    // other two.
    for (QGroupBox* f : frames_) stack->addWidget(f, 0, 0);

    chkGridLines_ = new QCheckBox("Grid lines and axis values", this);
    chkGridLines_->setObjectName("chkGridLines");

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdDisplayOptOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdDisplayOptCancel");
    connect(ok, &QPushButton::clicked, this, [this] { cmdDisplayOptOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &DisplayOptDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* top = new QVBoxLayout(this);
    top->addLayout(views);
    top->addLayout(stack);
    top->addWidget(chkGridLines_);
    top->addLayout(buttons);

    // Load
    ShowFrame(0);
    // Only the button shown is clamped; the stored index is not changed. An index of 5 checks "12
    // point" and -1 checks "8 point". A phase mode outside 0..2 leaves no phase button checked.
    optFontSize_[std::clamp<int>(p.TitleFontIndex, 0, 2)]->setChecked(true);
    if (p.PhaseMode >= 0 && p.PhaseMode <= 2) optPhase_[p.PhaseMode]->setChecked(true);
    lblAttenFreq_->setText(Q(d.FreqUnitName));
    // AttenFreq is kept in the base frequency unit and shown in the design's unit. With a scale of
    // 1000, a stored 2500 shows as 2.500. A zero scale is treated as 1 so the division cannot be
    // by zero.
    const double freqScale = d.FreqUnitScale != 0 ? d.FreqUnitScale : 1;
    txtAttenLength_->setText(Q(Format(d.AttenLength, "#0.000")));
    txtAttenRate_->setText(Q(Format(d.AttenRate, "#0.000")));
    txtAttenFreq_->setText(Q(Format(d.AttenFreq / freqScale, "#0.000")));
    txtAttenExp_->setText(Q(Format(d.AttenExp, "#0.000")));
    chkAttenEnable_->setChecked(IsTrue(d.AttenEnable));
    chkGridLines_->setChecked(s_.render.GridLines);
}

// Checking the button as well as showing the frame keeps the two in step when this is called from
// code, as OK does when it sends the user to the attenuation frame.
void DisplayOptDialog::ShowFrame(int index) {
    for (int i = 0; i < 3; ++i) {
        frames_[i]->setVisible(i == index);
        CmdView_[i]->setChecked(i == index);
    }
}

// The font is put back only if it changed, so the text window is refreshed only when needed. The
// phase is restored unconditionally. Attenuation and grid lines are not written before OK, so
// there is nothing of theirs to undo.
void DisplayOptDialog::reject() {
    PlotState& p = s_.plot;
    if (p.TitleFontIndex != fontAtOpen_) {
        p.TitleFontIndex = fontAtOpen_;
        if (applyFont_) applyFont_();
    }
    p.PhaseMode = phaseAtOpen_;
    QDialog::reject();
}

// Length, rate and frequency are made non-negative (typing -2.5 stores 2.5), while the exponent
// keeps its sign. Every value is held within ±3e38 before narrowing to float, so 1e40 stores 3e38
// instead of overflowing. The frequency is converted back to the base unit: "2.5" with a scale of
// 1000 stores 2500.
void DisplayOptDialog::cmdDisplayOptOK_Click() {
    Design& d = s_.design;
    const double freqScale = d.FreqUnitScale != 0 ? d.FreqUnitScale : 1;
    auto value = [](const QLineEdit* e) { return SafeVal(e->text().toStdString()); };
    auto single = [](double v) { return static_cast<float>(std::clamp(v, -3.0e38, 3.0e38)); };
    const float length = single(std::fabs(value(txtAttenLength_)));
    const float rate = single(std::fabs(value(txtAttenRate_)));
    const float freq = single(std::fabs(value(txtAttenFreq_) * freqScale));
    const float exponent = single(value(txtAttenExp_));
    const Flag enable = chkAttenEnable_->isChecked() ? kTrue : kFalse;

    // The attenuation divides by the reference frequency: with attenuation on it must not be 0.
    if (IsTrue(enable) && freq == 0) {
        s_.host.MsgBox("The reference frequency Fo must be greater than 0 when attenuation is enabled.",
                       kMbExclamation, "Display Options");
        // The message is shown and the attenuation frame is brought forward so the focused box is
        // visible. Returning here leaves the dialog open with nothing written.
        ShowFrame(1);
        txtAttenFreq_->setFocus();
        txtAttenFreq_->selectAll();
        return;
    }

    // The comparison uses the float values after parsing and clamping, so retyping the same
    // number, or a form such as "2.50", is no edit. DesignChanged is only ever set here, never
    // cleared.
    designEdited_ = d.AttenLength != length || d.AttenRate != rate || d.AttenFreq != freq ||
                    d.AttenExp != exponent || d.AttenEnable != enable;
    d.AttenLength = length;
    d.AttenRate = rate;
    d.AttenFreq = freq;
    d.AttenExp = exponent;
    d.AttenEnable = enable;
    if (designEdited_) d.DesignChanged = kTrue;

    // The choice goes both to the session and to the preference that GridLinesSetting reads at the
    // next start.
    s_.render.GridLines = chkGridLines_->isChecked();
    QSettings().setValue(kGridLinesKey, s_.render.GridLines);
    writePzSetup(s_);  // a failure is reported there; the options stay in effect for this run
    accept();
}

}  // namespace quellon::ui
