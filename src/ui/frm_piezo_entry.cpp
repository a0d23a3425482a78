// frmPiezoEntry: the piezoelectric layers (count, connection, thickness, polarity, material) and
// their velocity dispersion data.
#include "ui/frm_piezo_entry.h"

#include <memory>

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedLayout>
#include <QVBoxLayout>

#include "model/dialog_rules.h"
#include "model/dispersion_file.h"
#include "model/file_utils.h"
#include "model/piezo_constants.h"
#include "ui/frm_piezo_db.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::ui {

namespace {

// The form name is passed to Trapped with every handler, so reported errors name this dialog.
const char* kForm = "frmPiezoEntry";
// Five-decimal picture shared by the mm and lambda boxes.
const char* kThick = "#0.00000";

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QLineEdit* e) { return e->text().toStdString(); }

// Sets the object name and returns the same pointer, so creating and naming fit in one expression.
template <class W>
W* Named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}

// Example: Indexed("txtPZmm", 1) gives "txtPZmm_1".
QString Indexed(const char* base, int i) { return QString("%1_%2").arg(base).arg(i); }

// The number fields of the material view, in the order of their boxes.
constexpr double PiezoMaterial::*kMatlFields[] = {
    &PiezoMaterial::LongVel,  &PiezoMaterial::ShearVel, &PiezoMaterial::Density, &PiezoMaterial::DielConst,
    &PiezoMaterial::Coupling, &PiezoMaterial::TanDe,    &PiezoMaterial::TanDm};

// f indexes kMatlFields, so it must be below seven and follow the order of the boxes. MatlRef
// gives the writable member used when storing.
double MatlValue(const PiezoMaterial& m, int f) { return m.*kMatlFields[f]; }
double& MatlRef(PiezoMaterial& m, int f) { return m.*kMatlFields[f]; }

}  // namespace

// The constructor copies the design into the working copy, builds the controls, gives the three
// pages one size and loads the fields under Trapped. loading_ is cleared only after Load, so
// Edited emits nothing while the dialog opens.
PiezoEntryDialog::PiezoEntryDialog(Session& s, QWidget* parent) : InputDialog(s, parent) {
    setObjectName(kForm);
    setWindowTitle("Piezoelectric Layers");
    // The working copy: both layers whatever the count, and the element's dispersion slots.
    const Design& d = s.design;
    // Any count other than 2 is taken as one layer.
    w_.NumPiezoLayers = d.NumPiezoLayers == 2 ? 2 : 1;
    w_.PiezoConnect = d.PiezoConnect;
    w_.PiezoConnectName = d.PiezoConnectName;
    w_.VelDispPiezo = IsTrue(d.VelDispPiezo);
    // Both layers are copied even for one layer, so choosing Two later shows the design's front
    // layer.
    for (int i = 1; i <= 2; ++i) {
        w_.PZMatl[i] = d.PZMatl[i];
        w_.PiezoThick[i] = d.PiezoThick[i];
        w_.PiezoPolarity[i] = d.PiezoPolarity[i];
    }
    // Design slots 0 and 11 map to working slots 0 and 1. The design's data is read only when
    // VelDispData has that slot.
    const int dispSlots[2] = {0, 11};
    for (int k = 0; k < 2; ++k) {
        w_.DispFile[k] = d.VelDispFile[dispSlots[k]];
        w_.DispComment[k] = d.VelDispComment[dispSlots[k]];
        if (static_cast<int>(d.VelDispData.size()) > dispSlots[k])
            w_.DispData[k] = d.VelDispData[dispSlots[k]];
        // Each working array is padded or cut to kFreqCap, with 1.0 for new entries, so later
        // resets and file copies work on a fixed length.
        w_.DispData[k].resize(kFreqCap, 1.0);
    }
    BuildControls();
    // The pages of the views are measured before any is shown, so the dialog keeps its size.
    QSize page;
    // Each page gets the largest page's size hint as its minimum.
    for (QGroupBox* f : frames_) page = page.expandedTo(f->sizeHint());
    for (QGroupBox* f : frames_) f->setMinimumSize(page);
    Trapped(s_.host, "Form_Load", kForm, [&] { Load(); });
    loading_ = false;
}

