// frmFaceEntry: the face and back layer dialog.
#include "ui/frm_face_entry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <type_traits>

#include "model/file_utils.h"
#include "ui/frm_acoustic_db.h"
#include "util/error.h"
#include "util/format.h"
#include "util/host.h"
#include "ui/elided_label.h"

namespace quellon::ui {

namespace {

using plate_entry::MatlField;

// Q and S convert between the model's std::string and Qt's QString; every text crossing between
// the working copy and a widget goes through one of them.
QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }

// The up and down arrows of the layer steppers.
const QString kUp = QString(QChar(0x25B2));
const QString kDown = QString(QChar(0x25BC));

// Plain push buttons for the dialog: setAutoDefault(false) keeps a button from becoming the
// default when it takes focus, so Enter in a field answers only OK, which the constructor makes
// the default.
QPushButton* Button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

QPushButton* Arrow(QWidget* parent, const char* name, bool up) {
    QPushButton* b = Button(parent, name, up ? kUp : kDown);
    // Width is three times the advance of the up glyph, so the up and down buttons of every
    // stepper come out the same narrow width.
    b->setFixedWidth(b->fontMetrics().horizontalAdvance(kUp) * 3);
    return b;
}

QLabel* Label(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QLineEdit* Edit(QWidget* parent, const QString& name, int chars) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // The minimum width fits `chars` zero digits plus 12 pixels for the frame; for example
    // Edit(page, name, 3) fits "000". A count of 0 or less leaves Qt's default width.
    if (chars > 0) e->setMinimumWidth(e->fontMetrics().horizontalAdvance(QString(chars, '0')) + 12);
    return e;
}


// Gives each row's widget a distinct object name, for example Indexed("lblZ", 2) is "lblZ_2".
QString Indexed(const char* name, int i) { return QString("%1_%2").arg(name).arg(i); }

// Picture of each numeric material field as the fields show it.
const char* Picture(int field) {
    // The field argument is a material field index: 1 to 3 show one decimal, 4 shows two, and
    // every other index four.
    switch (field) {
        case 1:
        case 2:
        case 3:
            return "###0.0";
        case 4:
            return "###0.00";
        default:
            return "#0.0000";
    }
}

}  // namespace

