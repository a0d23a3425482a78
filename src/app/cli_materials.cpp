// quellon-cli materials list|show|import|export: the materials databases for scripts. Tables are
// written and read as CSV with a header row; an import checks every row first and writes all rows
// in one transaction or none.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

#include "app/cli_common.h"
#include "materials/material_db.h"
#include "util/error.h"

namespace quellon::cli {

namespace {

using materials::DbKind;

// Creates a QCoreApplication only when none exists yet. argc, argv and the application are static
// because Qt keeps references to argc and argv, and the application must stay alive until the
// program exits.
void EnsureCoreApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "quellon-cli";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QCoreApplication> app = std::make_unique<QCoreApplication>(argc, argv);
}

// One database file to work on, with the kind of materials it holds.
struct Target {
    DbKind kind;
    std::string path;
};

// The database files the command works on: --file names one, --db picks one of the program's,
// else both. A program database that is missing is made from its seed first, as at start-up.
std::optional<std::vector<Target>> Targets(const Args& a) {
    // Both kinds unless --db narrows the list to one, so a bad --db value is reported before
    // --file is looked at.
    std::vector<DbKind> kinds{DbKind::Piezo, DbKind::Acoustic};
    if (auto db = a.Get("--db")) {
        if (*db == "piezo")
            kinds = {DbKind::Piezo};
        else if (*db == "acoustic")
            kinds = {DbKind::Acoustic};
        else {
            UsageError("--db must be piezo or acoustic");
            return std::nullopt;
        }
    }
    std::vector<Target> out;
    if (auto file = a.Get("--file")) {
        // --file names a single path, so it needs exactly one kind; because the default list holds
        // two kinds, --file without --db is a usage error.
        if (kinds.size() != 1) {
            UsageError("--file needs --db piezo or --db acoustic");
            return std::nullopt;
        }
        out.push_back({kinds[0], *file});
        return out;
    }
    const std::string program = ProgramFolder();
    for (DbKind k : kinds) {
        const std::string path = materials::DatabasePath(program, k);
        // A database is seeded only when it is absent and its seed exists; when neither exists,
        // the path is still returned.
        if (!QFileInfo::exists(QString::fromStdString(path)) &&
            QFileInfo::exists(QString::fromStdString(materials::SeedPath(program, k))))
            materials::CreateFromSeed(materials::SeedPath(program, k), path);
        out.push_back({k, path});
    }
    return out;
}

// Every kind other than Piezo prints as "acoustic".
const char* KindName(DbKind k) { return k == DbKind::Piezo ? "piezo" : "acoustic"; }

// Opens the database among targets that holds table; raises when none or more than one does.
std::unique_ptr<materials::MaterialDb> FindTable(const std::vector<Target>& targets, const std::string& table,
                                                 bool readOnly, DbKind& kind) {
    // Every target is opened, even after a match, so that a table found in both databases is
    // reported instead of the first one being used. kind is written only for a match.
    std::unique_ptr<materials::MaterialDb> found;
    for (const Target& t : targets) {
        auto db = std::make_unique<materials::MaterialDb>(t.path, readOnly);
        const auto tables = db->Tables();
        if (std::find(tables.begin(), tables.end(), table) == tables.end()) continue;
        if (found)
            throw QuellonError(kErrInvalidCall,
                               "table \"" + table + "\" is in both databases: choose one with --db");
        found = std::move(db);
        kind = t.kind;
    }
    if (!found) throw QuellonError(kErrInvalidCall, "no table \"" + table + "\"");
    return found;
}

// The header comes from the table's columns, then one line per row. A cell without a value is
// written as an empty field, so an absent value and an empty string look the same in the output.
std::string TableCsv(const materials::MaterialDb& db, const std::string& table) {
    std::string out = materials::CsvLine(db.Columns(table));
    for (const materials::Row& r : db.Rows(table)) {
        std::vector<std::string> fields;
        for (const materials::Cell& c : r) fields.push_back(c.value_or(""));
        out += materials::CsvLine(fields);
    }
    return out;
}

// One tab-separated line per table: kind, table name and row count. The count is the size of the
// rows that Rows returns.
int List(const std::vector<Target>& targets) {
    for (const Target& t : targets) {
        materials::MaterialDb db(t.path, true);
        for (const std::string& table : db.Tables())
            std::cout << KindName(t.kind) << "\t" << table << "\t" << db.Rows(table).size() << "\n";
    }
    return kExitOk;
}

int Import(const std::vector<Target>& targets, const std::string& table, const std::string& csvPath) {
    // Binary mode passes line endings to ParseCsv unchanged.
    std::ifstream in(csvPath, std::ios::binary);
    if (!in) throw QuellonError(kErrFileNotFound, "File not found: " + csvPath);
    std::stringstream text;
    text << in.rdbuf();
    const auto rows = materials::ParseCsv(text.str());
    // An empty file parses to no rows at all, and it is reported here before any database is
    // opened.
    if (rows.empty())
        throw QuellonError(kErrPastEof, "Input past end of file: " + csvPath + " has no header row");
    DbKind kind{};
    // Opened writable; the kind that FindTable reports decides which checks CheckImportRow
    // applies.
    auto db = FindTable(targets, table, false, kind);
    const std::vector<std::string> columns = db->Columns(table);
    // The header must equal the column list exactly, in order and spelling; the message lists the
    // expected names joined by commas.
    if (rows[0] != columns) {
        std::string want;
        for (const std::string& c : columns) want += (want.empty() ? "" : ",") + c;
        throw QuellonError(kErrTypeMismatch, "the header row must name the table's columns: " + want);
    }
    int problems = 0;
    // Every data row is checked before anything is written. Row numbers count the header as row 1,
    // so rows[1] is reported as "row 2".
    for (size_t i = 1; i < rows.size(); ++i) {
        const std::string why = materials::CheckImportRow(rows[i], kind == DbKind::Piezo, columns.size());
        if (!why.empty()) {
            std::cerr << csvPath << ": row " << i + 1 << " " << why << "\n";
            ++problems;
        }
    }
    if (problems) {
        std::cerr << "quellon-cli: nothing imported (" << problems << " rows with problems)\n";
        return kExitFailed;
    }
    // Reached only when no row had a problem. A file with only a header appends nothing and
    // reports "Imported 0 rows".
    db->Append(table, {rows.begin() + 1, rows.end()});
    std::cout << "Imported " << rows.size() - 1 << " rows into " << table << "\n";
    return kExitOk;
}

int Export(const std::vector<Target>& targets, const std::string& table, const std::string& csvPath,
           bool yes) {
    DbKind kind{};
    // The table is found and read before the overwrite check, so a missing table is reported even
    // when OUT exists and --yes was not given.
    auto db = FindTable(targets, table, true, kind);
    const std::string csv = TableCsv(*db, table);
    if (QFileInfo::exists(QString::fromStdString(csvPath)) && !yes)
        throw QuellonError(kErrPathAccess, csvPath + " exists: it is replaced only with --yes");
    // Written beside the target and renamed, so that a failed write leaves the old file.
    const std::string part = csvPath + ".part";
    {
        // trunc replaces any .part file left over from an earlier run.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out << csv;
        // A failed flush means the text did not all reach the file; the partial file is removed
        // and csvPath is left untouched.
        if (!out.flush()) {
            std::remove(part.c_str());
            throw QuellonError(kErrPathAccess, "Path/File access error: cannot write " + csvPath);
        }
    }
    if (std::rename(part.c_str(), csvPath.c_str()) != 0) {
        std::remove(part.c_str());
        throw QuellonError(kErrPathAccess, "Path/File access error: cannot write " + csvPath);
    }
    return kExitOk;
}

}  // namespace

