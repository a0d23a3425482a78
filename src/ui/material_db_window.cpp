// What the two materials database windows share (see material_db_window.h).
#include "ui/material_db_window.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

#include "util/error.h"
#include "util/host.h"

namespace quellon::ui {

// The grid's model: every edit goes to the file at once; an edit the file refuses is reported.
class MaterialTableModel : public QSqlTableModel {
public:
    // The form name is kept as a pointer, not a copy, and is passed to every error report this
    // model makes. The OnFieldChange strategy writes each edited field to the database as soon as
    // the edit ends, so there is no pending batch to submit.
    MaterialTableModel(Host& host, const char* form, QObject* parent, const QSqlDatabase& db)
        : QSqlTableModel(parent, db), host_(host), form_(form) {
        setEditStrategy(QSqlTableModel::OnFieldChange);
    }
    // The base call does the write. When an edit-role change is refused and the model holds an
    // error, the error is reported under "Grid_AfterColUpdate" with the form's name. revertAll
    // then drops the refused value so the grid shows what the file holds. The base result is
    // returned unchanged.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        const bool ok = QSqlTableModel::setData(index, value, role);
        if (!ok && role == Qt::EditRole && lastError().isValid()) {
            const QuellonError e(kErrPathAccess,
                                 "Path/File access error: " + lastError().text().toStdString());
            ReportError(host_, "Grid_AfterColUpdate", form_, e);
            revertAll();
        }
        return ok;
    }

private:
    Host& host_;
    const char* form_;
};

// Only the controls are built here; no database is opened until Load. path_ comes from the program
// folder and the database kind.
MaterialDbWindow::MaterialDbWindow(Session& s, materials::DbKind kind, const Names& names, QWidget* parent)
    : QDialog(parent), s_(s), names_(names), path_(materials::DatabasePath(s.ProgramFolder, kind)) {
    setObjectName(names.form);
    setWindowTitle(names.caption);
    setModal(true);
    setSizeGripEnabled(true);

    auto* top = new QVBoxLayout(this);
    auto* tableRow = new QHBoxLayout;
    auto* label = new QLabel("Database Table:", this);
    tables_ = new QComboBox(this);
    tables_->setObjectName(names.tables);
    tables_->setMinimumContentsLength(24);
    label->setBuddy(tables_);
    tableRow->addWidget(label);
    tableRow->addWidget(tables_);
    tableRow->addStretch();
    top->addLayout(tableRow);

    grid_ = new QTableView(this);
    grid_->setObjectName(names.grid);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setMinimumSize(720, 260);
    top->addWidget(grid_, 1);

    auto* rowButtons = new QHBoxLayout;
    auto* add = new QPushButton("Add Row", this);
    add->setObjectName("cmdAddRow");
    auto* del = new QPushButton("Delete Row", this);
    del->setObjectName("cmdDeleteRow");
    // Add Row, Delete Row, Copy and Cancel are not auto-default, so Enter in the grid or the copy
    // box presses OK, the one default button.
    for (QPushButton* b : {add, del}) {
        b->setAutoDefault(false);
        rowButtons->addWidget(b);
    }
    rowButtons->addStretch();
    top->addLayout(rowButtons);

    auto* bottom = new QHBoxLayout;
    auto* frame = new QGroupBox("Copy record to Quellon", this);
    frame->setObjectName("fraCopy");
    auto* fl = new QHBoxLayout(frame);
    fl->addWidget(new QLabel("Material:", frame));
    txtCopyMaterial_ = new QLineEdit("None", frame);
    txtCopyMaterial_->setObjectName("txtCopyMaterial");
    // About 18 wide characters of the dialog's font, enough for a typical material name.
    txtCopyMaterial_->setMinimumWidth(fontMetrics().horizontalAdvance("M") * 18);
    fl->addWidget(txtCopyMaterial_);
    auto* copy = new QPushButton("Copy", frame);
    copy->setObjectName(names.copy);
    copy->setAutoDefault(false);
    fl->addWidget(copy);
    bottom->addWidget(frame);
    bottom->addStretch();
    auto* ok = new QPushButton("OK", this);
    ok->setObjectName(names.ok);
    ok->setDefault(true);
    auto* cancel = new QPushButton("Cancel", this);
    cancel->setObjectName(names.cancel);
    cancel->setAutoDefault(false);
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    top->addLayout(bottom);

    connect(copy, &QPushButton::clicked, this, [this] { CopyClicked(); });
    connect(ok, &QPushButton::clicked, this, [this] { OkClicked(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(add, &QPushButton::clicked, this, [this] { AddRow(); });
    connect(del, &QPushButton::clicked, this, [this] { DeleteRow(); });
}

// db_ is a member, so it is destroyed only after this body has run; deleting model_ here puts the
// model ahead of the connection it uses.
MaterialDbWindow::~MaterialDbWindow() {
    // The model holds the connection: it goes before the database closes.
    grid_->setModel(nullptr);
    delete model_;
    model_ = nullptr;
}

// Everything runs inside Trapped, whose result is the return value. The tables are added to the
// list before currentIndexChanged is connected, so filling the empty list does not call
// TableChosen. The first table is then chosen explicitly, and only when there is one.
bool MaterialDbWindow::Load() {
    return Trapped(s_.host, "Form_Load", names_.form, [&] {
        db_ = std::make_unique<materials::MaterialDb>(path_, false);
        const std::vector<std::string> tables = db_->Tables();
        model_ = new MaterialTableModel(s_.host, names_.form, this, db_->Database());
        grid_->setModel(model_);
        connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this](const QModelIndex& current) { RowChanged(current.row()); });
        for (const std::string& t : tables) tables_->addItem(QString::fromStdString(t));
        connect(tables_, &QComboBox::currentIndexChanged, this, [this](int i) { TableChosen(i); });
        if (!tables.empty()) TableChosen(0);
    });
}

// copied_ is set only by a successful copy in OkClicked. Cancel, closing the window and OK with
// nothing to copy all return false.
bool MaterialDbWindow::Run() {
    if (!Load()) return false;
    exec();
    return copied_;
}

// Index -1 comes from an empty table list. A failed select is reported under "Table_Click" as a
// bad-file error. The fetchMore loop loads every row, so rowCount and row numbers cover the whole
// table. Columns are sized to their contents but capped at 260 pixels.
void MaterialDbWindow::TableChosen(int index) {
    if (index < 0 || !model_) return;
    Trapped(s_.host, "Table_Click", names_.form, [&] {
        model_->setTable(tables_->itemText(index));
        if (!model_->select())
            throw QuellonError(kErrBadFile,
                               "Bad file name or number: " + model_->lastError().text().toStdString());
        while (model_->canFetchMore()) model_->fetchMore();
        grid_->resizeColumnsToContents();
        for (int c = 0; c < model_->columnCount(); ++c)
            grid_->setColumnWidth(c, std::min(grid_->columnWidth(c), 260));
        ResetCopyBox();
    });
}

void MaterialDbWindow::ResetCopyBox() {
    // A row number of another table or of the rows before a deletion points at another material.
    bookmark_ = -1;
    txtCopyMaterial_->setText("None");
}

// The bookmark follows the current row. The copy box changes only when the row's first column is
// not empty, so a row with an empty name moves the bookmark but keeps the previous text.
void MaterialDbWindow::RowChanged(int row) {
    if (row < 0 || !model_) return;
    bookmark_ = row;
    const QString name = model_->data(model_->index(row, 0)).toString();
    if (!name.isEmpty()) txtCopyMaterial_->setText(name);
}

// Copy takes the grid's current row explicitly, even when its name is empty, in which case the box
// shows an empty text.
void MaterialDbWindow::CopyClicked() {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || !model_) return;
    bookmark_ = current.row();
    txtCopyMaterial_->setText(model_->data(model_->index(bookmark_, 0)).toString());
}

