// frmEnterElement: one network element's kind and values.
#include "ui/frm_enter_element.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "network/element_table.h"
#include "util/error.h"
#include "util/format.h"
#include "ui/centre.h"

namespace quellon::ui {

namespace {
constexpr const char* kModule = "frmEnterElement";
}

// temp_ refers to the network editor's working table, and OK writes straight into it. The dialog
// keeps no copy of its own, so Cancel has nothing to undo.
FrmEnterElement::FrmEnterElement(Host& host, network::ElNetTable& temp, int selRow, int editMode, QWidget* parent)
    : QDialog(parent), host_(host), temp_(temp), selRow_(selRow), editMode_(editMode) {
    setObjectName("frmEnterElement");
    setWindowTitle("Enter Electrical Element");

    auto* fraSelect = new QGroupBox("Select Element Type", this);
    fraSelect->setObjectName("fraElSelect");
    auto* grid = new QGridLayout(fraSelect);
    group_ = new QButtonGroup(this);
    // Each kind's button id is its kind index, so idClicked delivers the kind directly to
    // optElSelect_Click.
    for (int k = 0; k < network::kNetKinds; ++k) {
        auto* b = new QRadioButton(network::FindKind(k)->caption, fraSelect);
        b->setObjectName(QString("optElSelect_%1").arg(k));
        group_->addButton(b, k);
        opt_[static_cast<size_t>(k)] = b;
    }
    // Kinds 0..9 on the left, the seven circuits under their caption on the right, the layers below.
    for (int k = 0; k <= 9; ++k) grid->addWidget(opt_[static_cast<size_t>(k)], k, 0);
    auto* lblCircuits = new QLabel("HP 4194A Circuits:", fraSelect);
    lblCircuits->setObjectName("lblCircuits");
    grid->addWidget(lblCircuits, 0, 1);
    // The seven circuit kinds fill rows 1 to 7 under the caption in row 0: kind 10 goes in row 1
    // and kind 16 in row 7.
    for (int k = 10; k <= 16; ++k) grid->addWidget(opt_[static_cast<size_t>(k)], k - 9, 1);
    grid->addWidget(opt_[network::kNetPiezoLayers], 10, 0, 1, 2);
    connect(group_, &QButtonGroup::idClicked, this, [this](int k) { optElSelect_Click(k); });

    fraEnterValues_ = new QGroupBox("Enter Element Values", this);
    fraEnterValues_->setObjectName("fraEnterValues");
    auto* values = new QGridLayout(fraEnterValues_);
    // One label, box and unit per possible field. optElSelect_Click shows only as many as the
    // chosen kind has.
    for (int i = 0; i < network::kMaxElFields; ++i) {
        const auto n = static_cast<size_t>(i);
        lblValue_[n] = new QLabel(fraEnterValues_);
        lblValue_[n]->setObjectName(QString("lblElValue_%1").arg(i));
        txtValue_[n] = new QLineEdit("0", fraEnterValues_);
        txtValue_[n]->setObjectName(QString("txtElValue_%1").arg(i));
        lblUnit_[n] = new QLabel(fraEnterValues_);
        lblUnit_[n]->setObjectName(QString("lblElUnit_%1").arg(i));
        // With the buddy set, a mnemonic in the field label moves focus to its box.
        lblValue_[n]->setBuddy(txtValue_[n]);
        values->addWidget(lblValue_[n], i, 0);
        values->addWidget(txtValue_[n], i, 1);
        values->addWidget(lblUnit_[n], i, 2);
    }
    values->setColumnMinimumWidth(1, 120);
    values->setRowStretch(network::kMaxElFields, 1);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdElSelectOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdElSelectCancel");
    connect(ok, &QPushButton::clicked, this, [this] { cmdElSelectOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { cmdElSelectCancel_Click(); });

    auto* right = new QVBoxLayout;
    right->addWidget(fraEnterValues_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* top = new QHBoxLayout(this);
    top->addWidget(fraSelect);
    top->addLayout(right);
    // The value frame keeps its place while it is hidden, and the dialog is sized for the longest
    // labels, so it does not jump when a kind is chosen.
    QSizePolicy keep = fraEnterValues_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    fraEnterValues_->setSizePolicy(keep);
    // These longest texts exist only to size the dialog through sizeHint; optElSelect_Click
    // replaces them before the dialog is seen.
    for (size_t i = 0; i < lblValue_.size(); ++i) {
        lblValue_[i]->setText("Series inductor L (1 of 2)");
        lblUnit_[i]->setText("dB/kilometer");
    }
    setMinimumSize(sizeHint());

    // Load: insert mode starts at Blank with the value frame hidden; change mode at the row's kind.
    Trapped(host_, "Form_Load", kModule, [&] {
        int k = 0;
        if (editMode_ == kElNetChange && selRow_ >= 1 && selRow_ <= kNetRows) {
            // Column 0 of a table row holds the element's kind code. The table is indexed with the
            // 1-based row directly.
            const double stored = temp_[static_cast<size_t>(selRow_)][0];
            // A kind outside the catalogue (a damaged file) selects Blank: OK then changes nothing.
            const double rounded = std::isfinite(stored) ? std::nearbyint(stored) : -1;
            k = rounded >= 0 && rounded < network::kNetKinds ? static_cast<int>(rounded) : 0;
        }
        opt_[static_cast<size_t>(k)]->setChecked(true);
        optElSelect_Click(k);
    });
}

void FrmEnterElement::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!centred_) {
        centred_ = true;
        CentreOnScreen(*this);
    }
}

// Unknown kinds are ignored and kind_ keeps its previous value. Every box is reset to "0", so
// values typed for one kind never carry over to another. The row's own values are filled back only
// in change mode, and only when the chosen kind is the kind stored in the row.
void FrmEnterElement::optElSelect_Click(int kind) {
    Trapped(host_, "optElSelect_Click", kModule, [&] {
        const network::ElKind* k = network::FindKind(kind);
        if (k == nullptr) return;
        kind_ = kind;
        for (QLineEdit* t : txtValue_) t->setText("0");
        // The row index is clamped to 1..kNetRows so the lookup stays inside the table even for a
        // bad row.
        const auto& row = temp_[static_cast<size_t>(std::clamp(selRow_, 1, kNetRows))];
        const bool prefill = editMode_ == kElNetChange && network::KindCode(std::nearbyint(row[0])) == kind;
        for (int i = 0; i < network::kMaxElFields; ++i) {
            const auto n = static_cast<size_t>(i);
            const bool shown = i < k->fieldCount;
            lblValue_[n]->setVisible(shown);
            txtValue_[n]->setVisible(shown);
            lblUnit_[n]->setVisible(shown);
            if (!shown) continue;
            lblValue_[n]->setText(k->fields[n].label);
            lblUnit_[n]->setText(k->fields[n].unit);
            if (prefill) txtValue_[n]->setText(QString::fromStdString(network::ShownValue(row, kind, i)));
        }
        // Blank has no values: its frame stays hidden.
        fraEnterValues_->setVisible(kind != network::kNetBlank);
    });
}

void FrmEnterElement::cmdElSelectOK_Click() {
    Trapped(host_, "cmdElSelectOK_Click", kModule, [&] {
        // Blank (kind 0), or a row outside 1..kNetRows, writes nothing and leaves committed_
        // false. In insert mode a row is opened at selRow_ before the element is stored there.
        if (kind_ > 0 && selRow_ >= 1 && selRow_ <= kNetRows) {
            if (editMode_ == kElNetInsert) network::OpenRow(temp_, selRow_);
            std::array<double, network::kMaxElFields> typed{};
            // Every field box is read, including hidden ones, which hold the "0" set by
            // optElSelect_Click.
            for (size_t i = 0; i < typed.size(); ++i) typed[i] = SafeVal(txtValue_[i]->text().toStdString());
            network::StoreElement(temp_[static_cast<size_t>(selRow_)], kind_, typed);
            committed_ = true;
        }
    });
    accept();
}

// Nothing has been written to the table before OK, so rejecting leaves it as it was.
void FrmEnterElement::cmdElSelectCancel_Click() { reject(); }

}  // namespace quellon::ui
