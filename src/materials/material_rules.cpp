// The materials databases' rules that need no database (see material_rules.h).
#include "materials/material_rules.h"

#include <charconv>
#include <cmath>

#include "util/error.h"

namespace quellon::materials {

// Names in the column order that CopyPiezoRow reads, 0 "Material" to 9 "Source". The static vector
// is built on the first call and the same one is returned to every later caller.
const std::vector<std::string>& PiezoColumnNames() {
    static const std::vector<std::string> names{"Material", "LongVel", "ShearVel", "Density", "DielConst",
                                                "Coupling", "TanDe",   "TanDm",    "Vendor",  "Source"};
    return names;
}

// Eleven names matching the indices CopyAcousticRow reads, 0 to 10, so the three loss columns sit
// at 4, 5 and 6.
const std::vector<std::string>& AcousticColumnNames() {
    static const std::vector<std::string> names{"Material", "LongVel",  "ShearVel", "Density",
                                                "Loss",     "LossFreq", "LossExp",  "Vendor",
                                                "Formula",  "Comments", "Source"};
    return names;
}

bool IsSystemTable(std::string_view name) { return name.starts_with("MSys") || name.starts_with("sqlite_"); }

// Each embedded quote is doubled and the result is wrapped in quotes. Example: my"tab becomes
// "my""tab", and an empty name becomes a pair of quotes.
std::string QuoteIdentifier(std::string_view name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"') q += '"';
        q += c;
    }
    q += '"';
    return q;
}

namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// std::from_chars takes no leading '+', so one is stripped first. It does accept "inf" and "nan",
// and the isfinite test then refuses them. Example: " +2.5e3 " gives 2500, while "12abc" gives
// nullopt because parsing stops before "abc".
std::optional<double> ParseNumber(std::string_view s) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

// An index past the row's end reads as a NULL cell, so a short row yields NULL instead of an
// out-of-range access.
const Cell& At(const Row& row, size_t i) {
    static const Cell none;
    return i < row.size() ? row[i] : none;
}

std::string Text(const Row& row, size_t i) { return At(row, i).value_or(std::string()); }

// A cell counts as empty when it is NULL or holds only blanks, tabs or a trailing CR.
bool Empty(const Cell& c) { return !c || Trim(*c).empty(); }

}  // namespace

double CellNumber(const Cell& c) {
    if (!c) Raise(kErrTypeMismatch);
    auto v = ParseNumber(*c);
    if (!v) Raise(kErrTypeMismatch);
    return *v;
}

void CopyPiezoRow(const Row& row, PiezoMaterial& m) {
    m.Name = Text(row, 0);
    m.LongVel = CellNumber(At(row, 1));
    m.ShearVel = CellNumber(At(row, 2));
    m.Density = CellNumber(At(row, 3));
    m.DielConst = CellNumber(At(row, 4));
    m.Coupling = CellNumber(At(row, 5));
    m.TanDe = CellNumber(At(row, 6));
    m.TanDm = CellNumber(At(row, 7));
    m.Vendor = Text(row, 8);
    m.DataSource = Text(row, 9);
}

void CopyAcousticRow(const Row& row, AcousticMaterial& m) {
    m.Name = Text(row, 0);
    m.LongVel = CellNumber(At(row, 1));
    // The velocity clamps run in this order so that the shear limit below uses the already clamped
    // longitudinal velocity.
    if (m.LongVel < 1) m.LongVel = 1;
    m.ShearVel = CellNumber(At(row, 2));
    if (m.ShearVel < 0) m.ShearVel = 0;
    // Example: LongVel 2000 caps ShearVel at about 1414.2, so a stored 1500 becomes 1414.2.
    if (m.LongVel / std::sqrt(2.0) < m.ShearVel) m.ShearVel = m.LongVel / std::sqrt(2.0);
    m.Density = CellNumber(At(row, 3));
    if (m.Density < 1e-6) m.Density = 1e-6;
    // Single precision fields: a value beyond float's range is an overflow, not an infinity.
    auto single = [](double v) {
        // This is the largest finite float. A larger magnitude would not survive the cast to float
        // as a finite value.
        if (std::fabs(v) > 3.4028234663852886e38) Raise(kErrOverflow);
        return static_cast<float>(v);
    };
    // Each loss field is written only for a non-empty cell, so an empty cell leaves the value m
    // already had.
    if (!Empty(At(row, 4))) m.Loss = single(CellNumber(At(row, 4)));
    if (!Empty(At(row, 5))) m.LossFreq = single(CellNumber(At(row, 5)));
    if (!Empty(At(row, 6))) m.LossExp = single(CellNumber(At(row, 6)));
    m.Vendor = Text(row, 7);
    m.Formula = Text(row, 8);
    m.Comments = Text(row, 9);
    m.DataSource = Text(row, 10);
}

