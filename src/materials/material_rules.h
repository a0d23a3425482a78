// The materials databases' rules that need no database: which tables are shown, how identifiers
// are quoted, how a table row is copied into a layer's material record, the registration decision
// and the CSV form of a table. Plain C++ so that tests and the fuzz target run without Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/design.h"

namespace quellon::materials {

// One table cell as read from a file: nullopt for SQL NULL (or a column the row does not have).
using Cell = std::optional<std::string>;
using Row = std::vector<Cell>;

// Column counts of the two kinds of table (a source column closes both; the piezoelectric copy
// reads columns 0 to 9, the acoustic copy 0 to 10).
inline constexpr int kPiezoColumns = 10;
inline constexpr int kAcousticColumns = 11;
const std::vector<std::string>& PiezoColumnNames();
const std::vector<std::string>& AcousticColumnNames();

// Tables the database keeps for itself and the list never shows: names beginning "MSys" or
// "sqlite_" (exact, case-sensitive comparison).
bool IsSystemTable(std::string_view name);

// "name" with every embedded double quote doubled: safe for any table or column name in SQL.
std::string QuoteIdentifier(std::string_view name);

// A cell as a number: leading and trailing blanks allowed, the whole rest a finite decimal number
// ("." as the decimal separator). Raises 13 "Type mismatch" otherwise (empty and NULL included).
double CellNumber(const Cell& c);

// Copies a piezoelectric row into m in column order: 0 name, 1..7 the seven constants, 8 vendor,
// 9 data source. A constant that is not a number raises 13 "Type mismatch" with the fields before
// it already written.
void CopyPiezoRow(const Row& row, PiezoMaterial& m);

// Copies an acoustic row into m: longitudinal velocity at least 1, shear velocity at least 0 and at
// most the longitudinal velocity / sqrt(2), density at least 1e-6; loss, loss frequency and loss
// exponent only when the cell is not empty (an empty one keeps the record's value); vendor,
// formula, comments and data source empty when missing. A number column that is not a number
// raises 13 "Type mismatch" with the fields before it already written.
void CopyAcousticRow(const Row& row, AcousticMaterial& m);

// The registration decision: act when nothing is registered and the action is 1 (add), or when
// something is registered and the action is 3 (remove).
inline constexpr int kRegisterAdd = 1;
inline constexpr int kRegisterRemove = 3;
bool RegistrationActs(bool registered, int action);

// CSV (RFC 4180 style: comma separated, double-quoted fields with "" for a quote, CR LF or LF line
// ends). Raises 13 "Type mismatch" with a line number for an unterminated quote.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text);
std::string CsvLine(const std::vector<std::string>& fields);

// The checks an imported row must pass before any row is written: the column count of the header,
// a non-empty name, and numbers where the table holds numbers (columns 1..7 piezoelectric, 1..3
// acoustic; the acoustic loss columns 4..6 may also be empty). Returns the problem, or empty.
std::string CheckImportRow(const std::vector<std::string>& row, bool piezo, size_t columns);

}  // namespace quellon::materials
