// A main window on a scripted host over a temporary program folder, for the window tests.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <memory>

#include "model/session.h"
#include "ui/main_window.h"
#include "util/host.h"

namespace quellon::ui::testing {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        host.failOnUnexpected = true;  // every question a test triggers is one it expects
        QSettings().clear();           // no preferences left by an earlier test
        QDir(tmp.path()).mkpath("DATA");
        QDir(tmp.path()).mkpath("Database");  // the materials databases are made from their seeds
        for (const char* seed : {"Database/pzmatls.sql", "Database/Acoustic.sql"})
            QFile::copy(QString(QUELLON_SOURCE_DIR) + "/data/" + seed, tmp.filePath(seed));
        QFile::copy(QString(QUELLON_SOURCE_DIR) + "/data/QLN.HLP", tmp.filePath("QLN.HLP"));
        QFile::copy(QString(QUELLON_SOURCE_DIR) + "/data/PZSETUP", tmp.filePath("PZSETUP"));
        QFile(tmp.filePath("PZSETUP")).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        session = std::make_unique<Session>(host);
        session->ProgramFolder = tmp.path().toStdString();
        session->SettingsPath = tmp.filePath("PZSETUP").toStdString();
        window = std::make_unique<MainWindow>(*session);
        window->Load();
        window->resize(1000, 700);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        window.reset();
        session.reset();
    }

    // Triggers a menu entry as a click would (a disabled entry does nothing).
    void Trigger(const char* name) {
        QAction* a = window->findChild<QAction*>(name);
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
        QApplication::processEvents();
    }
    bool Enabled(const char* name) {
        QAction* a = window->findChild<QAction*>(name);
        return a && a->isEnabled();
    }
    bool MenuEnabled(const char* name) {
        QMenu* m = window->findChild<QMenu*>(name);
        return m && m->menuAction()->isEnabled();
    }
    std::string Path(const char* rel) const { return QDir::toNativeSeparators(tmp.filePath(rel)).toStdString(); }

    QTemporaryDir tmp;
    ScriptedHost host;
    std::unique_ptr<Session> session;
    std::unique_ptr<MainWindow> window;
};

}  // namespace quellon::ui::testing
