// File commands driven through the window as a user would: open through the file dialog, the
// file list, Save As, Close, New, and the save-changes question before another design replaces
// unsaved edits.
#include <QFile>
#include <QFileInfo>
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
};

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

    // Close writes the design back, asking before it overwrites; No leaves the file as it was and
    // the design open (nothing was saved).
    Open(Path("DATA/b.dat"));
    QByteArray before = Bytes("DATA/b.dat");
    host.boxes.clear();
    host.Expect("Quellon Save File", Answer::No);
    Trigger("mnuFileItem_3");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Overwrite existing file?");
    EXPECT_EQ(Bytes("DATA/b.dat"), before);
    EXPECT_TRUE(session->DataValid);
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/b.dat"));
    EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/b.dat"));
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

    // Declining the overwrite keeps the disk, the name and the title.
    QByteArray before = Bytes("DATA/b.dat");
    host.saveDialogAnswers.push_back(Path("DATA/b.dat"));
    host.Expect("Quellon Save File", Answer::No);
    Trigger("mnuFileItem_2");
    EXPECT_EQ(Bytes("DATA/b.dat"), before);
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/new.dat"));
    EXPECT_EQ(window->windowTitle().toStdString(), "Quellon DURI: " + Path("DATA/new.dat"));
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
    // A file that is not a design shows the reader's message; the design shown stays as it was.
    QFile junk(tmp.filePath("DATA/junk.dat"));
    junk.open(QIODevice::WriteOnly);
    junk.write("not a design\r\n");
    junk.close();
    host.boxes.clear();
    host.Expect("Quellon");
    window->OpenPath(Path("DATA/junk.dat"));
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(session->DataValid);
    EXPECT_EQ(session->design.DesignFileName, Path("DATA/b.dat"));
}

}  // namespace
}  // namespace quellon::ui::testing
