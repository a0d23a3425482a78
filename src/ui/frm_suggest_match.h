// frmSuggestMatch: the matching assistant's suggestions for the network editor, each with the
// two-way figures the engine calculates for it; Insert returns the chosen one.
#pragma once

#include <QDialog>

#include "calc/match_assistant.h"

class QTableWidget;

namespace quellon::ui {

class FrmSuggestMatch : public QDialog {
    Q_OBJECT
public:
    // d: the design as the editor's working copy makes it (for the frequency unit).
    FrmSuggestMatch(const Design& d, const calc::MatchStudy& study, QWidget* parent = nullptr);
    // The chosen suggestion's index, -1 when none.
    int Chosen() const { return chosen_; }

private:
    QTableWidget* grid_ = nullptr;
    int chosen_ = -1;
};

}  // namespace quellon::ui
