// The contract of the input dialogs: a working copy of a slice of the design, applied on OK.
#pragma once

#include <QDialog>

#include "model/session.h"

namespace quellon::ui {

class InputDialog : public QDialog {
    Q_OBJECT
public:
    InputDialog(Session& s, QWidget* parent) : QDialog(parent), s_(s) {}
    // Writes the dialog's working copy into d (the session's design on OK, a copy for a preview).
    virtual void ApplyTo(Design& d) const = 0;
signals:
    // After each valid edit of the working copy.
    void workingCopyChanged();
protected:
    Session& s_;
};

}  // namespace quellon::ui
