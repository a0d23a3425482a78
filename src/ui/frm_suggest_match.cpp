// frmSuggestMatch: the matching assistant's suggestions.
#include "ui/frm_suggest_match.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "util/format.h"

namespace quellon::ui {

namespace {

QStringList FigureCells(const Design& d, const calc::TwoWayFigures& f) {
    // A figure set without a band gets three empty cells, so every row still fills all four
    // columns.
    if (!f.hasBand) return {"", "", ""};
    return {QString::fromStdString(calc::FrequencyText(d, f.centreHz)),
            QString::fromStdString(calc::FrequencyText(d, f.highHz - f.lowHz) + " (" +
                                   Format(f.bandwidthPercent, "0.00") + " %)"),
            QString::fromStdString(Format(f.insertionLossDb, "0.00") + " dB")};
}

}  // namespace

FrmSuggestMatch::FrmSuggestMatch(const Design& d, const calc::MatchStudy& study, QWidget* parent)
    : QDialog(parent) {
    setObjectName("frmSuggestMatch");
    setWindowTitle("Suggest Match");

    auto* lblMatchAt = new QLabel(
        QString::fromStdString("Electrical input impedance at " + calc::FrequencyText(d, study.freqHz) + ": " +
                               calc::ImpedanceText(study.zIn) + "; transmitter impedance " +
                               GeneralNumber(study.sourceR) + " ohms."),
        this);
    lblMatchAt->setObjectName("lblMatchAt");
    auto* lblMatchHint = new QLabel(
        "Two-element networks that match it, transmitter side first, with the pulse-echo response each gives. "
        "Insert puts the chosen one before the network's first element.",
        this);
    lblMatchHint->setObjectName("lblMatchHint");
    lblMatchHint->setWordWrap(true);

    // One row more than there are suggestions: row 0 is the present network, and suggestion i sits
    // at row i+1.
    grid_ = new QTableWidget(static_cast<int>(study.suggestions.size()) + 1, 4, this);
    grid_->setObjectName("grdMatch");
    grid_->setHorizontalHeaderLabels({"Network", "Centre frequency", "-6 dB bandwidth", "Peak insertion loss"});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->verticalHeader()->setVisible(false);
    auto fill = [&](int row, const QString& text, const calc::TwoWayFigures& f, bool selectable) {
        QStringList cells = QStringList{text} + FigureCells(d, f);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // With only ItemIsEnabled set, the present-network row shows but cannot be selected.
            if (!selectable) item->setFlags(Qt::ItemIsEnabled);
            grid_->setItem(row, c, item);
        }
    };
    fill(0, "Present network", study.present, false);
    for (size_t i = 0; i < study.suggestions.size(); ++i) {
        const auto& s = study.suggestions[i];
        fill(static_cast<int>(i) + 1, QString::fromStdString(s.text), s.figures, true);
    }
    grid_->resizeColumnsToContents();
    grid_->horizontalHeader()->setStretchLastSection(true);
    // best is a suggestion index, shifted past row 0; a negative value leaves nothing selected.
    if (study.best >= 0) grid_->selectRow(study.best + 1);

    auto* insert = new QPushButton("Insert", this);
    insert->setObjectName("cmdMatchInsert");
    insert->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName("cmdMatchCancel");
    auto choose = [this] {
        const auto rows = grid_->selectionModel()->selectedRows();
        // With no selection, or only row 0 selected, the dialog stays open and chosen_ keeps −1.
        if (rows.isEmpty() || rows.front().row() < 1) return;
        // The row index is shifted back to an index into study.suggestions.
        chosen_ = rows.front().row() - 1;
        accept();
    };
    connect(insert, &QPushButton::clicked, this, choose);
    // A double-click chooses the clicked row, because the click has already selected it.
    connect(grid_, &QTableWidget::cellDoubleClicked, this, choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(insert);
    buttons->addWidget(cancel);
    auto* top = new QVBoxLayout(this);
    top->addWidget(lblMatchAt);
    top->addWidget(lblMatchHint);
    top->addWidget(grid_, 1);
    top->addLayout(buttons);
    // The height grows with the rows: 5 suggestions make 6 rows, giving 110 + 180 + 60 = 350.
    resize(760, 110 + 30 * grid_->rowCount() + 60);
}

}  // namespace quellon::ui
