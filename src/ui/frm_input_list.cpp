// frmInputList: the input list window.
#include "ui/frm_input_list.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScreen>
#include <algorithm>

#include "report/params_report.h"
#include "ui/frm_pz_report.h"

namespace quellon::ui {

// The constructor builds a read-only, unwrapped text box, the details frame and the OK button,
// fills the text, places the widgets by hand and centres the window.
FrmInputList::FrmInputList(Session& s, QWidget* parent) : QDialog(parent), s_(s) {
    setObjectName("frmInputList");
    setWindowTitle("Quellon Input Parameters");
    setSizeGripEnabled(true);

    txtInputList_ = new QPlainTextEdit(this);
    txtInputList_->setObjectName("txtInputList");
    txtInputList_->setReadOnly(true);
    txtInputList_->setLineWrapMode(QPlainTextEdit::NoWrap);
    // A fixed-pitch face keeps the padded labels and the tab columns in line.
    const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    txtInputList_->setFont(fixed);
    // Tab stops fall every eight character widths of the fixed font.
    txtInputList_->setTabStopDistance(QFontMetricsF(fixed).horizontalAdvance(' ') * 8);

    // MakeDetailsFrame fills optDetails_ and calls back with the index of the option clicked.
    fraDetails_ = MakeDetailsFrame(this, s_, optDetails_, [this](int i) { OptDetails_Click(i); });

    cmdInputListOK_ = new QPushButton("OK", this);
    cmdInputListOK_->setObjectName("cmdInputListOK");
    cmdInputListOK_->setDefault(true);
    connect(cmdInputListOK_, &QPushButton::clicked, this, &QDialog::accept);

    resize(820, 600);
    setMinimumSize(420, 300);
    Fill();
    Layout();
    // Centred on the owner's screen at this size (the text box has no size of its own to fit).
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(screen->availableGeometry().center());
        move(r.topLeft());
    }
}

void FrmInputList::Fill() {
    const ParasText t =
        ParasToClipboard(s_, s_.plot.ReportDetail == kDetailPartial ? kDetailPartial : kDetailFull);
    text_ = t.text;
    QString shown = QString::fromStdString(text_);
    // Only the shown copy has CR LF turned into LF; text_ keeps the line ends it was built with.
    shown.replace("\r\n", "\n");
    txtInputList_->setPlainText(shown);
}

void FrmInputList::Layout() {
    // m is the margin in pixels. The bottom row is as tall as the taller of the frame and the
    // button, and the text box fills the rest above it, never less than 20 pixels tall.
    const int m = 8;
    const int rowH = std::max(fraDetails_->sizeHint().height(), cmdInputListOK_->sizeHint().height());
    const int y = height() - m - rowH;
    txtInputList_->setGeometry(m, m, width() - 2 * m, std::max(20, y - 2 * m));
    fraDetails_->setGeometry(m, y, fraDetails_->sizeHint().width(), rowH);
    const QSize b = cmdInputListOK_->sizeHint().expandedTo(QSize(90, 0));
    // OK sits at the right, at least 90 pixels wide, and is centred in the row's height.
    cmdInputListOK_->setGeometry(width() - m - b.width(), y + (rowH - b.height()) / 2, b.width(), b.height());
}

void FrmInputList::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The geometry is set by hand with no layout, so each resize has to place the widgets again.
    Layout();
}

void FrmInputList::OptDetails_Click(int index) {
    // Index 1 is Partial and any other index is Full. Fill then rebuilds the text at the new
    // level.
    SetDetailLevel(s_, index == 1 ? kDetailPartial : kDetailFull);
    Fill();
}

}  // namespace quellon::ui
