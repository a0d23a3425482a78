// quellon-cli graph-data and stats over every plot and every form of the bundled designs, as a user
// drives them from the command line: each succeeds (or names why the plot is not offered for that
// design), prints data, and no number in the output is "nan" or "inf".
#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace {

struct Run {
    int exitCode = -1;
    QString out, err;
};

Run Cli(const QStringList& args) {
    QProcess p;
    p.setProgram(QUELLON_CLI);
    p.setArguments(args);
    p.start();
    p.closeWriteChannel();
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

QString Design(const char* name) { return QString(QUELLON_PROGRAM_DIR) + "/DATA/" + name; }
QString Settings() { return QString(QUELLON_SOURCE_DIR) + "/data/PZSETUP"; }

const int kPlots[] = {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 26, 27,
                      31, 32, 33, 34, 41, 42, 51, 52, 53};

bool HasNonNumber(const QString& text) {
    static const QRegularExpression bad("\\b(-?nan|-?inf(inity)?)\\b", QRegularExpression::CaseInsensitiveOption);
    return bad.match(text).hasMatch();
}

void SweepDesign(const char* name) {
    const QString design = Design(name);
    for (int plot : kPlots) {
        SCOPED_TRACE("plot " + std::to_string(plot));
        const QStringList base{design, "--plot", QString::number(plot), "--settings", Settings(), "--yes"};
        int forms = 0;
        for (int form = 0; form < 12; ++form) {
            Run r = Cli(QStringList{"graph-data"} + base + QStringList{"--form", QString::number(form), "--clipboard"});
            if (r.exitCode == 2) break;  // past the last form: the command lists the forms
            SCOPED_TRACE("form " + std::to_string(form));
            if (r.exitCode == 1 && r.err.contains("is not available")) break;
            ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
            EXPECT_GT(r.out.count('\n'), 3);
            EXPECT_FALSE(HasNonNumber(r.out)) << r.out.left(400).toStdString();
            ++forms;
        }
        if (plot == 11 || plot == 21) {
            EXPECT_EQ(forms, 6);
        }
        if (plot == 14 || plot == 31) {
            EXPECT_EQ(forms, 2);
        }
        if (plot == 16 || plot == 33) {
            EXPECT_EQ(forms, 9);
        }
        Run st = Cli(QStringList{"stats"} + base);
        if (forms == 0) {
            EXPECT_EQ(st.exitCode, 1);
            continue;
        }
        ASSERT_EQ(st.exitCode, 0) << st.err.toStdString();
        EXPECT_TRUE(st.out.contains("Center frequency and bandwidth:")) << st.out.toStdString();
        EXPECT_FALSE(HasNonNumber(st.out)) << st.out.toStdString();
    }
}

TEST(CliPlots, EveryPlotAndFormOfADesignWithExcitation) { SweepDesign("Tuned cable burst 2.25MHz.dat"); }

TEST(CliPlots, EveryPlotAndFormOfADesignWithBackLayers) { SweepDesign("Imaging 5MHz.dat"); }

}  // namespace
