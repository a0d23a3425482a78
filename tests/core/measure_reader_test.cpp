// Measured impedance readers: Touchstone one-port files in every parameter and number form, CSV
// tables with and without column names, and a table of hostile files that end in the file-error box
// with the measurement left as it was.
#include "measure/measured_impedance.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>

#include "test_designs.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon::measure {
namespace {

using Cx = std::complex<double>;
using test::ScratchDir;
using test::Spit;

// One readable file: its name, which is also the expected m.name, its text, and its two points
// expected in Hz and ohm.
struct GoodCase {
    const char* name;
    const char* text;
    double freqHz[2];
    Cx z[2];
};

// A reflection coefficient and its impedance for a 50 ohm reference, Z = 50 (1 + S) / (1 - S) = 50
// * (0.95 + 0.2i) / 0.65, about 73.08 + 15.38i.
const Cx kS{0.2, 0.1};
const Cx kZofS = 50.0 * (1.0 + kS) / (1.0 - kS);

TEST(MeasuredImpedance, ReadsEveryFormToOhm) {
    // Worked values: z1p MA with R 25 scales 2 at 90 degrees to 50i; y1p DB with R 100 turns -20
    // dB into 0.1 / 100 siemens, so 1000 ohm; a file without an option line is read as GHz and S
    // with a 50 ohm reference, so 0.5 gives 50 * 1.5 / 0.5 = 150; a CSV header may carry the unit,
    // a BOM and CRLF endings; extra columns and blank lines are skipped.
    const GoodCase cases[] = {
        {"ri.s1p", "! VNA export\n# MHz S RI R 50\n1.5 0 0\n2 0.2 0.1 ! trailing comment\n", {1.5e6, 2e6},
         {50.0, kZofS}},
        {"ma.z1p", "# khz z ma r 25\n100\t2\t90\n200 1 180\n", {1e5, 2e5}, {Cx{0, 50}, Cx{-25, 0}}},
        {"db.y1p", "#Hz Y DB R 100\n10 -20 0\n20 0 -90\n", {10, 20}, {Cx{1000, 0}, Cx{0, 100}}},
        {"default.s1p", "\n0.001 0 0\n0.002 0.5 0\n", {1e6, 2e6}, {50.0, 150.0}},
        {"upper.S1P", "# GHZ S RI\n+1E-3 -0.5 0\n2e-3 0 0\n", {1e6, 2e6}, {50.0 / 3, 50.0}},
        {"reim.csv", "1e6,10,-20\n2e6,30,40,extra\n", {1e6, 2e6}, {Cx{10, -20}, Cx{30, 40}}},
        {"magphase.csv", "\xEF\xBB\xBF" "Frequency (MHz),|Z| (ohm),Phase (deg)\r\n1,10,-90\r\n2,20,0\r\n",
         {1e6, 2e6}, {Cx{0, -10}, Cx{20, 0}}},
        {"header_reim.csv", "freq_khz;Re;Im\n1;1;2\n\n3;4;5\n", {1e3, 3e3}, {Cx{1, 2}, Cx{4, 5}}},
        {"blanks.txt", "  1000   5  6\n2000\t7\t8\n", {1000, 2000}, {Cx{5, 6}, Cx{7, 8}}},
    };
    ScratchDir dir;
    for (const GoodCase& c : cases) {
        const std::string path = dir.File(c.name);
        Spit(path, c.text);
        ScriptedHost host;
        MeasuredImpedance m;
        ASSERT_TRUE(LoadMeasuredImpedance(host, path, m)) << c.name;
        // A successful read raises no box.
        EXPECT_TRUE(host.boxes.empty()) << c.name;
        EXPECT_EQ(m.name, c.name);
        ASSERT_EQ(m.size(), 2u) << c.name;
        for (int i = 0; i < 2; ++i) {
            EXPECT_NEAR(m.freqHz[i], c.freqHz[i], 1e-9 * c.freqHz[i]) << c.name << " " << i;
            // The tolerance is 1e-9 of |z| but at least 1e-9, so small impedances are not held to
            // a vanishing tolerance.
            const double tol = 1e-9 * std::max(1.0, std::abs(c.z[i]));
            EXPECT_NEAR(m.re[i], c.z[i].real(), tol) << c.name << " " << i;
            EXPECT_NEAR(m.im[i], c.z[i].imag(), tol) << c.name << " " << i;
        }
    }
}

TEST(MeasuredImpedance, HostileFilesShowTheBoxAndKeepTheMeasurement) {
    ScratchDir dir;
    // A directory at the file's path gives error 75 rather than 53.
    std::filesystem::create_directory(dir.Path() / "folder");
    struct Case {
        std::string name;
        std::string content;
        // When write is false the path is not written, which covers the missing file and the
        // directory.
        bool write;
        const char* text;  // after "The following error occured: \r\n"
    };
    // Error 5 marks content the reader refuses, 13 a field not accepted as a number, and 6 an
    // overflow while parsing; line numbers count comment and option lines. binary.csv keeps its
    // NUL byte because the length 10 is given; long.csv is one line of 65536 digits without a
    // newline; inf_z is finite in the file but infinite once scaled by R 1e300; equal frequencies
    // fail as not increasing.
    const Case cases[] = {
        {"missing.s1p", "", false, "Error # 53\r\nFile not found"},
        {"folder", "", false, "Error # 75\r\nPath/File access error"},
        {"empty.s1p", "", true, "Error # 5\r\nThe file holds no measured points"},
        {"comments.s1p", "! only\n# MHz S RI\n", true, "Error # 5\r\nThe file holds no measured points"},
        {"header.csv", "f,re,im\n", true, "Error # 5\r\nThe file holds no measured points"},
        {"twoport.s1p", "# MHz S RI\n1 0 0 0 0 0 0 0 0\n", true,
         "Error # 5\r\nA one-port line holds a frequency and two values (9 found; a file of more ports is not "
         "a one-port impedance) in line 2"},
        {"short.s1p", "1 0\n", true,
         "Error # 5\r\nA one-port line holds a frequency and two values (2 found; a file of more ports is not "
         "a one-port impedance) in line 1"},
        {"text.s1p", "1 0 abc\n", true, "Error # 13\r\nType mismatch in line 1"},
        {"nan.csv", "1,nan,0\n", true, "Error # 13\r\nType mismatch in line 1"},
        {"overflow.z1p", "# Z RI\n1 1e999 0\n", true, "Error # 6\r\nOverflow in line 2"},
        {"inf_z.z1p", "# Z RI R 1e300\n1 1e300 0\n", true, "Error # 5\r\nThe impedance is not finite in line 2"},
        {"decreasing.csv", "2,1,1\n1,1,1\n", true, "Error # 5\r\nThe frequencies must increase in line 2"},
        {"repeated.csv", "1,1,1\n1,1,1\n", true, "Error # 5\r\nThe frequencies must increase in line 2"},
        {"negative.csv", "-1,1,1\n", true, "Error # 5\r\nThe frequency must be 0 or more in line 1"},
        {"open.s1p", "# S RI\n1 1 0\n", true, "Error # 5\r\nA reflection coefficient of 1 is an open circuit in line 2"},
        {"zero_y.y1p", "# Y RI\n1 0 0\n", true, "Error # 5\r\nAn admittance of 0 is an open circuit in line 2"},
        {"v2.s1p", "[Version] 2.0\n", true,
         "Error # 5\r\nTouchstone version 2 keywords are not read (save the file as version 1) in line 1"},
        {"g.s1p", "# MHz G RI\n", true,
         "Error # 5\r\nG and H parameters describe two-ports, not a one-port impedance in line 1"},
        {"r_missing.s1p", "# S RI R\n", true, "Error # 5\r\nThe reference resistance is missing after R in line 1"},
        {"r_zero.s1p", "# S RI R 0\n", true, "Error # 5\r\nThe reference resistance must be above 0 in line 1"},
        {"option.s1p", "# MHz S XX\n", true, "Error # 5\r\n\"XX\" is not an option of a Touchstone file in line 1"},
        {"binary.csv", std::string("1,2,3\n\x00\x01\x02\n", 10), true, "Error # 13\r\nType mismatch in line 2"},
        {"long.csv", std::string(1 << 16, '1'), true, "Error # 13\r\nType mismatch in line 1"},
        {"second_header.csv", "f,re,im\nf,re,im\n", true, "Error # 13\r\nType mismatch in line 2"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File(c.name);
        if (c.write) Spit(path, c.content);
        ScriptedHost host;
        // The failure must raise exactly one box, under this title.
        host.Expect("open Measured Impedance file");
        MeasuredImpedance m;
        // A measurement is already present, and each failed load must leave it as it was.
        m.name = "kept";
        m.freqHz = {1};
        m.re = {2};
        m.im = {3};
        EXPECT_FALSE(LoadMeasuredImpedance(host, path, m)) << c.name;
        ASSERT_EQ(host.boxes.size(), 1u) << c.name;
        EXPECT_EQ(host.boxes[0].title, "open Measured Impedance file");
        EXPECT_EQ(host.boxes[0].text, std::string("The following error occured: \r\n") + c.text) << c.name;
        EXPECT_EQ(m.name, "kept");
        EXPECT_EQ(m.freqHz, std::vector<double>{1});
        EXPECT_EQ(m.re, std::vector<double>{2});
    }
}

TEST(MeasuredImpedance, TooManyPointsAreRefused) {
    ScratchDir dir;
    const std::string path = dir.File("huge.csv");
    std::string text;
    // The inclusive bound writes kMaxMeasuredPoints + 1 lines, one more than allowed; the message
    // gives the limit as 200000 and names the first line past it.
    for (size_t i = 0; i <= kMaxMeasuredPoints; ++i) text += std::to_string(i) + ",1,0\n";
    Spit(path, text);
    try {
        // ReadMeasuredImpedance throws a QuellonError rather than showing a box; FAIL runs only if
        // it returns.
        ReadMeasuredImpedance(path);
        FAIL() << "read";
    } catch (const QuellonError& e) {
        EXPECT_EQ(e.description, "More than 200000 points in line 200001");
    }
}

TEST(MeasuredImpedance, BandKeepsPositiveFrequenciesWithinItsLimits) {
    MeasuredImpedance m;
    m.freqHz = {0, 1, 2, 3, 4};
    m.re = m.im = {1, 1, 1, 1, 1};
    // Returns the indices of points whose frequency lies inside the inclusive limits; 0 Hz is left
    // out even when the lower limit is 0.
    EXPECT_EQ(PointsInBand(m, 0, 10), (std::vector<size_t>{1, 2, 3, 4}));
    EXPECT_EQ(PointsInBand(m, 2, 3), (std::vector<size_t>{2, 3}));
    // A band above every point gives no indices.
    EXPECT_TRUE(PointsInBand(m, 5, 6).empty());
}

}  // namespace
}  // namespace quellon::measure
