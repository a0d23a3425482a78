// The help file and the help window: every window, plot, statistic and file format has a topic,
// and the keyword search finds them.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTextBrowser>

#include "ui/help_window.h"

namespace quellon::ui {
namespace {

// Reads the help file from the source tree, not the copy the fixture puts in the program folder,
// and parses it as UTF-8. EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's ASSERT
// macros need a void function. If the open fails, the failure is recorded and the parse still runs
// on whatever was read.
HelpBook ShippedBook() {
    QFile f(QString(QUELLON_SOURCE_DIR) + "/data/QLN.HLP");
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return ParseHelp(QString::fromUtf8(f.readAll()));
}

TEST(HelpFile, CoversEveryWindowPlotStatisticAndFileFormat) {
    HelpBook book = ShippedBook();
    EXPECT_EQ(book.title, QString("Quellon Help"));
    ASSERT_GT(book.topics.size(), 30u);
    // The text before the first topic heading becomes topic 0, so the contents page always comes
    // first.
    EXPECT_EQ(book.topics[0].id, QString("contents"));
    for (int plot : {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27, 31, 32, 33, 34, 41, 42, 51, 52, 53})
        EXPECT_GE(book.Find(QString("plot-%1").arg(plot)), 0) << plot;
    for (const char* id : {"main-window", "file-menu", "edit-menu", "input-menu", "view-menu", "options-menu",
                           "plot-type-list", "statistics-cfbw", "statistics-pulse-width", "statistics-attenuation",
                           "cursor", "design-file", "settings-file", "graph-data-file", "excitation-file",
                           "load-file", "dispersion-file", "messages", "about", "help"})
        EXPECT_GE(book.Find(id), 0) << id;
    // Every link of the help leads to a topic.
    for (const auto& t : book.topics) {
        // Walks every double-quoted in-page link. The marker href="# is 7 characters long, so from
        // points just past it, and the target runs up to the next double quote. For example,
        // href="#cursor" starting at 10 gives from 17 and the target "cursor". The next search
        // starts at at + 1, so each link is checked once.
        for (qsizetype at = t.html.indexOf("href=\"#"); at >= 0; at = t.html.indexOf("href=\"#", at + 1)) {
            qsizetype from = at + 7;
            QString target = t.html.mid(from, t.html.indexOf('"', from) - from);
            EXPECT_GE(book.Find(target), 0) << t.id.toStdString() << " -> " << target.toStdString();
        }
        // Same walk for single-quoted links, because a link in either quoting must lead to a
        // topic.
        for (qsizetype at = t.html.indexOf("href='#"); at >= 0; at = t.html.indexOf("href='#", at + 1)) {
            qsizetype from = at + 7;
            QString target = t.html.mid(from, t.html.indexOf('\'', from) - from);
            EXPECT_GE(book.Find(target), 0) << t.id.toStdString() << " -> " << target.toStdString();
        }
    }
}

TEST(HelpFile, KeywordsMatchByTheirFirstLettersFirst) {
    HelpBook book = ShippedBook();
    QStringList band = MatchKeywords(book, "band");
    ASSERT_FALSE(band.isEmpty());
    // Keywords that start with the key are listed before those that only contain it, so the first
    // match must begin with "band".
    EXPECT_TRUE(band.front().toLower().startsWith("band"));
    EXPECT_TRUE(band.contains("fractional bandwidth"));  // containing the key, after the prefix matches
    // The index is keyed by lower-case keyword. Each key maps to a topic position, which is cast
    // to size_t to pick the topic.
    auto [lo, hi] = book.index.equal_range("bandwidth");
    ASSERT_NE(lo, hi);
    EXPECT_EQ(book.topics[static_cast<size_t>(lo->second)].id, QString("statistics-cfbw"));
    // An empty key matches every keyword, so the count equals the whole keyword list.
    EXPECT_EQ(MatchKeywords(book, "").size(), static_cast<qsizetype>(book.keywordText.size()));
    EXPECT_TRUE(MatchKeywords(book, "zzzz-no-such-word").isEmpty());
}

TEST(HelpFile, ParsesTopicsAndKeywords) {
    HelpBook b = ParseHelp(
        "<html><head><title>T</title></head><body><p>front</p>"
        "<h2 id=\"one\">First</h2><p class=\"keywords\">Keywords: alpha; Beta</p><p>x</p>"
        "<h2 id=\"two\">Second</h2><p>y</p></body></html>");
    // Three topics come from this page: the front text before the first h2, "one" and "two".
    ASSERT_EQ(b.topics.size(), 3u);
    EXPECT_EQ(b.topics[0].html, QString("<p>front</p>"));
    EXPECT_EQ(b.topics[1].keywords, (QStringList{"alpha", "Beta"}));
    // The keywords paragraph is split on ";" and trimmed, then removed from the topic's html, so
    // the topic's html no longer contains "keywords".
    EXPECT_EQ(b.topics[1].html.indexOf("keywords"), -1);
    EXPECT_EQ(b.topics[2].title, QString("Second"));
    // "Beta" is indexed as "beta", which shows the index keys are lower-cased.
    EXPECT_EQ(b.index.count("beta"), 1u);
    EXPECT_EQ(b.index.count("second"), 1u);  // titles are keywords too
    // Garbage is no crash: one contents page and nothing else.
    EXPECT_EQ(ParseHelp("<h2 id=\"x\"").topics.size(), 1u);
}

TEST(HelpWindow, ShowsContentsAndSearches) {
    HelpWindow w;
    QString error;
    // A failed Load returns false and fills the error text, so a caller can show why.
    EXPECT_FALSE(w.Load("/nonexistent/QLN.HLP", &error));
    EXPECT_FALSE(error.isEmpty());
    ASSERT_TRUE(w.Load(QString(QUELLON_SOURCE_DIR) + "/data/QLN.HLP", &error));
    w.ShowContents();
    auto* page = w.findChild<QTextBrowser*>("txtHelpPage");
    EXPECT_TRUE(page->toPlainText().contains("Choose a topic"));
    w.ShowSearch();
    // Setting the key text fills the keyword list without a further call. Selecting row 0 then
    // fills the topics found and shows the first topic on the page.
    w.findChild<QLineEdit*>("txtSearchKey")->setText("cursor");
    auto* keys = w.findChild<QListWidget*>("lstKeywords");
    ASSERT_GT(keys->count(), 0);
    keys->setCurrentRow(0);
    auto* found = w.findChild<QListWidget*>("lstTopicsFound");
    ASSERT_GT(found->count(), 0);
    EXPECT_TRUE(page->toPlainText().contains("Cursor"));
    w.close();
}

}  // namespace
}  // namespace quellon::ui
