// The materials databases' rules without a database: system tables, quoting, the two copy rules
// (with the acoustic limits), the registration decision and the CSV form.
#include <gtest/gtest.h>

#include <cmath>

#include "materials/material_rules.h"
#include "util/error.h"

namespace quellon::materials {
namespace {

// The cases expect names beginning with "MSys" or "sqlite_" to count as system tables, "MSys" on
// its own included, while any change of letter case in either prefix and the empty name do not
// count.
TEST(MaterialRules, SystemTablesAreThoseOfTheDatabaseOnlyComparedCaseSensitively) {
    struct Case {
        const char* name;
        bool system;
    } cases[] = {{"MSysObjects", true},
                 {"MSys", true},
                 {"msysObjects", false},
                 {"MSYSx", false},
                 {"sqlite_sequence", true},
                 {"sqlite_stat1", true},
                 {"SQLite_x", false},
                 {"PZT ceramics", false},
                 {"", false}};
    // The name is streamed with each check so a failure shows which case broke.
    for (const Case& c : cases) EXPECT_EQ(IsSystemTable(c.name), c.system) << c.name;
}

// Quoting wraps the name in double quotes and doubles every quote inside it. In the second case a
// "b" becomes a ""b"", so the semicolon and the rest stay inside one identifier.
TEST(MaterialRules, IdentifiersAreQuotedWithEmbeddedQuotesDoubled) {
    EXPECT_EQ(QuoteIdentifier("PZT"), "\"PZT\"");
    EXPECT_EQ(QuoteIdentifier("a \"b\"; DROP TABLE x"), "\"a \"\"b\"\"; DROP TABLE x\"");
    EXPECT_EQ(QuoteIdentifier(""), "\"\"");
}

// Builds a Row from a brace list of cells; a cell is a string literal or std::nullopt for NULL.
Row R(std::initializer_list<Cell> cells) { return Row(cells); }

// Column order is name, longitudinal velocity, shear velocity, density, dielectric constant,
// coupling, tanDe, tanDm, vendor and data source. " 1650 " shows that blanks around a number are
// accepted.
TEST(MaterialRules, PiezoRowCopiesEveryColumnInOrder) {
    PiezoMaterial m;
    CopyPiezoRow(R({"PZT-5A", "4355", " 1650 ", "7750", "830", "0.486", "0.02", "0.013", "generic", "book"}),
                 m);
    EXPECT_EQ(m.Name, "PZT-5A");
    EXPECT_EQ(m.LongVel, 4355);
    EXPECT_EQ(m.ShearVel, 1650);
    EXPECT_EQ(m.Density, 7750);
    EXPECT_EQ(m.DielConst, 830);
    EXPECT_EQ(m.Coupling, 0.486);
    EXPECT_EQ(m.TanDe, 0.02);
    EXPECT_EQ(m.TanDm, 0.013);
    EXPECT_EQ(m.Vendor, "generic");
    EXPECT_EQ(m.DataSource, "book");
}

// Text, NULL or a missing column where a number is due: 13 "Type mismatch", the fields before it
// written, the rest untouched.
TEST(MaterialRules, PiezoRowStopsAtTheFirstColumnThatIsNotANumber) {
    // The three doubles are what the velocity and density fields must hold after the failure, with
    // -1 meaning never written.
    struct Case {
        Row row;
        double longVel, shearVel, density;
    } cases[] = {
        {R({"A", "abc", "1", "2", "3", "0.1", "0", "0", "v", "s"}), -1, -1, -1},
        {R({"A", "4000", "", "2", "3", "0.1", "0", "0", "v", "s"}), 4000, -1, -1},
        {R({"A", "4000", "1700", std::nullopt, "3", "0.1", "0", "0", "v", "s"}), 4000, 1700, -1},
        {R({"A", "4000", "1700", "1e999"}), 4000, 1700, -1},
        {R({"A", "4000", "1700", "7000"}), 4000, 1700, 7000},  // the row ends before the dielectric constant
        {R({"A", "4000", "1700", "7000", "12,5"}), 4000, 1700, 7000},
    };
    for (const Case& c : cases) {
        PiezoMaterial m;
        // -1 is a sentinel that no parsed column produces here, so any field still at -1 was left
        // untouched; Vendor "old" shows the same for the text columns after the numbers.
        m.LongVel = m.ShearVel = m.Density = m.DielConst = -1;
        m.Vendor = "old";
        try {
            CopyPiezoRow(c.row, m);
            // Every case has a bad or missing numeric column, so returning without an exception is
            // itself a failure.
            ADD_FAILURE() << "no error";
        } catch (const QuellonError& e) {
            EXPECT_EQ(e.number, kErrTypeMismatch);
        }
        // The name is copied before the first number, so it is written even when the first numeric
        // column is the one that fails.
        EXPECT_EQ(m.Name, "A");
        EXPECT_EQ(m.LongVel, c.longVel);
        EXPECT_EQ(m.ShearVel, c.shearVel);
        EXPECT_EQ(m.Density, c.density);
        EXPECT_EQ(m.DielConst, -1);
        EXPECT_EQ(m.Vendor, "old");
    }
}

TEST(MaterialRules, AcousticRowIsCopiedWithinTheVelocityAndDensityLimits) {
    // The cases expect a longitudinal velocity of at least 1, a shear velocity from 0 up to vl /
    // sqrt 2, and a density of at least 1e-6. For example "3000", "2500" keeps 3000 and lowers the
    // shear velocity to 3000 / 1.41421 ≈ 2121.32, and "-3", "-1", "-5" gives 1, 0 and 1e-6.
    const double r2 = std::sqrt(2.0);
    struct Case {
        const char *vl, *vs, *rho;
        double longVel, shearVel, density;
    } cases[] = {
        {"2500", "1100", "1140", 2500, 1100, 1140},
        {"0", "5000", "0", 1, 1 / r2, 1e-6},  // the limits of each column
        {"-3", "-1", "-5", 1, 0, 1e-6},
        {"3000", "2121.3203435596424", "1", 3000, 2121.3203435596424, 1},  // vs = vl / sqrt 2 kept
        {"3000", "2500", "1000", 3000, 3000 / r2, 1000},                   // above vl / sqrt 2
        {"0.5", "0", "1e-7", 1, 0, 1e-6},
    };
    for (const Case& c : cases) {
        AcousticMaterial m;
        // All eleven columns are given so that only the three limited values can differ from the
        // expectations.
        CopyAcousticRow(R({"M", c.vl, c.vs, c.rho, "3", "5", "1", "v", "f", "c", "s"}), m);
        EXPECT_DOUBLE_EQ(m.LongVel, c.longVel) << c.vl;
        EXPECT_DOUBLE_EQ(m.ShearVel, c.shearVel) << c.vs;
        EXPECT_DOUBLE_EQ(m.Density, c.density) << c.rho;
    }
    // Parsing the decimal text of vl / sqrt 2 may land a hair above the cap. EXPECT_DOUBLE_EQ
    // would allow that, so this check demands the stored value never exceeds it. The four-column
    // row also shows that an acoustic row, unlike a piezo row, may end after the density.
    AcousticMaterial exact;
    const std::string half = "2121.3203435596424";
    CopyAcousticRow(R({"M", "3000", half.c_str(), "1"}), exact);
    EXPECT_LE(exact.ShearVel, 3000 / r2);
}

TEST(MaterialRules, AcousticLossColumnsAreCopiedOnlyWhenNotEmptyAndTextsMayBeMissing) {
    AcousticMaterial m;
    m.Loss = 7;
    m.LossFreq = 8;
    m.LossExp = 9;
    m.Comments = "old";
    // The loss column is NULL and the loss frequency is blank, so both keep 7 and 8; only the loss
    // exponent "2" is copied. The missing text columns overwrite even the old comment with an
    // empty string.
    CopyAcousticRow(R({"Air", "343", "0", "1.204", std::nullopt, " ", "2"}), m);
    EXPECT_EQ(m.Loss, 7);
    EXPECT_EQ(m.LossFreq, 8);
    EXPECT_EQ(m.LossExp, 2);
    EXPECT_EQ(m.Vendor, "");
    EXPECT_EQ(m.Comments, "");
    EXPECT_EQ(m.DataSource, "");

    AcousticMaterial bad;
    bad.Loss = 5;
    // "lots" in the loss column throws after the density is stored; the loss and later fields are
    // not touched.
    EXPECT_THROW(CopyAcousticRow(R({"X", "100", "0", "1", "lots", "1", "1", "v"}), bad), QuellonError);
    EXPECT_EQ(bad.Density, 1);  // written before the failing column
    EXPECT_EQ(bad.Loss, 5);
    EXPECT_EQ(bad.Vendor, "");
    try {
        // 1e300 is a valid double but too large for single precision, so it reports an overflow
        // rather than a type mismatch.
        CopyAcousticRow(R({"X", "100", "0", "1", "1e300"}), bad);
        ADD_FAILURE() << "a loss beyond single precision is an overflow";
    } catch (const QuellonError& e) {
        EXPECT_EQ(e.number, kErrOverflow);
    }
}

// The first argument says whether the item is already registered. Add acts only when it is not,
// Remove only when it is, and any other action code such as 2 never acts.
TEST(MaterialRules, RegistrationActsOnlyToAddWhatIsMissingOrRemoveWhatIsThere) {
    EXPECT_TRUE(RegistrationActs(false, kRegisterAdd));
    EXPECT_FALSE(RegistrationActs(true, kRegisterAdd));
    EXPECT_TRUE(RegistrationActs(true, kRegisterRemove));
    EXPECT_FALSE(RegistrationActs(false, kRegisterRemove));
    EXPECT_FALSE(RegistrationActs(false, 2));
    EXPECT_FALSE(RegistrationActs(true, 2));
}

TEST(MaterialRules, CsvRoundTripsQuotesCommasAndLineBreaks) {
    const std::vector<std::string> fields{"a,b", "say \"hi\"", "two\nlines", "", " padded ", "plain"};
    const std::string line = CsvLine(fields);
    // CsvLine must end its line with a break, or "plain" and "x" would merge into one field. The
    // trailing empty line yields no row.
    auto rows = ParseCsv(line + "x,y\n\n");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], fields);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"x", "y"}));
    // A CRLF also ends a line, and a last line without a break is still a row.
    EXPECT_EQ(ParseCsv("a,b\r\nc,d"), (std::vector<std::vector<std::string>>{{"a", "b"}, {"c", "d"}}));
    EXPECT_TRUE(ParseCsv("").empty());
    // A quoted field that never closes is an error, not a field running to the end of the input.
    EXPECT_THROW(ParseCsv("a,\"open\nb"), QuellonError);
}

