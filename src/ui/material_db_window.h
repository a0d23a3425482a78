// What the two materials database windows share: the table list, the grid bound to the chosen
// table (rows added, changed and deleted are written to the file at once), the copy box with its
// Copy button, and OK/Cancel. The two windows differ in their names and in how a row is copied
// into the calling dialog's working copy.
#pragma once

#include <QDialog>
#include <memory>
#include <string>

#include "materials/material_db.h"
#include "model/session.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace quellon::ui {

class MaterialTableModel;

class MaterialDbWindow : public QDialog {
    Q_OBJECT
public:
    struct Names {
        const char* form;     // "frmPiezoDB"
        const char* caption;  // window caption
        const char* grid;     // "DBGrid1"
        const char* tables;   // "PiezoTable"
        const char* copy;     // "cmdCopyPiezoMatl"
        const char* ok;       // "cmdPiezoDBOK"
        const char* cancel;   // "cmdPiezoDBCancel"
    };
    MaterialDbWindow(Session& s, materials::DbKind kind, const Names& names, QWidget* parent);
    ~MaterialDbWindow() override;

    // Opens the database file and lists its tables. A missing or damaged file is reported (standard
    // error report, "Form_Load") and false returned: the window is then not shown, and nothing has
    // been written to the file.
    [[nodiscard]] bool Load();
    // Load, then the window modally. Returns true when a material was copied.
    bool Run();

    // True when the calling dialog is to show its material view (Cancel, or OK with "None").
    bool ShowMatlView() const { return showMatlView_; }
    bool Copied() const { return copied_; }
    std::string Path() const { return path_; }

protected:
    // Copies the row into the calling dialog's record; raises on a cell that is not a number.
    virtual void CopyRow(const materials::Row& row) = 0;

    Session& s_;

private:
    void TableChosen(int index);
    void RowChanged(int row);
    void CopyClicked();
    void OkClicked();
    void AddRow();
    void DeleteRow();
    void ResetCopyBox();

    Names names_;
    std::string path_;
    std::unique_ptr<materials::MaterialDb> db_;
    MaterialTableModel* model_ = nullptr;
    QComboBox* tables_ = nullptr;
    QTableView* grid_ = nullptr;
    QLineEdit* txtCopyMaterial_ = nullptr;
    int bookmark_ = -1;  // the row to copy: from the last row change or Copy
    bool showMatlView_ = true;
    bool copied_ = false;
};

}  // namespace quellon::ui