void PiezoEntryDialog::BuildControls() {
    auto* fraNum = Named(new QGroupBox("Number of piezoelectric layers:", this), "fraPiezoNum");
    auto* numBox = new QHBoxLayout(fraNum);
    const char* numCaps[2] = {"One", "Two"};
    for (int i = 0; i < 2; ++i) {
        optPiezoNum_[i] = Named(new QRadioButton(numCaps[i], fraNum), Indexed("optPiezoNum", i));
        numBox->addWidget(optPiezoNum_[i]);
        // A click on a count option is the user's change, so LayerCount gets byUser true.
        connect(optPiezoNum_[i], &QRadioButton::clicked, this, [this, i] {
            Trapped(s_.host, "optPiezoNum_Click", kForm,
                    [&] { LayerCount(static_cast<int16_t>(i + 1), true); });
        });
    }
    fraConnection_ = Named(new QGroupBox("Electrical connection:", this), "fraConnection");
    auto* conBox = new QHBoxLayout(fraConnection_);
    const char* conCaps[2] = {"Series", "Parallel"};
    for (int i = 0; i < 2; ++i) {
        optPZConnect_[i] = Named(new QRadioButton(conCaps[i], fraConnection_), Indexed("optPZConnect", i));
        conBox->addWidget(optPZConnect_[i]);
        // toggled fires for both options. Only the one turning on sets the connection: 1 for
        // Series, 2 for Parallel.
        connect(optPZConnect_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on) ConnectChosen(static_cast<int16_t>(i + 1));
        });
    }
    auto* topRow = new QHBoxLayout;
    topRow->addWidget(fraNum);
    topRow->addWidget(fraConnection_);

    auto* viewRow = new QHBoxLayout;
    const char* viewCaps[3] = {"Thickness", "Material", "Dispersion"};
    for (int k = 0; k < 3; ++k) {
        cmdView_[k] = Named(new QPushButton(viewCaps[k], this), Indexed("CmdView", k));
        // autoDefault is off, so Enter in a box triggers OK rather than a view button.
        cmdView_[k]->setAutoDefault(false);
        viewRow->addWidget(cmdView_[k]);
        connect(cmdView_[k], &QPushButton::clicked, this,
                [this, k] { Trapped(s_.host, "CmdView_Click", kForm, [&] { CmdView_Click(k); }); });
    }
    viewRow->addStretch();

    // Thickness view.
    frames_[0] = Named(new QGroupBox("Thickness", this), "FrameThickness");
    auto* tg = new QGridLayout(frames_[0]);
    lblLayer_ = Named(new QLabel("Layer", frames_[0]), "lblLayer");
    tg->addWidget(lblLayer_, 0, 0);
    tg->addWidget(Named(new QLabel("Material", frames_[0]), "lblMaterialHead"), 0, 1);
    tg->addWidget(Named(new QLabel("Thickness in Lambdas at Fd", frames_[0]), "lblLambdaHead"), 0, 2);
    tg->addWidget(Named(new QLabel("Thickness in mm", frames_[0]), "lblMmHead"), 0, 3);
    tg->addWidget(Named(new QLabel("Polarity +/-", frames_[0]), "lblPolarHead"), 0, 4);
    const char* rowCaps[2] = {"Rear", "Front"};
    for (int i = 0; i < 2; ++i) {
        lblPiezoNum_[i] = Named(new QLabel(rowCaps[i], frames_[0]), Indexed("lblPiezoNum", i));
        lblPZName_[i] = Named(new QLabel(frames_[0]), Indexed("lblPZName", i));
        lblPZName_[i]->setMinimumWidth(fontMetrics().horizontalAdvance("MMMMMMMMMMMM"));
        txtPZLambda_[i] = Named(new QLineEdit(frames_[0]), Indexed("txtPZLambda", i));
        txtPZmm_[i] = Named(new QLineEdit(frames_[0]), Indexed("txtPZmm", i));
        txtPZpolar_[i] = Named(new QLineEdit(frames_[0]), Indexed("txtPZpolar", i));
        // The polarity box is read-only. eventFilter catches a mouse press on it and reverses the
        // polarity.
        txtPZpolar_[i]->setReadOnly(true);
        txtPZpolar_[i]->setAlignment(Qt::AlignCenter);
        txtPZpolar_[i]->setMaximumWidth(fontMetrics().horizontalAdvance("MMMM"));
        txtPZpolar_[i]->setToolTip("Click to reverse the polarity");
        // All three boxes are filtered. The thickness boxes need it to track which box drives and
        // to reformat on leaving; the polarity box needs it for clicks.
        for (QLineEdit* e : {txtPZLambda_[i], txtPZmm_[i], txtPZpolar_[i]}) e->installEventFilter(this);
        tg->addWidget(lblPiezoNum_[i], i + 1, 0);
        tg->addWidget(lblPZName_[i], i + 1, 1);
        tg->addWidget(txtPZLambda_[i], i + 1, 2);
        tg->addWidget(txtPZmm_[i], i + 1, 3);
        tg->addWidget(txtPZpolar_[i], i + 1, 4);
        // textChanged also fires for setText from code. ThickChanged therefore relies on
        // thickEditMode_ and quietThick_ to tell which box the user is driving.
        connect(txtPZLambda_[i], &QLineEdit::textChanged, this,
                [this, i] { Trapped(s_.host, "txtPZLambda_Change", kForm, [&] { ThickChanged(i, true); }); });
        connect(txtPZmm_[i], &QLineEdit::textChanged, this,
                [this, i] { Trapped(s_.host, "txtPZmm_Change", kForm, [&] { ThickChanged(i, false); }); });
    }
    auto* fraFreq = Named(new QGroupBox("Frequencies", frames_[0]), "fraFrequencies");
    auto* fb = new QVBoxLayout(fraFreq);
    lblFd_ = Named(new QLabel(fraFreq), "lblFd");
    lblFp_ = Named(new QLabel(fraFreq), "lblFp");
    fb->addWidget(lblFd_);
    fb->addWidget(lblFp_);
    // The frequencies frame spans all five columns below the two layer rows.
    tg->addWidget(fraFreq, 3, 0, 1, 5);
    tg->setRowStretch(4, 1);  // the page is as tall as the material view's: room below

    // Material view.
    frames_[1] = Named(new QGroupBox("Material", this), "FrameMaterial");
    auto* mg = new QGridLayout(frames_[1]);
    fraPZLayer_ = Named(new QGroupBox("Piezoelectric layer", frames_[1]), "fraPZLayer");
    auto* lb = new QHBoxLayout(fraPZLayer_);
    for (int i = 0; i < 2; ++i) {
        optPZLayer_[i] = Named(new QRadioButton(rowCaps[i], fraPZLayer_), Indexed("optPZLayer", i));
        lb->addWidget(optPZLayer_[i]);
        connect(optPZLayer_[i], &QRadioButton::clicked, this,
                [this, i] { Trapped(s_.host, "optPZLayer_Click", kForm, [&] { PZLayerChosen(i); }); });
    }
    mg->addWidget(fraPZLayer_, 0, 0, 1, 2);
    struct Row {
        const char* name;
        const char* caption;
    };
    // This order must match kMatlFields and the Field values, because f indexes both.
    const Row numberRows[kNumberFields] = {
        {"txtPZLongVel", "Longitudinal velocity (m/sec)"},
        {"txtPZShearVel", "Shear velocity (m/sec)"},
        {"txtPZDensity", "Density (kg/m^3)"},
        {"txtPZDielConst", "Clamped dielectric constant"},
        {"txtPZCoupling", "Coupling coefficient kt"},
        {"txtPZTanDe", "Electrical loss tangent"},
        {"txtPZTanDm", "Mechanical loss tangent"},
    };
    int r = 1;
    txtPZMatlName_ = Named(new QLineEdit(frames_[1]), "txtPZMatlName");
    mg->addWidget(Named(new QLabel("Material name", frames_[1]), "lblPZMatlName"), r, 0);
    mg->addWidget(txtPZMatlName_, r++, 1);
    for (int f = 0; f < kNumberFields; ++f) {
        txtNumber_[f] = Named(new QLineEdit(frames_[1]), numberRows[f].name);
        mg->addWidget(new QLabel(numberRows[f].caption, frames_[1]), r, 0);
        mg->addWidget(txtNumber_[f], r++, 1);
        // The reported handler name is built from the box name, for example "txtPZLongVel_Change".
        const std::string handler = std::string(numberRows[f].name) + "_Change";
        connect(txtNumber_[f], &QLineEdit::textChanged, this, [this, f, handler] {
            Trapped(s_.host, handler, kForm, [&] { NumberFieldChanged(static_cast<Field>(f)); });
        });
    }
    txtPZVendor_ = Named(new QLineEdit(frames_[1]), "txtPZVendor");
    mg->addWidget(new QLabel("Vendor", frames_[1]), r, 0);
    mg->addWidget(txtPZVendor_, r++, 1);
    txtPZDataSource_ = Named(new QLineEdit(frames_[1]), "txtPZDataSource");
    mg->addWidget(new QLabel("Data source", frames_[1]), r, 0);
    mg->addWidget(txtPZDataSource_, r++, 1);
    // t is 0 for the name, 1 for the vendor and 2 for the data source, the numbering
    // TextFieldChanged expects.
    int t = 0;
    for (QLineEdit* e : {txtPZMatlName_, txtPZVendor_, txtPZDataSource_}) {
        e->setMinimumWidth(fontMetrics().horizontalAdvance("M") * 18);
        connect(e, &QLineEdit::textChanged, this, [this, t] { TextFieldChanged(t); });
        ++t;
    }
    auto* db = Named(new QPushButton("Open Database", frames_[1]), "cmdOpenPiezoDB");
    db->setAutoDefault(false);
    connect(db, &QPushButton::clicked, this, [this] { OpenPiezoDB(); });
    auto* fraDerived = Named(new QGroupBox("Derived parameters", frames_[1]), "fraDerived");
    auto* dl = new QVBoxLayout(fraDerived);
    lblLongZ_ = Named(new QLabel(fraDerived), "lblLongZ");
    lblShearZ_ = Named(new QLabel(fraDerived), "lblShearZ");
    lblPoisson_ = Named(new QLabel(fraDerived), "lblPoisson");
    for (QLabel* l : {lblLongZ_, lblShearZ_, lblPoisson_}) dl->addWidget(l);
    // The derived parameters take rows 1 to 5 of the third column, and the database button takes
    // row 6.
    mg->addWidget(fraDerived, 1, 2, 5, 1);
    mg->addWidget(db, 6, 2);

    // Dispersion view.
    frames_[2] = Named(new QGroupBox("Dispersion", this), "FrameDispersion");
    auto* dg = new QVBoxLayout(frames_[2]);
    auto* load = Named(new QPushButton("Select File", frames_[2]), "CmdLoadFile");
    load->setAutoDefault(false);
    lblComment_ = Named(new QLabel(frames_[2]), "LblComment");
    lblFilename_ = Named(new QLabel(frames_[2]), "LblFilename");
    auto* loadRow = new QHBoxLayout;
    loadRow->addWidget(load);
    loadRow->addStretch();
    dg->addLayout(loadRow);
    dg->addWidget(lblComment_);
    dg->addWidget(lblFilename_);
    dg->addStretch();
    connect(load, &QPushButton::clicked, this,
            [this] { Trapped(s_.host, "CmdLoadFile_Click", kForm, [&] { LoadFile_Click(); }); });

    chkPZVelDisp_ = Named(new QCheckBox("Velocity dispersion", this), "chkPZVelDisp");
    connect(chkPZVelDisp_, &QCheckBox::clicked, this,
            [this](bool on) { Trapped(s_.host, "chkPZVelDisp_Click", kForm, [&] { VelDispClick(on); }); });

    auto* ok = Named(new QPushButton("OK", this), "cmdPiezoOK");
    ok->setDefault(true);
    auto* cancel = Named(new QPushButton("Cancel", this), "cmdPiezoCancel");
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, [this] { cmdPiezoOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chkPZVelDisp_);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* top = new QVBoxLayout(this);
    // SetFixedSize makes the dialog follow its layout's size hint; the user cannot resize it.
    top->setSizeConstraint(QLayout::SetFixedSize);
    top->addLayout(topRow);
    top->addLayout(viewRow);
    // One size for the three views: switching views does not move or resize the dialog.
    views_ = new QStackedLayout;
    for (QGroupBox* f : frames_) views_->addWidget(f);
    top->addLayout(views_);
    top->addLayout(buttons);
}

