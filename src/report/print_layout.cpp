// The report page: PrintOn, the page header, the title lines, page breaks and text placement.
#include "report/print_layout.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "model/session.h"
#include "plot/plot_graph.h"
#include "report/params_report.h"
#include "report/utf8_text.h"
#include "util/error.h"

namespace quellon {

namespace {

constexpr const char* kHeaderTitle = "Quellon Transducer Design Report";
constexpr const char* kTitleLead = "TITLE:  ";
// Dotted red line drawn in copy mode on the printed page.
constexpr Colour kCursorOnPaper{255, 0, 0};  // what the window's cyan XOR line shows on white

// The byte count of the part of text that fits
// into width from the start, broken after a blank when one is inside it.
size_t FittingBytes(const Surface& surface, std::string_view text, double width, bool mayCutWord) {
    const std::string fit = LimTextWidth(surface, width, text);
    if (fit.size() >= text.size()) return text.size();
    // Break after the last blank inside the part that fits. A blank at byte 0 is ignored so that a
    // line never holds only a blank. Example: "ab cd" with room for "ab c" returns 3, for "ab ".
    const size_t blank = fit.find_last_of(' ');
    if (blank != std::string::npos && blank > 0) return blank + 1;
    // Returning 0 tells the caller to move the whole word to the next line.
    return mayCutWord ? fit.size() : 0;
}

}  // namespace

std::string PrintedStampNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX thread-safe form; the 32-byte buffer holds the 19 characters of a
    // four-digit-year stamp.
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return std::string("Printed: ") + text;
}

std::string LimTextWidth(const Surface& surface, double width, std::string_view text) {
    std::string result(text);
    // Each pass drops one whole code point: end steps back over continuation bytes to the lead
    // byte before the erase. The whole text is measured again on every pass.
    while (!result.empty() && surface.TextWidth(result) > width) {
        size_t end = result.size() - 1;
        while (end > 0 && (static_cast<unsigned char>(result[end]) & 0xC0) == 0x80) --end;
        result.erase(end);
    }
    return result;
}

void PrintAtX(ReportPage& page, double x, std::string_view text) {
    // Only the x position moves; the text stays on the current line.
    page.surface.CurrentX = x;
    page.surface.Print(text);
}

void EndLine(ReportPage& page) { page.surface.PrintLine(""); }

void PrintFlow(ReportPage& page, double x, std::string_view text, double xNext, double right) {
    Surface& surface = page.surface;
    surface.CurrentX = x;
    bool lineStart = true;  // nothing printed on this line yet by this call
    while (true) {
        // Room is measured from wherever the last print left CurrentX, so the first line of a call
        // may be shorter than the following ones.
        const double room = right - surface.CurrentX;
        // When the whole text fits it is printed at once. Empty text fits any room, takes 0 bytes
        // and returns without ending the line.
        size_t take =
            surface.TextWidth(text) <= room ? text.size() : FittingBytes(surface, text, room, lineStart);
        // Not even a character fits at the start of a line: print one anyway rather than loop.
        if (take == 0 && lineStart) take = PrefixBytes(text, 1);
        if (take > 0) {
            surface.Print(text.substr(0, take));
            text.remove_prefix(take);
        }
        if (text.empty()) return;
        EndLine(page);
        // Continuation lines start at xNext, not at x.
        surface.CurrentX = xNext;
        lineStart = true;
    }
}

void PrintJoined(ReportPage& page, double x, const std::vector<std::string>& items, double right) {
    Surface& surface = page.surface;
    surface.CurrentX = x;
    for (size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        if (i > 0) {
            // The test includes the ", " that would come before the item. When it would pass
            // right, the comma is printed on the ended line and the item starts at x on the next
            // line.
            if (surface.CurrentX + surface.TextWidth(", " + item) > right) {
                surface.Print(",");
                EndLine(page);
                surface.CurrentX = x;
            } else {
                surface.Print(", ");
            }
        }
        // An item wider than the room left flows from the current position, and its continuations
        // start at x.
        if (surface.CurrentX + surface.TextWidth(item) > right)
            PrintFlow(page, surface.CurrentX, item, x, right);
        else
            surface.Print(item);
    }
}

