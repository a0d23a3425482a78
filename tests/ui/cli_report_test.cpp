// quellon-cli report and inputs: the report of every bundled design as a PDF, its pages read back
// with poppler's pdftotext when it is installed; the inputs text of every bundled design; the
// commands' usage rules.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <string>
#include <vector>

namespace {

// Holds one run's exit code, its standard output as raw bytes, and its standard error as text. The
// raw bytes carry either the PDF text from pdftotext or the CRLF text that is compared byte for
// byte.
struct CliRun {
    int exitCode = -1;
    QByteArray out;
    QString err;
};

// Runs any program. Closing stdin keeps the child from waiting on input, and the wait lasts up to
// 120 seconds. A crash or abnormal end reports -1, so it cannot be mistaken for the CLI's codes 0,
// 1 (run failure) and 2 (usage error).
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
// Runs the built quellon-cli.
CliRun Cli(const QStringList& args) { return Exec(QUELLON_CLI, args); }

// Bundled designs are read from the program folder's DATA. The settings come from the source
// tree's PZSETUP, which remembers plot 14.
QString Design(const char* name) { return QString(QUELLON_PROGRAM_DIR) + "/DATA/" + name; }
QString Settings() { return QString(QUELLON_SOURCE_DIR) + "/data/PZSETUP"; }

// These are the five designs the report test walks through; kExpected holds one entry for each.
const char* kDesigns[] = {"Contact 1MHz steel.dat", "HF 20MHz LiNbO3.dat", "Imaging 5MHz.dat",
                          "Tuned cable burst 2.25MHz.dat", "Two-layer stack 3.5MHz.dat"};

// The pages of a PDF as text (form feeds between pages), or empty when pdftotext is missing.
QStringList PdfPages(const QString& pdf) {
    // findExecutable searches PATH. A tool that exits with an error is treated like a missing one,
    // and callers then fall back to checking the file alone.
    const QString tool = QStandardPaths::findExecutable("pdftotext");
    if (tool.isEmpty()) return {};
    // -layout keeps the table columns in place, and "-" sends the text to standard output.
    const CliRun r = Exec(tool, {"-layout", pdf, "-"});
    if (r.exitCode != 0) return {};
    // pdftotext ends each page with a form feed, so the piece after the last one is blank.
    // Dropping blank pieces at the end makes the list length equal the page count.
    QStringList pages = QString::fromUtf8(r.out).split('\f');
    while (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
    return pages;
}

// For each design, a full-detail report of plot 14 is written to the same report.pdf, and --yes
// lets each pass replace the previous design's file. The file must start with the PDF signature,
// and when pdftotext is available every page must open with the report header.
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
        // This uses continue rather than GTEST_SKIP, so the remaining designs are still written
        // and checked.
        if (pages.isEmpty()) continue;  // no pdftotext: the file itself was checked
        ASSERT_GE(pages.size(), 2) << "the full report runs onto a second page";
        for (const QString& page : pages) {
            // The header is the first non-blank line of the page: trimming drops leading blank
            // lines and spaces before the first newline is taken.
            const QString first = page.trimmed().section('\n', 0, 0);
            EXPECT_TRUE(first.startsWith("Quellon Transducer Design Report")) << first.toStdString();
            EXPECT_TRUE(first.contains("Printed: ")) << first.toStdString();
        }
        EXPECT_TRUE(pages[0].contains("QUELLON INPUT PARAMETERS"));
        EXPECT_TRUE(pages[0].contains("PIEZOELECTRIC ELEMENT DESCRIPTION"));
        // The matching-network section may land on any page, so all pages are searched together.
        EXPECT_TRUE(pages.join("").contains("ELECTRICAL MATCHING NETWORK:"));
    }
}