// There are four cases. Not registered with action 1 acts, and registered with action 3 acts.
// Every other pairing does nothing, including not registered with action 3.
bool RegistrationActs(bool registered, int action) {
    return (!registered && action == kRegisterAdd) || (registered && action == kRegisterRemove);
}

// The parser is a small state machine. Any double quote outside a quoted stretch turns quoting on,
// even in the middle of a field. Inside quotes, commas and newlines are kept as text. line counts
// every newline, those inside quotes included, so quoteLine names the line where an unterminated
// quote opened.
std::vector<std::vector<std::string>> ParseCsv(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> row;
    std::string field;
    bool quoted = false, any = false;
    int line = 1, quoteLine = 0;
    auto endField = [&] {
        row.push_back(std::move(field));
        field.clear();
    };
    auto endRow = [&] {
        endField();
        // A line holding nothing yields one empty field. That row is dropped, so blank lines
        // produce no records.
        if (!(row.size() == 1 && row[0].empty())) rows.push_back(std::move(row));  // blank lines
        row.clear();
        any = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        any = true;
        if (c == '"') {
            quoted = true;
            quoteLine = line;
        } else if (c == ',') {
            endField();
        } else if (c == '\n') {
            // Only a CR directly before the LF is removed. A CR inside quotes stays in the field.
            if (!field.empty() && field.back() == '\r') field.pop_back();
            endRow();
            ++line;
        } else {
            field += c;
        }
    }
    if (quoted)
        throw QuellonError(kErrTypeMismatch, "Unterminated quote in line " + std::to_string(quoteLine));
    // This handles a last line that has no final newline. endRow clears any, so text ending in a
    // newline adds no extra row.
    if (any || !field.empty() || !row.empty()) {
        if (!field.empty() && field.back() == '\r') field.pop_back();
        endRow();
    }
    return rows;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i) {
        if (i) out += ',';
        const std::string& f = fields[i];
        // Fields holding a separator, a quote or a line end, or with a leading or trailing blank,
        // are quoted. Example: {a, say "hi", " x"} gives a,"say ""hi"""," x" followed by CR LF.
        if (f.find_first_of(",\"\r\n") == std::string::npos &&
            (f.empty() || (f.front() != ' ' && f.back() != ' '))) {
            out += f;
            continue;
        }
        out += '"';
        for (char c : f) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    out += "\r\n";
    return out;
}

// Only the first problem found is reported. The loop counts columns from 0 but the message counts
// from 1, so a bad value in row[2] is named "column 3".
std::string CheckImportRow(const std::vector<std::string>& row, bool piezo, size_t columns) {
    if (row.size() != columns)
        return "has " + std::to_string(row.size()) + " fields, the header " + std::to_string(columns);
    if (row.empty() || Trim(row[0]).empty()) return "has no material name";
    const size_t numbers = piezo ? 7 : 6;
    for (size_t c = 1; c <= numbers && c < row.size(); ++c) {
        // For acoustic rows the loop checks columns 1 to 6, and an empty loss column (4 to 6) is
        // accepted without parsing.
        if (!piezo && c >= 4 && Trim(row[c]).empty()) continue;
        if (!ParseNumber(row[c]))
            return "column " + std::to_string(c + 1) + " (\"" + row[c] + "\") is not a number";
    }
    return {};
}

}  // namespace quellon::materials
