// frmFitMeasured: the fit of a piezoelectric layer's constants to the measured impedance.
#include "ui/dlg_fit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "util/error.h"
#include "util/format.h"

namespace quellon::ui {

namespace {

using measure::FitParam;

// The eight constants the dialog offers. This order sets both the order of the check boxes, laid
// out two to a row, and the order in which ticked constants go into setup_.params.
const FitParam kAllParams[] = {FitParam::Coupling,  FitParam::DielConst, FitParam::TanDe, FitParam::TanDm,
                               FitParam::LongVel,   FitParam::Thickness, FitParam::LeadR, FitParam::LeadL};

// Scales a stored value by FitParamShownScale and prints it with six significant digits; used for
// the Start, Fitted and Standard error columns.
QString Shown(double stored, FitParam p) { return QString::number(stored * measure::FitParamShownScale(p), 'g', 6); }

// Appends the unit in parentheses only when FitParamUnit gives a non-empty string; the check boxes
// and the first column of the result table share this text.
QString LabelOf(FitParam p) {
    QString l = measure::FitParamLabel(p);
    if (*measure::FitParamUnit(p)) l += QString(" (") + measure::FitParamUnit(p) + ")";
    return l;
}

}  // namespace

// ---- FitOverlayView -------------------------------------------------------------------------

FitOverlayView::FitOverlayView(QWidget* parent) : QWidget(parent) {
    setMinimumSize(420, 220);
    setObjectName("pltFitOverlay");
}

// The vectors are taken by value and moved in. A curve whose length differs from freqHz is skipped
// at paint time, so an empty after vector hides the fitted curve. update() only schedules the
// repaint.
void FitOverlayView::SetCurves(std::vector<double> freqHz, std::vector<std::complex<double>> measured,
                               std::vector<std::complex<double>> before, std::vector<std::complex<double>> after,
                               QString measuredName) {
    f_ = std::move(freqHz);
    measured_ = std::move(measured);
    before_ = std::move(before);
    after_ = std::move(after);
    name_ = std::move(measuredName);
    update();
}

void FitOverlayView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    // The 50 px left margin holds the decade labels, and the 28 px bottom margin holds the
    // frequency labels.
    const QRectF frame = QRectF(rect()).adjusted(50, 10, -10, -28);
    p.setPen(Qt::black);
    p.drawRect(frame);
    // With fewer than two frequencies there is no span for the x mapping (f1 - f0 could be zero),
    // so only the hint is drawn.
    if (f_.size() < 2) {
        p.drawText(frame, Qt::AlignCenter, "Run the fit to compare the model with the measurement");
        return;
    }
    // The vertical range comes from the positive, finite magnitudes of all three curves; zeros and
    // infinities are skipped so that log10 stays defined.
    double lo = 1e300, hi = 0;
    for (const auto* c : {&measured_, &before_, &after_})
        for (const auto& z : *c) {
            const double a = std::abs(z);
            if (a > 0 && std::isfinite(a)) lo = std::min(lo, a), hi = std::max(hi, a);
        }
    // If all magnitudes are equal, or none qualified (lo stays 1e300, hi 0), the upper bound
    // becomes ten times the lower, so the axis spans at least one decade.
    if (!(hi > lo)) hi = lo * 10;
    // The axis ends on whole decades. For magnitudes from 35 to 4200 ohm, l0 = 1 and l1 = 4, so
    // the plot runs from 1E1 to 1E4.
    const double l0 = std::floor(std::log10(lo)), l1 = std::ceil(std::log10(hi));
    const double f0 = f_.front(), f1 = f_.back();
    // Frequency maps linearly to x and magnitude logarithmically to y. y is clamped into the
    // frame, so a zero magnitude (taken as 1e-300) lands on the bottom edge instead of below it.
    auto map = [&](double f, double a) {
        const double x = frame.left() + (f - f0) / (f1 - f0) * frame.width();
        const double y = frame.bottom() - (std::log10(std::max(a, 1e-300)) - l0) / (l1 - l0) * frame.height();
        return QPointF(x, std::clamp(y, frame.top(), frame.bottom()));
    };
    p.setPen(QColor(200, 200, 200));
    // Draws one grey gridline and one "1E<d>" label per decade from l0 to l1. The pen turns black
    // only for the label and then back to grey for the next line.
    for (double d = l0; d <= l1; d += 1) {
        const QPointF a = map(f0, std::pow(10.0, d));
        p.drawLine(QPointF(frame.left(), a.y()), QPointF(frame.right(), a.y()));
        p.setPen(Qt::black);
        p.drawText(QRectF(0, a.y() - 8, 46, 16), Qt::AlignRight | Qt::AlignVCenter, QString("1E%1").arg(d));
        p.setPen(QColor(200, 200, 200));
    }
    p.setPen(Qt::black);
    // Three texts share the strip under the frame: first frequency on the left, last on the right
    // (always in MHz, whatever the design's unit), and the axis caption centred.
    p.drawText(QRectF(frame.left(), frame.bottom() + 4, frame.width(), 20), Qt::AlignLeft,
               QString::number(f0 / 1e6, 'g', 4) + " MHz");
    p.drawText(QRectF(frame.left(), frame.bottom() + 4, frame.width(), 20), Qt::AlignRight,
               QString::number(f1 / 1e6, 'g', 4) + " MHz");
    p.drawText(QRectF(frame.left(), frame.bottom() + 4, frame.width(), 20), Qt::AlignHCenter, "|Z| (ohm)");
    struct Curve {
        const std::vector<std::complex<double>>* z;
        QColor colour;
        Qt::PenStyle style;
        QString name;
    };
    // Curves are painted in this order, so the fitted model lies on top of the measurement and the
    // start model.
    const Curve curves[] = {{&measured_, QColor(204, 0, 0), Qt::SolidLine, name_},
                            {&before_, QColor(120, 120, 120), Qt::DashLine, "Model at start"},
                            {&after_, Qt::black, Qt::SolidLine, "Model fitted"}};
    p.setRenderHint(QPainter::Antialiasing);
    // Legend entries stack downward 15 px apiece from the frame's top right. Each is right-aligned
    // by its text width, with a 25 px sample line in the curve's pen to its left.
    double legendY = frame.top() + 6;
    for (const Curve& c : curves) {
        // A curve not aligned with the frequencies is neither drawn nor listed in the legend.
        if (c.z->size() != f_.size()) continue;
        QPolygonF line;
        for (size_t i = 0; i < f_.size(); ++i) line << map(f_[i], std::abs((*c.z)[i]));
        p.setPen(QPen(c.colour, 1.2, c.style));
        p.drawPolyline(line);
        const double w = p.fontMetrics().horizontalAdvance(c.name);
        const double x = frame.right() - 8 - w;
        p.drawLine(QPointF(x - 30, legendY + 6), QPointF(x - 5, legendY + 6));
        p.drawText(QRectF(x, legendY, w + 4, 14), Qt::AlignLeft | Qt::AlignVCenter, c.name);
        legendY += 15;
    }
}