void PiezoEntryDialog::Load() {
    // Poisson's ratio comes from the rear layer's velocities. It is kept so that a later
    // longitudinal velocity can move the shear velocity.
    poisson_ = PoissonRatio(w_.PZMatl[1].LongVel, w_.PZMatl[1].ShearVel);
    view_ = prevView_ = 0;
    // Mode 2 means the mm box drives and mode 1 means the lambda box drives. Opening starts in mm
    // mode.
    thickEditMode_ = 2;
    matlViewActive_ = matlLoaded_ = false;
    views_->setCurrentIndex(0);
    w_.PiezoLayer = 1;
    const int connect = w_.PiezoConnect == 1 ? 0 : 1;
    optPZConnect_[connect]->setChecked(true);
    // The connection is also set directly, so the working copy holds it whether or not the toggle
    // fired. Edited is silent while loading_ is set.
    ConnectChosen(static_cast<int16_t>(connect + 1));
    chkPZVelDisp_->setChecked(w_.VelDispPiezo);
    cmdView_[2]->setEnabled(w_.VelDispPiezo);
    FdFpLabels();
    optPiezoNum_[w_.NumPiezoLayers - 1]->setChecked(true);
    // byUser is false, so the design's polarity is kept. The loop below fills the rows' texts.
    LayerCount(w_.NumPiezoLayers, false);
    for (int i = 1; i <= w_.NumPiezoLayers; ++i) {
        lblPZName_[i - 1]->setText(Q(w_.PZMatl[i].Name));
        // Setting the mm text makes ThickChanged fill the lambda box. quietThick_ keeps it from
        // writing the thickness back. Example: 0.0005 m shows "0.50000".
        ++quietThick_;
        txtPZmm_[i - 1]->setText(Q(Format(w_.PiezoThick[i] * 1000, kThick)));
        --quietThick_;
        txtPZpolar_[i - 1]->setText(Q(PolarityText(w_.PiezoPolarity[i])));
    }
}

