// frmStartup: the splash window shown for one second before the main window.
#pragma once

#include <QWidget>

namespace quellon::ui {

class StartupWindow : public QWidget {
    Q_OBJECT
public:
    explicit StartupWindow(QWidget* parent = nullptr);
    // Centres itself, shows itself with the wait cursor, waits msec processing window events,
    // then restores the cursor.
    void ShowAndWait(int msec = 1000);
};

}  // namespace quellon::ui
