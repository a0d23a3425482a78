// File commands driven through the window as a user would: open through the file dialog, the
// file list, Save As, Close, New, and the save-changes question before another design replaces
// unsaved edits.
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include "window_fixture.h"

namespace quellon::ui::testing {
namespace {

class FileTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        for (const char* name : {"a.dat", "b.dat"}) {
            QString to = tmp.filePath(QString("DATA/") + name);
            ASSERT_TRUE(QFile::copy(QString(QUELLON_TEST_DATA) + "/design_v4_small.dat", to));
            QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        }
    }
    void Open(const std::string& path) {
        host.openDialogAnswers.push_back(path);
        Trigger("mnuFileItem_1");
    }
    QByteArray Bytes(const char* rel) {
        QFile f(tmp.filePath(rel));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }
    void Write(const char* rel, const QByteArray& bytes) {
        QFile f(tmp.filePath(rel));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Types a new title into the title box, as a user would.
    void TypeTitle(const char* text) {
        auto* title = window->findChild<QPlainTextEdit*>("txtEdit");
        title->setFocus();
        title->selectAll();
        QTest::keyClicks(title, text);
    }
    QString TitleBox() { return window->findChild<QPlainTextEdit*>("txtEdit")->toPlainText(); }
    // The save-changes question naming the design, and the boxes the writer and reader show.
    std::string SaveChangesText(const std::string& path) {
        return "The design " + path + " has changed.\r\n\r\nDo you want to save the changes?";
    }
    void ExpectBoxes(const std::vector<std::pair<std::string, std::string>>& expected) {
        ASSERT_EQ(host.boxes.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(host.boxes[i].title, expected[i].first) << i;
            EXPECT_EQ(host.boxes[i].text, expected[i].second) << i;
        }
    }
};

const std::string kReadError = "Error encountered while trying to open file, please retry.";
const std::string kWriteError = "Error occurred trying to close file.";

TEST_F(FileTest, OpenThroughTheDialogMakesTheWindowValid) {
    Open(Path("DATA/a.dat"));
    EXPECT_TRUE(host.boxes.empty()) << host.boxes[0].title << ": " << host.boxes[0].text;
    EXPECT_TRUE(session->DataValid);
    EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/a.dat"));
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/a.dat"));
    EXPECT_EQ(window->findChild<QPlainTextEdit*>("txtEdit")->toPlainText(), QString("Test probe, 5 MHz"));
    EXPECT_TRUE(MenuEnabled("mnuView"));
    EXPECT_TRUE(Enabled("mnuFileItem_2"));
    QAction* listed = window->findChild<QAction*>("mnuFileArray_1");
    ASSERT_NE(listed, nullptr);
    EXPECT_EQ(listed->text().toStdString(), Path("DATA/a.dat"));
}

TEST_F(FileTest, ADesignOpenedTwiceIsListedOnceAndTheSecondOpenAsksToRevert) {
    Open(Path("DATA/a.dat"));
    Open(Path("DATA/b.dat"));
    host.answers = {Answer::Yes};
    Open(Path("DATA/b.dat"));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Revert to the saved file ?");
    EXPECT_NE(window->findChild<QAction*>("mnuFileArray_2"), nullptr);
    EXPECT_EQ(window->findChild<QAction*>("mnuFileArray_3"), nullptr);
    // A listed design opens as File Open does after its dialog.
    window->findChild<QAction*>("mnuFileArray_1")->trigger();
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/a.dat"));
    EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/a.dat"));
}

TEST_F(FileTest, NewAndCloseReturnToTheNotValidState) {
    Open(Path("DATA/a.dat"));
    Trigger("mnuFileItem_0");
    EXPECT_FALSE(session->DataValid);
    EXPECT_EQ(session->design.DesignFileName, "Untitled");
    EXPECT_EQ(window->windowTitle(), QString("Quellon DURI: Untitled"));
    EXPECT_FALSE(MenuEnabled("mnuView"));

    // Close of an unchanged design asks nothing and leaves its file as it was.
    Open(Path("DATA/b.dat"));
    QByteArray before = Bytes("DATA/b.dat");
    host.boxes.clear();
    Trigger("mnuFileItem_3");
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(Bytes("DATA/b.dat"), before);
    EXPECT_FALSE(session->DataValid);
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/b.dat"));  // Close keeps the name
    EXPECT_EQ(window->windowTitle(), QString("Quellon DURI: Untitled"));
}

TEST_F(FileTest, SaveAsWritesTheDesignUnderTheNewName) {
    Open(Path("DATA/a.dat"));
    auto* title = window->findChild<QPlainTextEdit*>("txtEdit");
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, "Renamed probe");
    host.saveDialogAnswers.push_back(Path("DATA/new.dat"));
    Trigger("mnuFileItem_2");
    ASSERT_EQ(host.saveDialogs.size(), 1u);
    EXPECT_EQ(host.saveDialogs[0].title, "Save As");
    EXPECT_EQ(host.saveDialogs[0].fileName, Path("DATA/a.dat"));
    // The writer asks before it overwrites; the dialog does not ask a second time.
    EXPECT_FALSE(host.saveDialogs[0].overwritePrompt);
    EXPECT_TRUE(QFileInfo::exists(tmp.filePath("DATA/new.dat")));
    EXPECT_TRUE(Bytes("DATA/new.dat").contains("\"Renamed probe\""));
    EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/new.dat"));

