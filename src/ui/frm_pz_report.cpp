// frmPzReport: the print preview, and the print command.
#include "ui/frm_pz_report.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "model/settings_file.h"
#include "report/params_report.h"
#include "report/print_layout.h"
#include "surfaces/painter_surface.h"
#include "surfaces/report_print.h"
#include "util/error.h"

namespace quellon::ui {

namespace {

// Any non-zero number goes through the same QuellonError path as other print failures, so the
// catch below reports it under this number and description.
constexpr int kErrPrinter = 482;                 // the run-time error of a printer that cannot print
constexpr double kPageAspect = 4695.0 / 6735.0;  // width / height of the printed page

// Function-local static: one setup shared by every print command and built on first use; while it
// is empty, PrintReport falls back to the platform print dialog.
PrinterSetup& Setup() {
    static PrinterSetup setup;
    return setup;
}

// The printer takes whatever settings the user accepts here; the result is false on Cancel or on
// closing the dialog.
bool PrintDialogSetup(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Print Report");
    // One report, all its pages: no page range or selection to choose.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// ---- The picture ---------------------------------------------------------------------------

ReportPicture::ReportPicture(QWidget* parent)
    : QWidget(parent), surface_(std::make_unique<PainterSurface>(SurfaceKind::Preview, QSize(1, 1), 96)) {
    // The paint event covers every pixel (white fill, then the image), so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    surface_->SetFontFamily(kReportFontFamily);
    // Each change to the surface schedules a repaint; update() merges several pending requests
    // into one paint.
    surface_->onChanged = [this] { update(); };
}

ReportPicture::~ReportPicture() = default;

const QImage& ReportPicture::image() const { return surface_->Image(); }

// The backing image is sized in device pixels: a 300×430 widget at ratio 1.5 gets a 450×645 image
// at 144 dpi, so text keeps its logical size but stays sharp. The size is kept at least 1×1, and
// the early return skips reallocation when neither size nor ratio changed.
void ReportPicture::FitBacking() {
    const qreal dpr = devicePixelRatioF();
    const QSize want(std::max(1, qRound(width() * dpr)), std::max(1, qRound(height() * dpr)));
    if (surface_->Image().size() == want && dpr == dpr_) return;
    dpr_ = dpr;
    surface_->SetDpi(96.0 * dpr);
    surface_->Resize(want);
}

void ReportPicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QImage& img = surface_->Image();
    // Dividing by dpr_ maps the device-pixel image back to logical coordinates, so it fills the
    // widget exactly once FitBacking has run after the latest resize.
    p.drawImage(QRectF(0, 0, img.width() / dpr_, img.height() / dpr_), img);
    p.setPen(Qt::gray);
    // The -1 adjustment keeps the right and bottom edges of the frame inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- The print command ---------------------------------------------------------------------

void SetPrinterSetup(PrinterSetup setup) { Setup() = std::move(setup); }

bool PrintReport(Session& s, QWidget* parent) {
    try {
        QPrinter printer(QPrinter::HighResolution);
        SetReportPage(printer);
        printer.setDocName("Quellon Transducer Design Report");
        printer.setCreator("Quellon");
        // A stored setup replaces the dialog; both return false when nothing should be printed,
        // and that leads to Raise with kErrCancel.
        const bool chosen = Setup() ? Setup()(printer, parent) : PrintDialogSetup(printer, parent);
        if (!chosen) Raise(kErrCancel);
        // An invalid printer is checked only after the setup has been accepted, so a user's Cancel
        // is reported before any printer error.
        if (!printer.isValid()) throw QuellonError(kErrPrinter, "Printer error");
        std::string error;
        // A layout error has been reported by its own trap; what was printed stays printed.
        return PrintReportOn(s, printer, error);
    } catch (const QuellonError& e) {
        ShowFileError(s.host, "Open Error", e.number, e.description);
    } catch (const std::exception& e) {
        // Other standard exceptions are converted to a number and description, so both handlers
        // report in the same form.
        const QuellonError q = ErrorFromException(e);
        ShowFileError(s.host, "Open Error", q.number, q.description);
    }
    // Reached only after one of the errors above has been shown.
    return false;
}

void SetDetailLevel(Session& s, int16_t level) {
    s.plot.ReportDetail = level;
    // The settings file is rewritten only when the session asks for writes on change and has a
    // path; the write's result is ignored.
    if (s.plot.WriteSettingsOnChange && !s.SettingsPath.empty()) static_cast<void>(writePzSetup(s));
}

QGroupBox* MakeDetailsFrame(QWidget* owner, const Session& s, QRadioButton* (&options)[2],
                            const std::function<void(int)>& onClick) {
    auto* frame = new QGroupBox("Details", owner);
    frame->setObjectName("fraDetails");
    auto* row = new QHBoxLayout(frame);
    const char* captions[2] = {"Full", "Partial"};
    for (int i = 0; i < 2; ++i) {
        options[i] = new QRadioButton(captions[i], frame);
        options[i]->setObjectName(QString("optDetails_%1").arg(i));
        row->addWidget(options[i]);
    }
    // Any stored level other than kDetailPartial checks Full, so one option is always checked.
    options[s.plot.ReportDetail == kDetailPartial ? 1 : 0]->setChecked(true);
    for (int i = 0; i < 2; ++i)
        QObject::connect(options[i], &QRadioButton::clicked, frame, [onClick, i] { onClick(i); });
    return frame;
}

// ---- The preview window --------------------------------------------------------------------

FrmPzReport::FrmPzReport(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmPzReport");
    setWindowTitle("Quellon Report:  Print Preview");
    setSizeGripEnabled(true);

    picture_ = new ReportPicture(this);
    picture_->setObjectName("Picture1");

    // The frame's click callback sends index 0 or 1 to OptDetails_Click, which stores the level
    // and redraws the page.
    fraDetails_ = MakeDetailsFrame(this, s_, optDetails_, [this](int i) { OptDetails_Click(i); });

    cmdPreviewPrint_ = new QPushButton("Print", this);
    cmdPreviewPrint_->setObjectName("cmdPreviewPrint");
    cmdPreviewCancel_ = new QPushButton("Cancel", this);
    cmdPreviewCancel_->setObjectName("cmdPreviewCancel");
    // Printing from the preview uses the same command as the File menu; the preview stays open
    // afterwards.
    connect(cmdPreviewPrint_, &QPushButton::clicked, this, [this] { PrintReport(s_, this); });
    connect(cmdPreviewCancel_, &QPushButton::clicked, this, &QDialog::reject);

    // 0.511 of the screen's width and 0.815 of its height, centred.
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    // The fallback rectangle is used only when Qt reports no screen at all.
    const QRect avail = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // For example, 1920×1040 of available space gives a 981×847 window.
    const QSize size(static_cast<int>(avail.width() * 0.511), static_cast<int>(avail.height() * 0.815));
    resize(size);
    setMinimumSize(360, 420);
    move(avail.center() - QPoint(size.width() / 2, size.height() / 2));
    // Laying out now gives the children their geometry before the first show; showEvent lays them
    // out again at the final size.
    Layout();
}

FrmPzReport::~FrmPzReport() = default;

// The picture takes the tallest page that fits above the row of details and buttons, at the page's
// aspect ratio. For a 600×800 dialog with rowH 40: availH = 800 − 24 − 40 = 736, w = 513; that
// fits within availW 584, so the picture is 513×736 at x = 43.
void FrmPzReport::Layout() {
    const int m = 8;
    const int rowH = std::max(fraDetails_->sizeHint().height(), cmdPreviewPrint_->sizeHint().height());
    const int availH = std::max(40, height() - 3 * m - rowH);
    const int availW = std::max(40, width() - 2 * m);
    int h = availH, w = static_cast<int>(h * kPageAspect + 0.5);
    // A narrow window limits the width instead, and the height is recomputed from it.
    if (w > availW) {
        w = availW;
        h = static_cast<int>(w / kPageAspect + 0.5);
    }
    const int x = (width() - w) / 2;
    picture_->setGeometry(x, m, w, h);
    const int y = m + h + m;
    const QSize details = fraDetails_->sizeHint();
    fraDetails_->setGeometry(x, y, details.width(), rowH);
    // Both buttons use Print's hint, widened to at least 90, so they match in size.
    const QSize button = cmdPreviewPrint_->sizeHint().expandedTo(QSize(90, 0));
    const int by = y + (rowH - button.height()) / 2;
    cmdPreviewCancel_->setGeometry(x + w - button.width(), by, button.width(), button.height());
    // Cancel is aligned to the picture's right edge, with Print one button width and a margin to
    // its left.
    cmdPreviewPrint_->setGeometry(x + w - 2 * button.width() - m, by, button.width(), button.height());
}

void FrmPzReport::Redraw() {
    picture_->FitBacking();
    // The stamp is passed through so the header's date text can be fixed.
    static_cast<void>(PrintOn(s_, picture_->surface(), stamp_));  // errors were reported
    picture_->update();
}

void FrmPzReport::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    Layout();
    // A hidden dialog skips the drawing; showEvent draws the first frame.
    if (isVisible()) Redraw();
}

void FrmPzReport::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Layout();
    Redraw();
}

void FrmPzReport::OptDetails_Click(int index) {
    // Index 1 is the Partial option, as laid out by MakeDetailsFrame.
    SetDetailLevel(s_, index == 1 ? kDetailPartial : kDetailFull);
    Redraw();
}

}  // namespace quellon::ui
