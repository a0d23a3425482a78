// The program's help: the help file and the window that shows its contents page and a keyword
// search.
#include "ui/help_window.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace quellon::ui {

// Linear search by anchor id. It returns the topic's index in topics, or -1 when no topic has that
// id. The contents page is found as "contents" at index 0.
int HelpBook::Find(const QString& id) const {
    for (size_t i = 0; i < topics.size(); ++i)
        if (topics[i].id == id) return static_cast<int>(i);
    return -1;
}

HelpBook ParseHelp(const QString& html) {
    HelpBook book;
    // The patterns are static, so each is compiled once. The lazy .*? together with
    // DotMatchesEverything makes a match stop at the first closing tag, even when the text spans
    // lines.
    static const QRegularExpression titleRe("<title>(.*?)</title>", QRegularExpression::CaseInsensitiveOption |
                                                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression topicRe("<h2\\s+id=\"([^\"]+)\"\\s*>(.*?)</h2>",
                                            QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression keysRe("<p\\s+class=\"keywords\"\\s*>(.*?)</p>",
                                           QRegularExpression::CaseInsensitiveOption |
                                               QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tagRe("<[^>]*>");
    auto m = titleRe.match(html);
    // A file without a title element gives a book called "Help".
    book.title = m.hasMatch() ? m.captured(1).trimmed() : QString("Help");

    QString body = html;
    int b = body.indexOf(QRegularExpression("<body[^>]*>", QRegularExpression::CaseInsensitiveOption));
    // Everything up to and including the body start tag is dropped. indexOf('>') finds the end of
    // that tag even when it carries attributes.
    if (b >= 0) body = body.mid(body.indexOf('>', b) + 1);
    // The last closing body tag cuts off the tail. A file without body tags is used whole.
    int e = body.lastIndexOf("</body>", -1, Qt::CaseInsensitive);
    if (e >= 0) body = body.left(e);

    std::vector<QRegularExpressionMatch> heads;
    for (auto it = topicRe.globalMatch(body); it.hasNext();) heads.push_back(it.next());
    HelpTopic contents;
    contents.id = "contents";
    contents.title = "Contents";
    // Topic 0 is whatever comes before the first heading. With no headings the whole body becomes
    // the contents page and the book has one topic, which Load rejects.
    contents.html = heads.empty() ? body : body.left(heads.front().capturedStart());
    book.topics.push_back(contents);
    for (size_t i = 0; i < heads.size(); ++i) {
        HelpTopic t;
        t.id = heads[i].captured(1);
        t.title = heads[i].captured(2);
        t.title.remove(tagRe);
        t.title = t.title.trimmed();
        qsizetype from = heads[i].capturedStart();
        // Each topic runs from its own heading to the start of the next heading, and the last one
        // runs to the end of the body. The heading is therefore part of the topic's HTML.
        qsizetype to = i + 1 < heads.size() ? heads[i + 1].capturedStart() : body.size();
        t.html = body.mid(from, to - from);
        auto k = keysRe.match(t.html);
        if (k.hasMatch()) {
            QString list = k.captured(1);
            list.remove(tagRe);
            // Example: the inner text "Keywords: Plot; Cursor;" loses its prefix and splits into
            // "Plot" and " Cursor". The empty piece after the last semicolon is skipped, and
            // trimming gives "Cursor".
            list.remove(QRegularExpression("^\\s*Keywords:\\s*", QRegularExpression::CaseInsensitiveOption));
            for (QString w : list.split(';', Qt::SkipEmptyParts)) {
                w = w.trimmed();
                if (!w.isEmpty()) t.keywords << w;
            }
            // The keywords paragraph is cut out of the page shown to the reader. capturedStart is
            // an offset into t.html because the match ran on t.html.
            t.html.remove(k.capturedStart(), k.capturedLength());
        }
        // n is the index this topic will have once it is pushed below.
        int n = static_cast<int>(book.topics.size());
        for (const QString& w : t.keywords) {
            // index is a multimap, so a keyword shared by two topics points to both of them.
            // keywordText is a map, and emplace does not replace an existing key, so the first
            // spelling seen for a lower-case key is kept.
            book.index.emplace(w.toLower(), n);
            book.keywordText.emplace(w.toLower(), w);
        }
        // Every title is a keyword too.
        book.index.emplace(t.title.toLower(), n);
        book.keywordText.emplace(t.title.toLower(), t.title);
        book.topics.push_back(t);
    }
    return book;
}

// An empty key puts every keyword into starts. keywordText is ordered by lower-case key, so each
// group is alphabetical. With the key "pl", "Plot" falls in starts and "Display" in contains, and
// Plot is listed first.
QStringList MatchKeywords(const HelpBook& book, const QString& key) {
    QString k = key.trimmed().toLower();
    QStringList starts, contains;
    for (const auto& [lower, text] : book.keywordText) {
        if (k.isEmpty() || lower.startsWith(k)) starts << text;
        else if (lower.contains(k)) contains << text;
    }
    return starts + contains;
}

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("frmHelp");
    setWindowTitle("Quellon Help");
    // Non-modal, so the help can stay open beside the main window.
    setModal(false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("tabHelp");
    contents_ = new QListWidget;
    contents_->setObjectName("lstContents");
    tabs_->addTab(contents_, "Contents");

    auto* search = new QWidget;
    auto* sl = new QVBoxLayout(search);
    sl->addWidget(new QLabel("Type the first letters of the word you are looking for:"));
    searchKey_ = new QLineEdit;
    searchKey_->setObjectName("txtSearchKey");
    searchKey_->setClearButtonEnabled(true);
    sl->addWidget(searchKey_);
    keywords_ = new QListWidget;
    keywords_->setObjectName("lstKeywords");
    sl->addWidget(keywords_, 2);
    sl->addWidget(new QLabel("Topics found:"));
    found_ = new QListWidget;
    found_->setObjectName("lstTopicsFound");
    sl->addWidget(found_, 1);
    tabs_->addTab(search, "Search");

    page_ = new QTextBrowser;
    page_->setObjectName("txtHelpPage");
    // The browser follows no links itself; the anchorClicked handler below maps each link to a
    // topic instead.
    page_->setOpenLinks(false);
    page_->setOpenExternalLinks(false);

    auto* split = new QSplitter(this);
    split->addWidget(tabs_);
    split->addWidget(page_);
    split->setStretchFactor(1, 3);
    auto* all = new QVBoxLayout(this);
    all->addWidget(split);
    resize(900, 620);
    split->setSizes({260, 640});

    // currentRowChanged gives -1 when the list is cleared, as Load does, and that row is ignored.
    connect(contents_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0) ShowTopic(row);
    });
    connect(searchKey_, &QLineEdit::textChanged, this, [this](const QString& k) { FillKeywords(k); });
    // Enter selects the first matching keyword, and currentTextChanged then lists that keyword's
    // topics.
    connect(searchKey_, &QLineEdit::returnPressed, this, [this] {
        if (keywords_->count() > 0) keywords_->setCurrentRow(0);
    });
    connect(keywords_, &QListWidget::currentTextChanged, this, [this](const QString& k) { ShowKeyword(k); });
    connect(found_, &QListWidget::currentItemChanged, this, [this](QListWidgetItem* it) {
        // Each found item carries its topic index in UserRole, set by ShowKeyword.
        if (it) ShowTopic(it->data(Qt::UserRole).toInt());
    });
    connect(page_, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        // A link such as "#plot-window" is looked up by its fragment, and a link with no fragment
        // by its whole text. Selecting the row in contents_ then shows the topic through
        // currentRowChanged.
        int t = book_.Find(url.fragment().isEmpty() ? url.toString() : url.fragment());
        if (t >= 0) contents_->setCurrentRow(t);
    });
}

