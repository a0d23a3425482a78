// The design report on paper: through a printer (the platform's print dialog sets it up) or into
// a PDF file, laid out by PrintOn on the painter surface.
#pragma once

#include <functional>
#include <string>

class QPagedPaintDevice;
class QPrinter;

namespace quellon {

struct Session;

// The face of the report's texts on paper and in the preview: a face of the common office widths,
// for which the report's column stops leave room (Debian: fonts-liberation2). Where it is missing
// the platform's sans-serif face stands in.
inline constexpr const char* kReportFontFamily = "Liberation Sans";

// The page the report is laid out for when nothing else chose one: A4 portrait with 15 mm margins.
// The 10 x 10 page units of the layout cover the area inside the margins.
void SetReportPage(QPagedPaintDevice& device);

// Lays the report out on a printer or PDF device that is ready to paint (PrintOn on a printer
// surface) and ends the document. stamp as for PrintOn. Returns false when the layout stopped at
// a reported error or the device could not be painted on (error says why).
bool PrintReportOn(Session& s, QPagedPaintDevice& device, std::string& error, const std::string& stamp = {});

// Writes the report as Print Report would print it into a PDF file at path (A4). The file appears
// only when the whole report was written: an existing file is replaced at the end, or kept on
// failure. Returns false with a reason.
bool WriteReportPdf(Session& s, const std::string& path, std::string& error, const std::string& stamp = {});

}  // namespace quellon