TEST(MaterialRules, ImportRowsAreCheckedForCountNameAndNumbers) {
    struct Case {
        std::vector<std::string> row;
        bool piezo;
        bool ok;
    } cases[] = {
        {{"PZT", "4000", "1700", "7000", "800", "0.5", "0.02", "0.01", "v", "s"}, true, true},
        {{"PZT", "4000", "1700", "7000", "800", "0.5", "0.02", "x", "v", "s"}, true, false},
        {{"", "4000", "1700", "7000", "800", "0.5", "0.02", "0.01", "v", "s"}, true, false},
        {{"PZT", "4000"}, true, false},
        {{"Air", "343", "0", "1.2", "", "", "", "v", "f", "c", "s"}, false, true},
        {{"Air", "343", "", "1.2", "", "", "", "v", "f", "c", "s"}, false, false},
        {{"Air", "343", "0", "1.2", "much", "", "", "v", "f", "c", "s"}, false, false},
    };
    // An empty result means the row is accepted; piezo rows need 10 columns and acoustic rows 11.
    // In an acoustic row the loss columns may be empty but the shear velocity may not.
    for (const Case& c : cases)
        EXPECT_EQ(CheckImportRow(c.row, c.piezo, c.piezo ? 10 : 11).empty(), c.ok)
            << c.row[0] << " " << c.row.size();
}

}  // namespace
}  // namespace quellon::materials