// The dialog edits w_, a working copy built from the design for the chosen stack; within this file
// the design is written back only by the OK handler, so Cancel leaves it as it was. fd_ holds the
// design frequency used by every millimetre and lambda conversion.
FaceEntryDialog::FaceEntryDialog(Session& s, plate_entry::Stack stack, QWidget* parent, bool materialView,
                                 int layer)
    : InputDialog(s, parent), w_(plate_entry::FromDesign(s.design, stack)), fd_(s.design.DesignFreq) {
    setObjectName("frmFaceEntry");
    // No space is added between PlateKind and "plate Entry"; the same joining is used for
    // lblNumAcLayers_ in LoadFields.
    setWindowTitle(Q(w_.PlateKind) + "plate Entry");
    setModal(true);

    auto* top = new QVBoxLayout(this);
    auto* views = new QHBoxLayout;
    const char* viewCaptions[3] = {"Thickness", "Material", "Dispersion"};
    for (int k = 0; k < 3; ++k) {
        // Created with an empty name; the next line gives the indexed name "CmdView_k".
        cmdView_[k] = Button(this, "", viewCaptions[k]);
        cmdView_[k]->setObjectName(Indexed("CmdView", k));
        cmdView_[k]->setCheckable(true);  // the current view's button stays down
        // Checkable and auto-exclusive buttons sharing this parent act like radio buttons, so
        // exactly one view button stays down; OK and Cancel are not checkable and are not
        // affected.
        cmdView_[k]->setAutoExclusive(true);
        views->addWidget(cmdView_[k]);
        connect(cmdView_[k], &QPushButton::clicked, this, [this, k] { ShowView(k); });
    }
    views->addStretch();
    top->addLayout(views);

    // Pages are added in view order (thickness, material, dispersion), so a page index equals the
    // view index that ShowView passes to setCurrentIndex.
    frames_ = new QStackedWidget(this);
    auto* thick = new QGroupBox("Thickness", frames_);
    thick->setObjectName("FrameThick");
    auto* material = new QGroupBox("Material", frames_);
    material->setObjectName("FrameMaterial");
    auto* dispersion = new QGroupBox("Dispersion", frames_);
    dispersion->setObjectName("FrameDispersion");
    frames_->addWidget(thick);
    frames_->addWidget(material);
    frames_->addWidget(dispersion);
    top->addWidget(frames_);
    // The views are built before LoadFields runs, because LoadFields and FillRow write into the
    // widgets created here.
    BuildThickView(thick);
    BuildMaterialView(material);
    BuildDispersionView(dispersion);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    QPushButton* ok = Button(this, "cmdFaceOK", "OK");
    ok->setDefault(true);
    QPushButton* cancel = Button(this, "cmdFaceCancel", "Cancel");
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    top->addLayout(buttons);
    // OK copies the whole working copy into s_.design and closes; material and thickness edits
    // were stored in w_ as they were typed, so no flush step is needed first.
    connect(ok, &QPushButton::clicked, this, [this] {
        ApplyTo(s_.design);
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Fields are loaded before the first ShowView, which reads TempPlateLayer. A layer passed by
    // the caller is clamped there to 1..TempNumPlates: with 3 plates, layer 7 opens on layer 3 and
    // layer 0 opens on layer 1.
    LoadFields();
    if (materialView) {
        w_.TempPlateLayer = static_cast<int16_t>(layer);
        ShowView(1);
    } else {
        ShowView(0);
    }
}

// Writes w_ into any design through plate_entry::ApplyTo; the dialog's own state is not changed.
void FaceEntryDialog::ApplyTo(Design& d) const { plate_entry::ApplyTo(w_, d); }

// ---- building ---------------------------------------------------------------------------------

void FaceEntryDialog::BuildThickView(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* count = new QHBoxLayout;
    lblNumAcLayers_ = Label(page, "lblNumAcLayers", "");
    txtNFace_ = Edit(page, "txtNFace", 3);
    // The count is read-only text; only LayerUp and LayerDown change the number of plates.
    txtNFace_->setReadOnly(true);
    // Fixing the maximum to the minimum width stops the layout from stretching the small count
    // box.
    txtNFace_->setMaximumWidth(txtNFace_->minimumWidth());
    QPushButton* up = Arrow(page, "CmdFaceNumberUP", true);
    QPushButton* down = Arrow(page, "CmdFaceNumberDown", false);
    count->addWidget(lblNumAcLayers_);
    count->addWidget(txtNFace_);
    count->addWidget(up);
    count->addWidget(down);
    count->addSpacing(24);
    chkAcVelDisp_ = new QCheckBox("Velocity dispersion", page);
    chkAcVelDisp_->setObjectName("chkAcVelDisp");
    count->addWidget(chkAcVelDisp_);
    count->addStretch();
    v->addLayout(count);
    lblFdes_ = Label(page, "lblFdes", "");
    v->addWidget(lblFdes_);
    connect(up, &QPushButton::clicked, this, &FaceEntryDialog::LayerUp);
    connect(down, &QPushButton::clicked, this, &FaceEntryDialog::LayerDown);
    connect(chkAcVelDisp_, &QCheckBox::clicked, this, &FaceEntryDialog::VelDispClicked);

    auto* grid = new QGridLayout;
    const char* headings[6] = {"No.",
                               "Material",
                               "Longit. Z\nMRayls",
                               "Rel. Area",
                               "Thickness in\nLambdas at Fd",
                               "Thickness\nin mm"};
    for (int c = 0; c < 6; ++c) {
        auto* h = new QLabel(headings[c], page);
        h->setAlignment(Qt::AlignCenter);
        grid->addWidget(h, 0, c);
    }
    // Rows for all kMaxStackLayers layers are built once and FillRow hides those past
    // TempNumPlates. Grid row i + 1 (row 0 holds the headings) shows layer i + 1, since the
    // working arrays are indexed from 1.
    for (int i = 0; i < kMaxStackLayers; ++i) {
        lblFaceNum_[i] = Label(page, Indexed("lblFaceNum", i), QString::number(i + 1));
        lblFaceNum_[i]->setAlignment(Qt::AlignCenter);
        lblFaceMatl_[i] = Label(page, Indexed("lblFaceMatl", i), "");
        // Room for about thirty characters of material name before the label starts to cut the
        // text.
        lblFaceMatl_[i]->setMinimumWidth(lblFaceMatl_[i]->fontMetrics().horizontalAdvance(QString(30, 'x')));
        // A long name is cut at the column's edge (its tooltip shows it all), never widens the dialog.
        lblFaceMatl_[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lblZ_[i] = Label(page, Indexed("lblZ", i), "");
        lblZ_[i]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        txtFaceArea_[i] = Edit(page, Indexed("txtFaceArea", i), 8);
        txtFaceLambda_[i] = Edit(page, Indexed("txtFaceLambda", i), 9);
        txtFaceMM_[i] = Edit(page, Indexed("txtFaceMM", i), 9);
        for (QLineEdit* e : {txtFaceArea_[i], txtFaceLambda_[i], txtFaceMM_[i]})
            e->setMaximumWidth(e->minimumWidth());
        for (QWidget* wdg :
             std::initializer_list<QWidget*>{lblFaceNum_[i], lblFaceMatl_[i], lblZ_[i], txtFaceArea_[i],
                                             txtFaceLambda_[i], txtFaceMM_[i]}) {
            // Hidden rows keep their room: adding a layer never resizes the dialog.
            QSizePolicy policy = wdg->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            wdg->setSizePolicy(policy);
        }
        grid->addWidget(lblFaceNum_[i], i + 1, 0);
        grid->addWidget(lblFaceMatl_[i], i + 1, 1);
        grid->addWidget(lblZ_[i], i + 1, 2);
        grid->addWidget(txtFaceArea_[i], i + 1, 3);
        grid->addWidget(txtFaceLambda_[i], i + 1, 4);
        grid->addWidget(txtFaceMM_[i], i + 1, 5);
        // textEdited is emitted only for typing, not for setText, so the handlers can rewrite
        // their own box and the other column without calling themselves again.
        connect(txtFaceMM_[i], &QLineEdit::textEdited, this, [this, i] { MmEdited(i); });
        connect(txtFaceLambda_[i], &QLineEdit::textEdited, this, [this, i] { LambdaEdited(i); });
        connect(txtFaceArea_[i], &QLineEdit::textEdited, this, [this, i] { AreaEdited(i); });
        // editingFinished (Return or focus leaving) reformats the whole column, not only the row
        // left, so every visible row ends in the column's picture.
        connect(txtFaceMM_[i], &QLineEdit::editingFinished, this,
                [this] { ReformatColumn(txtFaceMM_, "#0.00000", &FaceEntryDialog::MmEdited); });
        connect(txtFaceLambda_[i], &QLineEdit::editingFinished, this,
                [this] { ReformatColumn(txtFaceLambda_, "#0.00000", &FaceEntryDialog::LambdaEdited); });
        connect(txtFaceArea_[i], &QLineEdit::editingFinished, this,
                [this] { ReformatColumn(txtFaceArea_, "#0.0000", &FaceEntryDialog::AreaEdited); });
    }
    // Only the material-name column takes spare width when the dialog grows.
    grid->setColumnStretch(1, 1);
    v->addLayout(grid);
    v->addStretch();
}

void FaceEntryDialog::BuildMaterialView(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* layer = new QHBoxLayout;
    layer->addWidget(new QLabel("Current layer", page));
    txtMatlLayer_ = Edit(page, "txtMatlLayer", 3);
    txtMatlLayer_->setReadOnly(true);
    txtMatlLayer_->setMaximumWidth(txtMatlLayer_->minimumWidth());
    QPushButton* up = Arrow(page, "CmdMatlLayerUp", true);
    QPushButton* down = Arrow(page, "CmdMatlLayerDown", false);
    layer->addWidget(txtMatlLayer_);
    layer->addWidget(up);
    layer->addWidget(down);
    layer->addStretch();
    QPushButton* db = Button(page, "cmdOpenAcousticDB", "Open Database");
    connect(db, &QPushButton::clicked, this, [this] { OpenAcousticDB(); });
    layer->addWidget(db);
    v->addLayout(layer);
    connect(up, &QPushButton::clicked, this, [this] { StepMatlLayer(1); });
    connect(down, &QPushButton::clicked, this, [this] { StepMatlLayer(-1); });

    struct Field {
        const char* name;
        const char* caption;
    };
    // The position of each entry is the field index used for matl_, and the named constants
    // (kName, kLongVel, and so on) index the same array in AcTextFormat, MatlEdited and
    // DerivedParas, so the order here and those constants must agree.
    const Field fields[kMatlFields] = {
        {"txtAcMatlName", "Name"},
        {"txtAcLongVel", "Longit. velocity (m/sec)"},
        {"txtAcShearVel", "Shear velocity (m/sec)"},
        {"txtAcDensity", "Density (kg/m^3)"},
        {"txtAcLoss", "Loss (dB/cm)"},
        {"txtAcLossFreq", "Loss at frequency (MHz)"},
        {"txtAcLossExp", "Loss frequency exponent"},
        {"txtAcVendor", "Vendor"},
        {"txtAcFormula", "Formula"},
        {"txtAcComments", "Comments"},
        {"txtAcDataSource", "Data source"},
    };
    auto* body = new QHBoxLayout;
    auto* form = new QGridLayout;
    for (int f = 0; f < kMatlFields; ++f) {
        // Numeric fields kLongVel..kLossExp are sized for 10 characters; name, vendor and other
        // text fields for 22.
        matl_[f] = Edit(page, fields[f].name, f >= kLongVel && f <= kLossExp ? 10 : 22);
        form->addWidget(new QLabel(fields[f].caption, page), f, 0);
        form->addWidget(matl_[f], f, 1);
        // user = true marks a typed edit: it sets Changed and, for the longitudinal velocity,
        // moves the shear velocity as well.
        connect(matl_[f], &QLineEdit::textEdited, this, [this, f] { MatlEdited(f, true); });
    }
    body->addLayout(form, 1);
    // These labels are filled by DerivedParas from the text of the velocity and density boxes.
    auto* derived = new QGroupBox("Derived parameters", page);
    auto* dv = new QVBoxLayout(derived);
    lblLongZ_ = Label(derived, "lblLongZ", "");
    lblShearZ_ = Label(derived, "lblShearZ", "");
    lblPoisson_ = Label(derived, "lblPoisson", "");
    dv->addWidget(lblLongZ_);
    dv->addWidget(lblShearZ_);
    dv->addWidget(lblPoisson_);
    dv->addStretch();
    body->addWidget(derived, 0, Qt::AlignTop);
    v->addLayout(body);
    v->addStretch();
}

void FaceEntryDialog::BuildDispersionView(QWidget* page) {
    auto* v = new QVBoxLayout(page);
    auto* layer = new QHBoxLayout;
    label10_ = Label(page, "Label10", "");
    txtCurrentLayer_ = Edit(page, "TxtCurrentLayer", 3);
    // Unlike the other layer counters this box is editable; DispLayerEdited handles what is typed
    // into it.
    txtCurrentLayer_->setMaximumWidth(txtCurrentLayer_->minimumWidth());
    QPushButton* up = Arrow(page, "CmdLayerUp", true);
    QPushButton* down = Arrow(page, "CmdLayerDown", false);
    QPushButton* load = Button(page, "CmdLoadFile", "Select File");
    layer->addWidget(label10_);
    layer->addWidget(txtCurrentLayer_);
    layer->addWidget(up);
    layer->addWidget(down);
    layer->addSpacing(24);
    layer->addWidget(load);
    layer->addStretch();
    v->addLayout(layer);
    lblComment_ = new ElidedLabel(page);
    lblComment_->setObjectName("LblComment");
    lblFilename_ = new ElidedLabel(page);
    lblFilename_->setObjectName("LblFilename");
    // Ignored horizontal size means a long comment or path cannot widen the dialog; plain text
    // format shows a name containing markup characters literally.
    for (QLabel* l : {lblComment_, lblFilename_}) {
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        l->setTextFormat(Qt::PlainText);
        v->addWidget(l);
    }
    v->addStretch();
    connect(up, &QPushButton::clicked, this, [this] { StepDispLayer(1); });
    connect(down, &QPushButton::clicked, this, [this] { StepDispLayer(-1); });
    connect(txtCurrentLayer_, &QLineEdit::textEdited, this, &FaceEntryDialog::DispLayerEdited);
    connect(load, &QPushButton::clicked, this, &FaceEntryDialog::SelectDispersionFile);
}

void FaceEntryDialog::LoadFields() {
    const Design& d = s_.design;
    MatlTabEnable();
    chkAcVelDisp_->setChecked(w_.TempVelDispPlates);
    lblNumAcLayers_->setText("Number of " + Q(w_.PlateKind) + "plates");
    txtNFace_->setText(QString::number(w_.TempNumPlates));
    // A zero unit scale is treated as 1 so the division cannot fail; with a scale of 1e6, a
    // DesignFreq of 5e6 shows as 5.000, and the picture's trailing space separates the unit name.
    const float scale = d.FreqUnitScale != 0 ? d.FreqUnitScale : 1.0f;
    lblFdes_->setText("Design center freq Fd = " + Q(Format(d.DesignFreq / scale, "0.000 ")) +
                      Q(d.FreqUnitName));
    // Every row is filled, not only the used ones, so the rows past the plate count are hidden.
    for (int i = 0; i < kMaxStackLayers; ++i) FillRow(i);
    label10_->setText(w_.stack == plate_entry::Stack::Face ? "Current Faceplate" : "Current Backplate");
    // The dispersion layer starts at layer 1, or is left empty when there are no plates.
    txtCurrentLayer_->setText(w_.TempNumPlates > 0 ? "1" : "");
    chkAcVelDisp_->setEnabled(w_.TempNumPlates > 0);
    // The dispersion view is offered only while velocity dispersion is on and at least one plate
    // exists.
    cmdView_[2]->setEnabled(w_.TempVelDispPlates && w_.TempNumPlates > 0);
}

// ---- thickness view ---------------------------------------------------------------------------

void FaceEntryDialog::FillRow(int i) {
    // Row i shows working layer k = i + 1. Thickness is kept in metres and shown in millimetres:
    // 0.00025 shows as 0.25000.
    const int k = i + 1;
    const bool shown = k <= w_.TempNumPlates;
    for (QWidget* wdg : std::initializer_list<QWidget*>{lblFaceNum_[i], lblFaceMatl_[i], lblZ_[i],
                                                        txtFaceArea_[i], txtFaceLambda_[i], txtFaceMM_[i]})
        wdg->setVisible(shown);
    // Rows past the count are only hidden; their old text stays in the boxes until the row is
    // shown and filled again.
    if (!shown) return;
    const AcousticMaterial& m = w_.TempAcMatl[k];
    const double mm = w_.TempPlateThick[k] * 1000;
    txtFaceMM_[i]->setText(Q(Format(mm, "#0.00000")));
    txtFaceLambda_[i]->setText(Q(Format(plate_entry::MmToLambda(mm, fd_, m.LongVel), "#0.00000")));
    txtFaceArea_[i]->setText(Q(Format(w_.TempPlateArea[k], "#0.0000")));
    lblFaceMatl_[i]->setText(Q(m.Name));
    lblFaceMatl_[i]->setToolTip(Q(m.Name));
    lblZ_[i]->setText(Q(plate_entry::ZText(m)));
}

void FaceEntryDialog::MmEdited(int i) {
    const int k = i + 1;
    // ThicknessEntry parses the typed text; when it has to adjust the value it also supplies new
    // text, which replaces what was typed.
    const plate_entry::Entry e = plate_entry::ThicknessEntry(S(txtFaceMM_[i]->text()));
    if (e.rewritten) txtFaceMM_[i]->setText(Q(e.text));
    // Stored in metres; the lambda box is then recomputed from the same millimetre value and the
    // layer's longitudinal velocity.
    w_.TempPlateThick[k] = e.value / 1000;
    txtFaceLambda_[i]->setText(
        Q(Format(plate_entry::MmToLambda(e.value, fd_, w_.TempAcMatl[k].LongVel), "#0.00000")));
    Changed();
}

void FaceEntryDialog::LambdaEdited(int i) {
    const int k = i + 1;
    const plate_entry::Entry e = plate_entry::ThicknessEntry(S(txtFaceLambda_[i]->text()));
    if (e.rewritten) txtFaceLambda_[i]->setText(Q(e.text));
    // The millimetre value is rounded to the box's picture first and the stored thickness is
    // parsed back from that text, so the model holds exactly what the mm box shows; for example
    // 0.123456789 mm is stored as 0.00012346 m.
    const std::string mm =
        Format(plate_entry::LambdaToMm(e.value, fd_, w_.TempAcMatl[k].LongVel), "#0.00000");
    txtFaceMM_[i]->setText(Q(mm));
    w_.TempPlateThick[k] = SafeVal(mm) / 1000;
    Changed();
}

void FaceEntryDialog::AreaEdited(int i) {
    // Area is stored as entered (after AreaEntry's adjustment) with no unit conversion, in layer
    // slot i + 1.
    const plate_entry::Entry e = plate_entry::AreaEntry(S(txtFaceArea_[i]->text()));
    if (e.rewritten) txtFaceArea_[i]->setText(Q(e.text));
    w_.TempPlateArea[i + 1] = e.value;
    Changed();
}

void FaceEntryDialog::ReformatColumn(std::array<QLineEdit*, kMaxStackLayers>& boxes, const char* picture,
                                     void (FaceEntryDialog::*rule)(int)) {
    // Leaving a box shows every row of its column in the column's picture; a row whose text changes
    // that way takes the value it now shows.
    for (int i = 0; i < w_.TempNumPlates; ++i) {
        const QString shown = Q(Format(SafeVal(S(boxes[i]->text())), picture));
        if (shown == boxes[i]->text()) continue;
        boxes[i]->setText(shown);
        (this->*rule)(i);
    }
}

void FaceEntryDialog::LayerUp() {
    // plate_entry::LayerUp reports whether a plate was added; the new last row is at index
    // TempNumPlates - 1, and the dispersion layer returns to 1.
    if (plate_entry::LayerUp(w_)) {
        FillRow(w_.TempNumPlates - 1);
        txtNFace_->setText(QString::number(w_.TempNumPlates));
        txtCurrentLayer_->setText("1");
        Changed();
    }
    chkAcVelDisp_->setEnabled(true);
    cmdView_[2]->setEnabled(w_.TempVelDispPlates);
    MatlTabEnable();
}

void FaceEntryDialog::LayerDown() {
    // After a removal, row TempNumPlates is the one that held the removed layer: going from 3 to 2
    // plates, FillRow(2) hides layer 3's row.
    if (plate_entry::LayerDown(w_)) {
        FillRow(w_.TempNumPlates);
        if (w_.TempNumPlates == 0) {
            txtCurrentLayer_->setText("");
            chkAcVelDisp_->setChecked(false);
            chkAcVelDisp_->setEnabled(false);
            cmdView_[2]->setEnabled(false);
        } else if (DispLayer() > w_.TempNumPlates) {
            txtCurrentLayer_->setText(QString::number(w_.TempNumPlates));
        }
        // The material layer is kept within the new count; with no plates it becomes 0, which
        // ShowView and OpenAcousticDB turn back into 1.
        w_.TempPlateLayer = static_cast<int16_t>(std::min<int>(w_.TempPlateLayer, w_.TempNumPlates));
        Changed();
    }
    // The count text is refreshed whether or not a plate was removed.
    txtNFace_->setText(QString::number(w_.TempNumPlates));
    MatlTabEnable();
}

// The material view button is hidden, not just disabled, while there are no plates.
void FaceEntryDialog::MatlTabEnable() { cmdView_[1]->setVisible(w_.TempNumPlates >= 1); }

void FaceEntryDialog::VelDispClicked(bool on) {
    // Runs only on a user click, since the clicked signal is not emitted by setChecked.
    plate_entry::SetVelDisp(w_, on);
    cmdView_[2]->setEnabled(on);
    Changed();
}

// ---- views ------------------------------------------------------------------------------------

void FaceEntryDialog::ShowView(int k) {
    // Leaving the material view for the thickness or dispersion view copies the current layer's
    // material into its grid row; clearing materialLoaded_ makes StepMatlLayer and OpenAcousticDB
    // skip that copy until AcTextFormat loads the fields again.
    if (k == 0 || k == 2) {
        if (materialActive_ && prevView_ == 1) {
            CopyAcTextToTemp();
            materialActive_ = false;
        }
        materialLoaded_ = false;
    }
    if (k == 1) {
        // Layer 0 means none chosen yet. The clamp keeps the layer within 1..TempNumPlates: with 2
        // plates, 0 becomes 1 and 5 becomes 2.
        if (w_.TempPlateLayer == 0) w_.TempPlateLayer = 1;
        w_.TempPlateLayer =
            static_cast<int16_t>(std::clamp<int>(w_.TempPlateLayer, 1, std::max<int>(1, w_.TempNumPlates)));
        txtMatlLayer_->setText(QString::number(w_.TempPlateLayer));
        AcTextFormat(w_.TempPlateLayer);
        materialActive_ = true;
    }
    if (k == 2) {
        // Entering the dispersion view always starts at layer 1.
        txtCurrentLayer_->setText(w_.TempNumPlates > 0 ? "1" : "");
        UpdateNames();
    }
    frames_->setCurrentIndex(k);
    // Keeps the checked button in step when the view is changed in code, as by the constructor or
    // OpenAcousticDB, not by a click.
    cmdView_[k]->setChecked(true);
    prevView_ = k;
}

// ---- material view ----------------------------------------------------------------------------

void FaceEntryDialog::AcTextFormat(int layer) {
    AcousticMaterial& m = w_.TempAcMatl[static_cast<size_t>(layer)];
    matl_[kName]->setText(Q(m.Name));
    matl_[kVendor]->setText(Q(m.Vendor));
    matl_[kFormula]->setText(Q(m.Formula));
    matl_[kComments]->setText(Q(m.Comments));
    matl_[kDataSource]->setText(Q(m.DataSource));
    // Filling the fields keeps the values held, except those out of range, which take the limit.
    bool clamped = false;
    // The generic lambda serves both the double and float members; the adjusted value is cast back
    // to the member's own type before it is stored.
    auto fill = [&](int field, MatlField rule, auto& value) {
        const plate_entry::Entry e = plate_entry::MaterialValue(rule, value, m.LongVel);
        if (e.rewritten) {
            clamped = true;
            value = static_cast<std::remove_reference_t<decltype(value)>>(e.value);
            matl_[field]->setText(Q(e.text));
        } else {
            matl_[field]->setText(Q(Format(value, Picture(field))));
        }
    };
    fill(kLongVel, MatlField::LongVel, m.LongVel);
    fill(kShearVel, MatlField::ShearVel, m.ShearVel);
    fill(kDensity, MatlField::Density, m.Density);
    fill(kLoss, MatlField::Loss, m.Loss);
    fill(kLossFreq, MatlField::LossFreq, m.LossFreq);
    fill(kLossExp, MatlField::LossExp, m.LossExp);
    // DerivedParas reads the velocity and density boxes, so it must run after all of them are
    // filled.
    DerivedParas();
    materialLoaded_ = true;
    // Clamping changed the working copy even though nothing was typed, so the dialog records a
    // change.
    if (clamped) Changed();
}

void FaceEntryDialog::MatlEdited(int field, bool user) {
    // Layer 0 edits layer 1's record, matching what ShowView and AcTextFormat display in that
    // case.
    AcousticMaterial& m = w_.TempAcMatl[static_cast<size_t>(std::max<int>(1, w_.TempPlateLayer))];
    const std::string text = S(matl_[field]->text());
    auto numeric = [&](MatlField rule) {
        // Each numeric rule is given the current longitudinal velocity; an adjusted entry rewrites
        // the box's text.
        const plate_entry::Entry e = plate_entry::MaterialEntry(rule, text, m.LongVel);
        if (e.rewritten) matl_[field]->setText(Q(e.text));
        return e.value;
    };
    switch (field) {
        case kName:
            m.Name = text;
            break;
        case kVendor:
            m.Vendor = text;
            break;
        case kFormula:
            m.Formula = text;
            break;
        case kComments:
            m.Comments = text;
            break;
        case kDataSource:
            m.DataSource = text;
            break;
        case kLongVel:
            m.LongVel = numeric(MatlField::LongVel);
            // poisson_ still holds the ratio from the last DerivedParas, taken before this edit,
            // so the shear velocity is set from the old ratio before DerivedParas below recomputes
            // it.
            if (user) {
                // A new longitudinal velocity keeps Poisson's ratio: the shear velocity follows.
                matl_[kShearVel]->setText(
                    Q(Format(plate_entry::ShearForPoisson(m.LongVel, poisson_), "#0.0")));
                // Called with user = false so the shear step does not move anything further, and
                // Changed is called once, by this outer call.
                MatlEdited(kShearVel, false);
            }
            DerivedParas();
            break;
        case kShearVel:
            m.ShearVel = numeric(MatlField::ShearVel);
            DerivedParas();
            break;
        case kDensity:
            m.Density = numeric(MatlField::Density);
            DerivedParas();
            break;
        // The loss fields do not enter the derived parameters, so DerivedParas is not rerun for
        // them.
        case kLoss:
            m.Loss = static_cast<float>(numeric(MatlField::Loss));
            break;
        case kLossFreq:
            m.LossFreq = static_cast<float>(numeric(MatlField::LossFreq));
            break;
        case kLossExp:
            m.LossExp = static_cast<float>(numeric(MatlField::LossExp));
            break;
    }
    if (user) Changed();
}

void FaceEntryDialog::DerivedParas() {
    const plate_entry::Derived d =
        plate_entry::DerivedParas(SafeVal(S(matl_[kLongVel]->text())), SafeVal(S(matl_[kShearVel]->text())),
                                  SafeVal(S(matl_[kDensity]->text())));
    // The ratio is cached for the next longitudinal velocity edit, which uses it to keep Poisson's
    // ratio.
    poisson_ = d.poisson;
    lblLongZ_->setText(Q(d.longZ));
    lblShearZ_->setText(Q(d.shearZ));
    lblPoisson_->setText(Q(d.poissonText));
}

void FaceEntryDialog::CopyAcTextToTemp() {
    // Every field edit was stored as it was typed; here the layer's row of the grid follows.
    const int k = std::max<int>(1, w_.TempPlateLayer);
    // A layer past the grid has no row to update.
    if (k > kMaxStackLayers) return;
    const int i = k - 1;
    const AcousticMaterial& m = w_.TempAcMatl[k];
    // Thickness in metres is unchanged; only the lambda column, which depends on the velocity,
    // plus the name and impedance follow the material.
    txtFaceLambda_[i]->setText(
        Q(Format(plate_entry::MmToLambda(SafeVal(S(txtFaceMM_[i]->text())), fd_, m.LongVel), "#0.0000")));
    lblFaceMatl_[i]->setText(Q(m.Name));
    lblZ_[i]->setText(Q(plate_entry::ZText(m)));
}

// "Open Database": the database window may copy a material into the current layer's record; the
// dialog then shows that layer's material view with the record's values (after Cancel, after OK
// with no material chosen, and after a copy). The dialog stays open underneath, so its working
// copy is kept.
void FaceEntryDialog::OpenAcousticDB() {
    // The current row of the grid is brought up to date before the database window may replace the
    // layer's record.
    if (materialLoaded_) CopyAcTextToTemp();
    if (w_.TempPlateLayer == 0) w_.TempPlateLayer = 1;
    AcousticDbWindow db(s_, w_.TempAcMatl, w_.TempPlateLayer, this);
    // A copy of the layer's record taken before the window runs; comparing it afterwards decides
    // whether anything changed, since the window's result is ignored.
    const AcousticMaterial before = w_.TempAcMatl[static_cast<size_t>(std::clamp<int>(w_.TempPlateLayer, 1, kMaxStackLayers))];
    (void)db.Run();
    // Reloads the material fields from the record whatever the window did, which also clamps
    // out-of-range values through AcTextFormat.
    ShowView(1);
    const AcousticMaterial& after = w_.TempAcMatl[static_cast<size_t>(std::clamp<int>(w_.TempPlateLayer, 1, kMaxStackLayers))];
    if (!(after == before)) {
        CopyAcTextToTemp();  // the thickness grid's row follows the new material
        Changed();
    }
}

void FaceEntryDialog::StepMatlLayer(int delta) {
    // The row of the layer being left is updated before switching.
    if (materialLoaded_) CopyAcTextToTemp();
    // Stepping stays within 1..TempNumPlates: from layer 3 of 3, +1 stays at 3 and only reloads
    // its fields.
    const int layer = std::clamp<int>(w_.TempPlateLayer + delta, 1, std::max<int>(1, w_.TempNumPlates));
    w_.TempPlateLayer = static_cast<int16_t>(layer);
    txtMatlLayer_->setText(QString::number(layer));
    AcTextFormat(layer);
}

// ---- dispersion view --------------------------------------------------------------------------

int FaceEntryDialog::DispLayer() const {
    // Clamped as a number first: a huge typed value must not overflow the conversion.
    const double typed =
        std::clamp(SafeVal(S(txtCurrentLayer_->text())), 1.0, double(std::max<int>(1, w_.TempNumPlates)));
    // The value is truncated, so 2.7 with 3 plates gives layer 2 and 99 gives layer 3.
    return static_cast<int>(typed);
}

void FaceEntryDialog::StepDispLayer(int delta) {
    // With no plates there is no layer to step to.
    if (w_.TempNumPlates < 1) return;
    const int layer = std::clamp(DispLayer() + delta, 1, static_cast<int>(w_.TempNumPlates));
    txtCurrentLayer_->setText(QString::number(layer));
    UpdateNames();
}

void FaceEntryDialog::DispLayerEdited() {
    // A layer number out of range is replaced by the nearest layer.
    const QString text = txtCurrentLayer_->text();
    // Empty text is left alone so the box can be cleared while typing; DispLayer still clamps it
    // when the layer is read.
    if (text.trimmed().isEmpty() || w_.TempNumPlates < 1) return;
    const double typed = SafeVal(S(text));
    // Values in range are kept as typed, including fractions, which DispLayer truncates.
    if (typed < 1)
        txtCurrentLayer_->setText("1");
    else if (typed > w_.TempNumPlates)
        txtCurrentLayer_->setText(QString::number(w_.TempNumPlates));
    UpdateNames();
}

void FaceEntryDialog::UpdateNames() {
    if (w_.TempNumPlates < 1) {
        lblComment_->setText("Empty");
        lblFilename_->setText("");
        return;
    }
    // DispFile and DispComment are indexed by layer from 1, like the other working arrays.
    const int k = DispLayer();
    // A design file marks a layer without dispersion data with "blank" as file name and comment.
    const bool marker = w_.DispFile[k] == "blank" && w_.DispComment[k] == "blank";
    // An empty comment shows "Empty" even if a file name is held.
    if (w_.DispComment[k].empty() || marker) {
        lblComment_->setText("Empty");
        lblFilename_->setText("");
    } else {
        lblComment_->setText("Comment : " + Q(w_.DispComment[k]));
        lblFilename_->setText("FileName : " + Q(w_.DispFile[k]));
    }
    // The tooltip carries the full comment when the elided label cuts it.
    lblComment_->setToolTip(lblComment_->text());
}

void FaceEntryDialog::SelectDispersionFile() {
    if (w_.TempNumPlates < 1) return;
    const int k = DispLayer();
    FileDialogSpec dialog;
    dialog.title = "File Open";
    // The filter pairs are separated by "|": a description followed by its pattern.
    dialog.filter = "All Files (*.*)|*.*|Data Files (*.csv)|*.csv";
    dialog.initialDir = S(QString::fromStdString(s_.ProgramFolder) + "/Velocity dispersion");
    dialog.fileName = "";
    const std::optional<std::string> path = s_.host.OpenFileDialog(dialog);
    if (!path) {
        // No file: the layer has no dispersion data.
        ClearDispersionSlot(w_.Slot(k));
        Changed();
    } else if (LoadDispersionFile(s_.host, *path, w_.Slot(k))) {
        Changed();
    }
    UpdateNames();
}

}  // namespace quellon::ui
