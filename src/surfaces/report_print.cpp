// The design report on a printer or in a PDF file.
#include "surfaces/report_print.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPdfWriter>
#include <QSaveFile>

#include "report/print_layout.h"
#include "surfaces/painter_surface.h"

namespace quellon {

// A4 portrait, 15 mm margins on all four sides, given in millimetres.
void SetReportPage(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
}

bool PrintReportOn(Session& s, QPagedPaintDevice& device, std::string& error, const std::string& stamp) {
    // The surface paints on the caller's device without owning it.
    PainterSurface surface(SurfaceKind::Printer, &device);
    surface.SetFontFamily(kReportFontFamily);
    const bool laidOut = PrintOn(s, surface, stamp);
    // The painting ends even when the layout stopped, so the device is never left mid-page. error
    // is set only on failure.
    surface.Finish();
    if (!laidOut) error = "the report stopped at an error";
    return laidOut;
}

bool WriteReportPdf(Session& s, const std::string& path, std::string& error, const std::string& stamp) {
    QSaveFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString().toStdString();
        return false;
    }
    bool printed = false;
    {
        // The inner block destroys the writer before the file is committed or cancelled.
        QPdfWriter writer(&file);
        // The resolution is fixed at 600 dots per inch, independent of any screen.
        writer.setResolution(600);
        SetReportPage(writer);
        writer.setCreator("Quellon");
        writer.setTitle("Quellon Transducer Design Report");
        printed = PrintReportOn(s, writer, error, stamp);
    }
    if (!printed) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        error = file.errorString().toStdString();
        return false;
    }
    return true;
}

}  // namespace quellon