void PrintPair(ReportPage& page, double xa, std::string_view a, double xb, std::string_view b) {
    Surface& surface = page.surface;
    // a flows up to the page edge itself, not kFlowRight, and continues at TabX[2].
    PrintFlow(page, xa, a, page.TabX[2], kPageRight);
    // b moves to the next line when a ends less than one blank's width before xb.
    if (surface.CurrentX > xb - surface.TextWidth(" ")) EndLine(page);
    PrintFlow(page, xb, b, xb, kPageRight);
    EndLine(page);
}

void PrintHeader(ReportPage& page) {
    Trapped(page.host, "PrintHeader", kPrintModule, [&] {
        Surface& surface = page.surface;
        surface.CurrentX = 0;
        // y is 10 at the top only under the page scale (0, 10, 10, 0) that PrintOn sets before the
        // header.
        surface.CurrentY = kPageRight;  // the top of the page
        const double used = surface.TextWidth(kHeaderTitle) + surface.TextWidth(page.PrintedStamp);
        const double pair = surface.TextWidth("  ");
        // Example: title width 2.4, stamp width 1.6 and pair width 0.1 give floor(60) - 1 = 59
        // pairs, so 118 blanks. A zero pair width, or a title and stamp wider than the page, gives
        // 0.
        int k = pair > 0 ? static_cast<int>(std::floor((kPageRight - used) / pair)) - 1 : 0;
        k = std::max(k, 0);
        surface.SetFontUnderline(true);
        surface.PrintLine(std::string(kHeaderTitle) + std::string(static_cast<size_t>(k) * 2, ' ') +
                          page.PrintedStamp);
        surface.SetFontUnderline(false);
    });
}

std::vector<std::string> SplitTitle(std::string_view title, int m) {
    std::vector<std::string> pieces;
    const size_t len = CharCount(title);
    if (m < 1) m = 1;
    // Len / m rounded to the nearest integer, halves to even.
    const auto c = static_cast<size_t>(std::nearbyint(static_cast<double>(len) / m));
    // The loop stops early once the title is used up, so fewer than m pieces can come back.
    for (int i = 0; i < m && !title.empty(); ++i) {
        const size_t bytes = i == m - 1 ? title.size() : PrefixBytes(title, c);
        pieces.emplace_back(title.substr(0, bytes));
        title.remove_prefix(bytes);
    }
    if (!title.empty()) pieces.back() += std::string(title);
    return pieces;
}

void PrintTitle(ReportPage& page, std::string_view title) {
    Trapped(page.host, "PrintTitle", kPrintModule, [&] {
        Surface& surface = page.surface;
        const double x = page.TabX[1];
        // The room for one title line is measured as 10 - TabX2, the same width PrintTitle's
        // formula uses.
        const double line = kPageRight - page.TabX[2];
        const double width = surface.TextWidth(title);
        if (width <= line) {
            PrintAtX(page, x, std::string(kTitleLead) + std::string(title));
            EndLine(page);
            return;
        }
        const double xPieces = x + surface.TextWidth(kTitleLead);
        const int len = static_cast<int>(CharCount(title));
        // Example: a title width of 12 against a line of 8 gives m = floor(2.5) = 2.
        int m = static_cast<int>(std::floor(1 + width / line));
        std::vector<std::string> pieces = SplitTitle(title, m);
        auto fits = [&] {
            return std::all_of(pieces.begin(), pieces.end(), [&](const std::string& p) {
                return surface.TextWidth(p) <= kPageRight - xPieces;
            });
        };
        while (!fits() && m < len) pieces = SplitTitle(title, ++m);
        PrintAtX(page, x, kTitleLead + pieces[0]);
        EndLine(page);
        for (size_t i = 1; i < pieces.size(); ++i) {
            // Empty pieces come from a character count per piece that rounded to 0; they are
            // skipped. An empty first piece still prints the lead.
            if (pieces[i].empty()) continue;
            PrintAtX(page, xPieces, pieces[i]);
            EndLine(page);
        }
    });
}

