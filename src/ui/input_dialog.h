// The contract every input dialog of the Input menu follows: it edits a working copy of part of
// the session's design, writes that copy into any design with ApplyTo, emits workingCopyChanged()
// after each valid edit, commits (ApplyTo on the session's design) and accepts on OK, and rejects
// with the session's design untouched on Cancel.
#pragma once

#include <QDialog>

#include "model/design.h"
#include "model/session.h"

namespace quellon::ui {

class InputDialog : public QDialog {
    Q_OBJECT
public:
    InputDialog(Session& s, QWidget* parent) : QDialog(parent), s_(s) {}
    virtual void ApplyTo(Design& d) const = 0;

signals:
    void workingCopyChanged();

protected:
    Session& s_;
};

}  // namespace quellon::ui