// Emits only outside opening and outside the filling of the material fields, so the preview
// follows the user's changes.
void PiezoEntryDialog::Edited() {
    if (!loading_ && !filling_) emit workingCopyChanged();
}

void PiezoEntryDialog::LayerCount(int16_t n, bool byUser) {
    const bool two = n == 2;
    // Dropping to one layer while the material view shows layer 2: the front fields are first
    // saved to their record, if they were loaded, and the view then shows the rear layer.
    if (!two && matlViewActive_ && w_.PiezoLayer == 2) {
        // The front layer goes away while the material view shows it: show the rear one.
        if (matlLoaded_) CopyTextToTemp();
        optPZLayer_[0]->setChecked(true);
        w_.PiezoLayer = 1;
        PZTextFormat(1);
    }
    fraConnection_->setVisible(two);
    lblLayer_->setVisible(two);
    for (QLabel* l : lblPiezoNum_) l->setVisible(two);
    // The front row's widgets are hidden for one layer.
    for (QWidget* wdg :
         std::initializer_list<QWidget*>{lblPZName_[1], txtPZLambda_[1], txtPZmm_[1], txtPZpolar_[1]})
        wdg->setVisible(two);
    fraPZLayer_->setVisible(two && matlViewActive_);
    if (!two) {
        w_.NumPiezoLayers = 1;
        w_.PiezoLayer = 1;
    } else if (byUser) {
        lblPZName_[1]->setText(Q(w_.PZMatl[2].Name));
        ++quietThick_;
        txtPZmm_[1]->setText(Q(Format(w_.PiezoThick[2] * 1000, kThick)));
        --quietThick_;
        w_.PiezoPolarity[2] = 1;
        txtPZpolar_[1]->setText("+");
        w_.NumPiezoLayers = 2;
    } else {
        w_.NumPiezoLayers = 2;
    }
    FdFpLabels();
    // Only a user's change marks the working copy as changed.
    if (byUser) Edited();
}

