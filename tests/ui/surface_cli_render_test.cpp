// quellon-cli render: the three file formats, the cursor, the size, the question before replacing a
// file, and the usage errors.
#include <gtest/gtest.h>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// exitCode stays -1 unless the process exits normally; err holds only its standard error.
struct CliRun {
    int exitCode = -1;
    QString err;
};

// QUELLON_CLI names the executable and the command goes first. Closing stdin right after start
// makes any question the tool asks read end-of-file instead of waiting for an answer.
CliRun RunCli(const QString& command, const QStringList& args) {
    QProcess p;
    p.setProgram(QUELLON_CLI);
    p.setArguments(QStringList{command} + args);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.start();
    p.closeWriteChannel();
    // Waits up to two minutes, which allows for a full calculation.
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardError())};
}

CliRun Cli(const QStringList& args) { return RunCli("render", args); }

// Sample designs are read from the DATA folder under QUELLON_PROGRAM_DIR.
QString Design(const char* name) { return QString(QUELLON_PROGRAM_DIR) + "/DATA/" + name; }

// Masking with 0xFFFFFF compares only red, green and blue, so alpha does not affect the count.
int CountPixels(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

class CliRender : public ::testing::Test {
protected:
    // Each test gets a fresh temporary folder, removed with the fixture, so the output files never
    // collide across tests.
    QTemporaryDir dir;
    QString Out(const QString& name) const { return dir.filePath(name); }
};

TEST_F(CliRender, WritesPngPdfAndSvgOfAPlot) {
    const QString design = Design("Imaging 5MHz.dat");
    CliRun png = Cli({design, "--plot", "14", "-o", Out("tf.png")});
    ASSERT_EQ(png.exitCode, 0) << png.err.toStdString();
    QImage img(Out("tf.png"));
    ASSERT_FALSE(img.isNull());
    // Without --size the picture is 1200 by 800.
    EXPECT_EQ(img.size(), QSize(1200, 800));
    EXPECT_GT(CountPixels(img, qRgb(0, 0, 0)), 2000) << "frame, ticks, texts and the magnitude";
    EXPECT_GT(CountPixels(img, qRgb(0, 0, 255)), 500) << "the phase trace";

    CliRun pdf = Cli({design, "--plot", "14", "-o", Out("tf.pdf")});
    ASSERT_EQ(pdf.exitCode, 0) << pdf.err.toStdString();
    QFile f(Out("tf.pdf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // A PDF is recognised by its "%PDF-" header rather than by its content.
    EXPECT_TRUE(f.read(5) == "%PDF-");

    // The upper-case .SVG extension is accepted, and "--size 800x600" appears as the viewBox.
    CliRun svg = Cli({design, "--plot", "11", "--form", "2", "-o", Out("z.SVG"), "--size", "800x600"});
    ASSERT_EQ(svg.exitCode, 0) << svg.err.toStdString();
    QFile s(Out("z.SVG"));
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    const QByteArray text = s.readAll();
    EXPECT_TRUE(text.contains("viewBox=\"0 0 800 600\""));
    EXPECT_TRUE(text.contains("R + jX") || text.contains(">R<")) << "the left axis name of R + jX";
    EXPECT_TRUE(text.contains("polyline"));
}

// tan delta e = 0 and tan delta m = 0 is a lossless material, which a design file may carry: the
// design opens, calculates and draws without an error.
TEST_F(CliRender, LosslessMaterialCalculatesAndDraws) {
    QFile in(Design("Tuned cable burst 2.25MHz.dat"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = in.readAll().split('\n');
    // Splitting on '\n' leaves the '\r' of each CRLF, so the header is matched with it. The loss
    // tangents line, three lines below, is replaced keeping its '\r'.
    const qsizetype layer = lines.indexOf("\"[ Piezoelectric layer 1 ]\"\r");
    ASSERT_GE(layer, 0);
    ASSERT_TRUE(lines[layer + 3].startsWith("0.")) << "the loss tangents' line";
    lines[layer + 3] = "0,0\r";
    QFile lossless(Out("lossless.dat"));
    ASSERT_TRUE(lossless.open(QIODevice::WriteOnly));
    lossless.write(lines.join('\n'));
    lossless.close();

    CliRun calc = RunCli("calc", {Out("lossless.dat"), Out("calculated.dat")});
    ASSERT_EQ(calc.exitCode, 0) << calc.err.toStdString();
    // Stderr is also checked, in case the message is printed even when the exit code is 0.
    EXPECT_FALSE(calc.err.contains("Division by zero")) << calc.err.toStdString();
    for (const char* plot : {"11", "14", "34"}) {
        CliRun r = Cli({Out("calculated.dat"), "--plot", plot, "-o", Out(QString("p%1.png").arg(plot))});
        EXPECT_EQ(r.exitCode, 0) << plot << ": " << r.err.toStdString();
        EXPECT_FALSE(QImage(Out(QString("p%1.png").arg(plot))).isNull()) << plot;
    }
}

TEST_F(CliRender, CursorLineAndReadoutAreDrawn) {
    const QString design = Design("Tuned cable burst 2.25MHz.dat");
    ASSERT_EQ(Cli({design, "--plot", "34", "-o", Out("plain.png"), "--size", "900x600"}).exitCode, 0);
    CliRun c = Cli({design, "--plot", "34", "--cursor", "100", "-o", Out("cursor.png"), "--size", "900x600"});
    ASSERT_EQ(c.exitCode, 0) << c.err.toStdString();
    QImage plain(Out("plain.png")), cursor(Out("cursor.png"));
    // The plain picture has no pure red, so any red in the second picture comes from the cursor.
    EXPECT_EQ(CountPixels(plain, qRgb(255, 0, 0)), 0);
    EXPECT_GT(CountPixels(cursor, qRgb(255, 0, 0)), 50) << "the XOR cursor shows red on white";
    EXPECT_NE(plain, cursor);
}

TEST_F(CliRender, AnExistingFileIsReplacedOnlyWhenConfirmed) {
    const QString out = Out("keep.png");
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    const QString design = Design("Imaging 5MHz.dat");
    // Stdin is closed, so the overwrite question gets no answer: exit 1, and the file keeps its
    // bytes.
    CliRun no = Cli({design, "--plot", "13", "-o", out});
    EXPECT_EQ(no.exitCode, 1);
    EXPECT_TRUE(no.err.contains("[Save Picture] Overwrite existing file?")) << no.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("precious"));
    f.close();

    CliRun yes = Cli({design, "--plot", "13", "-o", out, "--yes"});
    EXPECT_EQ(yes.exitCode, 0) << yes.err.toStdString();
    EXPECT_FALSE(QImage(out).isNull());
    // The folder must hold only the replaced picture afterwards.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1) << "no temporary file left behind";
}

TEST_F(CliRender, UsageErrorsAndUnavailablePlots) {
    const QString design = Design("Imaging 5MHz.dat");
    struct Case {
        QStringList args;
        int exitCode;
        const char* says;
    };
    // Exit code 2 marks a wrong command line and 1 a failure with valid arguments, such as an
    // unavailable plot or an unreadable design.
    const Case cases[] = {
        {{design, "--plot", "14"}, 2, "-o OUT"},
        {{design, "--plot", "14", "-o", Out("x.jpg")}, 2, ".png, .pdf or .svg"},
        {{design, "--plot", "14", "-o", Out("x.png"), "--size", "1200"}, 2, "--size"},
        {{design, "--plot", "14", "-o", Out("x.png"), "--size", "5x5"}, 2, "--size"},
        {{design, "--plot", "14", "-o", Out("x.png"), "--cursor", "99999"}, 2, "outside the plotted points"},
        {{design, "--plot", "14", "-o", Out("x.png"), "--cursor", "abc"}, 2, "whole number"},
        {{design, "--plot", "17", "-o", Out("x.png")}, 1, "not available"},
        {{Out("missing.dat"), "--plot", "14", "-o", Out("x.png")}, 1, "could not read"},
    };
    for (const Case& c : cases) {
        CliRun r = Cli(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString() << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.says)) << r.err.toStdString();
    }
    // None of the failing runs may leave a picture behind.
    EXPECT_FALSE(QFile::exists(Out("x.png")));
}

}  // namespace