// ---- FitDialog ------------------------------------------------------------------------------

FitDialog::FitDialog(Session& s, const measure::MeasuredImpedance& measured, QWidget* parent)
    : QDialog(parent), s_(s), measured_(measured) {
    setObjectName("frmFitMeasured");
    setWindowTitle("Fit to Measured Impedance");
    setMinimumWidth(620);
    const Design& d = s_.design;
    const QString unit = QString::fromStdString(d.FreqUnitName);
    // A non-positive unit scale falls back to 1, so the band is then shown in hertz.
    // CmdFitRun_Click applies the same fallback when reading the band back.
    const double unitScale = d.FreqUnitScale > 0 ? d.FreqUnitScale : 1.0;
    QSettings settings;

    auto* top = new QVBoxLayout(this);
    // Reads the first and last measured frequency, so the dialog expects a measurement with at
    // least one point.
    auto* lblMeasured = new QLabel(QString("Measured: %1, %2 points from %3 to %4 %5")
                                       .arg(QString::fromStdString(measured.name))
                                       .arg(measured.size())
                                       .arg(measured.freqHz.front() / unitScale, 0, 'g', 6)
                                       .arg(measured.freqHz.back() / unitScale, 0, 'g', 6)
                                       .arg(unit),
                                   this);
    lblMeasured->setObjectName("lblFitMeasured");
    top->addWidget(lblMeasured);

    auto* fraParams = new QGroupBox("Constants to fit", this);
    fraParams->setObjectName("fraFitParams");
    auto* grid = new QGridLayout(fraParams);
    grid->addWidget(new QLabel("Piezoelectric layer", fraParams), 0, 0);
    cboFitLayer_ = new QComboBox(fraParams);
    cboFitLayer_->setObjectName("cboFitLayer");
    // Adds one entry per piezoelectric layer, with the count clamped to 1..kMaxPiezoLayers. PZMatl
    // is read from index 1, and entry k-1 stands for layer k, which CmdFitRun_Click restores by
    // adding 1.
    for (int k = 1; k <= std::clamp<int>(d.NumPiezoLayers, 1, kMaxPiezoLayers); ++k)
        cboFitLayer_->addItem(QString("Layer %1: %2").arg(k).arg(QString::fromStdString(d.PZMatl[k].Name)));
    grid->addWidget(cboFitLayer_, 0, 1, 1, 3);
    // The ticked constants persist by key under fitMeasured/params. Until something has been
    // saved, the five keys given here are ticked.
    const QStringList chosen =
        settings.value("fitMeasured/params", QStringList{"kt", "eps", "tande", "tandm", "vel"}).toStringList();
    int row = 1, col = 0;
    for (FitParam p : kAllParams) {
        auto* c = new QCheckBox(LabelOf(p), fraParams);
        c->setObjectName(QString("chkFit_") + measure::FitParamKey(p));
        c->setChecked(chosen.contains(measure::FitParamKey(p)));
        grid->addWidget(c, row, col);
        chk_.push_back({p, c});
        // After the second column the column resets to 0 and the row advances.
        if (++col == 2) col = 0, ++row;
    }
    top->addWidget(fraParams);

    auto* band = new QHBoxLayout();
    band->addWidget(new QLabel("Band from", this));
    txtFitBandLow_ = new QLineEdit(this);
    txtFitBandLow_->setObjectName("txtFitBandLow");
    txtFitBandHigh_ = new QLineEdit(this);
    txtFitBandHigh_->setObjectName("txtFitBandHigh");
    // The band starts as the whole measured range, in the design's frequency unit.
    txtFitBandLow_->setText(QString::number(measured.freqHz.front() / unitScale, 'g', 6));
    txtFitBandHigh_->setText(QString::number(measured.freqHz.back() / unitScale, 'g', 6));
    band->addWidget(txtFitBandLow_);
    band->addWidget(new QLabel("to", this));
    band->addWidget(txtFitBandHigh_);
    band->addWidget(new QLabel(unit, this));
    top->addLayout(band);

    auto* run = new QHBoxLayout();
    cmdFitRun_ = new QPushButton("&Run Fit", this);
    cmdFitRun_->setObjectName("cmdFitRun");
    cmdFitCancel_ = new QPushButton("&Cancel Fit", this);
    cmdFitCancel_->setObjectName("cmdFitCancel");
    cmdFitCancel_->setEnabled(false);
    prgFit_ = new QProgressBar(this);
    prgFit_->setObjectName("prgFit");
    // The bar's range comes from setup_ as default-constructed with the dialog; later runs rebuild
    // setup_ but leave the range as set here.
    prgFit_->setRange(0, setup_.maxIterations);
    prgFit_->setValue(0);
    run->addWidget(cmdFitRun_);
    run->addWidget(cmdFitCancel_);
    run->addWidget(prgFit_, 1);
    top->addLayout(run);

    lblFitStatus_ = new QLabel("Choose the constants and the band, then run the fit.", this);
    lblFitStatus_->setObjectName("lblFitStatus");
    lblFitStatus_->setWordWrap(true);
    top->addWidget(lblFitStatus_);

    tblFitResult_ = new QTableWidget(0, 4, this);
    tblFitResult_->setObjectName("tblFitResult");
    tblFitResult_->setHorizontalHeaderLabels({"Constant", "Start", "Fitted", "Standard error"});
    tblFitResult_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tblFitResult_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    tblFitResult_->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    tblFitResult_->verticalHeader()->hide();
    tblFitResult_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Leaves room for about five rows plus the header.
    tblFitResult_->setMinimumHeight(5 * (fontMetrics().height() + 6) + 30);
    top->addWidget(tblFitResult_);

    pltFitOverlay_ = new FitOverlayView(this);
    top->addWidget(pltFitOverlay_, 1);

    auto* buttons = new QHBoxLayout();
    buttons->addStretch(1);
    cmdFitAccept_ = new QPushButton("&Accept", this);
    cmdFitAccept_->setObjectName("cmdFitAccept");
    cmdFitAccept_->setEnabled(false);
    cmdFitDiscard_ = new QPushButton("&Discard", this);
    cmdFitDiscard_->setObjectName("cmdFitDiscard");
    buttons->addWidget(cmdFitAccept_);
    buttons->addWidget(cmdFitDiscard_);
    top->addLayout(buttons);

    // The worker never touches widgets. This 100 ms timer runs on the interface thread, copies the
    // worker's atomics into the progress display and notices when done_ is set.
    poll_ = new QTimer(this);
    poll_->setInterval(100);
    connect(poll_, &QTimer::timeout, this, [this] { Poll(); });
    connect(cmdFitRun_, &QPushButton::clicked, this, [this] { CmdFitRun_Click(); });
    connect(cmdFitCancel_, &QPushButton::clicked, this, [this] { CmdFitCancel_Click(); });
    // Accept goes through only with no live worker and a converged result. The button is enabled
    // only in that state, and this check also covers a click that arrives otherwise.
    connect(cmdFitAccept_, &QPushButton::clicked, this, [this] {
        if (!Running() && result_.converged) accept();
    });
    connect(cmdFitDiscard_, &QPushButton::clicked, this, [this] { reject(); });
}