bool HelpWindow::Load(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        return false;
    }
    // At most 8 MiB are read, so a longer file is parsed from its first 8 MiB only.
    QByteArray data = f.read(8 * 1024 * 1024);
    book_ = ParseHelp(QString::fromUtf8(data));
    // A single topic is only the contents page, which means no h2 heading with an id was found.
    if (book_.topics.size() < 2) {
        if (error) *error = "it holds no help topics";
        return false;
    }
    setWindowTitle(book_.title);
    contents_->clear();
    // Row i of contents_ is topic i, which ShowTopic and the anchor handler both rely on.
    for (const auto& t : book_.topics) contents_->addItem(t.title);
    // An empty key fills the keyword list with every keyword in the book.
    FillKeywords({});
    return true;
}

void HelpWindow::ShowTopic(int topic) {
    if (topic < 0 || topic >= static_cast<int>(book_.topics.size())) return;
    page_->setHtml(book_.topics[static_cast<size_t>(topic)].html);
    if (contents_->currentRow() != topic) {
        // The blocker keeps setCurrentRow from emitting currentRowChanged, which would call
        // ShowTopic a second time.
        QSignalBlocker block(contents_);
        contents_->setCurrentRow(topic);
    }
}

void HelpWindow::ShowContents() {
    tabs_->setCurrentIndex(0);
    contents_->setCurrentRow(0);
    // When row 0 is already current, setCurrentRow emits nothing, so this explicit call still
    // shows the contents page.
    ShowTopic(0);
    show();
    raise();
    activateWindow();
}

void HelpWindow::ShowSearch(const QString& key) {
    tabs_->setCurrentIndex(1);
    searchKey_->setText(key);
    // setText fires textChanged only when the text differs, so this call refills the list when the
    // same key is given again.
    FillKeywords(key);
    show();
    raise();
    activateWindow();
    searchKey_->setFocus();
}

void HelpWindow::FillKeywords(const QString& key) {
    keywords_->clear();
    keywords_->addItems(MatchKeywords(book_, key));
    // found_ is cleared too, so topics of a former keyword do not stay beside a new keyword list.
    found_->clear();
}

void HelpWindow::ShowKeyword(const QString& keyword) {
    found_->clear();
    // equal_range on the lower-cased keyword gives every topic that lists it. Equal keys keep the
    // order in which ParseHelp inserted them.
    auto [lo, hi] = book_.index.equal_range(keyword.toLower());
    for (auto it = lo; it != hi; ++it) {
        auto* item = new QListWidgetItem(book_.topics[static_cast<size_t>(it->second)].title);
        item->setData(Qt::UserRole, it->second);
        found_->addItem(item);
    }
    // Selecting the first found topic shows it at once through currentItemChanged.
    if (found_->count() > 0) found_->setCurrentRow(0);
}

}  // namespace quellon::ui
