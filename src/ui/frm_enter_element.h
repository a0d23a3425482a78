// frmEnterElement: picks the kind of one network element and enters its values, on the network
// editor's working copy of the element table.
#pragma once

#include <QDialog>
#include <array>

#include "network/element_catalogue.h"

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace quellon {
class Host;
}

namespace quellon::ui {

// ElNetEditMode values.
constexpr int kElNetInsert = 1;
constexpr int kElNetChange = 2;

class FrmEnterElement : public QDialog {
    Q_OBJECT
public:
    // Acts on row selRow (1..20) of temp: inserts a new element there (mode kElNetInsert) or
    // changes the element there (kElNetChange).
    FrmEnterElement(Host& host, network::ElNetTable& temp, int selRow, int editMode, QWidget* parent = nullptr);

    int SelectedKind() const { return kind_; }
    // True once OK has written an element into the table.
    bool Committed() const { return committed_; }

    // Option click: remember the kind, fill and show its value rows.
    void optElSelect_Click(int kind);
    void cmdElSelectOK_Click();
    void cmdElSelectCancel_Click();

protected:
    void showEvent(QShowEvent*) override;

private:
    Host& host_;
    network::ElNetTable& temp_;
    int selRow_;
    int editMode_;
    int kind_ = 0;
    bool committed_ = false;
    bool centred_ = false;

    QButtonGroup* group_ = nullptr;
    std::array<QRadioButton*, network::kNetKinds> opt_{};
    QGroupBox* fraEnterValues_ = nullptr;
    std::array<QLabel*, network::kMaxElFields> lblValue_{};
    std::array<QLineEdit*, network::kMaxElFields> txtValue_{};
    std::array<QLabel*, network::kMaxElFields> lblUnit_{};
};


}  // namespace quellon::ui