    EXPECT_EQ(session->design.DesignFileName, Path("DATA/new.dat"));
}

// A declined or failed Save As leaves the name, the title and every file as they were, so a
// later Close cannot write to the file the user chose not to replace.
TEST_F(FileTest, ADeclinedOrFailedSaveAsKeepsTheNameTitleAndFiles) {
    struct Case {
        const char* chosen;
        std::vector<Answer> answers;
        std::vector<std::pair<std::string, std::string>> boxes;
    } cases[] = {
        {"DATA/b.dat", {Answer::No}, {{"Quellon Save File", "Overwrite existing file?"}}},
        {"DATA/gone/c.dat", {Answer::Ok}, {{"Quellon Save File", kWriteError}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        host.boxes.clear();
        Open(Path("DATA/a.dat"));
        TypeTitle("Unsaved title");
        const QByteArray a = Bytes("DATA/a.dat"), b = Bytes("DATA/b.dat");
        host.saveDialogAnswers.push_back(Path(c.chosen));
        host.answers.assign(c.answers.begin(), c.answers.end());
        Trigger("mnuFileItem_2");
        ExpectBoxes(c.boxes);
        EXPECT_EQ(session->design.DesignFileName, Path("DATA/a.dat"));
        EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/a.dat"));
        EXPECT_TRUE(IsTrue(session->design.DesignChanged));
        EXPECT_EQ(Bytes("DATA/a.dat"), a);
        EXPECT_EQ(Bytes("DATA/b.dat"), b);
        EXPECT_FALSE(QFileInfo::exists(tmp.filePath("DATA/gone")));
        // Close asks about the design's own file, and No writes nothing anywhere.
        host.boxes.clear();
        host.answers = {Answer::No};
        Trigger("mnuFileItem_3");
        ExpectBoxes({{"Quellon", SaveChangesText(Path("DATA/a.dat"))}});
        EXPECT_EQ(Bytes("DATA/a.dat"), a);
        EXPECT_EQ(Bytes("DATA/b.dat"), b);
        EXPECT_FALSE(session->DataValid);
    }
}

TEST_F(FileTest, OpeningAnotherDesignAsksToSaveTheEdits) {
    Open(Path("DATA/a.dat"));
    session->design.DesignChanged = kTrue;
    session->design.DesignTitle = "Edited";

    // Cancel: the edited design stays.
    host.answers = {Answer::Cancel};
    Open(Path("DATA/b.dat"));
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/a.dat"));
    EXPECT_EQ(session->design.DesignTitle, "Edited");

    // Yes: saved as Save As would, then the other design opens.
    host.boxes.clear();
    host.answers = {Answer::Yes, Answer::Yes};  // save the changes; overwrite a.dat
    host.saveDialogAnswers.push_back(Path("DATA/a.dat"));
    Open(Path("DATA/b.dat"));
    EXPECT_TRUE(Bytes("DATA/a.dat").contains("\"Edited\""));
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/b.dat"));
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));

    // No: discarded, the other design opens and the edits are not written.
    session->design.DesignChanged = kTrue;
    session->design.DesignTitle = "Lost on purpose";
    QByteArray before = Bytes("DATA/b.dat");
    host.answers = {Answer::No};
    Open(Path("DATA/a.dat"));
    EXPECT_EQ(Bytes("DATA/b.dat"), before);
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/a.dat"));
    EXPECT_EQ(session->design.DesignTitle, "Edited");
}