void PiezoEntryDialog::ConnectChosen(int16_t connect) {
    w_.PiezoConnect = connect;
    // Any value other than 1 is named Parallel.
    w_.PiezoConnectName = connect == 1 ? "Series" : "Parallel";
    Edited();
}

void PiezoEntryDialog::PolarityClick(int row) {
    // Row 0 is layer 1 (rear) and row 1 is layer 2 (front).
    int16_t& p = w_.PiezoPolarity[row + 1];
    p = ReversedPolarity(p);
    txtPZpolar_[row]->setText(Q(PolarityText(p)));
    Edited();
}

void PiezoEntryDialog::ThickChanged(int row, bool lambdaBox) {
    const int layer = row + 1;
    const double fd = s_.design.DesignFreq;
    const double v = w_.PZMatl[layer].LongVel;
    // Mm box in mm mode: the lambda box is recomputed from the mm value at Fd with the layer's
    // longitudinal velocity. The lambda box's own change does nothing here, because mode 2 rejects
    // lambdaBox.
    if (!lambdaBox && thickEditMode_ == 2) {
        const double mm = SafeVal(S(txtPZmm_[row]));
        txtPZLambda_[row]->setText(Q(Format(MmToLambdas(mm, fd, v), kThick)));
        // Kept in the working copy at once, so that the preview follows the typing.
        if (!loading_ && quietThick_ == 0) {
            w_.PiezoThick[layer] = mm / 1000;
            Edited();
        }
    } else if (lambdaBox && thickEditMode_ == 1) {
        // Lambda typed in lambda mode: the mm box is written under quietThick_. The thickness is
        // stored from the formatted text, so the record matches the five-decimal mm shown.
        // Example: "0.50000" stores 0.0005 m.
        const double mm = LambdasToMm(SafeVal(S(txtPZLambda_[row])), fd, v);
        const std::string text = Format(mm, kThick);
        ++quietThick_;
        txtPZmm_[row]->setText(Q(text));
        --quietThick_;
        w_.PiezoThick[layer] = SafeVal(text) / 1000;
        Edited();
    }
    // The Fp labels are refreshed on every change; they read the mm boxes.
    FdFpLabels();
}

void PiezoEntryDialog::ThickLostFocus(bool lambdaBox) {
    // Every shown row of the kind of box left is reformatted, not only the box that lost focus.
    // Example: "0.5" becomes "0.50000", and for mm boxes 0.0005 m is stored.
    for (int row = 0; row < w_.NumPiezoLayers; ++row) {
        QLineEdit* box = lambdaBox ? txtPZLambda_[row] : txtPZmm_[row];
        const std::string text = Format(SafeVal(S(box)), kThick);
        // setText is skipped when the text is already formatted, so no change signal is raised for
        // nothing.
        if (S(box) != text) {
            ++quietThick_;
            box->setText(Q(text));
            --quietThick_;
        }
        if (!lambdaBox) w_.PiezoThick[row + 1] = SafeVal(text) / 1000;
    }
    // Only leaving an mm box emits here. A lambda edit has already stored and emitted in
    // ThickChanged.
    if (!lambdaBox) Edited();
}

void PiezoEntryDialog::FdFpLabels() {
    const Design& d = s_.design;
    // A zero scale is treated as 1.
    const double scale = d.FreqUnitScale != 0 ? d.FreqUnitScale : 1.0;
    const std::string unit = d.FreqUnitName;
    lblFd_->setText(Q("Design center freq Fd = " + Format(d.DesignFreq / scale, "0.000 ") + unit));
    // Both Fp values come from the mm box texts rather than the working copy, so they follow the
    // typing. The front value is shown only with two layers.
    const double fp1 = ParallelFreq(w_.PZMatl[1].LongVel, SafeVal(S(txtPZmm_[0])));
    const double fp2 = ParallelFreq(w_.PZMatl[2].LongVel, SafeVal(S(txtPZmm_[1])));
    if (w_.NumPiezoLayers == 1)
        lblFp_->setText(Q("Parallel resonant freq Fp = " + Format(fp1 / scale, "0.000 ") + unit));
    else
        lblFp_->setText(Q("Parallel resonant freq Fp(rear) = " + Format(fp1 / scale, "0.000 ") + unit +
                          ", Fp(front) = " + Format(fp2 / scale, "0.000 ") + unit));
}

