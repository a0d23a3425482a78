// frmAcoustLoad: the acoustic loads dialog.
#include "ui/frm_acoust_load.h"

#include <memory>

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <exception>

#include "model/dispersion_file.h"
#include "model/load_file.h"
#include "model/loads.h"
#include "util/error.h"
#include "util/format.h"
#include "util/host.h"
#include "ui/elided_label.h"

namespace quellon::ui {

namespace {

// Converts a std::string to a QString for the widgets.
QString Q(const std::string& s) { return QString::fromStdString(s); }


}  // namespace

// w_ is filled from the design at construction. All edits go into it and reach the design only
// through OK.
AcoustLoadDialog::AcoustLoadDialog(Session& s, QWidget* parent)
    : InputDialog(s, parent), w_(load_entry::FromDesign(s.design)) {
    setObjectName("frmAcoustLoad");
    setWindowTitle("Acoustic Terminations");
    setModal(true);
    // Each Side's medium points into w_, so every handler of that side edits the working copy of
    // the matching medium.
    front_.front = true;
    front_.medium = &w_.front;
    back_.front = false;
    back_.medium = &w_.back;

    auto* top = new QVBoxLayout(this);
    Build(front_, "Front Medium (Acoustic Load)", "txtAcoustFrontZ", "OptFrontLoad", "CmdLoadFrontComplex",
          "lblFrontFilename", "lblFrontCmt");
    Build(back_, "Rear Medium (Acoustic Backing)", "txtAcoustBackZ", "OptBackLoad", "CmdLoadBackComplex",
          "lblRearFilename", "lblRearCmt");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdAcoustTermOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdAcoustTermCancel");
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The effective loads are built on a copy: when they cannot be (the error is reported), the
        // design keeps its loads and the dialog stays open for a correction.
        auto next = std::make_unique<Design>(s_.design);
        // The working copy goes onto a full copy of the design, and CmplxLoad rebuilds the
        // effective loads there. The copy is moved into the session only when CmplxLoad returns
        // true.
        ApplyTo(*next);
        if (!CmplxLoad(s_.host, *next)) return;
        s_.design = std::move(*next);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // loading_ silences the toggled handlers while the radio buttons are set from the stored
    // media. Filling the dialog therefore neither opens a file dialog nor emits
    // workingCopyChanged.
    loading_ = true;
    for (Side* side : {&front_, &back_}) {
        side->z->setText(Q(load_entry::ImpedanceText(side->medium->Z)));
        // rememberedComplex starts from the stored medium, so a medium that was already complex is
        // not asked for a file again.
        side->rememberedComplex = side->medium->complex;
        ShowMedium(*side);
    }
    loading_ = false;
}

void AcoustLoadDialog::Build(Side& side, const char* title, const char* zName, const char* optName,
                             const char* selectName, const char* fileName, const char* commentName) {
    auto* box = new QGroupBox(title, this);
    // layout() is the QVBoxLayout made in the constructor, so Build must run after it is created.
    // Each call appends one group box.
    layout()->addWidget(box);
    auto* grid = new QGridLayout(box);
    side.z = new QLineEdit(box);
    side.z->setObjectName(zName);
    // The field is wide enough for nine digits plus padding, and at most twice that.
    side.z->setMinimumWidth(side.z->fontMetrics().horizontalAdvance(QString(9, '0')) + 12);
    side.z->setMaximumWidth(side.z->minimumWidth() * 2);
    auto* zRow = new QHBoxLayout;
    zRow->addWidget(side.z);
    zRow->addWidget(new QLabel("MRayls", box));
    zRow->addStretch();
    grid->addLayout(zRow, 0, 0);
    side.real = new QRadioButton("Real", box);
    side.real->setObjectName(QString("%1_0").arg(optName));
    side.complex = new QRadioButton("Complex", box);
    side.complex->setObjectName(QString("%1_1").arg(optName));
    // The group makes Real and Complex mutually exclusive on each side.
    auto* group = new QButtonGroup(box);
    group->addButton(side.real);
    group->addButton(side.complex);
    auto* opts = new QHBoxLayout;
    opts->addWidget(side.real);
    opts->addWidget(side.complex);
    opts->addStretch();
    grid->addLayout(opts, 1, 0);
    side.select = new QPushButton("Select File", box);
    side.select->setObjectName(selectName);
    side.select->setAutoDefault(false);
    grid->addWidget(side.select, 1, 1);
    side.file = new ElidedLabel(box);
    side.file->setObjectName(fileName);
    side.comment = new ElidedLabel(box);
    side.comment->setObjectName(commentName);
    for (QLabel* l : {side.file, side.comment}) {
        l->setTextFormat(Qt::PlainText);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(QString(50, 'x')));
        // The Ignored horizontal policy lets the labels shrink below their text width, so
        // ElidedLabel elides the text instead of widening the dialog.
        QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        policy.setRetainSizeWhenHidden(true);  // the dialog keeps its size when a medium turns real
        l->setSizePolicy(policy);
    }
    grid->addWidget(side.file, 2, 0, 1, 2);
    grid->addWidget(side.comment, 3, 0, 1, 2);
    grid->setColumnStretch(0, 1);