TEST_F(FileTest, ExitAsksToSaveTheEdits) {
    Open(Path("DATA/a.dat"));
    EXPECT_EQ(host.waitCursorDepth, 0);  // every wait cursor was restored
    // A title typed into the title box is an edit too.
    auto* title = window->findChild<QPlainTextEdit*>("txtEdit");
    title->setFocus();
    title->selectAll();
    QTest::keyClicks(title, "A new title");
    EXPECT_FALSE(IsTrue(session->design.DesignChanged));
    host.answers = {Answer::Cancel};
    Trigger("mnuFileItem_8");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(session->design.DesignTitle, "A new title");
    EXPECT_TRUE(IsTrue(session->design.DesignChanged));
    ASSERT_EQ(host.boxes.size(), 1u);
    host.answers = {Answer::No};
    Trigger("mnuFileItem_8");
    EXPECT_FALSE(window->isVisible());
}

TEST_F(FileTest, ACommandLineDesignOpensAsTheFileListDoes) {
    window->OpenPath(Path("DATA/b.dat"));
    EXPECT_TRUE(session->DataValid);
    EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/b.dat"));
    EXPECT_NE(window->findChild<QAction*>("mnuFileArray_1"), nullptr);
    // A file that is not a design shows the reader's message and the window still becomes valid.
    QFile junk(tmp.filePath("DATA/junk.dat"));
    junk.open(QIODevice::WriteOnly);
    junk.write("not a design\r\n");
    junk.close();
    host.boxes.clear();
    host.answers = {Answer::Ok};
    window->OpenPath(Path("DATA/junk.dat"));
    ExpectBoxes({{"Quellon", kReadError}});
    // The window goes on showing the design it showed.
    EXPECT_TRUE(session->DataValid);
    EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/b.dat"));
}

// Close asks the save-changes question, naming the file, only for an edited design, and writes
// only on Yes. An unchanged design is never rewritten (a format 3 file stays format 3).
TEST_F(FileTest, CloseAsksOnlyForAnEditedDesignAndWritesOnlyOnYes) {
    QString v3 = tmp.filePath("DATA/v3.dat");
    ASSERT_TRUE(QFile::copy(QString(QUELLON_TEST_DATA) + "/design_v3_small.dat", v3));
    QFile(v3).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    struct Case {
        const char* title;            // typed into the title box, or none
        std::vector<Answer> answers;  // save changes?
        bool written;
        bool closed;
    } cases[] = {
        {nullptr, {}, false, true},
        {"Edited", {Answer::No}, false, true},
        {"Edited", {Answer::Cancel}, false, false},
        {"Edited", {Answer::Yes}, true, true},  // one question: Yes names the file it replaces
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.title ? c.title : "unchanged") << " " << c.answers.size());
        Open(Path("DATA/v3.dat"));
        if (c.title) TypeTitle(c.title);
        const QByteArray before = Bytes("DATA/v3.dat");
        host.boxes.clear();
        host.answers.assign(c.answers.begin(), c.answers.end());
        Trigger("mnuFileItem_3");
        std::vector<std::pair<std::string, std::string>> boxes;
        if (c.title) boxes.push_back({"Quellon", SaveChangesText(Path("DATA/v3.dat"))});
        ExpectBoxes(boxes);
        if (!boxes.empty()) {
            EXPECT_EQ(host.boxes[0].style, kMbYesNoCancel | kMbExclamation);
        }
        EXPECT_EQ(Bytes("DATA/v3.dat") != before, c.written);
        if (c.written) {
            EXPECT_TRUE(Bytes("DATA/v3.dat").contains("\"Edited\""));
        }
        EXPECT_EQ(session->DataValid, !c.closed);
        EXPECT_EQ(IsTrue(session->design.DesignChanged), !c.closed);
        if (!c.closed) {
            EXPECT_EQ(TitleBox(), QString(c.title));
            host.answers = {Answer::No};
            Trigger("mnuFileItem_3");
        }
        EXPECT_FALSE(session->DataValid);
        EXPECT_EQ(window->windowTitle(), QString("Quellon DURI: Untitled"));
        host.boxes.clear();
    }
}

