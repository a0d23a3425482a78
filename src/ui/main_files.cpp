// frmPzMain: the file commands (New, Open, Save As, Close), the file list, Save Graph Data and
// the save-changes question.
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "ui/core_bridge.h"
#include "ui/live_recalc.h"
#include "ui/main_window.h"
#include "ui/plot_picture.h"
#include "util/error.h"

namespace quellon::ui {

namespace {
const char* kModule = "frmPzMain";
const char* kFilter = "All Files (*.*)|*.*|Data Files (*.dat)|*.dat";

std::string DataFolder(const Session& s) {
    return QDir(QString::fromStdString(s.ProgramFolder)).filePath("DATA").toStdString();
}

bool SamePath(const std::string& a, const std::string& b) {
    if (a == b) return true;
    QFileInfo fa(QString::fromStdString(a)), fb(QString::fromStdString(b));
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}
}  // namespace

void MainWindow::ReportFileError(const char* title, int number, const std::string& description) {
    ShowFileError(s_.host, title, number, description);
}

Answer MainWindow::AskSaveChanges() {
    return s_.host.MsgBox("The design " + s_.design.DesignFileName +
                              " has changed.\r\n\r\nDo you want to save the changes?",
                          kMbYesNoCancel | kMbExclamation, "Quellon");
}

bool MainWindow::MaySaveChanges() {
    TakeTitle();
    if (!dataValid_ || !IsTrue(s_.design.DesignChanged)) return true;
    switch (AskSaveChanges()) {
        case Answer::No: return true;
        // Go on only when the design was written; a cancelled dialog, a declined overwrite or a
        // failed write keeps the design open with its edits.
        case Answer::Yes: return FileSave();
        default: return false;
    }
}

void MainWindow::FileNew() {
    if (!MaySaveChanges()) return;
    Trapped(s_.host, "FileNew", kModule, [&] {
        EnableItems(false);
        s_.design.DesignFileName = "Untitled";
        s_.design.DesignChanged = kFalse;
        SetWindowTitleText("Quellon DURI: Untitled");
        Redraw();
    });
}

void MainWindow::FileOpen() {
    try {
        FileDialogSpec dialog{"File Open", kFilter, DataFolder(s_), s_.design.DesignFileName, false};
        auto path = s_.host.OpenFileDialog(dialog);
        if (!path) Raise(kErrCancel);
        // Another design replaces unsaved edits only after asking; the same design is the
        // reader's own question ("Revert to the saved file ?").
        if (!SamePath(*path, s_.design.DesignFileName) && !MaySaveChanges()) return;
        // A failed read was reported by the reader and left the window as it was.
        if (!ReadAndShow(*path)) return;
    } catch (const QuellonError& e) {
        ReportFileError("File Open", e.number, e.description);
    }
}

void MainWindow::OpenListedFile(int index) {
    if (index < 1 || index >= static_cast<int>(fileArray_.size())) return;
    std::string path = fileArray_[static_cast<size_t>(index)]->data().toString().toStdString();
    if (!SamePath(path, s_.design.DesignFileName) && !MaySaveChanges()) return;
    Trapped(s_.host, "mnuFileArray_Click", kModule, [&] {
        if (!ReadAndShow(path)) return;  // reported by the reader; the window is as it was
    });
}

void MainWindow::OpenPath(const std::string& path) {
    Trapped(s_.host, "mnuFileArray_Click", kModule, [&] {
        if (!ReadAndShow(path)) return;  // reported by the reader; the window is as it was
    });
}

// The reader replaces the design only when the whole file reads; otherwise the design is as it
// was. The window follows: the new design in the valid state after a good read; after a failed
// or declined one, the design shown before (name, title, changed flag, plot) or, when there was
// none, the empty not-valid state. The file name never points at a file that failed to read, so
// no later Close or save writes the previous design over it.
bool MainWindow::ReadAndShow(const std::string& path) {
    WaitCursor wait(s_.host);
    TakeTitle();
    const std::string previousName = s_.design.DesignFileName;
    const int16_t previousChanged = s_.design.DesignChanged;
    const bool wasValid = dataValid_;
    s_.design.DesignFileName = path;  // the reader's valid-state step titles the window with it
    if (core::ReadDesign(s_, path)) {
        // A design opened starts a fresh history whose saved point is the file.
        live_->TakeCalculated();
        history_.Reset(s_.design, ResponseOrigin::Stored);
        EnableItems(true);
        SelectCurrentPlot();
        return true;
    }
    s_.design.DesignFileName = previousName;
    s_.design.DesignChanged = previousChanged;
    EnableItems(wasValid);
    if (wasValid) SelectCurrentPlot();  // the reader cleared the plot arrays
    else Redraw();
    return false;
}

bool MainWindow::FileSave() {
    try {
        TakeTitle();
        // The design writer asks "Overwrite existing file?" itself: the dialog does not ask twice.
        FileDialogSpec dialog{"Save As", kFilter, DataFolder(s_), s_.design.DesignFileName, false};
        auto path = s_.host.SaveFileDialog(dialog);
        if (!path) Raise(kErrCancel);
        // A declined overwrite or a failed write was reported by the writer; the design keeps
        // its name, so nothing later writes to the file the user chose not to replace.
        if (!core::WriteDesign(s_, *path)) return false;
        history_.MarkSaved();  // the history goes on; undoing back to here means nothing to save
        s_.design.DesignFileName = *path;
        SetWindowTitleText("Quellon DURI: " + s_.design.DesignFileName);
        return true;
    } catch (const QuellonError& e) {
        ReportFileError("File Save", e.number, e.description);
        return false;
    }
}

// Close writes only an edited design, and only when the user says so; an unchanged design
// leaves its file as it is. A save that does not happen keeps the design open with its edits.
void MainWindow::FileClose() {
    try {
        TakeTitle();
        if (IsTrue(s_.design.DesignChanged)) {
            Answer a = AskSaveChanges();
            if (a != Answer::Yes && a != Answer::No) return;
            if (a == Answer::Yes) {
                QString data = QString::fromStdString(DataFolder(s_));
                if (QDir(data).exists()) QDir::setCurrent(data);
                // Yes to saving the changes of the named file is the consent to replace it.
                if (!core::WriteDesign(s_, s_.design.DesignFileName, Overwrite::Confirmed))
                    return;  // reported by the writer
            }
        }
        EnableItems(false);
        s_.design.DesignChanged = kFalse;
        Redraw();
    } catch (const QuellonError& e) {
        ReportFileError("File Close", e.number, e.description);
    }
}

void MainWindow::SaveGraphData() {
    try {
        FileDialogSpec dialog{"Save As", kFilter, DataFolder(s_), "GRAPH1.DAT", false};
        auto path = s_.host.SaveFileDialog(dialog);
        if (!path) Raise(kErrCancel);
        WaitCursor wait(s_.host);
        core::WriteGraphData(s_, *path);
    } catch (const QuellonError& e) {
        ReportFileError("Open Error", e.number, e.description);
    }
}

}  // namespace quellon::ui
