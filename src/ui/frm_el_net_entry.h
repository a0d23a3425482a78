// frmElNetEntry: the network editor. Lists the elements of a working copy of the design's
// matching network, inserts, changes and deletes them, suggests matching networks; OK applies the
// working copy, Cancel drops it.
#pragma once

#include <cstdint>
#include <string>

#include "network/element_catalogue.h"
#include "ui/input_dialog.h"

class QListWidget;
class QPushButton;

namespace quellon::ui {

class FrmElNetEntry : public InputDialog {
    Q_OBJECT
public:
    // Copies the session's ElNet into the working copy TempElNet and fills the list.
    explicit FrmElNetEntry(Session& s, QWidget* parent = nullptr);

    void ApplyTo(Design& d) const override;
    const network::ElNetTable& TempElNet() const { return TempElNet_; }
    // The name of the undo step OK makes: the one edit made ("Network Insert", ...), or
    // "Electrical Network" for several.
    std::string StepName() const { return edits_ == 1 ? lastEdit_ : "Electrical Network"; }

    // Fills the list from TempElNet; nothing is selected afterwards.
    void PrintElNet();
    // Each edit button is enabled only while the list has a selection (and, for Change and Delete,
    // the selection is an element).
    void DisableButtons();
    // Delete All: clears every entry of TempElNet and refills the list.
    void DeleteElNet();

    void lstElNet_Click();
    void cmdInsert_Click();
    void cmdChangeValue_Click();
    void cmdDelete_Click();
    void cmdDeleteAll_Click();
    void cmdSuggestMatch_Click();
    void cmdElnetOK_Click();
    void cmdElnetCancel_Click();

protected:
    void showEvent(QShowEvent*) override;

private:
    void EditElement(int mode, const char* handler);
    int SelectedIndex() const;
    void Edited(const char* stepName);

    std::string lastEdit_;
    int edits_ = 0;

    network::ElNetTable TempElNet_{};
    int16_t ElNetSelRow = 0;
    int16_t ElNetEditMode = 0;
    bool centred_ = false;

    QListWidget* lstElNet_ = nullptr;
    QPushButton* cmdInsert_ = nullptr;
    QPushButton* cmdChangeValue_ = nullptr;
    QPushButton* cmdDelete_ = nullptr;
};

}  // namespace quellon::ui