// SSTabPiezoLayer runs while prevView_ still holds the old view, which it needs to tell whether
// the material view is being left. Only then is prevView_ updated.
void PiezoEntryDialog::CmdView_Click(int view) {
    view_ = view;
    views_->setCurrentIndex(view);  // hides the other two
    if (view == 2) update_Vnames();
    SSTabPiezoLayer(view);
    prevView_ = view;
}

void PiezoEntryDialog::SSTabPiezoLayer(int view) {
    // Leaving the material view: CopyTextToTemp stores the fields in the layer's record and
    // refreshes the thickness rows. matlLoaded_ is cleared so the fields are not stored again
    // later.
    if (view == 0 || view == 2) {
        if (matlViewActive_ && prevView_ == 1) {
            CopyTextToTemp();
            matlViewActive_ = false;
        }
        matlLoaded_ = false;
        fraPZLayer_->hide();
        return;
    }
    // Material view: the layer chooser is shown only for two layers, and the fields are filled
    // from the current layer's record.
    fraPZLayer_->setVisible(w_.NumPiezoLayers == 2);
    optPZLayer_[w_.PiezoLayer - 1]->setChecked(true);
    PZTextFormat(w_.PiezoLayer);
    matlViewActive_ = true;
}

void PiezoEntryDialog::PZLayerChosen(int index) {
    // The fields of the layer being left are stored before the switch, but only once they have
    // been loaded.
    if (matlLoaded_) CopyTextToTemp();
    w_.PiezoLayer = static_cast<int16_t>(index + 1);
    PZTextFormat(w_.PiezoLayer);
}

void PiezoEntryDialog::PZTextFormat(int layer) {
    const PiezoMaterial& m = w_.PZMatl[layer];
    // The pictures follow the order of the boxes: the velocities and density with no decimals, the
    // dielectric constant with two, kt with four and the loss tangents with five.
    const char* patterns[kNumberFields] = {"###0", "###0", "###0", "###0.00", "0.0000", "0.00000", "0.00000"};
    // While filling_ is set, NumberFieldChanged stores only clamped values and TextFieldChanged
    // ignores the texts. After filling, matlLoaded_ allows CopyTextToTemp to store the fields.
    filling_ = true;
    txtPZMatlName_->setText(Q(m.Name));
    // Each field is read from the working copy as it is filled (a clamp may have stored into it).
    for (int f = 0; f < kNumberFields; ++f)
        txtNumber_[f]->setText(Q(Format(MatlValue(w_.PZMatl[layer], f), patterns[f])));
    txtPZVendor_->setText(Q(m.Vendor));
    txtPZDataSource_->setText(Q(m.DataSource));
    filling_ = false;
    DerivedParas();
    matlLoaded_ = true;
}

void PiezoEntryDialog::NumberFieldChanged(Field f) {
    QLineEdit* box = txtNumber_[f];
    PiezoMaterial& m = w_.PZMatl[w_.PiezoLayer];
    const double value = SafeVal(S(box));
    // When the value is out of range, ClampPiezoField returns a limit text; it also takes the
    // record's longitudinal velocity. Rewriting the box re-enters this method with clampRewrite_
    // set, and that nested call stores the limit.
    if (auto limit = ClampPiezoField(static_cast<PiezoField>(f), value, m.LongVel)) {
        if (*limit != S(box)) {
            const bool was = clampRewrite_;
            clampRewrite_ = true;
            box->setText(Q(*limit));
            clampRewrite_ = was;
            return;  // the rewrite stored the limit
        }
    }
    // A plain value set while filling came from the record already; only a clamped rewrite is
    // stored then.
    if (filling_ && !clampRewrite_) return;  // filling stores only clamped values
    MatlRef(m, f) = value;
    // The shear rewrite re-enters this method for the shear box, which stores it and refreshes the
    // derived labels.
    if (f == kLongVel && !filling_) {
        // A new longitudinal velocity keeps Poisson's ratio: the shear velocity follows.
        txtNumber_[kShearVel]->setText(Q(Format(ShearVelForPoisson(value, poisson_), "#0.0")));
    }
    if (f == kLongVel || f == kShearVel || f == kDensity) DerivedParas();
    // filling_ is cleared for a moment so Edited emits even when a clamp happens during filling.
    // It is then restored.
    const bool was = filling_;
    filling_ = false;
    Edited();
    filling_ = was;
}

