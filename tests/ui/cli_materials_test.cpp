// quellon-cli materials: list, show, export and import (all rows or none) on a database file of
// the test's own.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "materials/material_db.h"

namespace quellon {
namespace {

// Exit code, plus the captured standard output and standard error of one run.
struct CliRun {
    int status;
    std::string out, err;
};

// Runs the built CLI and waits up to 60 seconds. A run that does not finish fails the test but
// still returns whatever was captured.
CliRun Cli(const QStringList& args) {
    QProcess p;
    p.start(QUELLON_CLI, args);
    EXPECT_TRUE(p.waitForFinished(60000));
    return {p.exitCode(), p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
}

class CliMaterialsTest : public ::testing::Test {
protected:
    // Each test builds its own database from the bundled seed SQL inside its temporary folder.
    // Imports therefore never touch shared data, and every test starts from the seed's three rows.
    void SetUp() override {
        db = tmp.filePath("p.db");
        materials::CreateFromSeed(std::string(QUELLON_SOURCE_DIR) + "/data/Database/pzmatls.sql",
                                  db.toStdString());
    }
    // Appends the options that aim a command at the piezo database in this test's own file.
    QStringList On(QStringList args) {
        return args << "--db"
                    << "piezo"
                    << "--file" << db;
    }
    // An ASSERT here returns only from this helper, so a failed open is reported while the test
    // itself goes on.
    void Write(const QString& name, const QByteArray& text) {
        QFile f(tmp.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    QTemporaryDir tmp;
    QString db;
};

// list prints database, table and row count separated by tabs. The exported CSV equals what show
// prints, with lines ending in CRLF. Import adds the file's rows to the table, taking the count
// from 3 to 6.
TEST_F(CliMaterialsTest, ExportImportRoundTripAndListCountsRows) {
    CliRun list = Cli(On({"materials", "list"}));
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "piezo\tPZT ceramics\t3\n");
    const QString csv = tmp.filePath("t.csv");
    CliRun ex = Cli(On({"materials", "export", "PZT ceramics", csv}));
    ASSERT_EQ(ex.status, 0) << ex.err;
    CliRun show = Cli(On({"materials", "show", "PZT ceramics"}));
    QFile f(csv);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll().toStdString(), show.out);
    EXPECT_EQ(show.out.substr(0, show.out.find("\r\n")),
              "Material,LongVel,ShearVel,Density,DielConst,Coupling,TanDe,TanDm,Vendor,Source");

    // The second export reuses the same path, which now exists.
    CliRun again = Cli(On({"materials", "export", "PZT ceramics", csv}));
    EXPECT_EQ(again.status, 1) << "an existing file is kept without --yes";

    CliRun im = Cli(On({"materials", "import", "PZT ceramics", csv}));
    EXPECT_EQ(im.status, 0) << im.err;
    EXPECT_EQ(Cli(On({"materials", "list"})).out, "piezo\tPZT ceramics\t6\n");
}

// Rows count from 1 with the header as row 1, so in text.csv the value "soft" sits at row 3 column
// 3. After all five failed imports the table still has its 3 rows, so the good row before a bad
// one is not kept.
TEST_F(CliMaterialsTest, ImportWithOneBadRowImportsNothingAndNamesEveryProblem) {
    const QByteArray header =
        "Material,LongVel,ShearVel,Density,DielConst,Coupling,TanDe,TanDm,Vendor,Source\n";
    struct Case {
        const char* name;
        QByteArray text;
        const char* says;
    } cases[] = {
        {"text.csv",
         header + "Good,4000,1700,7000,800,0.5,0.02,0.01,v,s\nBad,4000,soft,7000,800,0.5,0.02,0.01,v,s\n",
         "row 3 column 3"},
        {"short.csv", header + "Good,4000,1700,7000,800,0.5,0.02,0.01,v,s\nShort,4000\n",
         "row 3 has 2 fields"},
        {"header.csv", "Name,Speed\nGood,4000\n", "header row"},
        {"quote.csv", header + "\"Open,4000\n", "Unterminated quote"},
        {"empty.csv", "", "no header row"},
    };
    for (const Case& c : cases) {
        Write(c.name, c.text);
        CliRun r = Cli(On({"materials", "import", "PZT ceramics", tmp.filePath(c.name)}));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << c.name << ": " << r.err;
    }
    EXPECT_EQ(Cli(On({"materials", "list"})).out, "piezo\tPZT ceramics\t3\n");
    // A CSV file given as the database is rejected with exit 1. show without a table name is a
    // usage error, exit 2.
    CliRun damaged = Cli({"materials", "list", "--db", "acoustic", "--file", tmp.filePath("text.csv")});
    EXPECT_EQ(damaged.status, 1);
    EXPECT_NE(damaged.err.find("Not a materials database"), std::string::npos) << damaged.err;
    EXPECT_EQ(Cli({"materials", "show"}).status, 2);
}

}  // namespace
}  // namespace quellon
