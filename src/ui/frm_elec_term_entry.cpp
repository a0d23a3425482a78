// frmElecTermEntry: the transmitter's output and the receiver's input impedance.
#include "ui/frm_elec_term_entry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "util/error.h"
#include "util/format.h"

namespace quellon::ui {

namespace {
QLabel* Label(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}
}  // namespace

// Both boxes start from the design's impedances. Each keystroke announces a working-copy change,
// but the design itself is written only at OK.
ElecTermEntryDialog::ElecTermEntryDialog(Session& s, QWidget* parent) : InputDialog(s, parent) {
    setObjectName("frmElecTermEntry");
    setWindowTitle("Electrical Terminatons");
    auto* grid = new QGridLayout;
    txtXmtrZ_ = new QLineEdit(QString::fromStdString(GeneralNumber(s.design.XmtrZ)), this);
    txtXmtrZ_->setObjectName("txtXmtrZ");
    txtRcvrZ_ = new QLineEdit(QString::fromStdString(GeneralNumber(s.design.RcvrZ)), this);
    txtRcvrZ_->setObjectName("txtRcvrZ");
    grid->addWidget(Label("lblXmtrZ", "Transmitter Output Impedance", this), 0, 0, 1, 2);
    grid->addWidget(txtXmtrZ_, 1, 0);
    grid->addWidget(Label("lblXmtrUnit", "Ohms", this), 1, 1);
    grid->addWidget(Label("lblRcvrZ", "Receiver Input Impedance", this), 2, 0, 1, 2);
    grid->addWidget(txtRcvrZ_, 3, 0);
    grid->addWidget(Label("lblRcvrUnit", "Ohms", this), 3, 1);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName("cmdElecOK");
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdElecCancel");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(buttons);

    // Any text is a valid entry: the boxes are read with SafeVal.
    for (QLineEdit* e : {txtXmtrZ_, txtRcvrZ_})
        connect(e, &QLineEdit::textChanged, this, [this] { emit workingCopyChanged(); });
    // Wide enough for the whole title beside the title bar's buttons.
    setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) * 3 / 2 + 120);
    connect(ok, &QPushButton::clicked, this, [this] { cmdElecOK_Click(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Parses each box with SafeVal into the given design.
void ElecTermEntryDialog::ApplyTo(Design& d) const {
    d.XmtrZ = SafeVal(txtXmtrZ_->text().toStdString());
    d.RcvrZ = SafeVal(txtRcvrZ_->text().toStdString());
}

void ElecTermEntryDialog::cmdElecOK_Click() {
    // A failure inside ApplyTo is reported through Trapped; the dialog closes either way.
    Trapped(s_.host, "cmdElecOK_Click", "frmElecTermEntry", [&] { ApplyTo(s_.design); });
    accept();
}

}  // namespace quellon::ui
