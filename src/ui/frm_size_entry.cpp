// frmSizeEntry: the lateral shape and dimensions of the piezoelectric element.
#include "ui/frm_size_entry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "model/dialog_rules.h"
#include "model/piezo_constants.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::ui {

SizeEntryDialog::SizeEntryDialog(Session& s, QWidget* parent) : InputDialog(s, parent) {
    setObjectName("frmSizeEntry");
    setWindowTitle("Element Size and Shape");

    auto* fraShape = new QGroupBox("Element Shape:", this);
    fraShape->setObjectName("fraShape");
    optCircle_ = new QRadioButton("Circular Disk", fraShape);
    optCircle_->setObjectName("optCircle");
    optAnnulus_ = new QRadioButton("Annular Ring", fraShape);
    optAnnulus_->setObjectName("optAnnulus");
    optRect_ = new QRadioButton("Rectangle", fraShape);
    optRect_->setObjectName("optRect");
    auto* shapeBox = new QVBoxLayout(fraShape);
    for (QRadioButton* o : {optCircle_, optAnnulus_, optRect_}) shapeBox->addWidget(o);

    auto* grid = new QGridLayout;
    lblPiezoDim1_ = new QLabel(this);
    lblPiezoDim1_->setObjectName("lblPiezoDim1");
    lblPiezoDim2_ = new QLabel(this);
    lblPiezoDim2_->setObjectName("lblPiezoDim2");
    txtPiezoDim1_ = new QLineEdit(this);
    txtPiezoDim1_->setObjectName("txtPiezoDim1");
    txtPiezoDim2_ = new QLineEdit(this);
    txtPiezoDim2_->setObjectName("txtPiezoDim2");
    auto* unit1 = new QLabel("mm", this);
    unit1->setObjectName("lblPiezoUnit1");
    lblPiezoUnit2_ = new QLabel("mm", this);
    lblPiezoUnit2_->setObjectName("lblPiezoUnit2");
    // The captions change with the shape: room for the longest keeps the dialog steady.
    lblPiezoDim1_->setMinimumWidth(lblPiezoDim1_->fontMetrics().horizontalAdvance("Outer Diameter  "));
    grid->addWidget(lblPiezoDim1_, 0, 0);
    grid->addWidget(txtPiezoDim1_, 0, 1);
    grid->addWidget(unit1, 0, 2);
    grid->addWidget(lblPiezoDim2_, 1, 0);
    grid->addWidget(txtPiezoDim2_, 1, 1);
    grid->addWidget(lblPiezoUnit2_, 1, 2);
    // Row 1 keeps its height when the second field is hidden for a one-dimension shape, so the
    // grid does not collapse and jump.
    grid->setRowMinimumHeight(1, txtPiezoDim2_->sizeHint().height());

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdSizeOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdSizeCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* body = new QHBoxLayout;
    body->addWidget(fraShape);
    body->addLayout(grid);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body);
    top->addLayout(buttons);

    // Shape codes 1 circle, 2 annulus and 3 rectangle, the same codes the load switch below reads.
    connect(optCircle_, &QRadioButton::clicked, this, [this] { ShapeChosen(1); });
    connect(optAnnulus_, &QRadioButton::clicked, this, [this] { ShapeChosen(2); });
    connect(optRect_, &QRadioButton::clicked, this, [this] { ShapeChosen(3); });
    connect(ok, &QPushButton::clicked, this, [this] { cmdSizeOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Load: the stored shape's option (none for an unknown code), then the two dimensions.
    const Design& d = s.design;
    // An unknown code checks no option, but it is still stored in shape_ by ShapeChosen.
    switch (d.ElementShape) {
        case 1:
            optCircle_->setChecked(true);
            break;
        case 2:
            optAnnulus_->setChecked(true);
            break;
        case 3:
            optRect_->setChecked(true);
            break;
        default:
            break;
    }
    // Called for every stored code; when CaptionsForShape gives nothing, the labels stay blank and
    // no change signal is sent.
    ShapeChosen(d.ElementShape);
    // The dimensions are loaded after the shape, so the captions already match the fields being
    // filled.
    txtPiezoDim1_->setText(QString::fromStdString(GeneralNumber(d.ElementDim1)));
    txtPiezoDim2_->setText(QString::fromStdString(GeneralNumber(d.ElementDim2)));
    // Connected after loading: the first change signal is the user's.
    for (QLineEdit* e : {txtPiezoDim1_, txtPiezoDim2_})
        connect(e, &QLineEdit::textChanged, this, [this] { emit workingCopyChanged(); });
}

void SizeEntryDialog::ShapeChosen(int16_t shape) {
    // The code is stored before the caption lookup, so ApplyTo receives the choice even when no
    // captions exist for it.
    shape_ = shape;
    auto c = CaptionsForShape(shape);
    if (!c) return;
    lblPiezoDim1_->setText(QString::fromStdString(c->dim1));
    lblPiezoDim2_->setText(QString::fromStdString(c->dim2));
    // Clearing the hidden second field means ApplyTo hands an empty string for it.
    if (!c->secondShown) txtPiezoDim2_->clear();
    txtPiezoDim2_->setVisible(c->secondShown);
    lblPiezoUnit2_->setVisible(c->secondShown);
    // This also fires during construction for a known shape, before the text fields are connected.
    emit workingCopyChanged();
}

void SizeEntryDialog::ApplyTo(Design& d) const {
    // The raw text is passed on; parsing and checking of both dimensions are left to
    // SetElementSize.
    SetElementSize(d, shape_, txtPiezoDim1_->text().toStdString(), txtPiezoDim2_->text().toStdString());
}

void SizeEntryDialog::cmdSizeOK_Click() {
    // Trapped is given the handler's and form's names for reporting any error thrown while
    // applying.
    Trapped(s_.host, "cmdSizeOK_Click", "frmSizeEntry", [&] { ApplyTo(s_.design); });
    // Derived element constants are recomputed from the design as it now stands.
    PiezoConstants(s_);
    accept();
}

}  // namespace quellon::ui