// Partial detail with excitation plot 17: the excitation and statistics sections are present, and
// material property rows such as Longitudinal velocity are not. The derived Parallel frequency row
// stays. No --yes is needed because the output file is new.
TEST(CliReport, PartialDetailAndTheExcitationOfAnExcitationPlot) {
    QTemporaryDir tmp;
    const QString out = tmp.filePath("burst.pdf");
    const CliRun r = Cli({"report", Design("Tuned cable burst 2.25MHz.dat"), "--plot", "17", "--detail",
                          "partial", "--settings", Settings(), "-o", out});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList pages = PdfPages(out);
    // Here the page text is the whole check, so without pdftotext the test is skipped.
    if (pages.isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    const QString all = pages.join("");
    EXPECT_TRUE(all.contains("EXCITATION WAVEFORM:")) << all.toStdString();
    EXPECT_TRUE(all.contains("PLOT STATISTICS"));
    EXPECT_FALSE(all.contains("Longitudinal velocity"));
    EXPECT_TRUE(all.contains("Parallel frequency Fp"));
}

// A file already at the output path survives a report run without --yes: exit 1, "not
// overwritten", bytes unchanged. With --yes it is replaced by a PDF.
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
    // QFile refuses to open a device that is already open, so the handle is closed before it reads
    // the new file.
    f.close();
    r = Cli({"report", Design("Imaging 5MHz.dat"), "--settings", Settings(), "-o", out, "--yes"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

// Exit 2 marks usage errors: no -o, a .png output, a detail other than full or partial, inputs
// without a design, and a plot number that is not offered. A design file that does not exist is a
// run failure, 1, not a usage error.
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
    // The report refused for --detail some must not have created its output file.
    EXPECT_FALSE(QFile::exists(tmp.filePath("x.pdf")));
}

// The Copy Input Data text of each bundled design at full detail with the bundled settings (plot 14:
// no excitation line), line by line. Every line is written from the report's rules and the inputs
// the design file holds; @PATH@ stands for the design's path as given on the command line. Derived
// values: Fp = v / (2 t); Co = A x er x 8.85E-12 / t; impedance = density x velocity; thickness in
// wavelengths = Fd x t / v.
struct Expected {
    // design is the file name under DATA, and lines are the expected output lines without their
    // line ends.
    const char* design;
    std::vector<std::string> lines;
};
// Worked for Contact 1MHz steel: Fp = 4350 / (2 x 0.002 m) = 1.08750 MHz, and impedance = 7750 x
// 4350 = 33.713 MRayls. Co = 490.8739e-6 m^2 x 830 x 8.85e-12 / 0.002 m = 1802.9 pF, and the
// alumina layer's wavelengths = 1e6 x 0.25e-3 / 10500 = 0.02381. Layer material names are padded
// or cut to 15 characters, as in "Silver-loaded e". The two-layer stack lists both piezo layers
// side by side, front first.
const Expected kExpected[] = {
    {"Contact 1MHz steel.dat",
     {
         "QUELLON INPUT PARAMETERS \tProgram version: Quellon for Windows Version 4.1.0",
         "Data file: @PATH@\tDate and time calculated: 2026-12-13 05:26:52",
         "TITLE:  1 MHz NDT contact transducer, PZT-5A, alumina wear plate, castor-oil couplant, steel",
         "FREQUENCY AND TIME",
         "Design center frequency Fd = 1.000 MHz\tFrequency range of calculation: 0.020  to 3.000 MHz",
         "Number of points in frequency domain: 596\tTime domain: 2048",
         "PIEZOELECTRIC ELEMENT DESCRIPTION",
         "Element size: 25 mm disk\tElement area: 490.8739 mm^2",
         "PARAMETER                      \tVALUE \tUNITS",
         "Thickness                      \t2.00000\tmm",
         "Parallel frequency Fp          \t1.08750\tMHz",
         "Material                       \tPZT-5A\t",
         "Polarity                       \t+\t",
         "Longititudinal impedance       \t33.713\tMRayls",
         "Longitudinal velocity          \t4350.0\tm/sec",
         "Shear velocity                 \t1750.0\tm/sec",
         "Density                        \t7750.0\tkg/m^3",
         "Clamped capacit. Co            \t1802.9\tpF",
         "Clamped dielectric const.      \t830.00\tE33s",
         "Thickness coupling kt          \t0.4860\t",
         "Electrical loss tangent        \t0.0200\ttan de",
         "Mechanical loss tangent        \t0.0130\ttan dm",
         "Vendor                         \tGeneric\t",
         "Data source                    \tBerlincourt-type PZT-5A data\t",
         "ACOUSTIC LAYERS",
         "FACE\tMATL           \tSHEAR\tLONG.\tLONG\tLOSS\tLOSS\tLOSS\tREL.\tTHICK\tTHICK\t",
         "PLATE\tNAME           \tVEL.\tVEL.\tIMPED.\tALPHA\tAT F\t N\tAREA\tLambdas\t \t",
         "No.\t               \tm/sec\tm/sec\tMRayls\tdB/cm\tMHz\t\t\tAt Fd\t mm\t",
         "1\tAlumina        \t6200.0\t10500.0\t40.845\t0.100\t5.000\t1.00\t1.000\t0.02381\t0.25000\t",
         "2\tCastor oil     \t0.0\t1477.0\t1.425\t0.900\t1.000\t1.65\t1.000\t0.01354\t0.02000\t",
         "No Backplates",
         "ACOUSTIC LOAD IMPEDANCES: ",
         "Rear: 7.547  MRayls\tFront: 45.346  MRayls",
         "ELECTRICAL TERMINATIONS: ",
         "Transmitter output = 50.0  Ohms\tReceiver input = 50.0 Ohms",
         "ELECTRICAL MATCHING NETWORK: ",
         "No electrical matching network",
     }},
    {"HF 20MHz LiNbO3.dat",
     {
         "QUELLON INPUT PARAMETERS \tProgram version: Quellon for Windows Version 4.1.0",
         "Data file: @PATH@\tDate and time calculated: 2026-12-13 05:26:52",
         "TITLE:  20 MHz high-frequency element, LiNbO3 36 deg Y-cut, silver epoxy and parylene layers, "
         "water",
         "FREQUENCY AND TIME",
         "Design center frequency Fd = 20.000 MHz\tFrequency range of calculation: 0.500  to 40.500 MHz",
         "Number of points in frequency domain: 1000\tTime domain: 2048",
         "PIEZOELECTRIC ELEMENT DESCRIPTION",
         "Element size: 6 mm disk\tElement area: 28.2743 mm^2",
         "PARAMETER                      \tVALUE \tUNITS",
         "Thickness                      \t0.16500\tmm",
         "Parallel frequency Fp          \t22.24242\tMHz",
         "Material                       \tLiNbO3 36 deg Y-cut\t",
         "Polarity                       \t+\t",
         "Longititudinal impedance       \t34.058\tMRayls",
         "Longitudinal velocity          \t7340.0\tm/sec",
         "Shear velocity                 \t3600.0\tm/sec",
         "Density                        \t4640.0\tkg/m^3",
         "Clamped capacit. Co            \t59.1\tpF",
         "Clamped dielectric const.      \t39.00\tE33s",
         "Thickness coupling kt          \t0.4900\t",
         "Electrical loss tangent        \t0.0010\ttan de",
         "Mechanical loss tangent        \t0.0001\ttan dm",
         "Vendor                         \tGeneric\t",
         "Data source                    \tPublished lithium niobate data\t",
         "ACOUSTIC LAYERS",
         "FACE\tMATL           \tSHEAR\tLONG.\tLONG\tLOSS\tLOSS\tLOSS\tREL.\tTHICK\tTHICK\t",
         "PLATE\tNAME           \tVEL.\tVEL.\tIMPED.\tALPHA\tAT F\t N\tAREA\tLambdas\t \t",
         "No.\t               \tm/sec\tm/sec\tMRayls\tdB/cm\tMHz\t\t\tAt Fd\t mm\t",
         "1\tSilver-loaded e\t900.0\t1850.0\t5.920\t20.000\t5.000\t1.00\t1.000\t0.24973\t0.02310\t",
         "2\tParylene C     \t1000.0\t2250.0\t2.900\t10.000\t20.000\t1.00\t1.000\t0.24978\t0.02810\t",
         "No Backplates",
         "ACOUSTIC LOAD IMPEDANCES: ",
         "Rear: 5.920  MRayls\tFront: 1.479  MRayls",
         "ELECTRICAL TERMINATIONS: ",
         "Transmitter output = 50.0  Ohms\tReceiver input = 50.0 Ohms",
         "ELECTRICAL MATCHING NETWORK: ",
         "No electrical matching network",
     }},
    {"Imaging 5MHz.dat",
     {
         "QUELLON INPUT PARAMETERS \tProgram version: Quellon for Windows Version 4.1.0",
         "Data file: @PATH@\tDate and time calculated: 2026-12-13 05:26:51",
         "TITLE:  5 MHz imaging element, PZT-5H, two matching layers, lossy backing, water load",
         "FREQUENCY AND TIME",
         "Design center frequency Fd = 5.000 MHz\tFrequency range of calculation: 0.100  to 15.000 MHz",
         "Number of points in frequency domain: 1490\tTime domain: 4096",
         "PIEZOELECTRIC ELEMENT DESCRIPTION",
         "Element size: 6 mm disk\tElement area: 28.2743 mm^2",
         "PARAMETER                      \tVALUE \tUNITS",
         "Thickness                      \t0.40000\tmm",
         "Parallel frequency Fp          \t5.75000\tMHz",
         "Material                       \tPZT-5H\t",
         "Polarity                       \t+\t",
         "Longititudinal impedance       \t34.500\tMRayls",
         "Longitudinal velocity          \t4600.0\tm/sec",
         "Shear velocity                 \t1750.0\tm/sec",
         "Density                        \t7500.0\tkg/m^3",
         "Clamped capacit. Co            \t919.6\tpF",
         "Clamped dielectric const.      \t1470.00\tE33s",
         "Thickness coupling kt          \t0.5100\t",
         "Electrical loss tangent        \t0.0200\ttan de",
         "Mechanical loss tangent        \t0.0150\ttan dm",
         "Vendor                         \tGeneric\t",
         "Data source                    \tBerlincourt-type PZT-5H data\t",
         "ACOUSTIC LAYERS",
         "FACE\tMATL           \tSHEAR\tLONG.\tLONG\tLOSS\tLOSS\tLOSS\tREL.\tTHICK\tTHICK\t",
         "PLATE\tNAME           \tVEL.\tVEL.\tIMPED.\tALPHA\tAT F\t N\tAREA\tLambdas\t \t",
         "No.\t               \tm/sec\tm/sec\tMRayls\tdB/cm\tMHz\t\t\tAt Fd\t mm\t",
         "1\tTungsten-oxide-\t1000.0\t2150.0\t7.547\t33.500\t5.000\t1.00\t1.000\t0.25000\t0.10750\t",
         "2\tEpoxy, unfilled\t1100.0\t2650.0\t3.021\t3.000\t5.000\t1.00\t1.000\t0.25000\t0.13250\t",
         "BACKPLATES",
         "1\tTungsten-oxide-\t1000.0\t2150.0\t7.547\t33.500\t5.000\t1.00\t1.000\t46.51163\t20.00000\t",
         "ACOUSTIC LOAD IMPEDANCES: ",
         "Rear: 413.0  Rayls\tFront: 1.479  MRayls",
         "ELECTRICAL TERMINATIONS: ",
         "Transmitter output = 50.0  Ohms\tReceiver input = 50.0 Ohms",
         "ELECTRICAL MATCHING NETWORK: ",
         "No electrical matching network",
     }},
    {"Tuned cable burst 2.25MHz.dat",
     {
         "QUELLON INPUT PARAMETERS \tProgram version: Quellon for Windows Version 4.1.0",
         "Data file: @PATH@\tDate and time calculated: 2026-12-13 05:26:52",
         "TITLE:  2.25 MHz immersion transducer, PZT-5A, series tuning inductor, 2 m cable, 3-cycle burst",
         "FREQUENCY AND TIME",
         "Design center frequency Fd = 2.250 MHz\tFrequency range of calculation: 0.020  to 6.020 MHz",
         "Number of points in frequency domain: 600\tTime domain: 2048",
         "PIEZOELECTRIC ELEMENT DESCRIPTION",
         "Element size: 12.7 mm disk\tElement area: 126.6769 mm^2",
         "PARAMETER                      \tVALUE \tUNITS",
         "Thickness                      \t0.90000\tmm",
         "Parallel frequency Fp          \t2.41667\tMHz",
         "Material                       \tPZT-5A\t",
         "Polarity                       \t+\t",
         "Longititudinal impedance       \t33.713\tMRayls",
         "Longitudinal velocity          \t4350.0\tm/sec",
         "Shear velocity                 \t1750.0\tm/sec",
         "Density                        \t7750.0\tkg/m^3",
         "Clamped capacit. Co            \t1033.9\tpF",
         "Clamped dielectric const.      \t830.00\tE33s",
         "Thickness coupling kt          \t0.4860\t",
         "Electrical loss tangent        \t0.0200\ttan de",
         "Mechanical loss tangent        \t0.0130\ttan dm",
         "Vendor                         \tGeneric\t",
         "Data source                    \tBerlincourt-type PZT-5A data\t",
         "ACOUSTIC LAYERS",
         "FACE\tMATL           \tSHEAR\tLONG.\tLONG\tLOSS\tLOSS\tLOSS\tREL.\tTHICK\tTHICK\t",
         "PLATE\tNAME           \tVEL.\tVEL.\tIMPED.\tALPHA\tAT F\t N\tAREA\tLambdas\t \t",
         "No.\t               \tm/sec\tm/sec\tMRayls\tdB/cm\tMHz\t\t\tAt Fd\t mm\t",
         "1\tAlumina-loaded \t1250.0\t2700.0\t5.400\t8.000\t5.000\t1.00\t1.000\t0.25000\t0.30000\t",
         "No Backplates",
         "ACOUSTIC LOAD IMPEDANCES: ",
         "Rear: 7.547  MRayls\tFront: 1.479  MRayls",
         "ELECTRICAL TERMINATIONS: ",
         "Transmitter output = 50.0  Ohms\tReceiver input = 50.0 Ohms",
         "ELECTRICAL MATCHING NETWORK: ",
         "1. Coaxial cable 50 Ohms 2 m 50. dB/km at 10 MHz, 2. Series L 4.7 uH",
     }},
    {"Two-layer stack 3.5MHz.dat",
     {
         "QUELLON INPUT PARAMETERS \tProgram version: Quellon for Windows Version 4.1.0",
         "Data file: @PATH@\tDate and time calculated: 2026-12-13 05:26:52",
         "TITLE:  3.5 MHz two-layer PZT-5H stack, parallel, 8 x 8 mm plate, alumina-epoxy layer, 2:1 "
         "transformer, tissue",
         "FREQUENCY AND TIME",
         "Design center frequency Fd = 3.500 MHz\tFrequency range of calculation: 0.050  to 10.050 MHz",
         "Number of points in frequency domain: 1000\tTime domain: 2048",
         "PIEZOELECTRIC ELEMENT DESCRIPTION",
         "Connection = Parallel",
         "Element size: 8 x 8 mm rect. bar\tElement area: 64.0000 mm^2",
         "PARAMETER                      \tFRONT LAYER\tREAR LAYER\tUNITS",
         "Thickness                      \t0.30000\t0.30000\tmm",
         "Parallel frequency Fp          \t7.66667\t7.66667\tMHz",
         "Material                       \tPZT-5H\tPZT-5H\t",
         "Polarity & connection          \t-\t+\tParallel",
         "Longititudinal impedance       \t34.500\t34.500\tMRayls",
         "Longitudinal velocity          \t4600.0\t4600.0\tm/sec",
         "Shear velocity                 \t1750.0\t1750.0\tm/sec",
         "Density                        \t7500.0\t7500.0\tkg/m^3",
         "Clamped capacit. Co            \t2775.4\t2775.4\tpF",
         "Clamped dielectric const.      \t1470.00\t1470.00\tE33s",
         "Thickness coupling kt          \t0.5100\t0.5100\t",
         "Electrical loss tangent        \t0.0200\t0.0200\ttan de",
         "Mechanical loss tangent        \t0.0150\t0.0150\ttan dm",
         "Vendor                         \tGeneric\tGeneric\t",
         "Data source                    \tBerlincourt-type PZT-5H data\tBerlincourt-type PZT-5H data\t",
         "ACOUSTIC LAYERS",
         "FACE\tMATL           \tSHEAR\tLONG.\tLONG\tLOSS\tLOSS\tLOSS\tREL.\tTHICK\tTHICK\t",
         "PLATE\tNAME           \tVEL.\tVEL.\tIMPED.\tALPHA\tAT F\t N\tAREA\tLambdas\t \t",
         "No.\t               \tm/sec\tm/sec\tMRayls\tdB/cm\tMHz\t\t\tAt Fd\t mm\t",
         "1\tAlumina-loaded \t1250.0\t2700.0\t5.400\t8.000\t5.000\t1.00\t1.000\t0.25019\t0.19300\t",
         "No Backplates",
         "ACOUSTIC LOAD IMPEDANCES: ",
         "Rear: 5.920  MRayls\tFront: 1.617  MRayls",
         "ELECTRICAL TERMINATIONS: ",
         "Transmitter output = 50.0  Ohms\tReceiver input = 50.0 Ohms",
         "ELECTRICAL MATCHING NETWORK: ",
         "1. Xfmr 2:1 turns",
     }},
};

// Builds the exact expected standard output. The first @PATH@ in a line (6 characters) becomes the
// design path as passed, and every line, the last included, ends with CRLF. Each line is a copy,
// so the table stays untouched.
std::string Joined(const std::vector<std::string>& lines, const QString& path) {
    std::string text;
    for (std::string line : lines) {
        if (const size_t at = line.find("@PATH@"); at != std::string::npos)
            line.replace(at, 6, path.toStdString());
        text += line + "\r\n";
    }
    return text;
}

// The whole output is compared byte for byte, so any change of spacing, rounding or line end in
// the inputs text fails here.
TEST(CliInputs, EveryBundledDesignAsTheReportRulesSpellIt) {
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.design);
        const QString design = Design(e.design);
        const CliRun r = Cli({"inputs", design, "--settings", Settings()});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), Joined(e.lines, design));
    }
}