// Any save that does not happen keeps the design open with its edits and shows why: Close writes
// to the design's own file, New, Open, a listed design and Exit save through Save As.
TEST_F(FileTest, AFailedSaveKeepsTheEditedDesignOpen) {
    QDir(tmp.path()).mkpath("DATA/sub");
    struct Case {
        const char* command;
        bool throughSaveAs;
    } cases[] = {
        {"mnuFileItem_3", false},  // Close
        {"mnuFileItem_0", true},   // New
        {"mnuFileItem_1", true},   // Open
        {"mnuFileArray_1", true},  // the first listed design (b.dat)
        {"mnuFileItem_8", true},   // Exit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(QFile::copy(tmp.filePath("DATA/a.dat"), tmp.filePath("DATA/sub/c.dat")));
        const std::string c_dat = Path("DATA/sub/c.dat");
        Open(Path("DATA/b.dat"));
        Open(c_dat);
        TypeTitle("Edits to keep");
        // The folder goes away: the design cannot be written where it came from.
        ASSERT_TRUE(QDir(tmp.filePath("DATA/sub")).removeRecursively());
        host.boxes.clear();
        host.answers = {Answer::Yes, Answer::Ok};  // save the changes; the writer's report
        if (c.throughSaveAs) host.saveDialogAnswers.push_back(c_dat);
        if (std::string(c.command) == "mnuFileItem_1") host.openDialogAnswers.push_back(Path("DATA/b.dat"));
        Trigger(c.command);
        ExpectBoxes({{"Quellon", SaveChangesText(c_dat)}, {"Quellon Save File", kWriteError}});
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(session->DataValid);
        EXPECT_TRUE(IsTrue(session->design.DesignChanged));
        EXPECT_EQ(session->design.DesignFileName, c_dat);
        EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + c_dat);
        EXPECT_EQ(session->design.DesignTitle, "Edits to keep");
        EXPECT_EQ(TitleBox(), QString("Edits to keep"));
        QDir(tmp.path()).mkpath("DATA/sub");
        session->design.DesignChanged = kFalse;
    }
}