int CmdMaterials(int argc, char** argv) {
    auto args = Parse(argc, argv, 2, {"--db", "--file"}, {"--yes"});
    if (!args) return kExitUsage;
    const auto& p = args->positional;
    if (p.empty()) return UsageError("materials needs list, show, import or export");
    const std::string& sub = p[0];
    // This is the number of positional items expected, counting the subcommand itself: "show"
    // needs 2 (show TABLE). So "materials show" alone gives a size of 1 and the message "needs
    // TABLE". A result of 0 marks an unknown subcommand.
    const size_t want = sub == "list" ? 1 : sub == "show" ? 2 : (sub == "import" || sub == "export") ? 3 : 0;
    if (want == 0) return UsageError("unknown materials command '" + sub + "'");
    if (p.size() != want)
        return UsageError("materials " + sub +
                          (want == 1   ? " takes no arguments"
                           : want == 2 ? " needs TABLE"
                                       : " needs TABLE FILE.csv"));
    // The application is created before Targets uses Qt's file checks.
    EnsureCoreApplication();
    try {
        auto targets = Targets(*args);
        // Targets has already printed the usage message.
        if (!targets) return kExitUsage;
        if (sub == "list") return List(*targets);
        if (sub == "show") {
            DbKind kind{};
            auto db = FindTable(*targets, p[1], true, kind);
            std::cout << TableCsv(*db, p[1]);
            return kExitOk;
        }
        if (sub == "import") return Import(*targets, p[1], p[2]);
        return Export(*targets, p[1], p[2], args->Has("--yes"));
    } catch (const QuellonError& e) {
        // Only QuellonError is turned into an exit status here; its number and description are
        // printed.
        std::cerr << "quellon-cli: Error " << e.number << ". " << e.description << "\n";
        return kExitFailed;
    }
}

}  // namespace quellon::cli