// A copy needs all of these: box text other than "None", a bookmark of zero or more, a model, and
// a bookmark below rowCount. Otherwise OK closes the window with the material view requested. A
// copy builds the row from the record's cells in column order and passes it to CopyRow; errors are
// reported under the OK button's name with "_Click" added.
void MaterialDbWindow::OkClicked() {
    const bool copy =
        txtCopyMaterial_->text() != "None" && bookmark_ >= 0 && model_ && bookmark_ < model_->rowCount();
    if (!copy) {
        showMatlView_ = true;
        accept();
        return;
    }
    const bool done = Trapped(s_.host, std::string(names_.ok) + "_Click", names_.form, [&] {
        const QSqlRecord r = model_->record(bookmark_);
        materials::Row row;
        for (int c = 0; c < r.count(); ++c) row.push_back(materials::CellOf(r.value(c)));
        CopyRow(row);
    });
    if (!done) return;  // the window stays open; the fields copied before the failing one stay
    copied_ = true;
    showMatlView_ = false;
    accept();
}

// The row is inserted through SQL with only the first field set, with quoted table and field names
// and a bound value. The table is then reselected and fully fetched. Making the last row current
// fires currentRowChanged, so RowChanged moves the bookmark and the copy box to it.
void MaterialDbWindow::AddRow() {
    if (!model_ || model_->tableName().isEmpty()) return;
    Trapped(s_.host, "cmdAddRow_Click", names_.form, [&] {
        const QSqlRecord r = model_->record();
        // A table with no fields has no first column to fill, so nothing is inserted.
        if (r.count() == 0) return;
        QSqlQuery q(db_->Database());
        const std::string sql = "INSERT INTO " +
                                materials::QuoteIdentifier(model_->tableName().toStdString()) + " (" +
                                materials::QuoteIdentifier(r.fieldName(0).toStdString()) + ") VALUES (?)";
        q.prepare(QString::fromStdString(sql));
        q.addBindValue(QString("New material"));
        if (!q.exec())
            throw QuellonError(kErrPathAccess,
                               "Path/File access error: " + q.lastError().text().toStdString());
        model_->select();
        while (model_->canFetchMore()) model_->fetchMore();
        const int last = model_->rowCount() - 1;
        grid_->setCurrentIndex(model_->index(last, 0));
        grid_->scrollToBottom();
    });
}

// The error text is read before select runs its new query. The grid and copy box are refreshed
// whether or not the removal worked, and only then is a failure raised.
void MaterialDbWindow::DeleteRow() {
    const QModelIndex current = grid_->currentIndex();
    if (!current.isValid() || !model_) return;
    Trapped(s_.host, "cmdDeleteRow_Click", names_.form, [&] {
        const bool removed = model_->removeRow(current.row());
        const QString error = model_->lastError().text();
        model_->select();  // the grid shows the file as it is now
        while (model_->canFetchMore()) model_->fetchMore();
        ResetCopyBox();
        if (!removed) throw QuellonError(kErrPathAccess, "Path/File access error: " + error.toStdString());
    });
}

}  // namespace quellon::ui
