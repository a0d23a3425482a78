// The two materials database files (see material_db.h).
#include "materials/material_db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>
#include <atomic>
#include <filesystem>

#include "model/folders.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon::materials {

namespace {

QString Q(const std::string& s) { return QString::fromStdString(s); }

// Each call yields a new name from an atomic counter, so connections opened on different threads
// or for different files never share a name in Qt's registry of connections.
QString NewConnectionName() {
    static std::atomic<int> next{0};
    return QString("quellon-materials-%1").arg(++next);
}

bool WritableDir(const QString& dir) {
    QFileInfo fi(dir);
    return fi.isDir() && fi.isWritable();
}

// SQLite's file header; an empty file is an empty database and passes too.
bool HasSqliteHeader(const std::string& path) {
    // A file that cannot be opened fails. A zero-length file passes. Otherwise the first 16 bytes
    // must equal the header text with its trailing NUL, which the explicit length keeps in the
    // QByteArray.
    QFile f(Q(path));
    if (!f.open(QIODevice::ReadOnly)) return false;
    if (f.size() == 0) return true;
    return f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// Always throws kErrBadFile with the reason and the path, so callers never continue past it.
[[noreturn]] void Damaged(const std::string& path, const QString& reason) {
    throw QuellonError(kErrBadFile, "Not a materials database (" + reason.toStdString() + "): " + path);
}

}  // namespace

// Any kind other than Piezo maps to the acoustic file names.
std::string DatabaseFileName(DbKind kind) { return kind == DbKind::Piezo ? "pzmatls.db" : "Acoustic.db"; }
std::string SeedFileName(DbKind kind) { return kind == DbKind::Piezo ? "pzmatls.sql" : "Acoustic.sql"; }

// The program's Database subfolder is used when it is a writable folder, or when it does not exist
// yet but the program folder is writable so it can be created. Example: a read-only program folder
// without that subfolder resolves to Database under the user data folder.
std::string DatabaseFolder(const std::string& programFolder) {
    QString program = Q(programFolder);
    QString db = QDir(program).filePath("Database");
    if (WritableDir(db) || (!QFileInfo::exists(db) && WritableDir(program))) return db.toStdString();
    return QDir(Q(UserDataFolder())).filePath("Database").toStdString();
}

std::string DatabasePath(const std::string& programFolder, DbKind kind) {
    return QDir(Q(DatabaseFolder(programFolder))).filePath(Q(DatabaseFileName(kind))).toStdString();
}

// Seeds are always read from the program folder, even when the database itself lands in the user
// data folder.
std::string SeedPath(const std::string& programFolder, DbKind kind) {
    return QDir(Q(programFolder)).filePath("Database/" + Q(SeedFileName(kind))).toStdString();
}

// An existing database is never touched. Otherwise the seed's statements build a ".part" file that
// is renamed into place only on success, so a failed build never leaves a partial database at
// dbPath.
void CreateFromSeed(const std::string& seedPath, const std::string& dbPath) {
    if (QFileInfo::exists(Q(dbPath))) return;
    QFile seed(Q(seedPath));
    if (!seed.open(QIODevice::ReadOnly | QIODevice::Text))
        throw QuellonError(kErrFileNotFound, "File not found: " + seedPath);
    const QString sql = QString::fromUtf8(seed.readAll());
    QDir().mkpath(QFileInfo(Q(dbPath)).absolutePath());
    const QString part = Q(dbPath) + ".part";
    // Clears a leftover from an earlier failed build so SQLite does not open and extend it.
    QFile::remove(part);
    std::string failure;
    {
        // The QSqlDatabase handle lives in the inner scope and is destroyed before removeDatabase,
        // which Qt expects when a connection is removed.
        const QString name = NewConnectionName();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(part);
            if (!db.open()) {
                failure = db.lastError().text().toStdString();
            } else {
                // All statements run in one transaction, so the file gets either the whole seed or
                // nothing.
                db.transaction();
                QSqlQuery q(db);
                // One statement per ";" at a line end: the seed texts keep semicolons out of values.
                for (const QString& stmt : sql.split(QRegularExpression(";\\s*\\n"), Qt::SkipEmptyParts)) {
                    QString s = stmt.trimmed();
                    if (s.endsWith(';')) s.chop(1);
                    // A piece that starts with "--" and has no line break is only a comment and is
                    // skipped. A piece with comment lines followed by a statement on a later line
                    // is executed.
                    if (s.isEmpty() || (s.startsWith("--") && !s.contains(QChar(10)))) continue;
                    // The first failing statement stops the build; the message quotes its first 60
                    // characters.
                    if (!q.exec(s)) {
                        failure =
                            q.lastError().text().toStdString() + " in \"" + s.left(60).toStdString() + "\"";
                        break;
                    }
                }
                if (failure.empty() && !db.commit()) failure = db.lastError().text().toStdString();
                if (!failure.empty()) db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(name);
    }
    // rename never replaces an existing file: a user's file that appeared meanwhile is kept.
    if (failure.empty() && !QFile::rename(part, Q(dbPath))) failure = "cannot create " + dbPath;
    // Runs on both paths: after a successful rename it finds nothing, after a failure it discards
    // the partial file.
    QFile::remove(part);
    if (!failure.empty()) throw QuellonError(kErrPathAccess, "Path/File access error: " + failure);
}

// Each kind is handled in its own Trapped call, acoustic first, then piezo.
void RegisterDatabases(Host& host, const std::string& programFolder) {
    for (DbKind kind : {DbKind::Acoustic, DbKind::Piezo}) {
        Trapped(host, "MakeDSN", "frmPzMain", [&] {
            const std::string db = DatabasePath(programFolder, kind);
            if (!RegistrationActs(QFileInfo::exists(Q(db)), kRegisterAdd)) return;
            const std::string seed = SeedPath(programFolder, kind);
            // A missing seed shows a message box, and that kind is skipped without throwing.
            if (!QFileInfo::exists(Q(seed))) {
                (void)host.MsgBox("Database file doesn't exist!", kMbOkOnly | kMbCritical, "Quellon");
                return;
            }
            CreateFromSeed(seed, db);
        });
    }
}

// The order of checks sets the error: a missing path gives kErrFileNotFound, while a non-file, a
// wrong header or a failed open or quick_check give kErrBadFile. The file is opened read-only for
// the integrity check, and only after it passes is it reopened writable when readOnly is false.
MaterialDb::MaterialDb(const std::string& path, bool readOnly)
    : path_(path), connection_(NewConnectionName()) {
    QFileInfo fi(Q(path));
    if (!fi.exists()) throw QuellonError(kErrFileNotFound, "File not found: " + path);
    if (!fi.isFile()) Damaged(path, "not a file");
    if (!HasSqliteHeader(path)) Damaged(path, "not an SQLite file");
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection_);
    db.setDatabaseName(Q(path));
    db.setConnectOptions("QSQLITE_OPEN_READONLY");
    // Releases the handle and unregisters the connection name before Damaged throws, so a failed
    // constructor leaves no registered connection.
    auto fail = [&](const QString& why) {
        db.close();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connection_);
        Damaged(path, why);
    };
    if (!db.open()) fail(db.lastError().text());
    {
        QSqlQuery q(db);
        if (!q.exec("PRAGMA quick_check") || !q.next()) fail(q.lastError().text());
        // quick_check returns "ok" in its first row, or a problem text that becomes the reason.
        if (q.value(0).toString() != "ok") fail(q.value(0).toString());
    }
    if (!readOnly) {
        db.close();
        db.setConnectOptions(QString());
        if (!db.open()) fail(db.lastError().text());
    }
}