void PiezoEntryDialog::TextFieldChanged(int which) {
    // Ignored while filling. A name change also updates the layer's label in the thickness rows.
    if (filling_) return;
    PiezoMaterial& m = w_.PZMatl[w_.PiezoLayer];
    QLineEdit* box = which == 0 ? txtPZMatlName_ : which == 1 ? txtPZVendor_ : txtPZDataSource_;
    (which == 0 ? m.Name : which == 1 ? m.Vendor : m.DataSource) = S(box);
    if (which == 0) lblPZName_[w_.PiezoLayer - 1]->setText(box->text());
    Edited();
}

// The values are read from the boxes, not the record, so the labels follow the typing. poisson_ is
// refreshed here for the next longitudinal velocity change.
void PiezoEntryDialog::DerivedParas() {
    const double lv = SafeVal(S(txtNumber_[kLongVel]));
    const double sv = SafeVal(S(txtNumber_[kShearVel]));
    const double rho = SafeVal(S(txtNumber_[kDensity]));
    lblLongZ_->setText(Q("Longit. impedance " + Format(ImpedanceMRayl(rho, lv), "#0.000 MRayls")));
    lblShearZ_->setText(Q("Shear impedance " + Format(ImpedanceMRayl(rho, sv), "#0.000 MRayls")));
    poisson_ = PoissonRatio(lv, sv);
    lblPoisson_->setText(Q("Poisson's ratio " + Format(poisson_, "0.000")));
}

// "Open Database": the fields go into the working copy, the database window may copy a material
// into the layer's record, and the dialog then shows the material view of that layer with the
// record's values: after Cancel, after OK with no material chosen, and after a copy (so that the
// user sees what was copied). The dialog stays open underneath, so its working copy is kept.
void PiezoEntryDialog::OpenPiezoDB() {
    // The fields are stored in the record first, because the database window may overwrite that
    // record.
    CopyTextToTemp();
    PiezoDbWindow db(s_, w_.PZMatl, w_.PiezoLayer, this);
    // A snapshot, used to tell whether the database copied a material.
    const PiezoMaterial before = w_.PZMatl[w_.PiezoLayer];
    (void)db.Run();
    matlLoaded_ = false;  // the fields show the record as it was: not to be stored back
    CmdView_Click(1);
    // CmdView_Click has just refilled the fields from the record. A change means a material was
    // copied.
    if (!(w_.PZMatl[w_.PiezoLayer] == before)) {
        // The thickness rows follow the new velocity and name; the record keeps the copied values.
        matlLoaded_ = false;
        CopyTextToTemp();
        matlLoaded_ = true;
        // Only a copy marks the working copy as changed. Cancel, or OK with nothing chosen, does
        // not.
        Edited();
    }
}

// When the fields are loaded, every material box is read into the current layer's record. In every
// case it returns to mm mode and recomputes both lambda boxes and name labels from the mm texts
// and each record's velocity, hidden front row included.
void PiezoEntryDialog::CopyTextToTemp() {
    if (matlLoaded_) {
        PiezoMaterial& m = w_.PZMatl[w_.PiezoLayer];
        m.Name = S(txtPZMatlName_);
        for (int f = 0; f < kNumberFields; ++f) MatlRef(m, f) = SafeVal(S(txtNumber_[f]));
        m.Vendor = S(txtPZVendor_);
        m.DataSource = S(txtPZDataSource_);
    }
    // Mm mode, so the lambda setText below does not drive the mm boxes.
    thickEditMode_ = 2;
    for (int row = 0; row < 2; ++row) {
        const PiezoMaterial& m = w_.PZMatl[row + 1];
        txtPZLambda_[row]->setText(
            Q(Format(MmToLambdas(SafeVal(S(txtPZmm_[row])), s_.design.DesignFreq, m.LongVel), kThick)));
        lblPZName_[row]->setText(Q(m.Name));
    }
}

void PiezoEntryDialog::VelDispClick(bool on) {
    // Turning dispersion on only enables the view. Turning it off resets both arrays to 1.0,
    // clears their file names and comments, and leaves the dispersion view if it is shown.
    cmdView_[2]->setEnabled(on);
    w_.VelDispPiezo = on;
    if (!on) {
        for (int k = 0; k < 2; ++k) {
            std::fill(w_.DispData[k].begin(), w_.DispData[k].end(), 1.0);
            w_.DispFile[k].clear();
            w_.DispComment[k].clear();
        }
        update_Vnames();
        if (view_ == 2) CmdView_Click(0);
    }
    Edited();
}

