// frmPzMain: the file commands (New, Open, Save As, Close), the file list, Save Graph Data and
// the save-changes question.
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "ui/core_bridge.h"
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
    s_.host.MsgBox("The following error occured: \r\nError # " + std::to_string(number) + "\r\n" + description,
                   kMbCritical, title);
}

bool MainWindow::MaySaveChanges() {
    TakeTitle();
    if (!dataValid_ || !IsTrue(s_.design.DesignChanged)) return true;
    std::string name = s_.design.DesignFileName;
    Answer a = s_.host.MsgBox("The design " + name + " has changed.\r\n\r\nDo you want to save the changes?",
                              kMbYesNoCancel | kMbExclamation, "Quellon");
    if (a == Answer::No) {
        s_.design.DesignChanged = kFalse;
        return true;
    }
    if (a != Answer::Yes) return false;
    FileSave();
    // Go on only when the design was written; a cancelled dialog or a declined overwrite keeps it.
    return !IsTrue(s_.design.DesignChanged);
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
        ReadAndShow(*path);
    } catch (const QuellonError& e) {
        ReportFileError("File Open", e.number, e.description);
    }
}

void MainWindow::OpenListedFile(int index) {
    if (index < 1 || index >= static_cast<int>(fileArray_.size())) return;
    std::string path = fileArray_[static_cast<size_t>(index)]->data().toString().toStdString();
    if (!SamePath(path, s_.design.DesignFileName) && !MaySaveChanges()) return;
    Trapped(s_.host, "mnuFileArray_Click", kModule, [&] { ReadAndShow(path); });
}

void MainWindow::OpenPath(const std::string& path) {
    Trapped(s_.host, "mnuFileArray_Click", kModule, [&] { ReadAndShow(path); });
}

// Step 4 of File Open runs also when the read failed or was declined: the window becomes valid
// and shows whatever the design fields hold.
void MainWindow::ReadAndShow(const std::string& path) {
    WaitCursor wait(s_.host);
    if (!core::ReadDesign(s_, path)) return;  // the design shown stays as it was
    EnableItems(true);
    SelectCurrentPlot();
}

void MainWindow::FileSave() {
    try {
        TakeTitle();
        // The design writer asks "Overwrite existing file?" itself: the dialog does not ask twice.
        FileDialogSpec dialog{"Save As", kFilter, DataFolder(s_), s_.design.DesignFileName, false};
        auto path = s_.host.SaveFileDialog(dialog);
        if (!path) Raise(kErrCancel);
        if (!core::WriteDesign(s_, *path)) return;
        s_.design.DesignFileName = *path;
        SetWindowTitleText("Quellon DURI: " + s_.design.DesignFileName);
    } catch (const QuellonError& e) {
        ReportFileError("File Save", e.number, e.description);
    }
}

void MainWindow::FileClose() {
    try {
        TakeTitle();
        QString data = QString::fromStdString(DataFolder(s_));
        if (QDir(data).exists()) QDir::setCurrent(data);
        if (!core::WriteDesign(s_, s_.design.DesignFileName)) return;  // the design stays open
        EnableItems(false);
        s_.design.DesignChanged = kFalse;
        Redraw();
        EnableItems(false);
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