    // The lambdas capture a pointer to the Side member, which lives as long as the dialog that
    // owns the connections.
    Side* sp = &side;
    connect(side.z, &QLineEdit::textEdited, this, [this, sp] {
        // Every edit parses the text into Z at once; the effective loads are rebuilt only on OK.
        sp->medium->Z = load_entry::ImpedanceFromText(sp->z->text().toStdString());
        emit workingCopyChanged();
    });
    // toggled fires for the button turning off as well as on. Only the "on" signal acts, and not
    // while loading_ is set.
    connect(side.complex, &QRadioButton::toggled, this, [this, sp](bool on) {
        if (on && !loading_) ComplexChosen(*sp);
    });
    connect(side.real, &QRadioButton::toggled, this, [this, sp](bool on) {
        if (on && !loading_) RealChosen(*sp);
    });
    connect(side.select, &QPushButton::clicked, this, [this, sp] {
        if (SelectFile(*sp)) emit workingCopyChanged();
    });
}

// Both labels get fresh text even when hidden, so they are current when shown again. The tooltips
// carry the full text that ElidedLabel may cut.
void AcoustLoadDialog::ShowLabels(Side& side, bool shown) {
    side.file->setText("File name: " + Q(side.medium->file));
    side.comment->setText("Comment: " + Q(side.medium->comment));
    side.file->setToolTip(side.file->text());
    side.comment->setToolTip(side.comment->text());
    side.file->setVisible(shown);
    side.comment->setVisible(shown);
}

void AcoustLoadDialog::ShowMedium(Side& side) {
    const bool complex = side.medium->complex;
    side.select->setEnabled(complex);
    (complex ? side.complex : side.real)->setChecked(true);
    ShowLabels(side, complex);
}

void AcoustLoadDialog::ComplexChosen(Side& side) {
    side.medium->complex = true;
    side.select->setEnabled(true);
    // If the medium was not last complex, a file must be read. On a cancel or failed read the
    // medium goes back to real, and loading_ keeps the re-checked Real button from running
    // RealChosen.
    if (!side.rememberedComplex && !SelectFile(side)) {
        // A complex medium needs its table: without a file read, the medium stays real.
        side.medium->complex = false;
        loading_ = true;
        ShowMedium(side);
        loading_ = false;
        return;
    }
    ShowLabels(side, true);
    side.rememberedComplex = true;
    emit workingCopyChanged();
}

void AcoustLoadDialog::RealChosen(Side& side) {
    side.medium->complex = false;
    ShowLabels(side, false);
    side.select->setEnabled(false);
    // Only the rear medium's file name is cleared on turning real; the front medium keeps its own.
    if (!side.front) side.medium->file.clear();
    side.rememberedComplex = false;
    emit workingCopyChanged();
}

// Returns true only when a file was chosen and LoadComplexLoadFile succeeded. A cancelled dialog
// returns false with nothing changed. An exception is reported (code 5) and clears the file name.
bool AcoustLoadDialog::SelectFile(Side& side) {
    FileDialogSpec dialog;
    dialog.title = "File Open";
    dialog.filter = "Acoustic load Files (*.lac)|*.lac|All Files (*.*)|*.*";
    dialog.initialDir = s_.ProgramFolder + "/Acoustic loads";
    bool ok = false;
    try {
        const std::optional<std::string> path = s_.host.OpenFileDialog(dialog);
        if (!path) return false;  // cancelled: the medium stays as it was
        load_entry::Medium& m = *side.medium;
        // The comment and the re and im tables are read straight into the working copy's medium.
        // The file name is recorded only on success.
        ok = LoadComplexLoadFile(s_.host, *path, side.front, m.comment, m.re, m.im);
        if (ok) m.file = *path;
    } catch (const std::exception& e) {
        ShowFileError(s_.host, side.front ? "Load Front Complex" : "Load Back Complex", 5, e.what());
        side.medium->file.clear();
    }
    // Except after a cancel, the labels are refreshed and shown only while the medium is complex.
    ShowLabels(side, side.medium->complex);
    return ok;
}

void AcoustLoadDialog::ApplyTo(Design& d) const {
    // The impedances are those typed (read on each edit); a field not edited keeps the exact value.
    load_entry::ApplyTo(w_, d);
}

}  // namespace quellon::ui
