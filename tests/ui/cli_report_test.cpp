// quellon-cli report: the report of every bundled design as a PDF, its pages read back with
// poppler's pdftotext when it is installed; and the command's usage rules.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

CliRun Exec(const QString& program, const QStringList& args) {
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.start();
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
            QString::fromUtf8(p.readAllStandardError())};
}
CliRun Cli(const QStringList& args) { return Exec(QUELLON_CLI, args); }

QString Design(const char* name) { return QString(QUELLON_PROGRAM_DIR) + "/DATA/" + name; }
QString Settings() { return QString(QUELLON_SOURCE_DIR) + "/data/PZSETUP"; }

const char* kDesigns[] = {"Contact 1MHz steel.dat", "HF 20MHz LiNbO3.dat", "Imaging 5MHz.dat",
                          "Tuned cable burst 2.25MHz.dat", "Two-layer stack 3.5MHz.dat"};

// The pages of a PDF as text (form feeds between pages), or empty when pdftotext is missing.
QStringList PdfPages(const QString& pdf) {
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty()) return {};
    const CliRun r = Exec(tool, {"-layout", pdf, "-"});
    if (r.exitCode != 0) return {};
    QStringList pages = QString::fromUtf8(r.out).split('\f');
    while (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

TEST(CliReport, EveryBundledDesignGivesAReportOfWholePages) {
    QTemporaryDir tmp;
    for (const char* name : kDesigns) {
        SCOPED_TRACE(name);
        const QString out = tmp.filePath("report.pdf");
        const CliRun r = Cli({"report", Design(name), "--plot", "14", "--detail", "full", "--settings",
                              Settings(), "-o", out, "--yes"});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("%PDF"));
        const QStringList pages = PdfPages(out);
        if (pages.isEmpty()) continue;  // no pdftotext: the file itself was checked
        ASSERT_GE(pages.size(), 2) << "the full report runs onto a second page";
        for (const QString& page : pages) {
            const QString first = page.trimmed().section('\n', 0, 0);
            EXPECT_TRUE(first.startsWith("Quellon Transducer Design Report")) << first.toStdString();
            EXPECT_TRUE(first.contains("Printed: ")) << first.toStdString();
        }
        EXPECT_TRUE(pages[0].contains("QUELLON INPUT PARAMETERS"));
        EXPECT_TRUE(pages[0].contains("PIEZOELECTRIC ELEMENT DESCRIPTION"));
        EXPECT_TRUE(pages.join("").contains("ELECTRICAL MATCHING NETWORK:"));
    }
}

TEST(CliReport, PartialDetailAndTheExcitationOfAnExcitationPlot) {
    QTemporaryDir tmp;
    const QString out = tmp.filePath("burst.pdf");
    const CliRun r = Cli({"report", Design("Tuned cable burst 2.25MHz.dat"), "--plot", "17", "--detail",
                          "partial", "--settings", Settings(), "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList pages = PdfPages(out);
    if (pages.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const QString all = pages.join("");
    EXPECT_TRUE(all.contains("EXCITATION WAVEFORM:")) << all.toStdString();
    EXPECT_TRUE(all.contains("PLOT STATISTICS"));
    EXPECT_FALSE(all.contains("Longitudinal velocity"));
    EXPECT_TRUE(all.contains("Parallel frequency Fp"));
}

TEST(CliReport, AnExistingFileIsReplacedOnlyWithYes) {
    QTemporaryDir tmp;
    const QString out = tmp.filePath("kept.pdf");
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    CliRun r = Cli({"report", Design("Imaging 5MHz.dat"), "--settings", Settings(), "-o", out});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains("not overwritten")) << r.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));
    f.close();
    r = Cli({"report", Design("Imaging 5MHz.dat"), "--settings", Settings(), "-o", out, "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST(CliReport, UsageErrors) {
    QTemporaryDir tmp;
    EXPECT_EQ(Cli({"report", Design("Imaging 5MHz.dat")}).exitCode, 2);  // no -o
    EXPECT_EQ(Cli({"report", Design("Imaging 5MHz.dat"), "-o", tmp.filePath("x.png")}).exitCode, 2);
    EXPECT_EQ(
        Cli({"report", Design("Imaging 5MHz.dat"), "--detail", "some", "-o", tmp.filePath("x.pdf")}).exitCode,
        2);
    EXPECT_EQ(Cli({"inputs", Design("Imaging 5MHz.dat"), "--detail", "half"}).exitCode, 2);
    EXPECT_EQ(Cli({"inputs"}).exitCode, 2);
    EXPECT_EQ(Cli({"inputs", Design("Imaging 5MHz.dat"), "--plot", "99"}).exitCode, 2);
    const CliRun missing = Cli({"inputs", tmp.filePath("nothing.dat"), "--settings", Settings()});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_FALSE(QFile::exists(tmp.filePath("x.pdf")));
}

TEST(CliInputs, WithoutAPlotTheSettingsPlotIsUsed) {
    // The bundled settings remember plot 14, which is not an excitation response.
    const CliRun r = Cli({"inputs", Design("Tuned cable burst 2.25MHz.dat"), "--settings", Settings()});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("EXCITATION WAVEFORM"));
    const CliRun burst =
        Cli({"inputs", Design("Tuned cable burst 2.25MHz.dat"), "--plot", "17", "--settings", Settings()});
    ASSERT_EQ(burst.exitCode, 0) << burst.err.toStdString();
    EXPECT_TRUE(burst.out.contains("EXCITATION WAVEFORM\t"));
}

}  // namespace
