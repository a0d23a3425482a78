// frmAbout: the About box.
#pragma once

#include <QDialog>
#include <QString>

namespace quellon::ui {

// "Version 4.01 for": the major version, ".", the minor version with a leading 0 when it has one
// digit, and " for".
QString VersionLine(int major, int minor);

class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace quellon::ui
