// The report page on the recording surface: page breaks with the header, the title lines, text
// that never overlaps or leaves the page, the details level, the preview's single page, the cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "plot/plot_graph.h"
#include "plot/plot_select.h"
#include "plot/recording_surface.h"
#include "plot_test_support.h"
#include "report/params_report.h"
#include "report/print_layout.h"

namespace quellon {
namespace {

using testing_support::DesignShape;
using testing_support::TestSession;

// The stamp is passed to the printer and must end every page header.
constexpr const char* kStamp = "Printed: 2026-12-13 08:00:00";
// Small tolerance for box-edge comparisons, so that boxes whose edges touch are not counted as
// overlapping.
constexpr double kEps = 1e-9;

// A printer page (an A4 page's printable area at 96 dpi) that remembers where each page starts.
struct PagedSurface : RecordingSurface {
    // The printer surface is 680 × 1009 device units at 96 dpi. pageStarts begins with 0 for the
    // first page.
    explicit PagedSurface(SurfaceKind kind = SurfaceKind::Printer) : RecordingSurface(kind, 680, 1009, 96) {}
    std::vector<size_t> pageStarts{0};  // index of the first text of each page
    // upper_bound finds the first page start greater than the text index, and the page before it
    // holds the text. With starts {0, 40}, text 39 is on page 0 and text 40 is on page 1.
    size_t PageOf(size_t text) const {
        return static_cast<size_t>(std::upper_bound(pageStarts.begin(), pageStarts.end(), text) -
                                   pageStarts.begin()) -
               1;
    }

protected:
    // The base call runs first so the page count advances. The current number of texts then marks
    // where the new page begins.
    void DoNewPage() override {
        RecordingSurface::DoNewPage();
        pageStarts.push_back(texts.size());
    }
};

// A text's box in user units of its window.
struct Box {
    double left, right, top, bottom;
};
Box BoxOf(const RecordingSurface& s, const RecordingSurface::TextRec& t) {
    const auto& w = s.windows.at(static_cast<size_t>(t.window));
    // ux and uy are window units per device unit. Width is characters × kCharWidthPerPoint × font
    // size in device units, scaled by |ux|. Height uses the line height in the same way.
    const double ux = (w.x2 - w.x1) / s.DeviceWidth(), uy = (w.y2 - w.y1) / s.DeviceHeight();
    const double width = t.text.size() * RecordingSurface::kCharWidthPerPoint * t.fontSize * std::fabs(ux);
    const double height = RecordingSurface::kLineHeightPerPoint * t.fontSize * std::fabs(uy);
    // The anchor is the text's top-left corner. In the report window y falls downward, so the
    // bottom is the top minus the height.
    return {t.at.x, t.at.x + width, t.at.y, t.at.y - height};
}

bool IsReportWindow(const RecordingSurface& s, int window) {
    const auto& w = s.windows.at(static_cast<size_t>(window));
    // The report window is Scale(0, 10, 10, 0): x runs 0 to 10 from the left, and y runs from 10
    // at the top to 0 at the bottom.
    return w.x1 == 0 && w.y1 == 10 && w.x2 == 10 && w.y2 == 0;
}

// The line height of the report text (8 point) in page units on the printer page.
double ReportLine(const RecordingSurface& s) {
    // The 8-point line height in device units is mapped onto the 10-unit page height.
    return RecordingSurface::kLineHeightPerPoint * 8 * 10 / s.DeviceHeight();
}

struct PrintSession : TestSession {
    // These are the same fixed header fields as in the clipboard report tests. Plot 14 with list
    // index 1 is selected so the page has a current plot to report on.
    explicit PrintSession(const DesignShape& sh = {}) : TestSession(sh) {
        Design& d = s.design;
        d.FileHeader = "Quellon for Windows Version 4.1.0";
        d.DesignFileName = "/designs/probe.dat";
        d.CalcDateTime = "2026-12-12 15:36:28";
        d.DesignFreq = 5e6;
        d.ElementSizeText = "11.28 mm disk";
        d.PiezoConnectName = "None";
        s.plot.PlotNo = 14;
        s.plot.PlotListIndex[14] = 1;
        EXPECT_TRUE(PlotSelect(s));
    }
};

// Only non-empty texts in the report window are kept, so texts drawn in other windows are left
// out.
std::vector<std::string> ReportTexts(const RecordingSurface& s) {
    std::vector<std::string> out;
    for (const auto& t : s.texts)
        if (IsReportWindow(s, t.window) && !t.text.empty()) out.push_back(t.text);
    return out;
}

bool HasText(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

TEST(ReportPage, TheReportRunsOntoASecondPageThatStartsWithTheHeaderAndAnEmptyLine) {
    PrintSession t;
    PagedSurface page;
    ASSERT_TRUE(PrintOn(t.s, page, kStamp));
    // The report starts halfway down the first page, so a break is expected once it needs more
    // than half a page.
    ASSERT_GE(page.pageStarts.size(), 2u) << "the full report is longer than half a page";
    // pages counts the new-page calls. pageStarts holds one more entry because it includes the
    // first page.
    EXPECT_EQ(page.pages, static_cast<int>(page.pageStarts.size()) - 1);
    for (size_t p = 1; p < page.pageStarts.size(); ++p) {
        ASSERT_LT(page.pageStarts[p] + 1, page.texts.size());
        const auto& header = page.texts[page.pageStarts[p]];
        EXPECT_EQ(header.text.rfind("Quellon Transducer Design Report", 0), 0u) << "page " << p + 1;
        // The header starts with the report name and ends with the printed stamp.
        EXPECT_EQ(header.text.substr(header.text.size() - std::string(kStamp).size()), kStamp);
        EXPECT_TRUE(header.underline);
        EXPECT_DOUBLE_EQ(header.at.x, 0);
        EXPECT_DOUBLE_EQ(header.at.y, 10);
        // The header's line, one empty line, then the report goes on.
        const auto& next = page.texts[page.pageStarts[p] + 1];
        // The first text after the header is two report lines below the top: one for the header
        // and one left empty.
        EXPECT_NEAR(next.at.y, 10 - 2 * ReportLine(page), 1e-9) << next.text;
        EXPECT_FALSE(next.underline);
    }
    // The first page: the header at the top, the report from mid-page on.
    const auto first = std::find_if(page.texts.begin(), page.texts.end(),
                                    [&](const auto& x) { return IsReportWindow(page, x.window); });
    ASSERT_NE(first, page.texts.end());
    EXPECT_EQ(first->text.rfind("Quellon Transducer Design Report", 0), 0u);
    EXPECT_TRUE(first->underline);
    const auto report = std::find_if(page.texts.begin(), page.texts.end(),
                                     [](const auto& x) { return x.text == "QUELLON INPUT PARAMETERS"; });
    ASSERT_NE(report, page.texts.end());
    // The report's first line is drawn at y = 5, the middle of the 10-unit page.
    EXPECT_DOUBLE_EQ(report->at.y, 5);
    EXPECT_DOUBLE_EQ(report->at.x, 0);
    // The last section is there.
    EXPECT_TRUE(HasText(ReportTexts(page), "No electrical matching network"));
}

TEST(ReportPage, TextNeverOverlapsAndStaysOnThePage) {
    // Every mix of detail level and piezo layer count is printed with many layers, attenuation on,
    // a long title, a long file name and twelve network rows. This makes the most text to place.
    for (int detail : {kDetailFull, kDetailPartial}) {
        for (int layers : {1, 2}) {
            DesignShape sh;
            sh.piezoLayers = static_cast<int16_t>(layers);
            sh.faceLayers = 4;
            sh.backLayers = 3;
            sh.atten = true;
            PrintSession t(sh);
            t.s.plot.ReportDetail = static_cast<int16_t>(detail);
            t.s.design.DesignTitle = std::string(180, 'T') + " end";
            t.s.design.DesignFileName = "/a/very/long/folder/name/that/goes/on/and/on/for/a/while/" +
                                        std::string(60, 'x') + "/design.dat";
            for (int r = 1; r <= 12; ++r)
                t.s.design.ElNet[static_cast<size_t>(r)] = {1, 100.0 * r, 0, 0, 0, 0};
            PagedSurface page;
            ASSERT_TRUE(PrintOn(t.s, page, kStamp));
            std::vector<std::pair<size_t, Box>> boxes;
            for (size_t i = 0; i < page.texts.size(); ++i) {
                const auto& x = page.texts[i];
                if (!IsReportWindow(page, x.window) || x.text.empty()) continue;
                const Box b = BoxOf(page, x);
                // Every report text must lie inside the 10 × 10 page, within kEps.
                EXPECT_GE(b.left, -kEps) << x.text;
                EXPECT_LE(b.right, 10 + kEps) << x.text;
                EXPECT_LE(b.top, 10 + kEps) << x.text;
                EXPECT_GE(b.bottom, -kEps) << x.text;
                boxes.emplace_back(i, b);
            }
            for (size_t a = 0; a < boxes.size(); ++a)
                for (size_t b = a + 1; b < boxes.size(); ++b) {
                    // Texts on different pages may share positions, so only pairs on the same page
                    // are compared.
                    if (page.PageOf(boxes[a].first) != page.PageOf(boxes[b].first)) continue;
                    const Box& p = boxes[a].second;
                    const Box& q = boxes[b].second;
                    // Two boxes are apart when one lies wholly to the left of, to the right of,
                    // above or below the other. kEps lets edges that touch pass.
                    const bool apart = p.right <= q.left + kEps || q.right <= p.left + kEps ||
                                       p.bottom >= q.top - kEps || q.bottom >= p.top - kEps;
                    EXPECT_TRUE(apart) << "'" << page.texts[boxes[a].first].text << "' and '"
                                       << page.texts[boxes[b].first].text << "' (detail " << detail << ", "
                                       << layers << " layers)";
                }
        }
    }
}

TEST(ReportPage, ALongTitleWrapsWithoutLosingACharacter) {
    PrintSession t;
    std::string title;
    // Words are added until the title reaches 400 characters, then END marks its end, so a lost
    // tail would show.
    for (int i = 0; title.size() < 400; ++i) title += "word" + std::to_string(i) + " ";
    title += "END";
    t.s.design.DesignTitle = title;
    PagedSurface page;
    ASSERT_TRUE(PrintOn(t.s, page, kStamp));
    const auto first = std::find_if(page.texts.begin(), page.texts.end(),
                                    [](const auto& x) { return x.text.rfind("TITLE:  ", 0) == 0; });
    ASSERT_NE(first, page.texts.end());
    // The first piece follows the 8-character "TITLE:  " prefix. The pieces after it are collected
    // up to whichever section heading comes next.
    std::vector<std::string> pieces{first->text.substr(8)};
    for (auto it = first + 1; it != page.texts.end() && it->text.rfind("PLOT STATISTICS", 0) != 0 &&
                              it->text.rfind("ATTENUATION", 0) != 0 && it->text != "FREQUENCY AND TIME";
         ++it)
        pieces.push_back(it->text);
    ASSERT_GE(pieces.size(), 2u);
    std::string joined;
    for (const auto& p : pieces) joined += p;
    // Joining the pieces must give back the title exactly, with nothing dropped or duplicated at
    // the breaks.
    EXPECT_EQ(joined, title);
    // Equal character counts, the last piece taking what remains.
    for (size_t i = 1; i + 1 < pieces.size(); ++i) EXPECT_EQ(pieces[i].size(), pieces[0].size());
    EXPECT_EQ(pieces.back().size(), title.size() - pieces[0].size() * (pieces.size() - 1));
    // Each piece on its own line, one line apart, the continuation under the first piece.
    const size_t at = static_cast<size_t>(first - page.texts.begin());
    for (size_t i = 1; i < pieces.size(); ++i) {
        EXPECT_NEAR(page.texts[at + i].at.y, first->at.y - i * ReportLine(page), 1e-9);
        // The continuation x is the width of the 8-character prefix: 8 × 0.5 × 8 points in device
        // units, scaled by 10 / device width. This puts each piece under the first one.
        EXPECT_NEAR(page.texts[at + i].at.x, 8 * 0.5 * 8 * 10 / page.DeviceWidth(), 1e-9);
    }
}

TEST(ReportPage, TitleSplitFollowsTheRule) {
    // Len / m rounded half to even; the last piece takes the rest.
    EXPECT_EQ(SplitTitle("abcde", 2), (std::vector<std::string>{"ab", "cde"}));      // 2.5 -> 2
    // The piece length is the length divided by the count, rounded half to even: 5 / 2 = 2.5 gives
    // 2 and 7 / 2 = 3.5 gives 4. For 10 / 3 = 3.33 the length is 3, and the last piece takes the
    // four characters left.
    EXPECT_EQ(SplitTitle("abcdefg", 2), (std::vector<std::string>{"abcd", "efg"}));  // 3.5 -> 4
    EXPECT_EQ(SplitTitle("abcdefghij", 3), (std::vector<std::string>{"abc", "def", "ghij"}));
    EXPECT_EQ(SplitTitle("ab", 1), (std::vector<std::string>{"ab"}));
}

TEST(ReportPage, AShortTitleIsOneLine) {
    PrintSession t;
    PagedSurface page;
    ASSERT_TRUE(PrintOn(t.s, page, kStamp));
    EXPECT_TRUE(HasText(ReportTexts(page), "TITLE:  Generated test design"));
}

TEST(ReportPage, PartialDetailLeavesOutTheMaterialPropertyRows) {
    // The printed page uses its own labels, which differ from the clipboard labels for impedance
    // and capacitance. Each must appear as a text of its own.
    const std::vector<std::string> rows = {"Longitudinal impedance",
                                           "Longitudinal velocity",
                                           "Shear velocity",
                                           "Density",
                                           "Clamped capacitance Co",
                                           "Clamped dielectric const.",
                                           "Thickness coupling kt",
                                           "Electrical loss tangent",
                                           "Mechanical loss tangent",
                                           "Vendor",
                                           "Data source"};
    for (int detail : {kDetailFull, kDetailPartial}) {
        PrintSession t;
        t.s.plot.ReportDetail = static_cast<int16_t>(detail);
        PagedSurface page;
        ASSERT_TRUE(PrintOn(t.s, page, kStamp));
        const auto texts = ReportTexts(page);
        // A row is expected exactly when detail is full, so both its presence and its absence are
        // checked.
        for (const std::string& row : rows)
            EXPECT_EQ(HasText(texts, row), detail == kDetailFull) << row << " at detail " << detail;
        // What partial keeps.
        for (const char* kept : {"PARAMETER", "VALUE", "UNITS", "Thickness", "Parallel frequency Fp",
                                 "Material", "Polarity", "ACOUSTIC LAYERS", "ELECTRICAL MATCHING NETWORK: "})
            EXPECT_TRUE(HasText(texts, kept)) << kept << " at detail " << detail;
    }
}

TEST(ReportPage, ThePiezoTableColumns) {
    DesignShape sh;
    sh.piezoLayers = 2;
    PrintSession t(sh);
    PagedSurface page;
    ASSERT_TRUE(PrintOn(t.s, page, kStamp));
    // The lookup returns -1 for a missing text, so a missing label fails the position check rather
    // than crashing.
    auto at = [&](const std::string& text) {
        const RecordingSurface::TextRec* r = page.FindText(text);
        return r ? r->at.x : -1.0;
    };
    // These x positions are in page units. Labels sit at 0.15, inside the section heading, which
    // starts at 0.
    EXPECT_DOUBLE_EQ(at("PARAMETER"), 0.15);
    EXPECT_DOUBLE_EQ(at("FRONT LAYER"), 2.0);
    EXPECT_DOUBLE_EQ(at("REAR LAYER"), 4.0);
    EXPECT_DOUBLE_EQ(at("UNITS"), 6.0);
    EXPECT_DOUBLE_EQ(at("Polarity & connection"), 0.15);
    EXPECT_DOUBLE_EQ(at("PIEZOELECTRIC ELEMENT DESCRIPTION"), 0);
    EXPECT_DOUBLE_EQ(at("Connection = None"), 0.15);
    // The layer tables' twelve stops.
    const double stops[] = {0.15, 0.7, 1.8, 2.6, 3.4, 4.2, 5.0, 5.8, 6.6, 7.4, 8.2};
    const char* header[] = {"FACE", "MATL", "SHEAR", "LONG.", "LONG", "LOSS"};
    for (int i = 0; i < 6; ++i) {
        // LONG and LOSS occur in more than one header column, so they cannot be checked by a
        // single lookup. Each other header i is checked against stops[i].
        if (std::string(header[i]) == "LONG" || std::string(header[i]) == "LOSS") continue;  // repeated
        EXPECT_DOUBLE_EQ(at(header[i]), stops[i]) << header[i];
    }
    EXPECT_DOUBLE_EQ(at("Lambdas"), 7.4);
    // The N header keeps its three leading blanks as drawn. It sits at stop 7, 5.8, and Lambdas
    // sits at stop 9, 7.4.
    EXPECT_DOUBLE_EQ(at("   N"), 5.8);
}

TEST(ReportPage, StatisticsAndAttenuationOfTheCurrentPlot) {
    DesignShape sh;
    sh.atten = true;
    PrintSession t(sh);
    const PlotState& p = t.s.plot;
    ASSERT_TRUE(IsTrue(p.ShowCFBW));
    PagedSurface page;
    ASSERT_TRUE(PrintOn(t.s, page, kStamp));
    const auto texts = ReportTexts(page);
    EXPECT_TRUE(HasText(texts, "PLOT STATISTICS"));
    const auto& c = p.CFBWTable;
    // The center-frequency line is built from the plot's own table. Rows 3 to 5 give the dB levels
    // in column 0 and the values in column 1, and cell [2][1] adds the unit.
    EXPECT_TRUE(HasText(texts, "Center frequency at " + c[3][0] + ", " + c[4][0] + ", and " + c[5][0] +
                                   " dB: " + c[3][1] + ", " + c[4][1] + ", " + c[5][1] + " " + c[2][1]));
    EXPECT_TRUE(HasText(texts, "Pulse width: No valid data"));
    // The attenuation section is checked only when the selected plot shows attenuation.
    if (IsTrue(p.ShowAtten)) {
        EXPECT_TRUE(HasText(texts, "ATTENUATION IN THE LOAD MEDIUM:  "));
        EXPECT_TRUE(HasText(texts, "Path length 5.000 cm"));
    }
}

TEST(ReportPage, ThePreviewNeverStartsASecondPage) {
    PrintSession t;
    PagedSurface preview(SurfaceKind::Preview);
    ASSERT_TRUE(PrintOn(t.s, preview, kStamp));
    // A preview never starts a page, so its page count stays 0 and only the first page start is
    // recorded.
    EXPECT_EQ(preview.pages, 0);
    EXPECT_EQ(preview.pageStarts.size(), 1u);
    // The text runs on past the bottom of the page instead.
    const auto last = std::find_if(preview.texts.rbegin(), preview.texts.rend(),
                                   [](const auto& x) { return x.text == "No electrical matching network"; });
    ASSERT_NE(last, preview.texts.rend());
    // The last section is drawn below y = 0, past the bottom of the preview page.
    EXPECT_LT(last->at.y, 0);
    // The preview's page window leaves a margin around the 10 x 10 page.
    EXPECT_TRUE(std::any_of(preview.windows.begin(), preview.windows.end(), [](const auto& w) {
        // The preview window is 0.25 wider on each side and 0.44 taller at top and bottom than the
        // 10 × 10 page.
        return std::fabs(w.x1 + 0.25) < 1e-9 && std::fabs(w.y1 - 10.44) < 1e-9 &&
               std::fabs(w.x2 - 10.25) < 1e-9 && std::fabs(w.y2 + 0.44) < 1e-9;
    }));
}

TEST(ReportPage, YCheckBreaksOnlyWhenTheBlockDoesNotFit) {
    ScriptedHost host;
    PagedSurface surface;
    surface.Scale(0, 10, 10, 0);
    surface.SetFontSize(8);
    ReportPage page(surface, host);
    page.PrintedStamp = kStamp;
    page.LineHeight = 0.5;
    // LineHeight 0.5 with CurrentY 2.0 leaves room for four lines.
    surface.CurrentY = 2.0;  // four lines left
    // A block of 2 lines does not cause a break, but a block of 3 lines does.
    EXPECT_FALSE(YCheck(page, 2));
    EXPECT_TRUE(YCheck(page, 3));
    // The break starts one page and draws the header as its only text. It then sets CurrentY two
    // report lines below the top.
    EXPECT_EQ(surface.pages, 1);
    EXPECT_NEAR(surface.CurrentY, 10 - 2 * ReportLine(surface), 1e-12);
    ASSERT_EQ(surface.texts.size(), 1u);
    EXPECT_EQ(surface.texts[0].text.rfind("Quellon Transducer Design Report  ", 0), 0u);
}

TEST(ReportPage, TheHeaderEndsNearTheRightEdge) {
    ScriptedHost host;
    PagedSurface surface;
    surface.Scale(0, 10, 10, 0);
    surface.SetFontSize(8);
    ReportPage page(surface, host);
    page.PrintedStamp = kStamp;
    PrintHeader(page);
    ASSERT_EQ(surface.texts.size(), 1u);
    const Box b = BoxOf(surface, surface.texts[0]);
    // pair is the page width of two 8-point characters. The header's right end must lie within
    // three pairs of the right edge without passing it.
    const double pair = 2 * 0.5 * 8 * 10 / surface.DeviceWidth();
    EXPECT_LE(b.right, 10);
    EXPECT_GT(b.right, 10 - 3 * pair);
}

TEST(ReportPage, LimTextWidthTakesWholeCharactersOffTheEnd) {
    RecordingSurface surface(SurfaceKind::Printer, 1000, 1000, 96);
    surface.Scale(0, 10, 10, 0);
    // The 1000 device units across 10 page units make 0.05 page units per character. A width of
    // 0.25 holds 5 characters, and 0.24 holds only 4, since only whole characters count.
    surface.SetFontSize(10);  // 5 device units = 0.05 page units per character
    EXPECT_EQ(LimTextWidth(surface, 0.25, "abcdefgh"), "abcde");
    EXPECT_EQ(LimTextWidth(surface, 0.24, "abcdefgh"), "abcd");
    EXPECT_EQ(LimTextWidth(surface, 1.0, "abc"), "abc");
    // A width smaller than one character returns an empty string.
    EXPECT_EQ(LimTextWidth(surface, 0.01, "abc"), "");
    // The fake metric counts bytes: two to an accented letter, never half of one.
    EXPECT_EQ(LimTextWidth(surface, 0.2, "\xC3\xA9\xC3\xA9\xC3\xA9"), "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(LimTextWidth(surface, 0.15, "\xC3\xA9\xC3\xA9\xC3\xA9"), "\xC3\xA9");
}

TEST(ReportPage, TheCursorOnPaper) {
    PrintSession t;
    t.s.render.CursorOn = kTrue;
    t.s.render.CursorIndex = 100;
    // The cursor index 100 of 450 points maps to x = 100 × 10 / 450 ≈ 2.222 page units.
    t.s.render.CursorX = 100.0 * 10 / 450;
    PagedSurface page;
    ASSERT_TRUE(PrintOn(t.s, page, kStamp));
    // The cursor is a dotted vertical line at exactly CursorX. It is drawn in copy mode and pure
    // red.
    const auto line = std::find_if(page.lines.begin(), page.lines.end(), [&](const auto& l) {
        return l.pen.style == LineStyle::Dotted && l.a.x == t.s.render.CursorX && l.b.x == t.s.render.CursorX;
    });
    ASSERT_NE(line, page.lines.end());
    EXPECT_EQ(line->pen.mode, DrawMode::Copy);
    EXPECT_EQ(line->pen.colour, (Colour{255, 0, 0}));
    std::string y, x;
    // CursorTexts gives the y and x readouts, which the page draws together as one text.
    CursorTexts(t.s, true, y, x);
    EXPECT_NE(page.FindText(y + x), nullptr);
}

}  // namespace
}  // namespace quellon