void PiezoEntryDialog::LoadFile_Click() {
    FileDialogSpec dialog;
    dialog.title = "File Open";
    dialog.filter = "All Files (*.*)|*.*|Data Files (*.csv)|*.csv";
    dialog.initialDir = s_.ProgramFolder + "/Velocity dispersion";
    auto path = s_.host.OpenFileDialog(dialog);
    // Cancel or an empty path leaves the data as it is.
    if (!path || path->empty()) return;  // nothing chosen: the data stays as it is
    DispersionFile file;
    try {
        // ReadDispersionFile throws QuellonError on failure, and its number and description are
        // reported.
        file = ReadDispersionFile(*path);
    } catch (const QuellonError& e) {
        ShowFileError(s_.host, "Open Velocity Dispersion File", e.number, e.description);
        return;  // nothing of the file is taken
    }
    // The same file goes into both slots. Values are copied from the start of each array, and
    // entries past the file's values keep what they held.
    for (int k = 0; k < 2; ++k) {
        w_.DispComment[k] = file.comment;
        w_.DispFile[k] = ExtractFileName(*path);
        std::copy(file.values.begin(), file.values.end(), w_.DispData[k].begin());
    }
    update_Vnames();
    Edited();
}

// Only slot 0 is shown.
void PiezoEntryDialog::update_Vnames() {
    // Design files write "blank" for a slot without data.
    if (w_.DispComment[0].empty() || w_.DispComment[0] == "blank") {
        lblComment_->setText("Empty");
        lblFilename_->clear();
    } else {
        lblComment_->setText(Q("Comment : " + w_.DispComment[0]));
        lblFilename_->setText(Q("FileName : " + w_.DispFile[0]));
    }
}

// A focus-in, key or mouse press on a thickness box sets which box drives: 1 for lambda, 2 for mm.
// Focus-out reformats the boxes. A press on a polarity box is consumed after reversing the
// polarity.
bool PiezoEntryDialog::eventFilter(QObject* o, QEvent* e) {
    for (int row = 0; row < 2; ++row) {
        const bool lambda = o == txtPZLambda_[row];
        const bool mm = o == txtPZmm_[row];
        if (lambda || mm) {
            switch (e->type()) {
                case QEvent::FocusIn:
                case QEvent::KeyPress:
                case QEvent::MouseButtonPress:
                    thickEditMode_ = lambda ? 1 : 2;
                    break;
                case QEvent::FocusOut:
                    Trapped(s_.host, lambda ? "txtPZLambda_LostFocus" : "txtPZmm_LostFocus", kForm,
                            [&] { ThickLostFocus(lambda); });
                    break;
                default:
                    break;
            }
        } else if (o == txtPZpolar_[row] && e->type() == QEvent::MouseButtonPress) {
            Trapped(s_.host, "txtPZpolar_Click", kForm, [&] { PolarityClick(row); });
            return true;
        }
    }
    return InputDialog::eventFilter(o, e);
}

void PiezoEntryDialog::ApplyTo(Design& d) const {
    d.NumPiezoLayers = w_.NumPiezoLayers;
    // With one layer, the connection is stored as 0 and "None". Only the shown layers are copied,
    // so the design's front layer is left as it was.
    if (w_.NumPiezoLayers == 2) {
        d.PiezoConnect = w_.PiezoConnect;
        d.PiezoConnectName = w_.PiezoConnectName;
    } else {
        d.PiezoConnect = 0;
        d.PiezoConnectName = "None";
    }
    for (int i = 1; i <= w_.NumPiezoLayers; ++i) {
        d.PiezoThick[i] = w_.PiezoThick[i];
        d.PiezoPolarity[i] = w_.PiezoPolarity[i];
        d.PZMatl[i] = w_.PZMatl[i];
        // A zero electrical loss tangent is stored in the design as 1E-05; the working copy keeps
        // the zero.
        if (d.PZMatl[i].TanDe == 0) d.PZMatl[i].TanDe = 1E-05;
    }
    d.VelDispPiezo = ToFlag(w_.VelDispPiezo);
    const int dispSlots[2] = {0, 11};
    // The dispersion data go back to design slots 0 and 11, written only when the design has that
    // slot.
    for (int k = 0; k < 2; ++k) {
        d.VelDispFile[dispSlots[k]] = w_.DispFile[k];
        d.VelDispComment[dispSlots[k]] = w_.DispComment[k];
        if (static_cast<int>(d.VelDispData.size()) > dispSlots[k])
            d.VelDispData[dispSlots[k]] = w_.DispData[k];
    }
}

void PiezoEntryDialog::cmdPiezoOK_Click() {
    // The derived constants are computed on a copy: when they cannot be (the error is reported),
    // the design stays as it was and the dialog stays open for a correction.
    auto next = std::make_unique<Design>(s_.design);
    // When Trapped reports a failure, the dialog stays open and the session's design is untouched.
    if (!Trapped(s_.host, "cmdPiezoOK_Click", kForm, [&] { ApplyTo(*next); })) return;
    if (!PiezoConstants(s_.host, *next) || !PiezoLayers(s_.host, *next)) return;
    s_.design = std::move(*next);
    // The dialog closes only after the copy has replaced the session's design.
    accept();
}

}  // namespace quellon::ui
