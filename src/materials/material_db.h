// The two materials database files (SQLite through Qt SQL): where they live, how a missing one is
// created from its bundled seed text, how an existing one is opened and checked, and the table
// reads and writes the windows and the command line share. Every file is treated as hostile: a
// missing or damaged one raises a QuellonError with a clear description and is never written.
#pragma once

#include <QSqlDatabase>
#include <QString>
#include <string>
#include <vector>

#include "materials/material_rules.h"

namespace quellon {
class Host;
}

namespace quellon::materials {

enum class DbKind { Piezo, Acoustic };

// "pzmatls.db" or "Acoustic.db", and the seed texts "pzmatls.sql" / "Acoustic.sql".
std::string DatabaseFileName(DbKind kind);
std::string SeedFileName(DbKind kind);

// The folder the databases live in: programFolder/Database when it can be written (a build tree or
// a portable copy), else the per-user data folder's Database folder (an installed program).
std::string DatabaseFolder(const std::string& programFolder);
std::string DatabasePath(const std::string& programFolder, DbKind kind);
// The bundled seed text, always in the program folder.
std::string SeedPath(const std::string& programFolder, DbKind kind);

// Creates the database file at dbPath from the SQL text at seedPath. Never overwrites: when dbPath
// exists nothing happens. The file appears complete or not at all (built beside it, then renamed).
// Raises 53 when the seed is missing, 75 when the file cannot be written or the seed fails.
void CreateFromSeed(const std::string& seedPath, const std::string& dbPath);

// The start-up step: for each database, registered means its file exists; when RegistrationActs
// (action 1, nothing registered) the file is created from its seed. When the seed is missing too,
// the box "Database file doesn't exist!" (critical, OK) is shown. Other failures are reported with
// the standard error report titled "ERROR in MakeDSN of frmPzMain".
void RegisterDatabases(Host& host, const std::string& programFolder);

// One open database file under its own connection name; closed on destruction.
class MaterialDb {
public:
    // Opens an existing file. Raises 53 "File not found: <path>" when it is missing and 52 "Not a
    // materials database (<reason>): <path>" when it is not a readable SQLite file. The check runs on
    // a read-only connection, so a damaged file is never written. readOnly keeps the connection
    // read-only.
    MaterialDb(const std::string& path, bool readOnly);
    ~MaterialDb();
    MaterialDb(const MaterialDb&) = delete;
    MaterialDb& operator=(const MaterialDb&) = delete;

    QSqlDatabase Database() const;
    const std::string& Path() const { return path_; }

    // The user tables in the order of the file, system tables left out.
    std::vector<std::string> Tables() const;
    // Column names of a table, in position order. Raises 52 when the table cannot be read.
    std::vector<std::string> Columns(const std::string& table) const;
    // Every row of a table, in file order. Raises 52 when the table cannot be read.
    std::vector<Row> Rows(const std::string& table) const;
    // Appends rows in one transaction: all are written or none. Raises 75 with the failing row.
    void Append(const std::string& table, const std::vector<std::vector<std::string>>& rows);

private:
    std::string path_;
    QString connection_;
};

// A cell of a Qt SQL value: null for NULL, else its text (numbers in their shortest form).
Cell CellOf(const class QVariant& v);

}  // namespace quellon::materials
