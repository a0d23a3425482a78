// frmElNetEntry: the network editor.
#include "ui/frm_el_net_entry.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "calc/match_assistant.h"
#include "network/descriptions.h"
#include "network/element_table.h"
#include "ui/frm_enter_element.h"
#include "ui/frm_suggest_match.h"
#include "util/error.h"
#include "ui/centre.h"

namespace quellon::ui {

namespace {
// The module name passed to Trapped with each handler's name when an error is reported.
constexpr const char* kModule = "frmElNetEntry";

// With autoDefault off, a focused button does not become the dialog's default, so Enter does not
// press it.
QPushButton* Button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
}  // namespace

// Every edit goes to TempElNet_, a copy of the design's network. The design changes only when OK
// calls ApplyTo.
FrmElNetEntry::FrmElNetEntry(Session& s, QWidget* parent) : InputDialog(s, parent) {
    setObjectName("frmElNetEntry");
    setWindowTitle("Electrical Matching Network");
    TempElNet_ = s_.design.ElNet;

    lstElNet_ = new QListWidget(this);
    lstElNet_->setObjectName("lstElNet");
    lstElNet_->setMinimumSize(420, 260);
    cmdInsert_ = Button(this, "cmdInsert", "Insert Element");
    cmdChangeValue_ = Button(this, "cmdChangeValue", "Change Value");
    cmdDelete_ = Button(this, "cmdDelete", "Delete Element");
    auto* cmdDeleteAll = Button(this, "cmdDeleteAll", "Delete All");
    auto* cmdSuggestMatch = Button(this, "cmdSuggestMatch", "Suggest Match...");
    auto* ok = Button(this, "cmdElnetOK", "OK");
    auto* cancel = Button(this, "cmdElnetCancel", "Cancel");

    auto* buttons = new QVBoxLayout;
    for (QPushButton* b : {cmdInsert_, cmdChangeValue_, cmdDelete_, cmdDeleteAll, cmdSuggestMatch}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QHBoxLayout(this);
    top->addWidget(lstElNet_, 1);
    top->addLayout(buttons);

    connect(lstElNet_, &QListWidget::itemSelectionChanged, this, [this] { lstElNet_Click(); });
    // A double-click acts as Change Value only when that button is enabled, that is, when the row
    // is an element.
    connect(lstElNet_, &QListWidget::itemDoubleClicked, this, [this] {
        if (cmdChangeValue_->isEnabled()) cmdChangeValue_Click();
    });
    connect(cmdInsert_, &QPushButton::clicked, this, [this] { cmdInsert_Click(); });
    connect(cmdChangeValue_, &QPushButton::clicked, this, [this] { cmdChangeValue_Click(); });
    connect(cmdDelete_, &QPushButton::clicked, this, [this] { cmdDelete_Click(); });
    connect(cmdDeleteAll, &QPushButton::clicked, this, [this] { cmdDeleteAll_Click(); });
    connect(cmdSuggestMatch, &QPushButton::clicked, this, [this] { cmdSuggestMatch_Click(); });
    connect(ok, &QPushButton::clicked, this, [this] { cmdElnetOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdElnetCancel_Click(); });

    // The list is filled and the buttons set inside Trapped, so a failure is reported through the
    // host instead of leaving the constructor.
    Trapped(s_.host, "Form_Load", kModule, [&] {
        PrintElNet();
        DisableButtons();
    });
}

// centred_ makes the dialog centre only on its first show; later shows keep the position the user
// left it in.
void FrmElNetEntry::showEvent(QShowEvent* e) {
    InputDialog::showEvent(e);
    if (!centred_) {
        centred_ = true;
        CentreOnScreen(*this);
    }
}

// Used by OK on the session's design, and by Suggest Match on a scratch copy of it.
void FrmElNetEntry::ApplyTo(Design& d) const { d.ElNet = TempElNet_; }

void FrmElNetEntry::PrintElNet() {
    // Blocking signals keeps clear and addItem from firing itemSelectionChanged on a half-filled
    // list. Callers run DisableButtons afterwards.
    const QSignalBlocker block(lstElNet_);
    lstElNet_->clear();
    for (const std::string& item : network::ElNetListItems(TempElNet_))
        lstElNet_->addItem(QString::fromStdString(item));
    lstElNet_->setCurrentRow(-1);
    lstElNet_->clearSelection();
    // The edit buttons lose their enabled state with the selection: keep the keyboard in the list.
    lstElNet_->setFocus();
}

// Returns the 0-based list row of the selection, or -1 when nothing is selected.
int FrmElNetEntry::SelectedIndex() const {
    const auto selected = lstElNet_->selectedItems();
    return selected.isEmpty() ? -1 : lstElNet_->row(selected.front());
}

void FrmElNetEntry::DisableButtons() {
    const int i = SelectedIndex();
    // The list can hold items past the used rows. With 3 used rows, selecting item 3 enables
    // Insert only, and Change and Delete stay disabled.
    const bool element = i >= 0 && i < network::UsedRows(TempElNet_);
    cmdInsert_->setEnabled(i >= 0);
    cmdChangeValue_->setEnabled(element);
    cmdDelete_->setEnabled(element);
}

void FrmElNetEntry::lstElNet_Click() {
    Trapped(s_.host, "lstElNet_Click", kModule, [&] { DisableButtons(); });
}

// The element dialog edits TempElNet_ directly, at the 1-based table row i + 1 (list row 0 is
// table row 1). changed is set inside Trapped but acted on after it, so the edit is counted only
// when the element dialog committed.
void FrmElNetEntry::EditElement(int mode, const char* handler) {
    bool changed = false;
    Trapped(s_.host, handler, kModule, [&] {
        const int i = SelectedIndex();
        if (i < 0) return;
        ElNetEditMode = static_cast<int16_t>(mode);
        ElNetSelRow = static_cast<int16_t>(i + 1);
        FrmEnterElement dlg(s_.host, TempElNet_, ElNetSelRow, ElNetEditMode, this);
        dlg.exec();
        changed = dlg.Committed();
        // The list is refilled even after Cancel, which clears the selection; DisableButtons then
        // disables every edit button.
        PrintElNet();
        DisableButtons();
    });
    if (changed) {
        Edited(mode == kElNetInsert ? "Network Insert" : "Network Change Value");
        emit workingCopyChanged();
    }
}

// StepName reads these: one edit names the undo step after that edit, and more than one gives the
// general name.
void FrmElNetEntry::Edited(const char* stepName) {
    lastEdit_ = stepName;
    ++edits_;
}

void FrmElNetEntry::cmdInsert_Click() { EditElement(kElNetInsert, "cmdInsert_Click"); }

void FrmElNetEntry::cmdChangeValue_Click() { EditElement(kElNetChange, "cmdChangeValue_Click"); }

// The button is disabled without a selection, but the handler is public and can run anyway, so it
// beeps instead of deleting. The 0-based selection becomes the 1-based row to delete.
void FrmElNetEntry::cmdDelete_Click() {
    bool changed = false;
    Trapped(s_.host, "cmdDelete_Click", kModule, [&] {
        const int i = SelectedIndex();
        if (i < 0) {
            QApplication::beep();
            return;
        }
        network::DeleteRow(TempElNet_, i + 1);
        changed = true;
        PrintElNet();
        DisableButtons();
    });
    if (changed) {
        Edited("Network Delete");
        emit workingCopyChanged();
    }
}

void FrmElNetEntry::DeleteElNet() {
    network::ClearTable(TempElNet_);
    PrintElNet();
    DisableButtons();
}

// Each press counts as an edit and announces a change, even when the table was already empty.
void FrmElNetEntry::cmdDeleteAll_Click() {
    Trapped(s_.host, "cmdDeleteAll_Click", kModule, [&] { DeleteElNet(); });
    Edited("Network Delete All");
    emit workingCopyChanged();
}

// The study runs on a copy of the design carrying the working network, so it sees unsaved edits
// while the session's design stays untouched. The wait cursor is cleared before a failure is
// rethrown to Trapped, so it is not left on.
void FrmElNetEntry::cmdSuggestMatch_Click() {
    bool changed = false;
    Trapped(s_.host, "cmdSuggestMatch_Click", kModule, [&] {
        // The design as the working copy makes it, matched at its centre frequency.
        Design d = s_.design;
        ApplyTo(d);
        calc::MatchStudy study;
        s_.host.SetWaitCursor(true);
        try {
            study = calc::SuggestMatches(d, d.DesignFreq);
        } catch (...) {
            s_.host.SetWaitCursor(false);
            throw;
        }
        s_.host.SetWaitCursor(false);
        if (study.suggestions.empty()) {
            s_.host.MsgBox("The electrical input impedance already matches the transmitter impedance: "
                           "there is no network to suggest.",
                           kMbOkOnly | kMbInformation, "Suggest Match");
            return;
        }
        FrmSuggestMatch dlg(d, study, this);
        // Cancelling the choice, or accepting with no suggestion chosen (Chosen() below 0), leaves
        // the working network as it was.
        if (dlg.exec() != QDialog::Accepted || dlg.Chosen() < 0) return;
        calc::InsertSuggestion(TempElNet_, study.suggestions[static_cast<size_t>(dlg.Chosen())]);
        changed = true;
        PrintElNet();
        DisableButtons();
    });
    if (changed) {
        Edited("Network Suggested Match");
        emit workingCopyChanged();
    }
}

// Writes the working network into the session's design before closing; Cancel only rejects, and
// the working copy is dropped with the dialog.
void FrmElNetEntry::cmdElnetOK_Click() {
    ApplyTo(s_.design);
    accept();
}

void FrmElNetEntry::cmdElnetCancel_Click() { reject(); }

}  // namespace quellon::ui