// These are the eleven material property rows that partial detail drops. Thickness, Parallel
// frequency, Material and Polarity rows stay.
TEST(CliInputs, PartialDetailLeavesOutTheMaterialPropertyRows) {
    const char* rows[] = {"Longititudinal impedance",
                          "Longitudinal velocity",
                          "Shear velocity",
                          "Density",
                          "Clamped capacit. Co",
                          "Clamped dielectric const.",
                          "Thickness coupling kt",
                          "Electrical loss tangent",
                          "Mechanical loss tangent",
                          "Vendor",
                          "Data source"};
    for (const Expected& e : kExpected) {
        SCOPED_TRACE(e.design);
        std::vector<std::string> kept;
        for (const std::string& line : e.lines) {
            bool gone = false;
            // rfind at position 0 is a starts-with test. The two trailing spaces tie the match to
            // the padded parameter column, so only those rows are dropped.
            for (const char* row : rows) gone |= line.rfind(std::string(row) + "  ", 0) == 0;
            if (!gone) kept.push_back(line);
        }
        // Each design loses exactly eleven lines, one per row. In the two-layer stack both layers'
        // values share one line, so the count is the same there.
        ASSERT_EQ(kept.size() + 11, e.lines.size());
        const QString design = Design(e.design);
        const CliRun r = Cli({"inputs", design, "--detail", "partial", "--settings", Settings()});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_EQ(r.out.toStdString(), Joined(kept, design));
    }
}

