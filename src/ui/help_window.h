// The program's help: the help file QLN.HLP (HTML topics with a keyword index) and the window
// that shows its contents page and a keyword search.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <map>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabWidget;
class QTextBrowser;

namespace quellon::ui {

struct HelpTopic {
    QString id;        // anchor name, "main-window"
    QString title;
    QString html;      // the topic's body
    QStringList keywords;
};

struct HelpBook {
    QString title;
    std::vector<HelpTopic> topics;           // topic 0 is the contents page
    std::multimap<QString, int> index;       // keyword (lower case) -> topic
    std::map<QString, QString> keywordText;  // lower case -> as written
    int Find(const QString& id) const;
};

// Reads the help file's text: topics are <h2 id="...">Title</h2> sections, each followed by a
// <p class="keywords">one; two; three</p> line. Text before the first topic is the contents page.
HelpBook ParseHelp(const QString& html);

// Keywords that match a partial key: those starting with it first, then those containing it.
QStringList MatchKeywords(const HelpBook& book, const QString& key);

class HelpWindow : public QDialog {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);
    // Loads the help file; false (with the reason in error) when it cannot be read.
    bool Load(const QString& path, QString* error);
    void ShowContents();
    void ShowSearch(const QString& key = {});
    void ShowTopic(int topic);
    const HelpBook& book() const { return book_; }

private:
    void FillKeywords(const QString& key);
    void ShowKeyword(const QString& keyword);

    HelpBook book_;
    QTabWidget* tabs_ = nullptr;
    QListWidget* contents_ = nullptr;
    QLineEdit* searchKey_ = nullptr;
    QListWidget* keywords_ = nullptr;
    QListWidget* found_ = nullptr;
    QTextBrowser* page_ = nullptr;
};

}  // namespace quellon::ui
