// frmPzMain: the statistics panel, the cursor and its readout, and the Edit menu's copies.
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>

#include "ui/core_bridge.h"
#include "ui/main_window.h"
#include "ui/plot_picture.h"
#include "util/error.h"

namespace quellon::ui {

namespace {
const char* kModule = "frmPzMain";

// Creates the item when the cell has none. It writes the text only when it differs from what the
// cell shows, so a refresh with unchanged values leaves the item untouched.
void SetCell(QTableWidget* g, int r, int c, const std::string& text) {
    QTableWidgetItem* it = g->item(r, c);
    if (!it) g->setItem(r, c, it = new QTableWidgetItem());
    QString t = QString::fromStdString(text);
    if (it->text() != t) it->setText(t);
}

// Fixed (title) cells: grey like buttons, centred, so they read as headings.
void MarkFixed(QTableWidget* g, int r, int c) {
    // Needs an item in the cell already; the grid builder gives every cell one, so this also works
    // on cells SetCell never wrote.
    QTableWidgetItem* it = g->item(r, c);
    it->setBackground(g->palette().button());
    it->setForeground(g->palette().buttonText());
    it->setTextAlignment(Qt::AlignCenter);
}
}  // namespace

void MainWindow::InitGrids() {
    Trapped(s_.host, "InitGrids", kModule, [&] {
        // Rows 0 and 1 together form a two-line heading per column, e.g. "Center" over "Freq".
        // Only these rows get text here; the value rows stay empty until DisplayCFBW fills them.
        auto& t = s_.plot.CFBWTable;
        t[0] = {"Level", "Center", "Band", "Band"};
        t[1] = {"", "Freq", "Width", "Width"};
        for (int r = 0; r < kCFBWRows; ++r)
            for (int c = 0; c < kCFBWCols; ++c) {
                if (r < 2) SetCell(gridCFBW_, r, c, t[static_cast<size_t>(r)][static_cast<size_t>(c)]);
                // Heading rows and the level column in each row are greyed and centred as titles.
                // The remaining value cells are only centred.
                if (r < 2 || c == 0) MarkFixed(gridCFBW_, r, c);
                else gridCFBW_->item(r, c)->setTextAlignment(Qt::AlignCenter);
            }
        // The pulse-width table has a single heading row; column 0 of every row again reads as a
        // title.
        auto& p = s_.plot.PulseWidthTable;
        p[0] = {"Level", "Width"};
        for (int r = 0; r < kPulseWidthRows; ++r)
            for (int c = 0; c < kPulseWidthCols; ++c) {
                if (r == 0) SetCell(gridPulseWidth_, r, c, p[0][static_cast<size_t>(c)]);
                if (r == 0 || c == 0) MarkFixed(gridPulseWidth_, r, c);
                else gridPulseWidth_->item(r, c)->setTextAlignment(Qt::AlignCenter);
            }
    });
}

void MainWindow::DisplayCFBW() {
    Trapped(s_.host, "DisplayCFBW", kModule, [&] {
        bool show = IsTrue(s_.plot.ShowCFBW);
        // Only the value rows from 2 on are written. While the panel is hidden they are blanked,
        // so no old numbers remain in the cells.
        for (int r = 2; r < kCFBWRows; ++r)
            for (int c = 0; c < kCFBWCols; ++c)
                SetCell(gridCFBW_, r, c, show ? s_.plot.CFBWTable[static_cast<size_t>(r)][static_cast<size_t>(c)] : "");
        fraCFBW_->setVisible(show);
        gridCFBW_->setVisible(show);
    });
}

void MainWindow::DisplayPulseWidth() {
    Trapped(s_.host, "DisplayPulseWidth", kModule, [&] {
        bool show = IsTrue(s_.plot.ShowPulseWidth);
        // Row 0 holds the headings, so values start at row 1.
        for (int r = 1; r < kPulseWidthRows; ++r)
            for (int c = 0; c < kPulseWidthCols; ++c)
                SetCell(gridPulseWidth_, r, c,
                        show ? s_.plot.PulseWidthTable[static_cast<size_t>(r)][static_cast<size_t>(c)] : "");
        // The caption is refitted on every display, since its text may have changed length.
        SetPeakCaption();
        fraPulseWidth_->setVisible(show);
        gridPulseWidth_->setVisible(show);
        lblPkAmpl_->setVisible(show);
    });
}

void MainWindow::DisplayAtten() {
    Trapped(s_.host, "DisplayAtten", kModule, [&] {
        bool show = IsTrue(s_.plot.ShowAtten);
        // The labels get text only when the panel is shown and the design enables attenuation. A
        // shown panel with attenuation off has visible but empty labels.
        bool filled = show && IsTrue(s_.design.AttenEnable);
        QLabel* labels[] = {lblAttenLength_, lblAttenRate_, lblAttenFreq_, lblAttenExp_};
        for (int i = 0; i < 4; ++i) {
            labels[i]->setText(filled ? QString::fromStdString(core::AttenLabel(s_, i)) : QString());
            labels[i]->setVisible(show);
        }
        fraAtten_->setVisible(show);
    });
}

// The peak caption (one or two lines) in a font that shows it whole within the frame.
void MainWindow::SetPeakCaption() {
    QString text = QString::fromStdString(s_.plot.PeakCaption);
    // Windows line ends become single newlines, so the split below leaves no stray '\r' to be
    // measured.
    text.replace("\r\n", "\n");
    QFont f = font();
    // Two pixels are kept free inside the label's width.
    int room = lblPkAmpl_->width() - 2;
    // Steps down from the window's font size by half a point until the widest line fits. If
    // nothing fits, it stops at the last size not below 6: from 9 pt that is 6.0, from 8.25 pt it
    // is 6.25. A font given in pixels reports -1 points, so the loop doesn't run and the font is
    // kept.
    for (double pt = f.pointSizeF(); pt >= 6.0; pt -= 0.5) {
        f.setPointSizeF(pt);
        QFontMetrics fm(f);
        int widest = 0;
        for (const QString& line : text.split('\n')) widest = std::max(widest, fm.horizontalAdvance(line));
        if (widest <= room) break;
    }
    lblPkAmpl_->setFont(f);
    lblPkAmpl_->setText(text);
}

// ---- Cursor --------------------------------------------------------------------------------

namespace {
// The cursor's x in the plot's user units (0..10). A window of one point puts it in the middle.
double CursorXOf(int value, int min, int max) {
    // Example: value 30 in 10..50 gives (30 - 10) * 10 / 40 = 5.
    if (max <= min) return 5.0;
    return (static_cast<double>(value) - min) * 10.0 / (static_cast<double>(max) - min);
}
}  // namespace

void MainWindow::Cursor1_Click() {
    Trapped(s_.host, "Cursor1_Click", kModule, [&] {
        RenderState& r = s_.render;
        // Turning the cursor on resets the scroll bar to the current plot window. Turning it off
        // leaves the bar as it is.
        if (!IsTrue(r.CursorOn)) {
            // The whole plotted window, within the points the plot holds.
            int32_t top = static_cast<int32_t>(s_.plot.PlotData.size()) - 1;
            int32_t first = std::clamp(s_.plot.PlotFirst, 0, top);
            // The last point is kept at or after the first, so the range is never reversed.
            int32_t last = std::clamp(s_.plot.PlotLast, first, top);
            // Keeps the change handler from running while the range and value are set up.
            QSignalBlocker block(hscroll_);
            hscroll_->setRange(first, last);
            hscroll_->setSingleStep(1);
            // A page is a twentieth of the window, at least one point: 0..400 gives 20, and a
            // window of 10 points gives 1.
            hscroll_->setPageStep(std::max(1, (last - first) / 20));
            // Starts at the middle: first 100 and last 301 give 100 + 100 = 200.
            hscroll_->setValue((last - first) / 2 + first);
            r.CursorMin = first;
            r.CursorMax = last;
            // Read back from the scroll bar, which has already clamped the value into its range.
            r.CursorIndex = hscroll_->value();
        }
        r.CursorOn = ToFlag(!IsTrue(r.CursorOn));
        if (IsTrue(r.CursorOn)) {
            // X is worked out before the first drawing, so the line appears at the scroll bar's
            // point.
            r.CursorX = CursorXOf(r.CursorIndex, r.CursorMin, r.CursorMax);
            core::DrawCursorLine(s_);
            core::PrintCursor(s_, true);
            hscroll_->setEnabled(true);
            hscroll_->setFocus();
        } else {
            core::DrawCursorLine(s_);  // the second drawing removes the line
            core::PrintCursor(s_, false);
            hscroll_->setEnabled(false);
        }
    });
}

void MainWindow::HScroll1_Change() {
    // Scroll bar changes do nothing while the cursor is off, including those made while it is
    // being set up.
    if (!IsTrue(s_.render.CursorOn)) return;
    Trapped(s_.host, "HScroll1_Change", kModule, [&] {
        RenderState& r = s_.render;
        // Drawing at the old X first removes the old line. Only then are the index and X moved and
        // the line drawn at the new place.
        core::DrawCursorLine(s_);
        r.CursorIndex = hscroll_->value();
        r.CursorX = CursorXOf(r.CursorIndex, r.CursorMin, r.CursorMax);
        core::DrawCursorLine(s_);
        core::PrintCursor(s_, true);
    });
}

void MainWindow::CursorOff() {
    // Cursor1_Click toggles, so it is called only when the cursor is on; this always leaves it
    // off.
    if (IsTrue(s_.render.CursorOn)) Cursor1_Click();
}

namespace {
template <typename Better>
int Extreme(const std::vector<Cpx>& data, int min, int max, double start, Better better) {
    double best = start;
    int at = min;
    // Scans the real parts from max(min, 0) to min(max, last point), so a window reaching past the
    // data is cut to it.
    int top = std::min(max, static_cast<int>(data.size()) - 1);
    for (int i = std::max(min, 0); i <= top; ++i) {
        double v = data[static_cast<size_t>(i)].re;
        // Comparison is strict, so a tie keeps the earliest index: real parts 3, 7, 7, 2 give
        // index 1 for the maximum. If nothing beats the start value or the range is empty, min is
        // returned.
        if (better(v, best)) {
            best = v;
            at = i;
        }
    }
    return at;
}
}  // namespace

void MainWindow::FindMax_Click() {
    Trapped(s_.host, "FindMax_Click", kModule, [&] {
        // Turns the cursor on first if it is off. The second check stops here if it still isn't
        // on.
        if (!IsTrue(s_.render.CursorOn)) Cursor1_Click();
        if (!IsTrue(s_.render.CursorOn)) return;
        // Setting the value fires the scroll bar's change signal, which moves the line and the
        // readout through HScroll1_Change.
        hscroll_->setValue(Extreme(s_.plot.PlotData, hscroll_->minimum(), hscroll_->maximum(), -1E99,
                                   [](double v, double b) { return v > b; }));
        hscroll_->setFocus();  // the arrow keys go on moving the cursor from the maximum
    });
}

void MainWindow::FindMin_Click() {
    Trapped(s_.host, "FindMin_Click", kModule, [&] {
        if (!IsTrue(s_.render.CursorOn)) Cursor1_Click();
        if (!IsTrue(s_.render.CursorOn)) return;
        hscroll_->setValue(Extreme(s_.plot.PlotData, hscroll_->minimum(), hscroll_->maximum(), 1E99,
                                   [](double v, double b) { return v < b; }));
        hscroll_->setFocus();  // the arrow keys go on moving the cursor from the minimum
    });
}

// ---- Edit menu -----------------------------------------------------------------------------

void MainWindow::CopyGraph() {
    Trapped(s_.host, "mnuEditCopyGraph_Click", kModule, [&] {
        // Converting to 32-bit ARGB makes each pixel one uint32_t. Rows are copied one at a time
        // through constScanLine, which follows the image's line stride.
        QImage shown = picture_->image().convertToFormat(QImage::Format_ARGB32);
        Image img;
        img.width = shown.width();
        img.height = shown.height();
        img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height));
        for (int y = 0; y < img.height; ++y) {
            const auto* line = reinterpret_cast<const uint32_t*>(shown.constScanLine(y));
            std::copy(line, line + img.width, img.pixels.begin() + static_cast<ptrdiff_t>(y) * img.width);
        }
        s_.host.SetClipboardImage(img);
    });
}

void MainWindow::CopyGraphData() {
    Trapped(s_.host, "mnuEditCopyGraphData_Click", kModule, [&] {
        // The busy cursor stays up while the whole data text is built and placed on the clipboard.
        WaitCursor wait(s_.host);
        s_.host.SetClipboardText(core::GraphDataText(s_));
    });
}

void MainWindow::CopyStatistics() {
    Trapped(s_.host, "mnuEditCopyStats_Click", kModule, [&] {
        s_.host.SetClipboardText(core::StatisticsText(s_));
    });
}

}  // namespace quellon::ui
