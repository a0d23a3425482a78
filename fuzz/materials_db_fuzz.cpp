// Feeds damaged database files to the opening and copying path of the materials databases (Qt SQL,
// so a plain driver instead of a libFuzzer target): the seeded databases are mutated with a fixed
// random seed (bytes flipped, runs overwritten, the file cut short or grown), and each result is
// opened, listed, read and copied. Every failure must be a QuellonError, and the file must be left
// exactly as it was. Usage: materials_db_fuzz SOURCE_DIR [RUNS [SEED]].
#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <random>

#include "materials/material_db.h"
#include "util/error.h"

namespace {

QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray Mutate(QByteArray b, std::mt19937& rng) {
    const int kinds = 5;
    const int steps = 1 + static_cast<int>(rng() % 4);
    for (int s = 0; s < steps && !b.isEmpty(); ++s) {
        const int at = static_cast<int>(rng() % static_cast<unsigned>(b.size()));
        switch (rng() % kinds) {
            case 0:
                b[at] = static_cast<char>(b[at] ^ (1 << (rng() % 8)));
                break;
            case 1:
                for (int i = at; i < std::min<int>(b.size(), at + 1 + static_cast<int>(rng() % 64)); ++i)
                    b[i] = static_cast<char>(rng());
                break;
            case 2:
                b.truncate(at);
                break;
            case 3:
                b.append(QByteArray(static_cast<int>(rng() % 4096), static_cast<char>(rng())));
                break;
            default:  // a page header or a cell pointer: where the damage that matters lies
                b[(at / 4096) * 4096 +
                  static_cast<int>(rng() % 12) % std::max<int>(1, b.size() - (at / 4096) * 4096)] =
                    static_cast<char>(rng());
        }
    }
    return b;
}

int OneFile(const std::string& path, quellon::materials::DbKind kind) {
    using namespace quellon;
    int rows = 0;
    try {
        materials::MaterialDb db(path, false);
        for (const std::string& t : db.Tables()) {
            for (const materials::Row& r : db.Rows(t)) {
                ++rows;
                try {
                    if (kind == materials::DbKind::Piezo) {
                        PiezoMaterial m;
                        materials::CopyPiezoRow(r, m);
                    } else {
                        AcousticMaterial m;
                        materials::CopyAcousticRow(r, m);
                    }
                } catch (const QuellonError&) {
                }
            }
        }
    } catch (const QuellonError&) {
    }
    return rows;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: materials_db_fuzz SOURCE_DIR [RUNS [SEED]]\n";
        return 2;
    }
    const std::string source = argv[1];
    const long runs = argc > 2 ? std::atol(argv[2]) : 200;
    std::mt19937 rng(argc > 3 ? static_cast<unsigned>(std::atol(argv[3])) : 1u);
    QTemporaryDir tmp;
    using quellon::materials::DbKind;
    struct Seed {
        DbKind kind;
        QByteArray bytes;
    };
    std::vector<Seed> seeds;
    for (DbKind k : {DbKind::Piezo, DbKind::Acoustic}) {
        const QString db = tmp.filePath(QString::fromStdString(quellon::materials::DatabaseFileName(k)));
        quellon::materials::CreateFromSeed(source + "/data/Database/" + quellon::materials::SeedFileName(k),
                                           db.toStdString());
        seeds.push_back({k, ReadAll(db)});
    }
    long opened = 0;
    for (long i = 0; i < runs; ++i) {
        const Seed& s = seeds[static_cast<size_t>(i) % seeds.size()];
        const QByteArray bytes = Mutate(s.bytes, rng);
        const QString path = tmp.filePath("case.db");
        QFile::remove(path);
        {
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly)) return 1;
            f.write(bytes);
        }
        if (OneFile(path.toStdString(), s.kind) > 0) ++opened;
        if (ReadAll(path) != bytes) {
            std::cerr << "run " << i << ": the file was changed\n";
            return 1;
        }
    }
    std::cout << runs << " damaged files, " << opened << " still readable in part, no crash\n";
    return 0;
}
