// The desktop's Host: message boxes, file dialogs, wait cursor, clipboard and help through Qt.
#include "ui/qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QMessageBox>
#include <QPushButton>

namespace quellon::ui {

// The filter alternates descriptions and pattern lists separated by "|"; a trailing odd part is
// ignored. For example, "Design (*.pz)|*.pz" gives "Design (*.pz *.PZ)". The "*.pz" pattern is
// kept, its upper-case form is added, and the description's own parenthesis is replaced. "*.*" or
// "*" reduces the entry to "*". The result is never empty.
QStringList QtFilters(const std::string& filter) {
    QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString desc = parts[i].trimmed();
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
            QString q = p.trimmed();
            if (q == "*.*" || q == "*") {
                patterns = {"*"};
                break;
            }
            patterns << q;
            if (q.toLower() != q) patterns << q.toLower();
            if (q.toUpper() != q) patterns << q.toUpper();
        }
        patterns.removeDuplicates();
        if (patterns.isEmpty()) continue;
        // Qt reads the patterns from the parenthesis of the entry: give it ours.
        int paren = desc.indexOf('(');
        QString name = paren > 0 ? desc.left(paren).trimmed() : desc;
        out << QString("%1 (%2)").arg(name, patterns.join(' '));
    }
    if (out.isEmpty()) out << "All Files (*)";
    return out;
}

// The text is read as UTF-8, and CR LF pairs and lone CRs become LF line breaks.
QString BoxText(std::string_view text) {
    QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    s.replace("\r\n", "\n");
    s.replace('\r', '\n');
    return s;
}

// Without a set parent, the box or dialog belongs to whichever window is active.
QWidget* QtHost::Parent() const {
    if (parent) return parent;
    return QApplication::activeWindow();
}

// Bits 0x70 of the style choose the icon and the low three bits the button set; any other value
// gives a plain box or a single OK.
Answer QtHost::MsgBox(std::string_view prompt, int style, std::string_view title) {
    QMessageBox box(Parent());
    box.setWindowTitle(BoxText(title));
    box.setText(BoxText(prompt));
    switch (style & 0x70) {
        case kMbCritical: box.setIcon(QMessageBox::Critical); break;
        case kMbQuestion: box.setIcon(QMessageBox::Question); break;
        case kMbExclamation: box.setIcon(QMessageBox::Warning); break;
        case kMbInformation: box.setIcon(QMessageBox::Information); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
    }
    // Buttons in the order of the style number (Yes before No before Cancel); the n-th is the
    // default when the style says so.
    std::vector<std::pair<QMessageBox::StandardButton, Answer>> buttons;
    switch (style & 7) {
        case kMbOkCancel: buttons = {{QMessageBox::Ok, Answer::Ok}, {QMessageBox::Cancel, Answer::Cancel}}; break;
        case kMbAbortRetryIgnore:
            buttons = {{QMessageBox::Abort, Answer::Abort}, {QMessageBox::Retry, Answer::Retry},
                       {QMessageBox::Ignore, Answer::Ignore}};
            break;
        case kMbYesNoCancel:
            buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No},
                       {QMessageBox::Cancel, Answer::Cancel}};
            break;
        case kMbYesNo: buttons = {{QMessageBox::Yes, Answer::Yes}, {QMessageBox::No, Answer::No}}; break;
        case kMbRetryCancel: buttons = {{QMessageBox::Retry, Answer::Retry}, {QMessageBox::Cancel, Answer::Cancel}}; break;
        default: buttons = {{QMessageBox::Ok, Answer::Ok}}; break;
    }
    QMessageBox::StandardButtons all;
    for (auto& b : buttons) all |= b.first;
    box.setStandardButtons(all);
    // Button3 is checked before Button2. A default beyond the set falls back to the first button:
    // a Yes/No box asking for the third button defaults to Yes.
    size_t def = (style & kMbDefaultButton3) ? 2 : (style & kMbDefaultButton2) ? 1 : 0;
    if (def >= buttons.size()) def = 0;
    box.setDefaultButton(buttons[def].first);
    // Escape answers Cancel where there is one, No in a Yes/No box, OK in an OK box.
    if (all & QMessageBox::Cancel) box.setEscapeButton(QMessageBox::Cancel);
    else if (all & QMessageBox::No) box.setEscapeButton(QMessageBox::No);
    else if (all & QMessageBox::Ok) box.setEscapeButton(QMessageBox::Ok);

    // Boxes are modal and answered by the user even while the wait cursor is up.
    bool waiting = waitDepth_ > 0;
    // The arrow is pushed on top of the wait cursor for the box's life and popped after it,
    // leaving the wait cursor in place.
    if (waiting) QApplication::setOverrideCursor(Qt::ArrowCursor);
    int r = box.exec();
    if (waiting) QApplication::restoreOverrideCursor();
    // exec returns the standard button pressed, which is matched back to its answer.
    for (auto& b : buttons)
        if (b.first == r) return b.second;
    // Closed from the title bar: the escape answer.
    if (all & QMessageBox::Cancel) return Answer::Cancel;
    if (all & QMessageBox::No) return Answer::No;
    return buttons[0].second;
}

