// The list-output writer and the list-input reader.
#include "util/list_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include "util/error.h"

namespace quellon {
namespace {

// Runs f and returns the number of the QuellonError it throws, or 0 when f returns normally, so
// each error case can be checked as a plain int. Any other exception type passes on out of the
// test.
int ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const QuellonError& e) {
        return e.number;
    }
    return 0;
}

TEST(ListWriter, ItemsAndLines) {
    std::string out;
    ListWriter w(out);
    // Items are joined by commas and each line ends in CRLF. The text item is quoted and its own
    // double quotes become single ones, giving "a, 'b'". Flag -1 is written as #TRUE# and 0 as
    // #FALSE#.
    w.Text("a, \"b\"");
    w.Flag(-1);
    w.Flag(0);
    w.Int(-32768);
    w.Int(2147483647);
    w.EndLine();
    // An empty text still writes its pair of quotes, so the line is not blank.
    w.Text("");
    w.EndLine();
    // The same value prints differently by width: the single 2.5e7f comes out as 2.5E+07, while
    // the double 2.5e7 on the next line is 25000000. 0.1f is written as 0.1, not its longer exact
    // decimal, and 4.0f as 4.
    w.Single(2.5e7f), w.Single(0.1f), w.Single(-1e-6f), w.Single(4.0f), w.EndLine();
    // Doubles keep fixed form for 123456789012345 and 0.0001 but switch to exponent form at 1E+15
    // and 1E-05. Negative zero is written as 0.
    w.Double(0.1), w.Double(1.0 / 3.0), w.Double(-1e-6), w.Double(2.5e7), w.Double(1e15),
        w.Double(123456789012345.0), w.Double(0.0001), w.Double(0.00001), w.Double(-0.0), w.EndLine();
    EXPECT_EQ(out,
              "\"a, 'b'\",#TRUE#,#FALSE#,-32768,2147483647\r\n"
              "\"\"\r\n"
              "2.5E+07,0.1,-1E-06,4\r\n"
              "0.1,0.3333333333333333,-1E-06,25000000,1E+15,123456789012345,0.0001,1E-05,0\r\n");
}

TEST(ListWriter, NonFiniteNumbersAreRefused) {
    std::string out;
    ListWriter w(out);
    // NaN and infinity each raise error 6, and nothing is appended to the output.
    EXPECT_EQ(ErrorOf([&] { w.Double(std::numeric_limits<double>::quiet_NaN()); }), 6);
    EXPECT_EQ(ErrorOf([&] { w.Single(std::numeric_limits<float>::infinity()); }), 6);
    EXPECT_EQ(out, "");
}

// Each line break becomes " / ", with CRLF counting as one break and a lone LF or CR as one each.
// Double quotes become single quotes.
TEST(ListWriter, SafeTexts) {
    EXPECT_EQ(ListSafeText("plain"), "plain");
    EXPECT_EQ(ListSafeText("say \"hi\""), "say 'hi'");
    EXPECT_EQ(ListSafeText("a\r\nb\nc\rd"), "a / b / c / d");
    EXPECT_EQ(ListSafeText("end\r\n"), "end / ");
}

TEST(ListReader, ItemForms) {
    // The input mixes CRLF, LF and bare CR line ends. Spaces around unquoted items are trimmed,
    // and a quoted item may hold a comma.
    ListReader r(
        " \"quoted, with comma\" , plain text ,#TRUE#,#FALSE#,-7\r\n"
        ".5,-.5,+2,1.5E+03,2e-3,1D2,  42  ,3.\n"
        "\"\",,\"tail\"junk,\"open\r\n"
        "2.5,-1.5,40000\r"
        "1e400,1e-400,7");
    EXPECT_EQ(r.Text(), "quoted, with comma");
    EXPECT_EQ(r.Text(), "plain text");
    EXPECT_EQ(r.ReadFlag(), -1);
    EXPECT_EQ(r.ReadFlag(), 0);
    EXPECT_EQ(r.Int16(), -7);
    // The forms read here are a leading dot (.5), an explicit plus sign (+2), E and e exponents, a
    // D exponent (1D2) and a trailing dot (3.).
    EXPECT_EQ(r.Double(), 0.5);
    EXPECT_EQ(r.Double(), -0.5);
    EXPECT_EQ(r.Double(), 2.0);
    EXPECT_EQ(r.Double(), 1500.0);
    EXPECT_EQ(r.Single(), 0.002f);
    EXPECT_EQ(r.Double(), 100.0);  // "D" exponent
    EXPECT_EQ(r.Int32(), 42);
    EXPECT_EQ(r.Double(), 3.0);
    // The third line holds, in order, a quoted empty text, an empty item, "tail" followed by junk
    // that is dropped, and an unclosed quote.
    EXPECT_EQ(r.Text(), "");
    EXPECT_EQ(r.Double(), 0.0);  // an empty item reads as 0
    EXPECT_EQ(r.Text(), "tail");
    EXPECT_EQ(r.Text(), "open");  // a missing closing quote ends at the line end
    // 2.5 reads as 2 and -1.5 as -2. 40000 is beyond 16 bits and raises 6, and so does 1e400 as a
    // double. Each failed read still moves past its item, so the next read takes 1e-400.
    EXPECT_EQ(r.Int16(), 2);      // rounded half to even
    EXPECT_EQ(r.Int16(), -2);
    EXPECT_EQ(ErrorOf([&] { r.Int16(); }), 6);
    EXPECT_EQ(ErrorOf([&] { r.Double(); }), 6);
    EXPECT_EQ(r.Double(), 0.0);  // underflow reads as 0
    EXPECT_EQ(r.Int16(), 7);
    // After the last item a further Text raises error 62 (input past end).
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(ErrorOf([&] { r.Text(); }), 62);
}

