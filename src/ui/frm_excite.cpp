// frmExcite: the excitation waveform that drives the excitation responses (none, a calculated
// tone burst, or a waveform file), with a live preview drawn by the plot renderer.
#include "ui/frm_excite.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "plot/plot_graph.h"
#include "signal/excitation.h"
#include "surfaces/painter_surface.h"
#include "util/error.h"
#include "util/format.h"

namespace quellon::ui {

namespace {

constexpr const char* kForm = "frmExcite";

QString Q(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

// ---- picExcite -----------------------------------------------------------------------------

ExcitePreview::ExcitePreview(QWidget* parent) : QWidget(parent) {
    setObjectName("picExcite");
    setMinimumSize(360, 140);
    // paintEvent covers the whole widget with the surface image, so Qt need not erase the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The surface starts at the widget's minimum size; resizeEvent follows later size changes.
    surface_ = std::make_unique<PainterSurface>(SurfaceKind::Picture, QSize(360, 140));
}

ExcitePreview::~ExcitePreview() = default;

const QImage& ExcitePreview::image() { return surface_->Image(); }

// Keeps the address of wfm, not a copy, so the vector must stay alive while the preview can
// redraw. A last index below 1 draws the empty waveform instead: last 0 shows nothing.
void ExcitePreview::Show(const std::vector<double>& wfm, int32_t last) {
    wfm_ = last >= 1 ? &wfm : nullptr;
    last_ = last;
    Draw();
}

void ExcitePreview::Draw() {
    static const std::vector<double> none;
    // With no waveform, a static empty vector and last index -1 are drawn, which clears the
    // surface. update() then schedules the repaint.
    ExcitePreviewOn(*surface_, wfm_ ? *wfm_ : none, wfm_ ? last_ : -1);
    update();
}

void ExcitePreview::resizeEvent(QResizeEvent*) {
    // expandedTo keeps the surface at least 1x1 even when the widget is laid out at zero size.
    surface_->Resize(size().expandedTo(QSize(1, 1)));
    Draw();
}

void ExcitePreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawImage(0, 0, surface_->Image());
    p.setPen(palette().color(QPalette::Mid));
    // The rectangle is shrunk by one pixel so its right and bottom edges fall inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- frmExcite -----------------------------------------------------------------------------

ExciteDialog::ExciteDialog(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmExcite");
    setWindowTitle("Excitation Waveforms");

    auto* fraSource = new QGroupBox("Waveform source", this);
    fraSource->setObjectName("fraXwfmSource");
    auto* sourceBox = new QVBoxLayout(fraSource);
    const char* sources[] = {"None - Use impulse", "Calculated tone burst", "Data file"};
    for (int i = 0; i < 3; ++i) {
        optXwfmSource_[i] = new QRadioButton(sources[i], fraSource);
        optXwfmSource_[i]->setObjectName(QString("optXwfmSource_%1").arg(i));
        sourceBox->addWidget(optXwfmSource_[i]);
        connect(optXwfmSource_[i], &QRadioButton::clicked, this, [this, i] { SourceClicked(static_cast<int16_t>(i)); });
    }
    cmdOpenExciteFile_ = new QPushButton("Open File", fraSource);
    cmdOpenExciteFile_->setObjectName("cmdOpenExciteFile");
    sourceBox->addWidget(cmdOpenExciteFile_);
    connect(cmdOpenExciteFile_, &QPushButton::clicked, this, [this] { cmdOpenExciteFile_Click(); });

    fraToneBurst_ = new QGroupBox("Tone burst parameters", this);
    fraToneBurst_->setObjectName("fraToneBurst");
    auto* burst = new QGridLayout(fraToneBurst_);
    optSineSquare_[0] = new QRadioButton("Sine wave", fraToneBurst_);
    optSineSquare_[1] = new QRadioButton("Square wave", fraToneBurst_);
    for (int i = 0; i < 2; ++i) {
        optSineSquare_[i]->setObjectName(QString("optSineSquare_%1").arg(i));
        connect(optSineSquare_[i], &QRadioButton::clicked, this, [this, i] { ShapeClicked(i); });
    }
    burst->addWidget(optSineSquare_[0], 0, 0);
    burst->addWidget(optSineSquare_[1], 0, 1);
    // Builds one caption, box and unit row of the burst grid. unitOut returns the unit label when
    // its text is set at load; unitName names only the labels that get one.
    auto box = [&](int row, const char* caption, const char* name, QLabel** unitOut, const char* unitName,
                   const char* unit) {
        auto* e = new QLineEdit(fraToneBurst_);
        e->setObjectName(name);
        e->setMaximumWidth(110);
        burst->addWidget(new QLabel(caption, fraToneBurst_), row, 0);
        burst->addWidget(e, row, 1);
        auto* u = new QLabel(unit, fraToneBurst_);
        if (unitName) u->setObjectName(unitName);
        burst->addWidget(u, row, 2);
        if (unitOut) *unitOut = u;
        return e;
    };
    txtExciteFreq_ = box(1, "Frequency", "txtExciteFreq", &lblExFreq_, "lblExFreq", "");
    txtExciteCycles_ = box(2, "Number of cycles", "txtExciteCycles", nullptr, nullptr, "");
    txtExciteDelay_ = box(3, "Delay", "txtExciteDelay", &lblExDelay_, "lblExDelay", "usec");
    txtExcitePhase_ = box(4, "Phase at starting point", "txtExcitePhase", nullptr, nullptr, "degrees");
    txtExcitePoints_ = box(5, "Number of points", "txtExcitePoints", nullptr, nullptr, "");

    fraExciteFileParas_ = new QGroupBox("File parameters", this);
    fraExciteFileParas_->setObjectName("fraExciteFileParas");
    auto* fileBox = new QVBoxLayout(fraExciteFileParas_);
    // Plain text keeps a file name or the file's own comment text from being read as rich text.
    for (QLabel** l : {&lblExciteFileName_, &lblExciteLength_, &lblExciteFileHeader_}) {
        *l = new QLabel(fraExciteFileParas_);
        (*l)->setTextFormat(Qt::PlainText);
        (*l)->setMinimumWidth(300);
        fileBox->addWidget(*l);
    }
    lblExciteFileName_->setObjectName("lblExciteFileName");
    lblExciteLength_->setObjectName("lblExciteLength");
    lblExciteFileHeader_->setObjectName("lblExciteFileHeader");
    lblExciteFileName_->setWordWrap(true);

    auto* fraRelated = new QGroupBox("Related parameters", this);
    fraRelated->setObjectName("fraRelated");
    auto* related = new QVBoxLayout(fraRelated);
    lblFsample_ = new QLabel(fraRelated);
    lblFsample_->setObjectName("lblFsample");
    lblTimePts_ = new QLabel(fraRelated);
    lblTimePts_->setObjectName("lblTimePts");
    related->addWidget(lblFsample_);
    related->addWidget(lblTimePts_);

    lblXPreview_ = new QLabel("Excitation waveform preview:", this);
    lblXPreview_->setObjectName("lblXPreview");
    picExcite_ = new ExcitePreview(this);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdExciteOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdExciteCancel");
    connect(ok, &QPushButton::clicked, this, [this] { cmdExciteOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* left = new QVBoxLayout;
    left->addWidget(fraSource);
    left->addWidget(fraRelated);
    left->addStretch();
    // The right column keeps the room of its wider frame, so that choosing a source does not
    // change the dialog's size.
    auto* rightColumn = new QWidget(this);
    // The column takes the wider frame's hint, so if the frames want 300 and 360 pixels it keeps
    // 360 whichever frame is visible.
    rightColumn->setMinimumWidth(std::max(fraToneBurst_->sizeHint().width(), fraExciteFileParas_->sizeHint().width()));
    auto* right = new QVBoxLayout(rightColumn);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(fraToneBurst_);
    right->addWidget(fraExciteFileParas_);
    right->addStretch();
    auto* upper = new QHBoxLayout;
    upper->addLayout(left);
    upper->addWidget(rightColumn, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(upper);
    top->addWidget(lblXPreview_);
    top->addWidget(picExcite_, 1);
    top->addLayout(buttons);

    // Load: the working values from the design, the boxes, then the source (whose step computes
    // and previews the waveform once the boxes hold their values).
    const Design& d = s_.design;
    SignalState& g = s_.sig;
    // When CopyExciteToTemp reports false, the working source is taken from the design's
    // ExciteType. A source outside 0..2 then falls back to None, and any wave type but 2 becomes 1
    // (sine).
    if (!CopyExciteToTemp(s_)) g.TempSource = d.ExciteType;
    if (g.TempSource < 0 || g.TempSource > 2) g.TempSource = 0;
    if (g.TempWaveType != 2) g.TempWaveType = 1;
    if (g.TempSource == 2) {
        g.TempFile = d.ExciteFile;
        g.TempFileText = d.ExciteComment;
        // The last index is clamped to 1..kWfmCap-1 so copying last + 1 points stays inside both
        // buffers. A stored 0 becomes 1 and copies 2 points.
        g.TempLastIndex = std::clamp<int32_t>(d.ExciteLastIndex, 1, kWfmCap - 1);
        std::copy_n(d.ExciteWfm.begin(), g.TempLastIndex + 1, g.ExciteTemp.begin());
        fileLoaded_ = true;
        ShowFileLabels();
    }
    lblExFreq_->setText(Q(d.FreqUnitName));
    lblExDelay_->setText(Q(s_.plot.TimeUnitName));
    const double timeScale = s_.plot.TimeUnitScale != 0 ? s_.plot.TimeUnitScale : 1;
    const double freqScale = d.FreqUnitScale != 0 ? d.FreqUnitScale : 1;
    txtExciteFreq_->setText(Q(Format(g.TempFreq / freqScale, "#0.0000")));
    txtExciteCycles_->setText(Q(Format(g.TempCycles, "#0.0000")));
    txtExciteDelay_->setText(Q(Format(g.TempDelay / timeScale, "#0.0000")));
    txtExcitePhase_->setText(Q(Format(g.TempPhase, "#0.0000")));
    txtExcitePoints_->setText(QString::number(d.GenPoints));
    for (QLineEdit* e : {txtExciteFreq_, txtExciteCycles_, txtExciteDelay_, txtExcitePhase_, txtExcitePoints_}) {
        // loading_ is set false only after this loop, so each call here stores the box's value
        // without recomputing the waveform.
        TextChanged(e);  // the change step of each box, as setting its text runs it
        connect(e, &QLineEdit::textChanged, this, [this, e] { TextChanged(e); });
    }
    lblFsample_->setText("Sample rate = " + Q(Format(g.SampleFreq / freqScale, "#0.000 ")) + Q(d.FreqUnitName));
    lblTimePts_->setText("Impulse waveform length = " + QString::number(d.NumTimePoints) + " points");

    // previousSource_ must equal the starting source: a file source at load then only previews the
    // loaded file instead of opening the file dialog.
    previousSource_ = g.TempSource;
    optSineSquare_[g.TempWaveType == 2 ? 1 : 0]->setChecked(true);
    loading_ = false;
    // setChecked does not emit clicked, so SourceClicked is called explicitly to compute, preview
    // and show the right frames.
    SelectSource(g.TempSource);
    SourceClicked(g.TempSource);
}

ExciteDialog::~ExciteDialog() = default;

void ExciteDialog::SelectSource(int16_t source) {
    optXwfmSource_[std::clamp<int16_t>(source, 0, 2)]->setChecked(true);
}

// Takes the absolute value, rounds, and clamps to 64..65535: "-100.4" gives 100, "10" gives 64 and
// "1e6" gives 65535.
int32_t ExciteDialog::PointsFromBox() const {
    const double v = std::fabs(SafeVal(txtExcitePoints_->text().toStdString()));
    return static_cast<int32_t>(std::clamp(std::round(v), 64.0, 65535.0));
}

void ExciteDialog::SourceClicked(int16_t source) {
    SignalState& g = s_.sig;
    const int16_t before = previousSource_;
    g.TempSource = source;
    previousSource_ = source;
    // None drops the working waveform (last index -1) and blanks the preview.
    if (source == 0) {
        g.TempLastIndex = -1;
        picExcite_->Blank();
    } else if (source == 1) {
        optSineSquare_[g.TempWaveType == 2 ? 1 : 0]->setChecked(true);
        // The burst takes the length the points box shows.
        g.TempLastIndex = PointsFromBox();  // the burst has the length the box shows
        if (CalcExciteWfm(s_)) PreviewExcite();
    } else if (before != 2) {
        // A file is chosen now; without one the source goes back to what it was.
        fileLoaded_ = false;
        // Switching to a file source opens the file dialog at once.
        cmdOpenExciteFile_Click();
        if (!fileLoaded_) {
            // The revert checks the earlier button and runs its step. before is never 2 in this
            // branch, so the recursion ends after one call. That call has already set the frames,
            // hence the early return. For example, going from a tone burst to a file and
            // cancelling goes back to the burst.
            SelectSource(before);
            SourceClicked(before);
            return;
        }
    } else {
        PreviewExcite();
    }
    fraToneBurst_->setVisible(source == 1);
    cmdOpenExciteFile_->setEnabled(source == 2);
    fraExciteFileParas_->setVisible(source == 2);
    lblXPreview_->setEnabled(source > 0);
}

void ExciteDialog::ShapeClicked(int index) {
    // Button 0 stores wave type 1 (sine) and button 1 stores 2 (square).
    s_.sig.TempWaveType = static_cast<int16_t>(index + 1);
    if (CalcExciteWfm(s_)) PreviewExcite();
}

void ExciteDialog::TextChanged(QLineEdit* box) {
    SignalState& g = s_.sig;
    // Every box is read as a non-negative number and kept below 3e38 before narrowing to float.
    const double v = std::fabs(SafeVal(box->text().toStdString()));
    if (box == txtExciteFreq_) {
        double f = v * (s_.design.FreqUnitScale != 0 ? s_.design.FreqUnitScale : 1);
        // A zero frequency becomes 1. A frequency above half the sample rate is cut to it: with a
        // 1e6 sample rate, 800000 becomes 500000. The comparison is made in float.
        if (f == 0) f = 1;
        const float half = static_cast<float>(g.SampleFreq / 2);
        if (g.SampleFreq > 0 && static_cast<float>(f) > half) f = half;
        g.TempFreq = static_cast<float>(std::min(f, 3.0e38));
    } else if (box == txtExciteCycles_) {
        g.TempCycles = static_cast<float>(std::min(v, 3.0e38));
    } else if (box == txtExcitePhase_) {
        g.TempPhase = static_cast<float>(std::min(v, 3.0e38));
    } else if (box == txtExciteDelay_) {
        const double scale = s_.plot.TimeUnitScale != 0 ? s_.plot.TimeUnitScale : 1;
        g.TempDelay = static_cast<float>(std::min(v * scale, 3.0e38));
    } else if (box == txtExcitePoints_) {
        // The points box sets the waveform length only for the tone burst; a file keeps its own
        // length.
        if (g.TempSource == 1) g.TempLastIndex = PointsFromBox();
    }
    if (loading_ || g.TempSource != 1) return;
    if (CalcExciteWfm(s_)) PreviewExcite();
}

void ExciteDialog::PreviewExcite() {
    SignalState& g = s_.sig;
    // Shows nothing for None, or when ScaleToUnitPeak reports false.
    if (g.TempSource == 0 || !ScaleToUnitPeak(s_)) {
        picExcite_->Blank();
        return;
    }
    picExcite_->Show(g.ExciteTemp, g.TempLastIndex);
}

void ExciteDialog::ShowFileLabels() {
    const SignalState& g = s_.sig;
    lblExciteFileName_->setText("File name: " + Q(g.TempFile));
    lblExciteLength_->setText("File length: " + QString::number(g.TempLastIndex) + " points");
    lblExciteFileHeader_->setText("File text: " + Q(g.TempFileText));
}

void ExciteDialog::cmdOpenExciteFile_Click() {
    SignalState& g = s_.sig;
    FileDialogSpec dialog;
    dialog.title = "File Open";
    dialog.filter = "Excite Files (*.xct)|*.xct|All Files (*.*)|*.*";
    dialog.initialDir = s_.ProgramFolder + "/EXCITE";
    std::optional<std::string> path;
    // A failure opening the dialog is reported by Trapped, and the working waveform is left as it
    // was.
    if (!Trapped(s_.host, "OpenExciteFile_Click", kForm, [&] { path = s_.host.OpenFileDialog(dialog); })) return;
    if (!path || path->empty()) return;  // cancelled: the working waveform stays as it was
    const std::string previous = g.TempFile;
    // ReadExciteFile reads from g.TempFile, so the new path is stored first and restored if the
    // read fails. fileLoaded_ tells SourceClicked whether the switch to a file took.
    g.TempFile = *path;
    if (!ReadExciteFile(s_)) {
        g.TempFile = previous;  // reported; the waveform shown is still the earlier file's
        return;
    }
    fileLoaded_ = true;
    PreviewExcite();
    ShowFileLabels();
}

void ExciteDialog::cmdExciteOK_Click() {
    Design& d = s_.design;
    SignalState& g = s_.sig;
    // The last index is clamped to -1..kWfmCap-1: -1 stores no points, and the largest value fills
    // the whole buffer.
    const int32_t last = std::clamp<int32_t>(g.TempLastIndex, -1, kWfmCap - 1);

    // What the design had, to tell whether OK changes it.
    const Design before = d;

    d.ExciteType = g.TempSource;
    if (g.TempSource == 1) {
        d.GenWaveType = g.TempWaveType;
        d.GenFreq = g.TempFreq;
        d.GenCycles = g.TempCycles;
        d.GenDelay = g.TempDelay;
        d.GenPhase = g.TempPhase;
        d.GenPoints = last;
    } else if (g.TempSource == 2) {
        d.ExciteFile = g.TempFile;
        d.ExciteComment = g.TempFileText;
    }
    d.ExciteLastIndex = last;
    // The stored waveform is zeroed beyond the copied last + 1 points, so no points from an
    // earlier waveform remain.
    std::fill(d.ExciteWfm.begin(), d.ExciteWfm.end(), 0.0);
    if (last >= 0) std::copy_n(g.ExciteTemp.begin(), last + 1, d.ExciteWfm.begin());

    // Only what the chosen source uses counts: OK on an unchanged "None" is no edit.
    changed_ = d.ExciteType != before.ExciteType;
    if (d.ExciteType == 1)
        changed_ = changed_ || d.GenWaveType != before.GenWaveType || d.GenFreq != before.GenFreq ||
                   d.GenCycles != before.GenCycles || d.GenDelay != before.GenDelay ||
                   d.GenPhase != before.GenPhase || d.GenPoints != before.GenPoints;
    if (d.ExciteType == 2)
        changed_ = changed_ || d.ExciteFile != before.ExciteFile || d.ExciteComment != before.ExciteComment;
    if (d.ExciteType != 0)
        changed_ = changed_ || d.ExciteLastIndex != before.ExciteLastIndex || d.ExciteWfm != before.ExciteWfm;
    if (changed_) {
        d.DesignChanged = kTrue;
    } else {
        // No edit leaves the design exactly as it was (the saved file's bytes too): the unused
        // fields of another source are not rewritten.
        d.ExciteType = before.ExciteType;
        d.GenWaveType = before.GenWaveType;
        d.GenFreq = before.GenFreq;
        d.GenCycles = before.GenCycles;
        d.GenDelay = before.GenDelay;
        d.GenPhase = before.GenPhase;
        d.GenPoints = before.GenPoints;
        d.ExciteFile = before.ExciteFile;
        d.ExciteComment = before.ExciteComment;
        d.ExciteLastIndex = before.ExciteLastIndex;
        d.ExciteWfm = before.ExciteWfm;
    }
    accept();
}

}  // namespace quellon::ui
