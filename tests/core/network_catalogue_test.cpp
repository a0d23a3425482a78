// The network element catalogue: what the element dialog stores for typed values of every kind,
// and how reports and the network editor's list describe the stored element.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "network/descriptions.h"
#include "network/element_catalogue.h"
#include "network/element_table.h"

namespace quellon::network {
namespace {

// One kind typed in display units, the six stored columns expected after StoreElement, and the two
// expected descriptions of the row.
struct KindCase {
    int kind;
    std::array<double, 4> typed;  // display units, as typed into the value boxes
    ElNetRow stored;              // columns 0..5 after OK
    const char* report;           // GetElNetString of row 3
    const char* listItem;         // the editor's item of row 3
};

// Each kind entered with typical values (and the edge cases of the storage rules) and then described.
const KindCase kKindCases[] = {
    {1, {50}, {1, 50}, "3. Series R 50 Ohms", "3. Series R 50 Ohms"},
    {1, {-50}, {1, 50}, "3. Series R 50 Ohms", "3. Series R 50 Ohms"},
    {2, {0}, {2, 1E-06}, "3. Shunt R 1E-06 Ohms", "3. Shunt R 1E-06 Ohms"},
    {3, {0}, {3, 1E-12}, "3. Series L 1E-06 uH", "3. Series L 1E-06 uH"},
    {3, {5.6}, {3, 5.6 * 1E-06}, "3. Series L 5.6 uH", "3. Series L 5.6 uH"},
    {4, {-2.2}, {4, 2.2 * 1E-06}, "3. Shunt L 2.2 uH", "3. Shunt L 2.2 uH"},
    {5, {100}, {5, 100 * 1E-12}, "3. Series C 100 pF", "3. Series C 100 pF"},
    {6, {0}, {6, 1E-14}, "3. Shunt C 0.01 pF", "3. Shunt C 0.01 pF"},
    {7, {50, 1.5, 12.5, 10}, {7, 50, 1.5, 12.5, 10}, "3. Coaxial cable 50 Ohms 1.5 m 12.5 dB/km at 10 MHz",
     "3. Coaxial cable 50 Ohms 1.5 m 12.5 dB/km at 10 MHz"},
    {7, {0, -2, 12, 0}, {7, 0.01, 2, 12, 1}, "3. Coaxial cable 0.01 Ohms 2 m 12. dB/km at 1 MHz",
     "3. Coaxial cable 0.01 Ohms 2 m 12. dB/km at 1 MHz"},
    {7, {75, 0, 3.14159, 1}, {7, 75, 0, 3.14159, 1}, "3. Coaxial cable 75 Ohms 0 m 3.14 dB/km at 1 MHz",
     "3. Coaxial cable 75 Ohms 0 m 3.14 dB/km at 1 MHz"},
    {8, {-2, 1}, {8, -2, 1}, "3. Xfmr -2:1 turns", "3. Xfmr -2:1 turns"},
    {8, {0, 0}, {8, 0.001, 0.001}, "3. Xfmr 0.001:0.001 turns", "3. Xfmr 0.001:0.001 turns"},
    {9, {1, 1000, 100, 20}, {9, 1E-06, 1000, 100E-06, 20E-12},
     "3. Xfmr Lse 1 uH R 1000 Ohms Lsh 100 uH C 20 pF", "3. Xfmr Lse 1 uH R 1000 Ohms Lsh 100 uH C 20 pF"},
    {9, {0, 0, 0, 0}, {9, 1E-12, 1, 1E-12, 1E-14}, "3. Xfmr Lse 1E-06 uH R 1 Ohms Lsh 1E-06 uH C 0.01 pF",
     "3. Xfmr Lse 1E-06 uH R 1 Ohms Lsh 1E-06 uH C 0.01 pF"},
    {10, {10, 2, 300}, {10, 10, 2E-06, 300E-12}, "3. Series A R 10 Ohms L 2 uH Ca 300 pF",
     "3. Series A R 10 Ohms L 2 uH Ca 300 pF"},
    {11, {0, 0, 0}, {11, 1E-06, 1E-12, 1E-14}, "3. Series B R 1E-06 Ohms L 1E-06 uH Ca 0.01 pF",
     "3. Series B R 1E-06 Ohms L 1E-06 uH Ca 0.01 pF"},
    {12, {10, 2, 300}, {12, 10, 2E-06, 300E-12}, "3. Series C R 10 Ohms L 2 uH Ca 300 pF",
     "3. Series C R 10 Ohms L 2 uH Ca 300 pF"},
    {13, {10, 2, 300, 47}, {13, 10, 2E-06, 300E-12, 47E-12}, "3. Series E R 10 Ohms L 2 uH Ca 300 pF Cb 47 pF",
     "3. Series E R 10 Ohms L 2 uH Ca 300 pF Cb 47 pF"},
    {14, {10, 2, 300}, {14, 10, 2E-06, 300E-12}, "3. Shunt B R 10 Ohms L 2 uH Ca 300 pF",
     "3. Shunt B R 10 Ohms L 2 uH Ca 300 pF"},
    {15, {10, 2, 300}, {15, 10, 2E-06, 300E-12}, "3. Shunt C R 10 Ohms L 2 uH Ca 300 pF",
     "3. Shunt C R 10 Ohms L 2 uH Ca 300 pF"},
    {16, {10, 2, 300}, {16, 10, 2E-06, 300E-12}, "3. Shunt D R 10 Ohms L 2 uH Ca 300 pF",
     "3. Shunt D R 10 Ohms L 2 uH Ca 300 pF"},
    {17, {2.7}, {17, 1, 2}, "3. Piezo 2 layers", "3. Piezo layers 2"},
    {17, {-0.5}, {17, 1, 1}, "3. Piezo 1 layers", "3. Piezo layers 1"},
};

// Rows 1 and 2 hold a series R, so the row under test is row 3 and list item 2. Rules the cases
// fix: display units are scaled (uH * 1E-06, pF * 1E-12); typed negatives are stored as their
// magnitude, but transformer turns keep their sign; zero is raised to a floor per quantity: 1E-06
// ohm, 1E-12 H, 1E-14 F, 0.01 ohm cable impedance, 1 MHz loss frequency, 0.001 turns and 1 ohm
// transformer R. A cable length of 0 stays 0.
TEST(NetworkCatalogue, EachKindIsStoredAndDescribed) {
    for (const auto& c : kKindCases) {
        SCOPED_TRACE(c.report);
        ElNetTable t{};
        for (int r = 1; r <= 2; ++r) StoreElement(t[r], kNetSeriesR, {1});
        // Piezo layers store 1 in column 1 and the count in column 2: 2.7 is cut to 2, and -0.5
        // becomes 1.
        StoreElement(t[3], c.kind, c.typed);
        // The tolerance is relative to the expected value, so expected zeros must match exactly.
        for (int col = 0; col < kNetCols; ++col) EXPECT_NEAR(t[3][col], c.stored[col], 1e-15 * std::fabs(c.stored[col]));
        EXPECT_EQ(GetElNetString(t, 3), c.report);
        // Four items: rows 1 to 3 and the closing " ".
        const auto items = ElNetListItems(t);
        ASSERT_EQ(items.size(), 4u);
        EXPECT_EQ(items[2], c.listItem);
        EXPECT_EQ(items[3], " ");
    }
}

// The dialog caption, and the label and unit of each value box in box order, for every kind code.
TEST(NetworkCatalogue, FieldsOfEachKind) {
    struct Fields {
        int kind;
        const char* caption;
        std::vector<std::pair<std::string, std::string>> fields;  // label, unit
    };
    // This field list is shared by the circuit kinds; kind 13 adds Cb.
    const std::vector<std::pair<std::string, std::string>> circuit = {
        {"Resistor R", "Ohms"}, {"Inductor L", "uH"}, {"Capacitor Ca", "pF"}};
    auto withCb = circuit;
    withCb.push_back({"Capacitor Cb", "pF"});
    const Fields cases[] = {
        {0, "Blank", {}},
        {1, "Series R", {{"Series resistor", "Ohms"}}},
        {2, "Shunt R", {{"Shunt resistor", "Ohms"}}},
        {3, "Series L", {{"Series inductor", "uH"}}},
        {4, "Shunt L", {{"Shunt inductor", "uH"}}},
        {5, "Series C", {{"Series capacitor", "pF"}}},
        {6, "Shunt C", {{"Shunt capacitor", "pF"}}},
        {7,
         "Coaxial cable",
         {{"Cable impedance", "Ohms"}, {"Length", "Meters"}, {"Attenuation", "dB/kilometer"}, {" Loss frequency", "MHz"}}},
        {8, "Ideal transformer", {{"Primary winding", "Turns"}, {"Secondary winding", "Turns"}}},
        {9,
         "Non-ideal transformer",
         {{"Series inductor L (1 of 2)", "uH"},
          {"Shunt resistor R", "Ohms"},
          {"Shunt inductor L", "uH"},
          {"Shunt capacitor C", "pF"}}},
        {10, "Series Circuit A", circuit},
        {11, "Series Circuit B", circuit},
        {12, "Series Circuit C", circuit},
        {13, "Series Circuit E", withCb},
        {14, "Shunt Circuit B", circuit},
        {15, "Shunt Circuit C", circuit},
        {16, "Shunt Circuit D", circuit},
        {17, "Multiple Identical Piezoelectric Layers", {{"Piezoelectric material", "Layers"}}},
    };
    // Kinds 0 to 17 all have catalogue entries, including Blank, which has no fields.
    for (const auto& c : cases) {
        const ElKind* k = FindKind(c.kind);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->code, c.kind);
        EXPECT_STREQ(k->caption, c.caption);
        ASSERT_EQ(k->fieldCount, static_cast<int>(c.fields.size())) << c.caption;
        for (size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(k->fields[i].label, c.fields[i].first);
            EXPECT_EQ(k->fields[i].unit, c.fields[i].second);
        }
    }
    // Codes outside 0..17 are not in the catalogue.
    EXPECT_EQ(FindKind(18), nullptr);
    EXPECT_EQ(FindKind(-1), nullptr);
}

// Stored values shown again in the value boxes, in display units.
TEST(NetworkCatalogue, ShownValuesConvertBack) {
    struct Case {
        ElNetRow row;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {{3, 5.6E-06}, {"5.6"}},
        {{5, 1E-10}, {"100"}},
        {{7, 50, 1.5, 12.5, 10}, {"50", "1.5", "12.5", "10"}},
        {{9, 1E-06, 1000, 1E-04, 2E-11}, {"1", "1000", "100", "20"}},
        {{13, 10, 2E-06, 3E-10, 4.7E-11}, {"10", "2", "300", "47"}},
        {{17, 1, 3}, {"3"}},
    };
    // The kind comes from column 0; ShownValue gives field i back in display units, e.g. 1E-10 F
    // as "100" pF, and for kind 17 it shows the count from column 2.
    for (const auto& c : cases) {
        const int kind = static_cast<int>(c.row[0]);
        for (size_t i = 0; i < c.shown.size(); ++i) EXPECT_EQ(ShownValue(c.row, kind, static_cast<int>(i)), c.shown[i]);
    }
}

// A change to another kind rewrites only the new kind's columns; the others keep their numbers.
TEST(NetworkCatalogue, ChangingTheKindKeepsUnusedColumns) {
    // StoreElement writes only the columns the new kind uses: Series R writes columns 0 and 1,
    // piezo layers columns 0 to 2.
    ElNetRow row{13, 10, 2E-06, 3E-10, 4.7E-11, 9};
    StoreElement(row, kNetSeriesR, {75});
    EXPECT_EQ(row, (ElNetRow{1, 75, 2E-06, 3E-10, 4.7E-11, 9}));
    StoreElement(row, kNetPiezoLayers, {4});
    EXPECT_EQ(row, (ElNetRow{17, 1, 4, 3E-10, 4.7E-11, 9}));
    // Blank writes no column, not even the kind code, so the row stays a piezo element.
    StoreElement(row, kNetBlank, {});
    EXPECT_EQ(row, (ElNetRow{17, 1, 4, 3E-10, 4.7E-11, 9}));
}

// A kind code that is outside the catalogue, fractional or negative gives just the row number, and
// such rows are still listed; row 5, all zero, ends the list.
TEST(NetworkCatalogue, UnknownKindsShowOnlyTheRowNumber) {
    ElNetTable t{};
    t[1] = {1, 50};
    t[2] = {18, 5};
    t[3] = {2.5, 5};
    t[4] = {-1, 5};
    // Row 5 was never set, so its kind 0 also gives only the number.
    EXPECT_EQ(GetElNetString(t, 2), "2. ");
    EXPECT_EQ(GetElNetString(t, 3), "3. ");
    EXPECT_EQ(GetElNetString(t, 4), "4. ");
    EXPECT_EQ(GetElNetString(t, 5), "5. ");
    EXPECT_EQ(ElNetListItems(t), (std::vector<std::string>{"1. Series R 50 Ohms", "2. ", "3. ", "4. ", " "}));
}

TEST(NetworkCatalogue, ListEndsWithTheClosingItem) {
    ElNetTable t{};
    // An empty table lists this one item instead of the closing " ".
    EXPECT_EQ(ElNetListItems(t), std::vector<std::string>{"No matching network"});
    t[2] = {1, 50};  // behind the first empty row: not listed
    EXPECT_EQ(ElNetListItems(t), std::vector<std::string>{"No matching network"});
    t[1] = {5, 1E-10};
    // Listing runs until the first row whose kind is 0 and then adds " ".
    EXPECT_EQ(ElNetListItems(t), (std::vector<std::string>{"1. Series C 100 pF", "2. Series R 50 Ohms", " "}));
    for (int r = 1; r <= kNetRows; ++r) t[r] = {2, double(r)};
    const auto full = ElNetListItems(t);
    // When all 20 rows are used, the list has no closing item.
    ASSERT_EQ(full.size(), 20u);
    EXPECT_EQ(full.back(), "20. Shunt R 20 Ohms");
}

TEST(NetworkTable, OpenDeleteAndClearRows) {
    ElNetTable t{};
    // Column 1 holds the row number and column 5 its negative, to trace where each row moves.
    for (int r = 1; r <= kNetRows; ++r) t[r] = {1, double(r), 0, 0, 0, double(-r)};
    EXPECT_EQ(UsedRows(t), 20);
    // OpenRow shifts rows 5 to 19 down one and blanks row 5.
    OpenRow(t, 5);  // full: row 20's element is dropped
    EXPECT_EQ(t[5], ElNetRow{});
    EXPECT_EQ(t[4][1], 4);
    EXPECT_EQ(t[6][1], 5);
    EXPECT_EQ(t[20][5], -19);
    // UsedRows counts up to the first row with kind 0, so the blank row 5 leaves 4.
    EXPECT_EQ(UsedRows(t), 4);
    // Deleting the blank row moves rows 6 to 20 up and clears row 20, bringing back 19 rows in
    // order.
    DeleteRow(t, 5);
    EXPECT_EQ(UsedRows(t), 19);
    EXPECT_EQ(t[5][1], 5);
    EXPECT_EQ(t[19][5], -19);
    EXPECT_EQ(t[20], ElNetRow{});
    // Rows 2 to 19 move up one.
    DeleteRow(t, 1);
    EXPECT_EQ(t[1][1], 2);
    EXPECT_EQ(UsedRows(t), 18);
    ClearTable(t);
    EXPECT_EQ(UsedRows(t), 0);
    for (int r = 1; r <= kNetRows; ++r) EXPECT_EQ(t[r], ElNetRow{});
}

}  // namespace
}  // namespace quellon::network
