// The report commands of the main window: Copy Input Data, the input list window, the print
// preview and printing (to a PDF printer in place of the print dialog).
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>
#include <functional>

#include "model/design_file.h"
#include "report/params_report.h"
#include "ui/frm_input_list.h"
#include "ui/frm_pz_report.h"
#include "window_fixture.h"

namespace quellon::ui::testing {
namespace {

// Fixture for the report tests: it opens a copy of a shipped design file through File item 1
// before each test and restores the printer setup afterwards.
class ReportTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const QString to = tmp.filePath("DATA/Imaging 5MHz.dat");
        // The shipped design is copied into the temporary tree so the application can rewrite it
        // there.
        ASSERT_TRUE(QFile::copy(QString(QUELLON_SOURCE_DIR) + "/data/DATA/Imaging 5MHz.dat", to));
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // The open dialog receives the copy's full path.
        host.openDialogAnswers.push_back(to.toStdString());
        Trigger("mnuFileItem_1");
        ASSERT_TRUE(window->session().DataValid);
    }
    void TearDown() override {
        // An empty printer setup hook is installed so that later tests do not print through this
        // test's hook.
        SetPrinterSetup({});
        WindowTest::TearDown();
    }
    // Runs body on the modal dialog the command opens, then lets the command return.
    template <class Dialog>
    void OnModal(const char* command, const std::function<void(Dialog&)>& body) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr) << command;
            seen = true;
            body(*dlg);
            if (dlg->isVisible()) dlg->reject();
        });
        Trigger(command);
        EXPECT_TRUE(seen) << command;
    }
    // The details level line of the settings file (line 7: ReportDetail, PhaseMode, TitleFontIndex).
    int SavedDetail() {
        QFile f(tmp.filePath("PZSETUP"));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = f.readAll().split('\n');
        return lines.size() > 6 ? lines[6].split(',')[0].trimmed().toInt() : -1;
    }
    // A PDF printer in place of the print dialog.
    std::string PrintToPdf() {
        const std::string path = Path("printed.pdf");
        SetPrinterSetup([path](QPrinter& printer, QWidget*) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(path));
            return true;
        });
        return path;
    }
    // Counts page objects by "/Type /Page" followed by a newline, space or '>', which leaves out
    // "/Type /Pages" because the next character there is 's'.
    static int PdfPages(const QByteArray& pdf) {
        return static_cast<int>(pdf.count("/Type /Page\n")) + static_cast<int>(pdf.count("/Type /Page ")) +
               static_cast<int>(pdf.count("/Type /Page>"));
    }
};

TEST_F(ReportTest, CopyInputDataPutsTheFullReportTextOnTheClipboard) {
    // Partial detail is set first to show that Copy Input Data ignores it and copies the full
    // text.
    session->plot.ReportDetail = kDetailPartial;  // Copy Input Data is always full
    EXPECT_TRUE(Enabled("mnuEditCopyInputs"));
    Trigger("mnuEditCopyInputs");
    EXPECT_EQ(host.clipboardText, ParasToClipboard(*session, kDetailFull).text);
    EXPECT_EQ(host.clipboardText.rfind("QUELLON INPUT PARAMETERS \tProgram version: ", 0), 0u);
    EXPECT_NE(host.clipboardText.find("Longititudinal impedance"), std::string::npos);
}

TEST_F(ReportTest, TheReportCommandsFollowTheValidState) {
    for (const char* c : {"mnuFileItem_5", "mnuFileItem_6", "mnuEditCopyInputs", "mnuInputView"})
        EXPECT_TRUE(Enabled(c)) << c;
    // With items disabled, the report commands must follow, while Copy Input Data is not checked
    // here.
    window->EnableItems(false);
    for (const char* c : {"mnuFileItem_5", "mnuFileItem_6", "mnuInputView"}) EXPECT_FALSE(Enabled(c)) << c;
}

// The input list must show the report text at the stored detail level. Switching to Partial must
// update the session, the settings file and the text at once.
TEST_F(ReportTest, TheInputListShowsTheTextAtTheChosenDetailsLevel) {
    session->plot.ReportDetail = kDetailFull;
    OnModal<FrmInputList>("mnuInputView", [&](FrmInputList& list) {
        EXPECT_EQ(list.windowTitle(), QString("Quellon Input Parameters"));
        auto* box = list.findChild<QPlainTextEdit*>("txtInputList");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(list.findChild<QGroupBox*>("fraDetails")->title(), QString("Details"));
        auto* full = list.findChild<QRadioButton*>("optDetails_0");
        auto* partial = list.findChild<QRadioButton*>("optDetails_1");
        ASSERT_TRUE(full && partial);
        EXPECT_EQ(full->text(), QString("Full"));
        EXPECT_EQ(partial->text(), QString("Partial"));
        EXPECT_TRUE(full->isChecked());
        EXPECT_EQ(list.Text(), ParasToClipboard(*session, kDetailFull).text);
        EXPECT_TRUE(box->toPlainText().contains("Longitudinal velocity"));
        // The box fills the window.
        EXPECT_GT(box->width(), list.width() * 0.9);

        partial->click();
        EXPECT_EQ(session->plot.ReportDetail, kDetailPartial);
        // Choosing Partial is written to the settings file straight away.
        EXPECT_EQ(SavedDetail(), 2);
        EXPECT_EQ(list.Text(), ParasToClipboard(*session, kDetailPartial).text);
        EXPECT_FALSE(box->toPlainText().contains("Longitudinal velocity"));
        list.findChild<QPushButton*>("cmdInputListOK")->click();
        EXPECT_FALSE(list.isVisible());
    });
    // The preview opens at the level the input list saved.
    OnModal<FrmPzReport>("mnuFileItem_5", [&](FrmPzReport& preview) {
        EXPECT_TRUE(preview.findChild<QRadioButton*>("optDetails_1")->isChecked());
    });
}