namespace {
// An absolute file name is used as it stands. Otherwise the name is joined to the initial folder,
// or either one is used alone when the other is empty.
QString StartPath(const FileDialogSpec& s) {
    QString name = QString::fromStdString(s.fileName);
    QString dir = QString::fromStdString(s.initialDir);
    if (!name.isEmpty() && QFileInfo(name).isAbsolute()) return name;
    if (dir.isEmpty()) return name;
    return name.isEmpty() ? dir : QDir(dir).filePath(name);
}

// QtFilters never returns an empty list, so first() is valid. When the start path is not an
// existing folder, its own folder is used if it exists, otherwise the initial folder, and the file
// name is preselected. A cancel or an empty selection gives nullopt.
std::optional<std::string> RunDialog(QWidget* parent, const FileDialogSpec& s, bool save, int waitDepth) {
    QFileDialog dlg(parent, QString::fromStdString(s.title));
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QStringList filters = QtFilters(s.filter);
    dlg.setNameFilters(filters);
    dlg.selectNameFilter(filters.first());
    QString start = StartPath(s);
    QFileInfo fi(start);
    if (fi.isDir()) {
        dlg.setDirectory(start);
    } else {
        if (fi.dir().exists()) dlg.setDirectory(fi.dir());
        else if (!s.initialDir.empty()) dlg.setDirectory(QString::fromStdString(s.initialDir));
        dlg.selectFile(fi.fileName());
    }
    // Qt confirms overwrites by default; the prompt is turned off only for a save whose spec does
    // not ask for it.
    if (save && !s.overwritePrompt) dlg.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (waitDepth > 0) QApplication::setOverrideCursor(Qt::ArrowCursor);
    bool ok = dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty();
    if (waitDepth > 0) QApplication::restoreOverrideCursor();
    if (!ok) return std::nullopt;
    return QDir::toNativeSeparators(dlg.selectedFiles().first()).toStdString();
}
}  // namespace

std::optional<std::string> QtHost::OpenFileDialog(const FileDialogSpec& s) {
    return RunDialog(Parent(), s, false, waitDepth_);
}

std::optional<std::string> QtHost::SaveFileDialog(const FileDialogSpec& s) {
    return RunDialog(Parent(), s, true, waitDepth_);
}

// Calls nest: each "on" pushes one override cursor and each "off" pops one. An "off" at depth zero
// is ignored, so an unmatched call cannot pop another override.
void QtHost::SetWaitCursor(bool on) {
    if (on) {
        ++waitDepth_;
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (waitDepth_ > 0) {
        --waitDepth_;
        QApplication::restoreOverrideCursor();
    }
}

void QtHost::SetClipboardText(std::string_view t) {
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(QString::fromUtf8(t.data(), static_cast<qsizetype>(t.size())));
}

// The clipboard is cleared first, so an image with no pixels or too few (fewer than width×height)
// leaves it empty. Each row is read as width×4 bytes of ARGB32. The QImage only wraps img's
// buffer; copy() gives the clipboard its own pixels.
void QtHost::SetClipboardImage(const Image& img) {
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    if (img.width <= 0 || img.height <= 0 ||
        img.pixels.size() < static_cast<size_t>(img.width) * static_cast<size_t>(img.height))
        return;
    QImage q(reinterpret_cast<const uchar*>(img.pixels.data()), img.width, img.height,
             img.width * 4, QImage::Format_ARGB32);
    cb->setImage(q.copy());
}

// Without a handler, a help request does nothing.
void QtHost::ShowHelp(HelpRequest r) {
    if (helpHandler) helpHandler(r);
}

}  // namespace quellon::ui
