// The database files: made from the bundled seeds without ever replacing a user's file, opened
// and checked with missing, damaged and hostile files, their tables listed without the system
// ones, and the start-up registration step.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <set>

#include "materials/material_db.h"
#include "util/error.h"
#include "util/host.h"

namespace quellon::materials {
namespace {

// Seeds are read from the source tree, whose path the build supplies as QUELLON_SOURCE_DIR.
const std::string kSeedDir = std::string(QUELLON_SOURCE_DIR) + "/data/Database/";

// Runs SQL on a file through a connection of its own.
void Exec(const QString& path, const QStringList& statements) {
    {
        // A named connection of its own keeps these statements apart from the default connection.
        // The inner block destroys db and q before removeDatabase, as Qt expects when a connection
        // is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "materials-test");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString& s : statements) ASSERT_TRUE(q.exec(s)) << s.toStdString();
    }
    QSqlDatabase::removeDatabase("materials-test");
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test works in its own temporary directory, which QTemporaryDir removes when the fixture is
// destroyed.
class MaterialDbTest : public ::testing::Test {
protected:
    std::string File(const char* name) const { return tmp.filePath(name).toStdString(); }
    QTemporaryDir tmp;
};

// For each kind the seed is built into the temporary folder and reopened. The table set must
// match, and each table's columns must follow the declared order. The last column of every row
// must hold a source longer than ten characters. Piezo rows must copy into a PiezoMaterial with a
// longitudinal velocity above the shear one.
TEST_F(MaterialDbTest, SeedsMakeTablesInTheColumnOrderWithASourceOnEveryRow) {
    struct Case {
        DbKind kind;
        const std::vector<std::string>& columns;
        std::set<std::string> tables;
    } cases[] = {{DbKind::Piezo, PiezoColumnNames(), {"PZT ceramics"}},
                 {DbKind::Acoustic, AcousticColumnNames(), {"Solids", "Liquids and gases"}}};
    for (const Case& c : cases) {
        const std::string path = File(DatabaseFileName(c.kind).c_str());
        CreateFromSeed(kSeedDir + SeedFileName(c.kind), path);
        MaterialDb db(path, true);
        const std::vector<std::string> tables = db.Tables();
        EXPECT_EQ(std::set<std::string>(tables.begin(), tables.end()), c.tables);
        for (const std::string& t : tables) {
            EXPECT_EQ(db.Columns(t), c.columns) << t;
            const std::vector<Row> rows = db.Rows(t);
            EXPECT_FALSE(rows.empty()) << t;
            for (const Row& r : rows) {
                ASSERT_EQ(r.size(), c.columns.size());
                EXPECT_TRUE(r.back() && r.back()->size() > 10) << "a source for " << r[0].value_or("?");
                if (c.kind == DbKind::Piezo) {
                    PiezoMaterial m;
                    EXPECT_NO_THROW(CopyPiezoRow(r, m)) << m.Name;
                    EXPECT_GT(m.LongVel, m.ShearVel);
                } else {
                    AcousticMaterial m;
                    EXPECT_NO_THROW(CopyAcousticRow(r, m)) << m.Name;
                }
            }
        }
    }
}

// A database made beforehand must keep every byte when a seed is applied over it. A seed whose
// second statement fails must throw and leave neither the target file nor its .part file. A seed
// that does not exist must give kErrFileNotFound.
TEST_F(MaterialDbTest, AUsersFileIsNeverReplacedAndAFailedSeedLeavesNoFile) {
    const QString path = tmp.filePath("pzmatls.db");
    Exec(path, {"CREATE TABLE \"Mine\" (Material TEXT)", "INSERT INTO \"Mine\" VALUES ('kept')"});
    const QByteArray before = Bytes(path);
    CreateFromSeed(kSeedDir + "pzmatls.sql", path.toStdString());
    EXPECT_EQ(Bytes(path), before);

    QFile bad(tmp.filePath("bad.sql"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("CREATE TABLE t (a);\nINSERT INTO nowhere VALUES (1);\n");
    bad.close();
    EXPECT_THROW(CreateFromSeed(bad.fileName().toStdString(), File("new.db")), QuellonError);
    EXPECT_FALSE(QFile::exists(tmp.filePath("new.db")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("new.db.part")));
    try {
        CreateFromSeed(File("no-seed.sql"), File("new.db"));
        ADD_FAILURE();
    } catch (const QuellonError& e) {
        EXPECT_EQ(e.number, kErrFileNotFound);
    }
}

// A missing file raises 53, a damaged one 52; neither is created nor changed.
TEST_F(MaterialDbTest, MissingAndDamagedFilesGiveClearErrorsAndStayAsTheyWere) {
    const QString good = tmp.filePath("good.db");
    CreateFromSeed(kSeedDir + "Acoustic.sql", good.toStdString());
    const QByteArray whole = Bytes(good);
    // Every seventh byte from offset 100 is flipped. This leaves the 100-byte SQLite header whole,
    // so the file still looks like a database and the damage shows only later.
    QByteArray corrupt = whole;
    for (int i = 100; i < corrupt.size(); i += 7) corrupt[i] = char(corrupt[i] ^ 0x5a);
    struct Case {
        const char* name;
        QByteArray bytes;
        int number;
    } cases[] = {
        {"garbage.db", QByteArray("this is not a database at all, just text\n").repeated(40), kErrBadFile},
        {"truncated.db", whole.left(1500), kErrBadFile},
        {"header-only.db", whole.left(16), kErrBadFile},
        {"scrambled.db", corrupt, kErrBadFile},
    };
    // Each damaged file is written, then opened and all its tables read. The error must carry
    // kErrBadFile and the file's path, and the file must keep its bytes.
    for (const Case& c : cases) {
        const QString path = tmp.filePath(c.name);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        try {
            MaterialDb db(path.toStdString(), false);
            // Some damage only shows when the tables are read.
            for (const std::string& t : db.Tables()) (void)db.Rows(t);
            ADD_FAILURE() << c.name << " opened";
        } catch (const QuellonError& e) {
            EXPECT_EQ(e.number, c.number) << c.name;
            EXPECT_NE(e.description.find(path.toStdString()), std::string::npos) << e.description;
        }
        EXPECT_EQ(Bytes(path), c.bytes) << c.name << " was written";
    }
    try {
        // A missing file must give kErrFileNotFound with exactly this text, and the attempt must
        // not create the file.
        MaterialDb db(File("absent.db"), false);
        ADD_FAILURE();
    } catch (const QuellonError& e) {
        EXPECT_EQ(e.number, kErrFileNotFound);
        EXPECT_EQ(e.description, "File not found: " + File("absent.db"));
    }
    EXPECT_FALSE(QFile::exists(tmp.filePath("absent.db")));
}

// MSysObjects is left out while msysLower is listed, so only that exact name is filtered. The
// sqlite_sequence table made by the AUTOINCREMENT table is not listed either. The table whose name
// carries a quote and a DROP statement is listed verbatim and read. The count of three shows that
// msysLower survived.
TEST_F(MaterialDbTest, TablesWithHostileNamesAreListedAndReadSystemTablesAreNot) {
    const QString path = tmp.filePath("names.db");
    Exec(path, {"CREATE TABLE \"MSysObjects\" (a)", "CREATE TABLE \"msysLower\" (Material TEXT)",
                "CREATE TABLE \"x\"\"; DROP TABLE msysLower; --\" (Material TEXT)",
                "INSERT INTO \"x\"\"; DROP TABLE msysLower; --\" VALUES ('q')",
                "CREATE TABLE \"auto\" (id INTEGER PRIMARY KEY AUTOINCREMENT, Material TEXT)"});
    MaterialDb db(path.toStdString(), false);
    const std::vector<std::string> tables = db.Tables();
    EXPECT_EQ(tables, (std::vector<std::string>{"msysLower", "x\"; DROP TABLE msysLower; --", "auto"}));
    ASSERT_EQ(db.Rows(tables[1]).size(), 1u);
    EXPECT_EQ(db.Rows(tables[1])[0][0], "q");
    EXPECT_EQ(db.Tables().size(), 3u);  // nothing dropped
}

// After one row is appended, a batch of two whose second row is refused must throw. The table must
// stay one row longer than before, with the first appended row still last.
TEST_F(MaterialDbTest, AppendWritesAllRowsOrNone) {
    const QString path = tmp.filePath("p.db");
    CreateFromSeed(kSeedDir + "pzmatls.sql", path.toStdString());
    {
        MaterialDb db(path.toStdString(), false);
        const size_t before = db.Rows("PZT ceramics").size();
        db.Append("PZT ceramics",
                  {{"New A", "4000", "1700", "7000", "800", "0.5", "0.02", "0.01", "v", "s"}});
        EXPECT_EQ(db.Rows("PZT ceramics").size(), before + 1);
        // The second row breaks the NOT NULL name: the first is not kept either.
        EXPECT_THROW(db.Append("PZT ceramics", {{"New B", "1", "1", "1", "1", "0", "0", "0", "", ""},
                                                {"", "1", "1", "1", "1", "0", "0", "0", "", ""}}),
                     QuellonError);
        EXPECT_EQ(db.Rows("PZT ceramics").size(), before + 1);
        EXPECT_EQ(db.Rows("PZT ceramics").back()[1], "4000");
    }
}

// Only the piezo seed is copied into the Database folder. Start-up must therefore build
// pzmatls.db, show one critical OK-only box for the missing acoustic seed, and build no
// Acoustic.db. On a second run with the acoustic seed in place, no box appears, pzmatls.db keeps
// its bytes and Acoustic.db is built.
TEST_F(MaterialDbTest, StartUpMakesMissingFilesFromTheSeedsAndSaysSoWhenASeedIsMissing) {
    QDir(tmp.path()).mkpath("Database");
    const std::string program = tmp.path().toStdString();
    ASSERT_TRUE(
        QFile::copy(QString::fromStdString(kSeedDir + "pzmatls.sql"), tmp.filePath("Database/pzmatls.sql")));
    ScriptedHost host;
    host.failOnUnexpected = true;
    host.Expect("Quellon", Answer::Ok);  // the acoustic seed is missing
    RegisterDatabases(host, program);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Database file doesn't exist!");
    EXPECT_EQ(host.boxes[0].style, kMbOkOnly | kMbCritical);
    EXPECT_EQ(DatabasePath(program, DbKind::Piezo), tmp.filePath("Database/pzmatls.db").toStdString());
    EXPECT_TRUE(QFile::exists(tmp.filePath("Database/pzmatls.db")));
    EXPECT_FALSE(QFile::exists(tmp.filePath("Database/Acoustic.db")));

    // Registered already: nothing is done, the file stays byte for byte.
    const QByteArray before = Bytes(tmp.filePath("Database/pzmatls.db"));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(kSeedDir + "Acoustic.sql"),
                            tmp.filePath("Database/Acoustic.sql")));
    host.boxes.clear();
    RegisterDatabases(host, program);
    EXPECT_TRUE(host.boxes.empty());
    EXPECT_EQ(Bytes(tmp.filePath("Database/pzmatls.db")), before);
    EXPECT_TRUE(QFile::exists(tmp.filePath("Database/Acoustic.db")));
}

TEST_F(MaterialDbTest, AReadOnlyProgramFolderKeepsTheDatabasesInThePerUserFolder) {
    // Root bypasses file permissions, so the read-only folder would not force the per-user
    // fallback.
    if (getuid() == 0) GTEST_SKIP() << "root writes anywhere";
    QDir(tmp.path()).mkpath("program/Database");
    QFile::setPermissions(tmp.filePath("program/Database"), QFile::ReadOwner | QFile::ExeOwner);
    // XDG_DATA_HOME is set only around the call, so the per-user folder lands under the temporary
    // directory.
    qputenv("XDG_DATA_HOME", tmp.filePath("user").toUtf8());
    const std::string folder = DatabaseFolder(tmp.filePath("program").toStdString());
    qunsetenv("XDG_DATA_HOME");
    // Write permission is given back so that the temporary directory can be removed.
    QFile::setPermissions(tmp.filePath("program/Database"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(folder, tmp.filePath("user/quellon/Database").toStdString());
}

}  // namespace
}  // namespace quellon::materials
