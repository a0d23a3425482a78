// frmPzReport ("Quellon Report:  Print Preview"): the first page of the report as it will print,
// with the details level, and the print command it shares with the main window's File menu.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "model/session.h"

class QGroupBox;
class QPrinter;
class QPushButton;
class QRadioButton;

namespace quellon {
class PainterSurface;
}

namespace quellon::ui {

class MainWindow;

// The page picture of the preview: a raster picture of the report preview kind.
class ReportPicture : public QWidget {
    Q_OBJECT
public:
    explicit ReportPicture(QWidget* parent = nullptr);
    ~ReportPicture() override;
    PainterSurface& surface() { return *surface_; }
    const QImage& image() const;
    // Makes the picture match the widget's size in device pixels.
    void FitBacking();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    std::unique_ptr<PainterSurface> surface_;
    qreal dpr_ = 1;
};

// Sets up the printer for the print command: shows the platform's print dialog (owner parent).
// False when the user cancelled. Tests replace it.
using PrinterSetup = std::function<bool(QPrinter& printer, QWidget* parent)>;
void SetPrinterSetup(PrinterSetup setup);  // an empty function restores the print dialog

// The print command: the printer set up in the print dialog, PrintOn with the printer, the end of
// the document. A cancelled dialog or a printer that cannot print is reported as "The following
// error occured: " ... with the title "Open Error". Returns true when the report was printed.
bool PrintReport(Session& s, QWidget* parent);

// Writes the details level (1 Full, 2 Partial) and rewrites the settings file, as both windows'
// Details options do.
void SetDetailLevel(Session& s, int16_t level);

// The "Details" frame both report windows share: the options "Full" and "Partial"
// (optDetails_0 and _1), the one of the session's details level checked, each click handed to
// onClick with the option's index.
QGroupBox* MakeDetailsFrame(QWidget* owner, const Session& s, QRadioButton* (&options)[2],
                            const std::function<void(int)>& onClick);

class FrmPzReport : public QDialog {
    Q_OBJECT
public:
    FrmPzReport(Session& s, QWidget* parent);
    ~FrmPzReport() override;

    // Redraws the page (PrintOn on the picture).
    void Redraw();
    ReportPicture* picture() const { return picture_; }
    // The stamp of the header ("Printed: " and the date and time); tests fix it.
    void SetStamp(std::string stamp) { stamp_ = std::move(stamp); }

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;

private:
    void Layout();
    void OptDetails_Click(int index);

    Session& s_;
    std::string stamp_;
    ReportPicture* picture_ = nullptr;
    QGroupBox* fraDetails_ = nullptr;
    QRadioButton* optDetails_[2] = {};
    QPushButton* cmdPreviewPrint_ = nullptr;
    QPushButton* cmdPreviewCancel_ = nullptr;
};

}  // namespace quellon::ui