// Setting cancel_ makes the progress callback answer false. The join then waits for the fit to
// return before the members the worker writes (result_, error_, work_) are destroyed.
FitDialog::~FitDialog() {
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
}

void FitDialog::reject() {
    // Closing while the fit runs cancels it first: nothing of it reaches the design.
    cancel_ = true;
    if (worker_.joinable()) worker_.join();
    QDialog::reject();
}

// Runs on every Run click, even one refused for its band, so the next dialog opens with the same
// constants ticked.
void FitDialog::SaveChoices() const {
    QStringList keys;
    for (const auto& [p, c] : chk_)
        if (c->isChecked()) keys << measure::FitParamKey(p);
    QSettings().setValue("fitMeasured/params", keys);
}

void FitDialog::CmdFitRun_Click() {
    // A click while a worker is alive is ignored.
    if (Running()) return;
    const Design& d = s_.design;
    const double unitScale = d.FreqUnitScale > 0 ? d.FreqUnitScale : 1.0;
    // setup_ is rebuilt from scratch each run. The band text is multiplied by the unit scale to
    // give hertz; with a scale of 1e6, the entries 2 and 8 give 2e6 to 8e6 Hz.
    setup_ = {};
    setup_.layer = cboFitLayer_->currentIndex() + 1;
    for (const auto& [p, c] : chk_)
        if (c->isChecked()) setup_.params.push_back(p);
    setup_.bandLowHz = SafeVal(txtFitBandLow_->text().toStdString()) * unitScale;
    setup_.bandHighHz = SafeVal(txtFitBandHigh_->text().toStdString()) * unitScale;
    SaveChoices();
    // The previous result, error and table are cleared before the band check, so a refused band
    // leaves nothing from an earlier run that Accept could take.
    result_ = {};
    error_.clear();
    cmdFitAccept_->setEnabled(false);
    tblFitResult_->setRowCount(0);
    // The test is written as a negated "<", so equal limits such as 5 and 5 are refused along with
    // reversed ones.
    if (!(setup_.bandLowHz < setup_.bandHighHz)) {
        lblFitStatus_->setText("The band's lower limit must be below its upper limit.");
        return;
    }
    // The fit works on its own copy of the design. s_.design is not touched here; only the caller,
    // after Accept, reads Setup() and Result().
    work_ = std::make_unique<Design>(d);
    // Flags and counters are reset before the thread starts, so the first Poll shows neither the
    // last run's iteration nor its done state.
    cancel_ = false;
    done_ = false;
    iteration_ = 0;
    rms_ = 0;
    prgFit_->setValue(0);
    lblFitStatus_->setText("Fitting...");
    cmdFitRun_->setEnabled(false);
    cmdFitCancel_->setEnabled(true);
    // result_ and error_ are written only on this thread. The interface thread reads them only
    // after Poll sees done_ and Finished has joined. Both exception kinds become text in error_,
    // and done_ is set last on every path.
    worker_ = std::thread([this] {
        try {
            // The callback publishes the iteration and residual through atomics and returns
            // whether to go on; it returns false once cancel_ is set.
            result_ = measure::FitPiezoConstants(*work_, measured_, setup_, [this](int it, double rms) {
                iteration_ = it;
                rms_ = rms;
                return !cancel_.load();
            });
        } catch (const QuellonError& e) {
            error_ = e.description;
        } catch (const std::exception& e) {
            error_ = ErrorFromException(e).description;
        }
        done_ = true;
    });
    poll_->start();
}