TEST(ListReader, WrongItemsRaiseTheirRunTimeErrors) {
    // Malformed numbers raise 13: words, a second dot, hex, a bare exponent, doubled signs and two
    // numbers in one item. "\"5\"x" reads without error because the junk after a closing quote is
    // dropped. An empty or blank input raises 62, and an exponent too large raises 6.
    const std::pair<const char*, int> cases[] = {
        {"abc", 13}, {"1.2.3", 13}, {"0x10", 13},  {"inf", 13}, {"nan", 13}, {"1e", 13},  {"--1", 13},
        {"+-1", 13}, {"\"5\"x", 0}, {"#TRUE", 13}, {"1 2", 13}, {"", 62},    {"   ", 62}, {"1e99999", 6},
    };
    for (auto [text, err] : cases) {
        ListReader r(text);
        EXPECT_EQ(ErrorOf([&] { r.Double(); }), err) << '"' << text << '"';
    }
    // 99999 is beyond Int16, and 2147483648 is one past the largest Int32; both raise 6.
    ListReader big("99999");
    EXPECT_EQ(ErrorOf([&] { big.Int16(); }), 6);
    ListReader big32("2147483648");
    EXPECT_EQ(ErrorOf([&] { big32.Int32(); }), 6);
    ListReader f("maybe");
    EXPECT_EQ(ErrorOf([&] { f.ReadFlag(); }), 13);
    // ReadFlag also takes numbers: a nonzero 5 reads as -1 (true) and 0 as 0.
    ListReader numericFlag("5,0");
    EXPECT_EQ(numericFlag.ReadFlag(), -1);
    EXPECT_EQ(numericFlag.ReadFlag(), 0);
}

TEST(ListReader, NeverReadsPastTheBuffer) {
    // The view ends inside a longer text: the digits beyond it must not be read.
    const std::string backing = "12345,\"abcdef\"";
    // The view holds only "123", so the read gives 123 and the next read raises 62, even though
    // "45" follows in the backing string.
    ListReader r(std::string_view(backing).substr(0, 3));
    EXPECT_EQ(r.Double(), 123.0);
    EXPECT_EQ(ErrorOf([&] { r.Double(); }), 62);
    ListReader q(std::string_view(backing).substr(6, 4));  // "\"abc" without its closing quote
    EXPECT_EQ(q.Text(), "abc");
    EXPECT_TRUE(q.AtEnd());
}

// The fixed seed 7 gives the same draws on each run. The doubles are raw 64-bit patterns, so
// extreme and subnormal values are included. The singles are scaled by powers of two from 2^-60 to
// 2^59. Both must read back bit for bit.
TEST(ListIo, NumbersRoundTripExactly) {
    std::mt19937_64 rng(7);
    std::string out;
    ListWriter w(out);
    std::vector<double> doubles;
    std::vector<float> singles;
    for (int i = 0; i < 5000; ++i) {
        uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Non-finite patterns are skipped because the writer refuses them. The float for that draw
        // is skipped too, which keeps the two vectors and the written lines aligned.
        if (!std::isfinite(d)) continue;
        doubles.push_back(d);
        float f =
            static_cast<float>(std::ldexp(static_cast<double>(rng() % 1000000) / 7.0, int(rng() % 120) - 60));
        singles.push_back(f);
        w.Double(d), w.Single(f), w.EndLine();
    }
    ListReader r(out);
    for (size_t i = 0; i < doubles.size(); ++i) {
        ASSERT_EQ(r.Double(), doubles[i]) << i;
        ASSERT_EQ(r.Single(), singles[i]) << i;
    }
    EXPECT_TRUE(r.AtEnd());
}

}  // namespace
}  // namespace quellon