TEST_F(ReportTest, ThePreviewShowsThePageAndSwitchesTheDetailsLevel) {
    session->plot.ReportDetail = kDetailFull;
    OnModal<FrmPzReport>("mnuFileItem_5", [&](FrmPzReport& preview) {
        EXPECT_EQ(preview.windowTitle(), QString("Quellon Report:  Print Preview"));
        for (const char* name : {"cmdPreviewPrint", "cmdPreviewCancel"})
            EXPECT_NE(preview.findChild<QPushButton*>(name), nullptr) << name;
        EXPECT_EQ(preview.findChild<QPushButton*>("cmdPreviewPrint")->text(), QString("Print"));
        EXPECT_EQ(preview.findChild<QPushButton*>("cmdPreviewCancel")->text(), QString("Cancel"));
        // 0.511 of the screen's width and 0.815 of its height.
        const QRect screen = preview.screen()->availableGeometry();
        EXPECT_NEAR(preview.width(), screen.width() * 0.511, 2);
        EXPECT_NEAR(preview.height(), screen.height() * 0.815, 2);
        // The page keeps its proportion, the buttons are under it.
        ReportPicture* picture = preview.picture();
        // The page keeps the proportion 4695:6735, width to height, to within 0.01.
        EXPECT_NEAR(static_cast<double>(picture->width()) / picture->height(), 4695.0 / 6735.0, 0.01);
        EXPECT_GT(preview.findChild<QPushButton*>("cmdPreviewPrint")->y(), picture->geometry().bottom());
        // The plot in the upper half and the report text in the lower half are drawn.
        auto inked = [&](int y0, int y1) {
            const QImage& img = picture->image();
            int n = 0;
            for (int y = y0; y < y1; ++y)
                for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 128;
            return n;
        };
        const int h = picture->image().height();
        const int fullInk = inked(h / 2, h);
        EXPECT_GT(inked(0, h / 2), 100);
        EXPECT_GT(fullInk, 100);

        preview.findChild<QRadioButton*>("optDetails_1")->click();
        EXPECT_EQ(session->plot.ReportDetail, kDetailPartial);
        EXPECT_EQ(SavedDetail(), 2);
        // Partial detail prints fewer rows, so the lower half holds less ink than at full detail.
        EXPECT_LT(inked(h / 2, h), fullInk) << "partial detail leaves rows out";
        preview.findChild<QRadioButton*>("optDetails_0")->click();
        EXPECT_EQ(SavedDetail(), 1);
        preview.findChild<QPushButton*>("cmdPreviewCancel")->click();
        EXPECT_FALSE(preview.isVisible());
    });
}

// With the full report printed to PDF, there must be at least two pages.
TEST_F(ReportTest, PrintReportPrintsEveryPage) {
    const std::string pdf = PrintToPdf();
    session->plot.ReportDetail = kDetailFull;
    Trigger("mnuFileItem_6");
    QFile f(QString::fromStdString(pdf));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_GE(PdfPages(bytes), 2) << "the full report runs onto a second page";
}

TEST_F(ReportTest, ThePreviewsPrintButtonPrints) {
    const std::string pdf = PrintToPdf();
    OnModal<FrmPzReport>("mnuFileItem_5", [&](FrmPzReport& preview) {
        preview.findChild<QPushButton*>("cmdPreviewPrint")->click();
    });
    // Clicking Print in the preview produces the PDF file through the installed hook.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(pdf)));
}

TEST_F(ReportTest, ACancelledPrintDialogIsReported) {
    // A setup hook that returns false stands for a print dialog closed with Cancel.
    SetPrinterSetup([](QPrinter&, QWidget*) { return false; });
    host.Expect("Open Error");
    Trigger("mnuFileItem_6");
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "The following error occured: \r\nError # 32755\r\nCancel was selected.");
    // The cancel is reported as a critical message box.
    EXPECT_EQ(host.boxes[0].style, kMbCritical);
}

}  // namespace
}  // namespace quellon::ui::testing