void FitDialog::CmdFitCancel_Click() {
    // Only raises the flag. The worker stops at its next progress report, and Poll then sees done_
    // and finishes through the usual path.
    cancel_ = true;
    lblFitStatus_->setText("Cancelling...");
}

void FitDialog::Poll() {
    // The iteration count is capped at the bar's maximum.
    prgFit_->setValue(std::min(iteration_.load(), prgFit_->maximum()));
    if (!done_) {
        // While cancelling, the "Cancelling..." text stays instead of being overwritten with
        // progress.
        if (!cancel_)
            lblFitStatus_->setText(QString("Fitting... iteration %1, relative RMS residual %2")
                                       .arg(iteration_.load())
                                       .arg(rms_.load(), 0, 'g', 4));
        return;
    }
    Finished();
}

void FitDialog::Finished() {
    // The timer stops before the join, so Poll cannot call Finished again. After the join,
    // Running() is false and result_ and error_ are settled.
    poll_->stop();
    if (worker_.joinable()) worker_.join();
    cmdFitRun_->setEnabled(true);
    cmdFitCancel_->setEnabled(false);
    ShowResult();
}

void FitDialog::ShowResult() {
    // A fit that threw leaves only its text: the table stays empty and Accept stays disabled from
    // CmdFitRun_Click.
    if (!error_.empty()) {
        lblFitStatus_->setText(QString::fromStdString(error_));
        return;
    }
    const measure::FitResult& r = result_;
    tblFitResult_->setRowCount(static_cast<int>(r.values.size()));
    for (int i = 0; i < static_cast<int>(r.values.size()); ++i) {
        const measure::FitValue& v = r.values[static_cast<size_t>(i)];
        // Without convergence only the start values are real; the Fitted and Standard error cells
        // show "-".
        const QString cells[] = {LabelOf(v.param), Shown(v.start, v.param),
                                 r.converged ? Shown(v.fitted, v.param) : "-",
                                 r.converged ? Shown(v.stdError, v.param) : "-"};
        for (int c = 0; c < 4; ++c) tblFitResult_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    if (r.converged) {
        prgFit_->setValue(prgFit_->maximum());
        lblFitStatus_->setText(QString("Converged after %1 iterations over %2 points. Relative RMS residual: "
                                       "start %3, fitted %4.")
                                   .arg(r.iterations)
                                   .arg(r.points)
                                   .arg(r.rmsBefore, 0, 'g', 4)
                                   .arg(r.rmsAfter, 0, 'g', 4));
    } else {
        lblFitStatus_->setText(QString::fromStdString(r.message) + ". The design is not changed.");
    }
    std::vector<double> f;
    std::vector<std::complex<double>> meas;
    // The measured curve is the band's points, in PointsInBand's order, with zero-magnitude points
    // dropped. r.before is drawn only if its length matches the points kept here.
    for (size_t i : measure::PointsInBand(measured_, setup_.bandLowHz, setup_.bandHighHz)) {
        if (!(std::abs(std::complex<double>(measured_.re[i], measured_.im[i])) > 0)) continue;
        f.push_back(measured_.freqHz[i]);
        meas.emplace_back(measured_.re[i], measured_.im[i]);
    }
    // The fitted curve is passed only on convergence; otherwise an empty vector makes the overlay
    // skip it.
    pltFitOverlay_->SetCurves(f, meas, r.before, r.converged ? r.after : std::vector<std::complex<double>>{},
                              QString::fromStdString(measured_.name));
    // Accept is enabled only for a converged fit.
    cmdFitAccept_->setEnabled(r.converged);
}

}  // namespace quellon::ui