bool YCheck(ReportPage& page, int n) {
    bool started = false;
    Trapped(page.host, "YCheck", kPrintModule, [&] {
        Surface& surface = page.surface;
        // The preview never breaks pages, and a zero line height, or one not yet measured, never
        // starts a new page.
        if (!surface.IsPrinter() || !(page.LineHeight > 0)) return;
        // The number of whole lines between the current line and y = 0. Example: CurrentY 0.9 and
        // LineHeight 0.15 give 6, which is fewer than 5 + 2, so a block of 5 lines starts a new
        // page.
        const double left = std::floor(surface.CurrentY / page.LineHeight);
        if (left >= n + 2) return;
        surface.NewPage();
        ++page.PagesStarted;
        PrintHeader(page);
        EndLine(page);
        started = true;
    });
    return started;
}

void CursorOnPrinter(Session& s, Surface& surface) {
    Trapped(s.host, "CursorOnPrinter", kPrintModule, [&] {
        // PrintOn checks the same flag before calling; the check here keeps other callers from
        // drawing a cursor that is off.
        if (!IsTrue(s.render.CursorOn)) return;
        surface.SetDrawMode(DrawMode::Copy);
        surface.SetDrawStyle(LineStyle::Dotted);
        surface.SetDrawWidth(1);
        surface.SetForeColor(kCursorOnPaper);
        // The line is drawn in the plot's scale, because PrintOn calls this before it sets the
        // page scale.
        surface.Line(s.render.CursorX, 0, s.render.CursorX, 10);
        // The solid style and black colour are restored before the readout, which draws with them.
        surface.SetDrawStyle(LineStyle::Solid);
        surface.SetForeColor(kBlack);
        CursorPrint(s, surface, true);
    });
}

double ReportFontSize(const Surface& surface) {
    if (surface.Kind() != SurfaceKind::Preview) return 8;
    // Example: a preview 6735 twips high gives 3; one 4500 twips high gives floor(2.004 + 0.5) =
    // 2.
    return std::max(1.0, std::floor(surface.HeightTwips() * 3 / 6735 + 0.5));
}

bool PrintOn(Session& s, Surface& surface, const std::string& stamp) {
    bool complete = true;
    const bool finished = Trapped(s.host, "PrintOn", kPrintModule, [&] {
        ReportPage page(surface, s.host);
        page.PrintedStamp = stamp.empty() ? PrintedStampNow() : stamp;
        // The plot is drawn first, in its own scale; the page scale replaces that scale
        // afterwards.
        complete &= PlotGraphOn(s, surface);
        if (IsTrue(s.render.CursorOn)) CursorOnPrinter(s, surface);
        if (surface.Kind() == SurfaceKind::Preview)
            surface.Scale(-0.25, 10.44, 10.25, -0.44);
        else
            surface.Scale(0, 10, 10, 0);
        surface.SetDrawMode(DrawMode::Copy);
        surface.SetForeColor(kBlack);
        surface.SetFontUnderline(false);
        PrintHeader(page);
        surface.CurrentX = 0;
        surface.CurrentY = 5;  // mid-page
        // Measured before the report font size is set, so page breaks use the line height of the
        // plot's font. fabs keeps the height positive whatever sign the scale gives it.
        page.LineHeight = std::fabs(surface.TextHeight("Xg"));
        surface.SetFontSize(ReportFontSize(surface));
        complete &= PrintParasOn(s, page);
    });
    // False when PrintOn's own trap fired, or when the plot or a report part stopped at an error.
    return finished && complete;
}

}  // namespace quellon