TEST(CliInputs, TheBurstOfAnExcitationResponse) {
    // GenWaveType 1, 2.25 MHz, 3 cycles, 5E-07 s delay shown in the plot's microseconds, phase 0,
    // 255 points; listed after the title for the excitation-response plots only.
    const QString design = Design("Tuned cable burst 2.25MHz.dat");
    // Plots 17, 27 and 34 are the excitation-response plots checked here; each must list the same
    // burst in the same place.
    for (const char* plot : {"17", "27", "34"}) {
        SCOPED_TRACE(plot);
        const CliRun r = Cli({"inputs", design, "--plot", plot, "--settings", Settings()});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
        // Lines are split on '\n' only, so each keeps the '\r' of its CRLF ending. Index 2 is the
        // title, and the excitation line sits between it and FREQUENCY AND TIME.
        const QList<QByteArray> lines = r.out.split('\n');
        ASSERT_GT(lines.size(), 4);
        EXPECT_TRUE(lines[2].startsWith("TITLE:  "));
        EXPECT_EQ(
            lines[3].toStdString(),
            "EXCITATION WAVEFORM\tSine wave burst 2.25 MHz, 3 cycles, delay: 0.5 usec, phase: 0 degrees, 255 "
            "points\r");
        EXPECT_EQ(lines[4].toStdString(), "FREQUENCY AND TIME\r");
    }
}

// Without --plot the CLI takes the plot remembered in the settings. The same design therefore
// shows the excitation line only when plot 17 is named.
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
