// The report page: the plot and the input report laid out on the printer or the
// preview picture, the page header on every page, page breaks, the title lines, text cut to a
// width.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "plot/surface.h"

namespace quellon {

struct Session;
class Host;

// The right edge of the page in page units (the printable page is 10 units wide).
inline constexpr double kPageRight = 10;

// What the PRINTIT module keeps while one page layout runs: the surface, the stamp of the header,
// the line height for the page breaks and the column stops TabX1..TabX12 (index 1..12).
struct ReportPage {
    ReportPage(Surface& surface, Host& host) : surface(surface), host(host) {}
    Surface& surface;
    Host& host;
    std::string PrintedStamp;  // "Printed: " date " " time
    double LineHeight = 0;     // |height of "Xg"| with the plot's font
    std::array<double, 13> TabX{};
    int PagesStarted = 0;  // new pages YCheck started (for the callers' information)
};

// ---- Placing text on the page ---------------------------------------------------------------

// Text at x on the current line (CurrentX = x, then the text).
void PrintAtX(ReportPage& page, double x, std::string_view text);
// Ends the current line: the next text goes one line lower.
void EndLine(ReportPage& page);
// The right limit of flowing text and of the network list: 10 - TabX2 of the header lines.
inline constexpr double kFlowRight = kPageRight - 0.15;
// Text from x on the current line. A text that would pass right breaks after the last blank that
// fits (in a word longer than the line, between characters) and goes on at xNext on the next
// line, so no character is lost. Leaves the current position at the end of the text.
void PrintFlow(ReportPage& page, double x, std::string_view text, double xNext, double right = kFlowRight);
// Items joined by ", " from x; a new line (at x) starts before an item that would carry the line
// past right, and the line it ends keeps its comma. An item longer than a line flows.
void PrintJoined(ReportPage& page, double x, const std::vector<std::string>& items,
                 double right = kFlowRight);
// Two items side by side: a at xa, b at xb. When a ends closer than one blank to xb, b goes to
// the next line at xb. Both flow onto further lines when longer than the line. Ends the line.
void PrintPair(ReportPage& page, double xa, std::string_view a, double xb, std::string_view b);

// "Printed: " and the local date and time as "yyyy-mm-dd hh:mm:ss".
std::string PrintedStampNow();

// The longest start of text, whole characters (UTF-8 code points) taken off the end one at a
// time, whose drawn width is at most width. Empty when not even one character fits.
std::string LimTextWidth(const Surface& surface, double width, std::string_view text);

// The page header at the top of the page (x 0, y 10): "Quellon Transducer Design Report", k pairs
// of blanks and the stamp, underlined, then a line end. k = floor((10 - (width of the title +
// width of the stamp)) / width of two blanks) - 1, at least 0.
void PrintHeader(ReportPage& page);

// The title line(s) at the current line, at TabX1: "TITLE:  " and the title when its width is at
// most 10 - TabX2; otherwise the title split into m = floor(1 + width / (10 - TabX2)) pieces of
// c = Len / m characters (rounded half to even), the last piece taking the rest, each on its own
// line. The continuation lines start under the first piece. When a piece would still pass the
// right edge (the formula does not count "TITLE:  "), m grows until every piece fits, so the
// pieces keep equal counts and no character is lost.
void PrintTitle(ReportPage& page, std::string_view title);

// The split PrintTitle uses: the pieces of a title for m lines (m >= 1).
std::vector<std::string> SplitTitle(std::string_view title, int m);

// Before a block of n lines, on the printer only: when floor(CurrentY / LineHeight) < n + 2, a new
// page with its header and one empty line. Returns true when it started a page.
bool YCheck(ReportPage& page, int n);

// The plot cursor on the page: its dotted line at the cursor's x in the last panel drawn (in the
// colour the window's XOR line shows on white) and the readout below the plot.
void CursorOnPrinter(Session& s, Surface& surface);

// Lays out the report page: the current plot (and its cursor when on), the header, the input
// report from mid-page on at the details level s.plot.ReportDetail. On the printer the report
// flows onto further pages; the preview shows the first page only. stamp is the PrintedStamp
// (PrintedStampNow() when empty). Runs under "ERROR in PrintOn of PRINTIT"; returns false when a
// part stopped at a reported error (the page drawn so far stays).
bool PrintOn(Session& s, Surface& surface, const std::string& stamp = {});

// The font size of the report text: 8 on the printer; on the preview
// floor(picture height in twips x 3 / 6735 + 0.5), at least 1.
double ReportFontSize(const Surface& surface);

}  // namespace quellon
