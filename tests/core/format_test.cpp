// Picture formats, the general conversion, the leading-blank form and entry parsing.
#include "util/format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>

namespace quellon {

// One row of the table: the value, the pattern and the exact text expected.
struct FormatCase {
    double value;
    const char* pattern;
    const char* expected;
};

TEST(Format, PictureTable) {
    // '0' places always show a digit, while '#' places show one only when needed; so 0 under "#"
    // prints nothing and under "###.##0" prints ".0". Carries widen the number, as in 999.96 to
    // "1000.0". Exponents take at least two digits: "E+" always signs them, "E-" only when
    // negative, and 9.999996 rounds to 10.00000 before it is normalized to "1.00000E+01". The
    // second section of a pattern formats negatives without their minus sign, the third formats
    // zero, ',' groups thousands and '%' multiplies by 100.
    const FormatCase cases[] = {
        // required digits, half away from zero on the decimal value
        {3.14159, "0.000", "3.142"},
        {2.675, "0.00", "2.68"},
        {-2.675, "0.00", "-2.68"},
        {0.125, "0.00", "0.13"},
        {0.5, "0", "1"},
        {-0.5, "0", "-1"},
        {1.5, "0", "2"},
        {2.5, "0", "3"},
        {-20.0, "0", "-20"},
        {0.0, "0.000", "0.000"},
        {-0.0001, "0.000", "0.000"},  // no minus sign on a rounded zero
        {12345.678, "0.0", "12345.7"},
        {999.96, "0.0", "1000.0"},
        // optional integer digits
        {5.1234, "#0.000", "5.123"},
        {0.25, "#0.00", "0.25"},
        {1234.5, "#0.0000", "1234.5000"},
        {0.5, "###.##0", ".5"},
        {12.3456, "###.##0", "12.346"},
        {0.0, "###.##0", ".0"},
        {7.0, "###0", "7"},
        {0.0, "###0", "0"},
        {7.0, "#", "7"},
        {0.0, "#", ""},
        {1234.567, "###0.00", "1234.57"},
        // one to three decimals
        {1.0, "##0.##0", "1.0"},
        {1.5, "##0.##0", "1.5"},
        {1.25, "##0.##0", "1.25"},
        {1.23456, "##0.##0", "1.235"},
        {-0.1, "##0.##0", "-0.1"},
        {1000.0, "##0.##0", "1000.0"},
        {2.0, "##0.##", "2"},
        {2.1, "##0.##", "2.1"},
        // optional decimals: the point goes when no decimal is shown
        {3.0, "0.####", "3"},
        {3.25, "0.####", "3.25"},
        {0.123456, "0.####", "0.1235"},
        {5.0, "0.#### ", "5 "},
        // literal text
        {1.5, "#0.000 MRayls", "1.500 MRayls"},
        {-1.5, "#0.000 MRayls", "-1.500 MRayls"},
        {2.0, "0.000 ", "2.000 "},
        {2.0, "0.0  ", "2.0  "},
        {5.0, "##0.##0 ", "5.0 "},
        {3.0, "\\x0", "x3"},
        {3.0, "\"Fd=\"0.0", "Fd=3.0"},
        // exponent forms
        {1234.5, "0.00000E+00", "1.23450E+03"},
        {0.00012345, "0.00000E+00", "1.23450E-04"},
        {-0.00012345, "0.00000E+00", "-1.23450E-04"},
        {0.0, "0.00000E+00", "0.00000E+00"},
        {9.999996, "0.00000E+00", "1.00000E+01"},
        {1e100, "0.000E+00", "1.000E+100"},
        {1.5e-7, "0.000E+00", "1.500E-07"},
        {1234.5, "0.00E-00", "1.23E03"},
        {0.0123, "0.00E-00", "1.23E-02"},
        {1.0, "0.000E+00", "1.000E+00"},
        // sections, grouping, percent
        {-3.0, "0.0;(0.0)", "(3.0)"},
        {0.0, "0.0;(0.0);\"zero\"", "zero"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {123.0, "#,##0", "123"},
        {0.256, "0.0%", "25.6%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.value, c.pattern), c.expected) << c.value << " with \"" << c.pattern << "\"";
}

// An empty pattern gives the same text as GeneralNumber.
TEST(Format, EmptyPatternIsGeneral) { EXPECT_EQ(Format(2.5, ""), "2.5"); }

// A value that is not a number must never read like one: every text form shows it by name.
TEST(Format, NonFiniteValuesAreShownByName) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        const char* text;
        const char* leadingBlank;
    } cases[] = {{nan, "NaN", " NaN"}, {inf, "Inf", " Inf"}, {-inf, "-Inf", "-Inf"}};
    for (const auto& c : cases) {
        for (const char* pattern :
             {"", "0.00", "##0.##0", "0.00000E+00", "#0.000 MRayls", "0.0;(0.0);\"zero\"", "0%"})
            EXPECT_EQ(Format(c.value, pattern), c.text) << "\"" << pattern << "\"";
        EXPECT_EQ(GeneralNumber(c.value), c.text);
        EXPECT_EQ(GeneralSingle(static_cast<float>(c.value)), c.text);
        // LeadingBlank puts a blank where a sign would go, so NaN and Inf get one and -Inf does
        // not.
        EXPECT_EQ(LeadingBlank(c.value), c.leadingBlank);
        char buf[kGeneralCharsMax];
        for (GeneralKind k : {GeneralKind::Display15, GeneralKind::DisplaySingle, GeneralKind::FileDouble,
                              GeneralKind::FileSingle})
            EXPECT_EQ(std::string(buf, GeneralChars(buf, c.value, k)), c.text);
    }
    // A double beyond the single range, shown as a single-precision value.
    char buf[kGeneralCharsMax];
    // -1e300 is beyond the float range, so the single-precision form shows -Inf.
    EXPECT_EQ(std::string(buf, GeneralChars(buf, -1e300, GeneralKind::DisplaySingle)), "-Inf");
    // The separator of the user's locale does not touch the names.
    SetDisplayDecimalSeparator(',');
    EXPECT_EQ(Format(nan, "0.00"), "NaN");
    SetDisplayDecimalSeparator('.');
}

// With ',' as the decimal sign, '.' becomes the thousands separator. SafeVal still takes either
// character as the decimal point.
TEST(Format, DisplaySeparatorFollowsTheUserLocale) {
    SetDisplayDecimalSeparator(',');
    EXPECT_EQ(Format(1.5, "0.00"), "1,50");
    EXPECT_EQ(Format(1234.5, "#,##0.0"), "1.234,5");
    EXPECT_EQ(GeneralNumber(0.25), "0,25");
    EXPECT_DOUBLE_EQ(SafeVal("0,25"), 0.25);
    EXPECT_DOUBLE_EQ(SafeVal("0.25"), 0.25);
    SetDisplayDecimalSeparator('.');
    EXPECT_EQ(Format(1.5, "0.00"), "1.50");
}

// Up to 15 significant digits are shown. E notation starts at 1e15 and below 0.0001, with at least
// two exponent digits, so 0.0001 stays plain and 0.00001 becomes "1E-05".
TEST(Format, GeneralNumberTable) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {3.0, "3"},
        {-3.0, "-3"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {0.1 + 0.2, "0.3"},  // 15 significant digits
        {1.0 / 3.0, "0.333333333333333"},
        {2e6, "2000000"},
        {25000000.0, "25000000"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {2.5e20, "2.5E+20"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {1e-6, "1E-06"},
        {-1.5e-10, "-1.5E-10"},
        {1e-300, "1E-300"},
        {8.85e-12, "8.85E-12"},
    };
    for (auto [v, s] : cases) EXPECT_EQ(GeneralNumber(v), s) << v;
}

// Single precision keeps seven significant digits: 1234567 stays plain, while 25000000 needs eight
// and goes to E form, and 3.3333333f shows as "3.333333".
TEST(Format, GeneralSingleAndLeadingBlank) {
    EXPECT_EQ(GeneralSingle(2.5e7f), "2.5E+07");
    EXPECT_EQ(GeneralSingle(1234567.0f), "1234567");
    EXPECT_EQ(GeneralSingle(0.1f), "0.1");
    EXPECT_EQ(GeneralSingle(3.3333333f), "3.333333");
    EXPECT_EQ(LeadingBlank(3), " 3");
    EXPECT_EQ(LeadingBlank(-3), "-3");
    EXPECT_EQ(LeadingBlank(0), " 0");
    EXPECT_EQ(LeadingBlank(1.25), " 1.25");
}

// FileDouble writes enough digits for from_chars to give back the identical double, from the
// smallest denormal to the largest finite value. It always uses a capital E.
TEST(Format, FileKindsRoundTrip) {
    const double values[] = {1.0 / 3.0,
                             0.1,
                             1e-6,
                             2.5e7,
                             6.02214076e23,
                             -4.9e-324,
                             1.7976931348623157e308,
                             123456.789012345678,
                             0.30000000000000004};
    for (double v : values) {
        char buf[kGeneralCharsMax];
        char* end = GeneralChars(buf, v, GeneralKind::FileDouble);
        std::string s(buf, end);
        double back = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), back);
        EXPECT_EQ(r.ptr, s.data() + s.size()) << s;
        EXPECT_EQ(back, v) << s;
        EXPECT_EQ(s.find('e'), std::string::npos) << s;
    }
    char buf[kGeneralCharsMax];
    EXPECT_EQ(std::string(buf, GeneralChars(buf, 1e-6, GeneralKind::FileDouble)), "1E-06");
    // The same 2.5e7 needs E form as a single but not as a double, which prints all eight digits.
    EXPECT_EQ(std::string(buf, GeneralChars(buf, 2.5e7, GeneralKind::FileSingle)), "2.5E+07");
    EXPECT_EQ(std::string(buf, GeneralChars(buf, 2.5e7, GeneralKind::FileDouble)), "25000000");
    EXPECT_EQ(std::string(buf, GeneralChars(buf, 0.1f, GeneralKind::FileSingle)), "0.1");
    EXPECT_EQ(std::string(buf, GeneralChars(buf, 1.0 / 3.0, GeneralKind::FileDouble)), "0.3333333333333333");
}

// Anything that is not wholly a number after trimming blanks gives 0. That covers trailing text, a
// lone sign, point or exponent letter, overflow, inf, nan, hex, two points and an inner blank. 'D'
// works as an exponent letter like 'E', so "2D2" is 200.
TEST(SafeVal, Table) {
    const std::pair<const char*, double> cases[] = {
        {"", 0.0},           {"   ", 0.0},   {"abc", 0.0},  {"12abc", 0.0}, {"1.5", 1.5}, {" 1.5 ", 1.5},
        {"-2", -2.0},        {"+2", 2.0},    {".5", 0.5},   {"-.5", -0.5},  {"5.", 5.0},  {"1e3", 1000.0},
        {"1.5E-06", 1.5e-6}, {"2D2", 200.0}, {"1e", 0.0},   {"-", 0.0},     {".", 0.0},   {"1e999", 0.0},
        {"inf", 0.0},        {"nan", 0.0},   {"0x10", 0.0}, {"1.2.3", 0.0}, {"1 2", 0.0}, {"0", 0.0},
    };
    for (auto [t, v] : cases) EXPECT_DOUBLE_EQ(SafeVal(t), v) << '"' << t << '"';
    // Ten thousand nines overflow the double range and give 0, like "1e999".
    EXPECT_EQ(SafeVal(std::string(10000, '9')), 0.0);
}

}  // namespace quellon