// A read either replaces the design whole or leaves it untouched. After a failed open the window
// shows the design it showed (name, title, title box, changed flag, picture), the bad file is not
// listed, and Close writes the design to its own file, never to the one that failed to read.
TEST_F(FileTest, AFailedOpenKeepsTheDesignShownAndNeverWritesTheBadFile) {
    QFile sample(QString(QUELLON_SOURCE_DIR) + "/data/DATA/Imaging 5MHz.dat");
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray design = sample.readAll();
    using Boxes = std::vector<std::pair<std::string, std::string>>;
    struct Case {
        const char* file;
        QByteArray bytes;
        Boxes readerBoxes;  // a block that ends early names itself before the read error
    } cases[] = {
        {"DATA/garbage.dat",
         QByteArray("\x01\x02 not a design at all\r\n\"x\",,,\r\n"),
         {{"Quellon", kReadError}}},
        {"DATA/truncated.dat",
         design.left(design.size() / 2),
         {{"ERROR in AryInput2 of FILES", "Error: 62. Input past end of file"}, {"Quellon", kReadError}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        Write(c.file, c.bytes);
        Open(Path("DATA/a.dat"));
        const std::string edited = std::string("Edited before opening ") + c.file;
        TypeTitle(edited.c_str());
        window->findChild<QWidget*>("PlotType")->setFocus();  // the title box hands its text over
        const QImage picture = window->PlotImage().copy();
        host.boxes.clear();
        host.answers = {Answer::No};  // do not save the edits before opening the other file
        host.answers.insert(host.answers.end(), c.readerBoxes.size(), Answer::Ok);
        Open(Path(c.file));
        Boxes boxes{{"Quellon", SaveChangesText(Path("DATA/a.dat"))}};
        boxes.insert(boxes.end(), c.readerBoxes.begin(), c.readerBoxes.end());
        ExpectBoxes(boxes);
        EXPECT_TRUE(session->DataValid);
        EXPECT_EQ(session->design.DesignFileName, Path("DATA/a.dat"));
        EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/a.dat"));
        EXPECT_TRUE(IsTrue(session->design.DesignChanged));
        EXPECT_EQ(session->design.DesignTitle, edited);
        EXPECT_EQ(TitleBox().toStdString(), edited);
        EXPECT_EQ(window->PlotImage(), picture);
        EXPECT_EQ(window->findChild<QAction*>("mnuFileArray_2"), nullptr);  // only a.dat is listed

        host.boxes.clear();
        host.answers = {Answer::Yes};  // save the changes to a.dat
        Trigger("mnuFileItem_3");
        ExpectBoxes({{"Quellon", SaveChangesText(Path("DATA/a.dat"))}});
        EXPECT_EQ(Bytes(c.file), c.bytes);
        EXPECT_TRUE(Bytes("DATA/a.dat").contains(("\"" + edited + "\"").c_str()));
        EXPECT_FALSE(session->DataValid);
    }
}

// With no design shown, a file that cannot be read (missing, not a design) ends in the reader's
// message alone and the empty not-valid window: nothing is drawn from an empty design.
TEST_F(FileTest, AnUnreadableFileOnTheCommandLineLeavesTheEmptyWindow) {
    Write("DATA/junk.dat", "not a design\r\n");
    for (const char* file : {"DATA/missing.dat", "DATA/junk.dat"}) {
        SCOPED_TRACE(file);
        host.boxes.clear();
        host.answers = {Answer::Ok};
        window->OpenPath(Path(file));
        ExpectBoxes({{"Quellon", kReadError}});
        EXPECT_FALSE(session->DataValid);
        EXPECT_EQ(window->windowTitle(), QString("Quellon DURI: Untitled"));
        EXPECT_NE(session->design.DesignFileName, Path(file));
        EXPECT_TRUE(TitleBox().isEmpty());
        EXPECT_FALSE(MenuEnabled("mnuView"));
        EXPECT_FALSE(Enabled("mnuFileItem_3"));
        EXPECT_FALSE(window->findChild<QWidget*>("Cursor1")->isEnabled());
        EXPECT_EQ(window->findChild<QAction*>("mnuFileArray_1"), nullptr);
    }
}

// The list of opened designs is kept in the per-user preferences from one run to the next; a
// design whose file has gone leaves the list when the menu is built.
TEST_F(FileTest, TheFileListIsKeptAcrossRunsAndDropsFilesThatHaveGone) {
    Open(Path("DATA/a.dat"));
    Open(Path("DATA/b.dat"));
    auto listed = [&] {
        std::vector<std::string> paths;
        for (int i = 1;; ++i) {
            QAction* a = window->findChild<QAction*>(QString("mnuFileArray_%1").arg(i));
            if (!a) return paths;
            paths.push_back(a->text().toStdString());
        }
    };
    // The next run: a new window over the same preferences.
    window.reset();
    window = std::make_unique<MainWindow>(*session);
    window->Load();
    EXPECT_EQ(listed(), (std::vector<std::string>{Path("DATA/a.dat"), Path("DATA/b.dat")}));
    EXPECT_TRUE(window->findChild<QAction*>("mnuFileArray_0")->isVisible());
    // A listed design opens from the new run's list.
    window->findChild<QAction*>("mnuFileArray_2")->trigger();
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/b.dat"));
    EXPECT_TRUE(host.boxes.empty());

    ASSERT_TRUE(QFile::remove(tmp.filePath("DATA/a.dat")));
    emit window->findChild<QMenu*>("mnuFile")->aboutToShow();
    EXPECT_EQ(listed(), (std::vector<std::string>{Path("DATA/b.dat")}));
    window.reset();
    window = std::make_unique<MainWindow>(*session);
    window->Load();
    EXPECT_EQ(listed(), (std::vector<std::string>{Path("DATA/b.dat")}));
}

}  // namespace
}  // namespace quellon::ui::testing
