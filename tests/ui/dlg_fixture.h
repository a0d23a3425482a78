// The main window over a bundled sample design, with helpers that drive an input dialog while
// its menu entry holds it open modally.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "ui/live_recalc.h"
#include "window_fixture.h"

namespace quellon::ui::testing {

class DialogTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        host.failOnUnexpected = true;
        OpenSample("Imaging 5MHz.dat");
    }

    void OpenSample(const char* name) {
        QString to = tmp.filePath(QString("DATA/") + name);
        QFile::remove(to);
        ASSERT_TRUE(QFile::copy(QString(QUELLON_SOURCE_DIR) + "/data/DATA/" + name, to));
        QFile(to).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        host.openDialogAnswers.push_back(to.toStdString());
        Trigger("mnuFileItem_1");
        ASSERT_TRUE(session->DataValid);
        host.boxes.clear();
    }

    // Opens the dialog of a menu entry and runs body on it while it is shown; body closes it
    // (a dialog left open is cancelled, so that a failing test does not hang).
    void Drive(const char* menu, const std::function<void(QDialog&)>& body) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            ran = dlg != nullptr;
            if (!dlg) return;
            body(*dlg);
            if (dlg->isVisible()) dlg->reject();
        });
        Trigger(menu);
        EXPECT_TRUE(ran) << menu << " showed no dialog";
    }

    template <class W = QLineEdit>
    static W* Find(QDialog& d, const char* name) {
        W* w = d.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void Click(QDialog& d, const char* name) {
        auto* b = d.findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        ASSERT_TRUE(b->isEnabled()) << name;
        b->click();
        QApplication::processEvents();
    }
    // Types text into a box as a user does: the box takes the keys, its old text selected.
    static void Type(QDialog& d, const char* name, const QString& text) {
        QLineEdit* e = Find(d, name);
        if (!e) return;
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(e, Qt::Key_Delete);
        else
            QTest::keyClicks(e, text);
    }
    // Pastes text over a box's whole text: one change, as a user's paste.
    static void Paste(QDialog& d, const char* name, const QString& text) {
        QLineEdit* e = Find(d, name);
        if (!e) return;
        e->selectAll();
        e->insert(text);
    }
    static void LeaveBox(QDialog& d, const char* name) {
        QLineEdit* e = Find(d, name);
        if (!e) return;
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(e, &out);
    }
    static std::string Text(QDialog& d, const char* name) {
        QWidget* w = d.findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name;
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text().toStdString();
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text().toStdString();
        return {};
    }
    static bool Shown(QDialog& d, const char* name) {
        QWidget* w = d.findChild<QWidget*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w && w->isVisible();
    }
    // Waits until the live recalculation has drawn the newest edit.
    void WaitForPreview() {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->live().Idle(); }, 20000));
        QApplication::processEvents();
    }
};

}  // namespace quellon::ui::testing