MaterialDb::~MaterialDb() {
    {
        // Passing false fetches the handle without opening it; the scope ends before
        // removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        if (db.isValid()) db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

QSqlDatabase MaterialDb::Database() const { return QSqlDatabase::database(connection_, false); }

std::vector<std::string> MaterialDb::Tables() const {
    std::vector<std::string> out;
    QSqlQuery q(Database());
    // Tables come in creation order (rowid), with names that IsSystemTable accepts left out.
    if (!q.exec("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"))
        Damaged(path_, q.lastError().text());
    while (q.next()) {
        std::string name = q.value(0).toString().toStdString();
        if (!IsSystemTable(name)) out.push_back(name);
    }
    return out;
}

std::vector<std::string> MaterialDb::Columns(const std::string& table) const {
    QSqlQuery q(Database());
    // LIMIT 0 returns no rows but still fills the record with the column names in table order.
    if (!q.exec("SELECT * FROM " + Q(QuoteIdentifier(table)) + " LIMIT 0"))
        Damaged(path_, q.lastError().text());
    std::vector<std::string> out;
    QSqlRecord r = q.record();
    for (int i = 0; i < r.count(); ++i) out.push_back(r.fieldName(i).toStdString());
    return out;
}

std::vector<Row> MaterialDb::Rows(const std::string& table) const {
    QSqlQuery q(Database());
    q.setForwardOnly(true);
    if (!q.exec("SELECT * FROM " + Q(QuoteIdentifier(table)))) Damaged(path_, q.lastError().text());
    std::vector<Row> rows;
    while (q.next()) {
        Row row;
        const int n = q.record().count();
        for (int i = 0; i < n; ++i) row.push_back(CellOf(q.value(i)));
        rows.push_back(std::move(row));
    }
    // Checked after the loop because next() returns false both at the end and on a read error.
    if (q.lastError().isValid()) Damaged(path_, q.lastError().text());
    return rows;
}

void MaterialDb::Append(const std::string& table, const std::vector<std::vector<std::string>>& rows) {
    QSqlDatabase db = Database();
    const std::vector<std::string> cols = Columns(table);
    QString sql = "INSERT INTO " + Q(QuoteIdentifier(table)) + " (";
    QString marks;
    for (size_t i = 0; i < cols.size(); ++i) {
        sql += (i ? ", " : "") + Q(QuoteIdentifier(cols[i]));
        marks += i ? ", ?" : "?";
    }
    sql += ") VALUES (" + marks + ")";
    if (!db.transaction())
        throw QuellonError(kErrPathAccess, "Path/File access error: " + db.lastError().text().toStdString());
    QSqlQuery q(db);
    for (size_t r = 0; r < rows.size(); ++r) {
        // The statement is prepared again for each row, which clears the previous row's bound
        // values.
        bool ok = q.prepare(sql);
        for (size_t c = 0; ok && c < cols.size(); ++c) {
            // Cells are bound by position in column order; a row shorter than the table gets its
            // missing cells as empty text, bound as NULL.
            const QString v = c < rows[r].size() ? Q(rows[r][c]) : QString();
            bool isNumber = false;
            // Blank or whitespace-only cells bind NULL. Numeric text binds as a double except in
            // the first column. Example: "12" in column 0 is stored as text, and in column 1 as
            // 12.0.
            const double d = v.trimmed().toDouble(&isNumber);
            if (v.trimmed().isEmpty())
                q.addBindValue(QVariant());
            else if (isNumber && c > 0)
                q.addBindValue(d);
            else
                q.addBindValue(v);
        }
        // Any row failure rolls back the whole import and reports the 1-based row number.
        if (!ok || !q.exec()) {
            const std::string why = q.lastError().text().toStdString();
            db.rollback();
            throw QuellonError(kErrPathAccess, "Row " + std::to_string(r + 1) + " not written (" + why +
                                                   "); nothing imported");
        }
    }
    if (!db.commit()) {
        const std::string why = db.lastError().text().toStdString();
        db.rollback();
        throw QuellonError(kErrPathAccess, "Nothing imported: " + why);
    }
}

Cell CellOf(const QVariant& v) {
    // A null or invalid QVariant becomes an empty Cell; every other value is kept as its string
    // form.
    if (v.isNull() || !v.isValid()) return std::nullopt;
    return v.toString().toStdString();
}

}  // namespace quellon::materials
