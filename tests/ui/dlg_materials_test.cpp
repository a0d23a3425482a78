// The materials database windows driven by object name: picking, Copy, OK and Cancel with the
// calling dialog's view, the acoustic limits, missing and damaged files, edits that persist, and a
// picked material changing the calculated responses through the live recalculation.
#include <QAbstractItemView>
#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <cmath>

#include "dlg_fixture.h"
#include "materials/material_db.h"
#include "ui/frm_acoustic_db.h"
#include "ui/frm_face_entry.h"
#include "ui/frm_piezo_db.h"
#include "ui/frm_piezo_entry.h"

namespace quellon::ui::testing {
namespace {

class MaterialsWindowTest : public DialogTest {
protected:
    // Paths under the Database subfolder of the fixture's temporary folder, where the materials
    // files are read.
    QString Db(const char* name) { return tmp.filePath(QString("Database/") + name); }

    // Runs body on the database window that the next OpenDb click opens.
    void OnDbWindow(const std::function<void(QDialog&)>& body) { onDb_ = body; }
    // The pending body is taken and cleared, so it runs for one opening only. The zero-delay timer
    // fires inside the modal loop the click starts, when the database window is the active modal
    // widget. Rejecting it afterwards, if still shown, ends that loop so Click returns. With no
    // body set nothing is scheduled, which suits windows that never open.
    void OpenDb(QDialog& d, const char* button) {
        auto body = std::move(onDb_);
        onDb_ = nullptr;
        if (body)
            QTimer::singleShot(0, [body, &d] {
                auto* db = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                ASSERT_NE(db, nullptr);
                ASSERT_NE(db, &d) << "no database window";
                body(*db);
                if (db->isVisible()) db->reject();
            });
        Click(d, button);
    }
    std::function<void(QDialog&)> onDb_;
    // Makes the row whose first column is name the grid's current row.
    static void Pick(QDialog& db, const char* grid, const QString& name) {
        auto* view = db.findChild<QTableView*>(grid);
        ASSERT_NE(view, nullptr) << grid;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            if (view->model()->index(r, 0).data().toString() == name) {
                view->setCurrentIndex(view->model()->index(r, 0));
                return;
            }
        ADD_FAILURE() << "no row " << name.toStdString();
    }
    // Selects by visible text; the index change makes the window switch to that table.
    static void ChooseTable(QDialog& db, const char* list, const QString& table) {
        auto* box = db.findChild<QComboBox*>(list);
        ASSERT_NE(box, nullptr) << list;
        const int i = box->findText(table);
        ASSERT_GE(i, 0) << table.toStdString();
        box->setCurrentIndex(i);
    }
    static QString CopyBox(QDialog& db) { return db.findChild<QLineEdit*>("txtCopyMaterial")->text(); }

    // The cast holds only for dialogs opened by mnuInputPiezo, as in each test that calls these
    // helpers.
    static const PiezoWorkingCopy& Working(QDialog& d) { return static_cast<PiezoEntryDialog&>(d).working(); }
    static int PiezoView(QDialog& d) { return static_cast<PiezoEntryDialog&>(d).CurrentView(); }
};

TEST_F(MaterialsWindowTest, PiezoPickCopyAndOkFillTheLayerAndShowItsMaterialView) {
    Drive("mnuInputPiezo", [&](QDialog& d) {
        OnDbWindow([&](QDialog& db) {
            EXPECT_EQ(db.windowTitle(), "Piezoelectric Material Database");
            EXPECT_EQ(CopyBox(db), "None");
            auto* list = db.findChild<QComboBox*>("PiezoTable");
            ASSERT_NE(list, nullptr);
            EXPECT_EQ(list->currentText(), "PZT ceramics");
            Pick(db, "DBGrid1", "PZT-5H");
            EXPECT_EQ(CopyBox(db), "PZT-5H");  // a row change fills the copy box
            Pick(db, "DBGrid1", "PZT-4");
            Click(db, "cmdCopyPiezoMatl");
            EXPECT_EQ(CopyBox(db), "PZT-4");
            Click(db, "cmdPiezoDBOK");
            EXPECT_FALSE(db.isVisible());
        });
        // The dialog is put on its material view before the database opens, so the copied record
        // shows in the material fields.
        Click(d, "CmdView_1");
        OpenDb(d, "cmdOpenPiezoDB");
        // The record lands in the dialog's working copy of layer 1; the session's design takes it
        // only at cmdPiezoOK.
        const PiezoMaterial& m = Working(d).PZMatl[1];
        EXPECT_EQ(m.Name, "PZT-4");
        EXPECT_EQ(m.LongVel, 4604);
        EXPECT_EQ(m.ShearVel, 1848);
        EXPECT_EQ(m.Density, 7500);
        EXPECT_EQ(m.DielConst, 635);
        EXPECT_EQ(m.Coupling, 0.513);
        EXPECT_EQ(m.TanDe, 0.004);
        EXPECT_EQ(m.TanDm, 0.002);
        EXPECT_EQ(m.Vendor, "generic (Navy type I)");
        EXPECT_NE(m.DataSource.find("Berlincourt"), std::string::npos);
        EXPECT_EQ(PiezoView(d), 1);
        EXPECT_EQ(Text(d, "txtPZMatlName"), "PZT-4");
        EXPECT_EQ(Text(d, "txtPZLongVel"), "4604");
        EXPECT_EQ(Text(d, "lblPZName_0"), "PZT-4");
        Click(d, "cmdPiezoOK");
    });
    EXPECT_EQ(session->design.PZMatl[1].Name, "PZT-4");
    EXPECT_EQ(session->design.PZMatl[1].LongVel, 4604);
    EXPECT_TRUE(host.boxes.empty());
}

// Cancel, and OK with the copy box still "None", copy nothing and show the material view.
TEST_F(MaterialsWindowTest, CancelAndOkWithNoneKeepTheRecordAndShowTheMaterialView) {
    for (const char* button : {"cmdPiezoDBCancel", "cmdPiezoDBOK"}) {
        Drive("mnuInputPiezo", [&](QDialog& d) {
            const PiezoMaterial before = Working(d).PZMatl[1];
            EXPECT_EQ(PiezoView(d), 0);
            OnDbWindow([&](QDialog& db) {
                if (std::string(button) == "cmdPiezoDBOK") {
                    // A table change forgets the row: nothing of another table is copied.
                    Pick(db, "DBGrid1", "PZT-5A");
                    // With "None" in the copy box, OK copies nothing even though a row is current.
                    db.findChild<QLineEdit*>("txtCopyMaterial")->setText("None");
                }
                Click(db, button);
            });
            // Views are toggled 1, 0, 1 before opening, and after the database closes the dialog
            // must be on view 1 with the material frame shown.
            Click(d, "CmdView_1");
            Click(d, "CmdView_0");
            Click(d, "CmdView_1");
            OpenDb(d, "cmdOpenPiezoDB");
            EXPECT_EQ(Working(d).PZMatl[1], before) << button;
            EXPECT_EQ(PiezoView(d), 1) << button;
            EXPECT_TRUE(Shown(d, "FrameMaterial")) << button;
            Click(d, "cmdPiezoCancel");
        });
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MaterialsWindowTest, TextWhereANumberIsDueStopsTheCopyAndKeepsTheWindowOpen) {
    {
        // The row is added through its own named connection. It closes when the block ends, so
        // removeDatabase below finds no connection in use. 'soft' sits in the shear-velocity
        // column where a number is due.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "edit");
        db.setDatabaseName(Db("pzmatls.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(
            q.exec("INSERT INTO \"PZT ceramics\" VALUES ('Broken', 4100, 'soft', 7000, 700, 0.5, 0.01, 0.01, "
                   "'v', 's')"));
    }
    QSqlDatabase::removeDatabase("edit");
    Drive("mnuInputPiezo", [&](QDialog& d) {
        OnDbWindow([&](QDialog& db) {
            Pick(db, "DBGrid1", "Broken");
            host.Expect("ERROR in cmdPiezoDBOK_Click of frmPiezoDB");
            Click(db, "cmdPiezoDBOK");
            EXPECT_TRUE(db.isVisible()) << "the window stays open after the error";
            Click(db, "cmdPiezoDBCancel");
        });
        OpenDb(d, "cmdOpenPiezoDB");
        const PiezoMaterial& m = Working(d).PZMatl[1];
        // Name and LongVel were taken before the failing column. ShearVel is only required to be
        // nonzero.
        EXPECT_EQ(m.Name, "Broken");  // copied as far as the failing column
        EXPECT_EQ(m.LongVel, 4100);
        EXPECT_NE(m.ShearVel, 0);
        Click(d, "cmdPiezoCancel");
    });
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].text, "Error: 13. Type mismatch");
}

// Each case removes the database and, for the damaged case, writes an SQLite header followed by
// filler bytes. It expects exactly one message whose text starts with the case's text, and checks
// that the file is neither created nor rewritten.
TEST_F(MaterialsWindowTest, MissingAndDamagedFilesAreReportedOnceAndLeftAsTheyWere) {
    struct Case {
        const char* name;
        QByteArray bytes;  // empty: no file
        std::string text;
    } cases[] = {
        {"missing", {}, "Error: 53. File not found: " + Db("pzmatls.db").toStdString()},
        {"damaged", QByteArray("SQLite format 3").append('\0').append(QByteArray(3000, 'x')),
         "Error: 52. Not a materials database"},
    };
    for (const Case& c : cases) {
        QFile::remove(Db("pzmatls.db"));
        if (!c.bytes.isEmpty()) {
            QFile f(Db("pzmatls.db"));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        host.boxes.clear();
        Drive("mnuInputPiezo", [&](QDialog& d) {
            host.Expect("ERROR in Form_Load of frmPiezoDB");
            // No body is set, so no timer is queued and Click returns once the failed load has
            // reported.
            OpenDb(d, "cmdOpenPiezoDB");  // no window shows: a window left open would hang here
            EXPECT_EQ(QApplication::activeModalWidget(), &d) << c.name;
            EXPECT_EQ(PiezoView(d), 1);
            Click(d, "cmdPiezoCancel");
        });
        ASSERT_EQ(host.boxes.size(), 1u) << c.name;
        // Only the prefix is compared, since the message may continue past it.
        EXPECT_EQ(host.boxes[0].text.substr(0, c.text.size()), c.text) << host.boxes[0].text;
        QFile f(Db("pzmatls.db"));
        if (c.bytes.isEmpty()) {
            EXPECT_FALSE(f.exists()) << "a missing file is not created";
        } else {
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.bytes) << "a damaged file is not written";
        }
    }
}

// The edits are made in the grid and the window is then cancelled, yet they must be on disk. The
// file is read back directly, with rows keyed by their first column and a NULL name read as empty.
TEST_F(MaterialsWindowTest, AnEditedAddedAndDeletedRowPersistAfterReopening) {
    Drive("mnuInputFP", [&](QDialog& d) {
        OnDbWindow([&](QDialog& db) {
            ChooseTable(db, "AcousticTable", "Solids");
            auto* view = db.findChild<QTableView*>("AcDBGrid");
            Pick(db, "AcDBGrid", "Polystyrene");
            const QModelIndex density = view->model()->index(view->currentIndex().row(), 3);
            // Column 3 is the density; setData stands in for the grid's editor.
            EXPECT_TRUE(view->model()->setData(density, 1050.5));  // as the grid's editor does
            Click(db, "cmdAddRow");
            const int added = view->currentIndex().row();
            EXPECT_EQ(view->model()->index(added, 0).data().toString(), "New material");
            EXPECT_TRUE(view->model()->setData(view->model()->index(added, 0), "Added"));
            Pick(db, "AcDBGrid", "Aluminium");
            Click(db, "cmdDeleteRow");
            // Deleting the current row resets the copy box to "None".
            EXPECT_EQ(CopyBox(db), "None");
            Click(db, "cmdAcousticDBCancel");
        });
        Click(d, "CmdView_1");
        OpenDb(d, "cmdOpenAcousticDB");
        Click(d, "cmdFaceCancel");
    });
    materials::MaterialDb file(Db("Acoustic.db").toStdString(), true);
    std::map<std::string, materials::Row> rows;
    for (const materials::Row& r : file.Rows("Solids")) rows[r[0].value_or("")] = r;
    EXPECT_EQ(rows.count("Aluminium"), 0u);
    ASSERT_EQ(rows.count("Polystyrene"), 1u);
    EXPECT_EQ(rows["Polystyrene"][3], "1050.5");
    EXPECT_EQ(rows.count("Added"), 1u);
    EXPECT_EQ(rows.count("Fused silica"), 1u);
    EXPECT_TRUE(host.boxes.empty());
}

// The acoustic copy, row by row, into the record of the layer edited (layer 3 here).
TEST_F(MaterialsWindowTest, AcousticOkCopiesWithinTheLimits) {
    // The cases test the limits applied on copy. Zero velocity and density become 1 and 1e-6.
    // Shear is capped at LongVel/√2, so Zeros gets 1/√2 and Above gets 3000/√2 ≈ 2121.32. Edge,
    // exactly at the cap, is kept. NULL or empty loss fields leave the layer's 9, 8 and 7.
    const double r2 = std::sqrt(2.0);
    struct Case {
        const char* row;  // VALUES of a row of "Solids"
        const char* name;
        double longVel, shearVel, density;
        float loss, lossFreq, lossExp;
    } cases[] = {
        {"'Plain', 2500, 1100, 1140, 3, 5, 1.5, 'v', 'f', 'c', 's'", "Plain", 2500, 1100, 1140, 3, 5, 1.5f},
        {"'Zeros', 0, 5000, 0, 1, 2, 3, 'v', 'f', 'c', 's'", "Zeros", 1, 1 / r2, 1e-6, 1, 2, 3},
        {"'Edge', 3000, 2121.3203435596424, 1000, 0, 1, 1, NULL, NULL, NULL, NULL", "Edge", 3000,
         2121.3203435596424, 1000, 0, 1, 1},
        {"'Above', 3000, 2500, 1000, 0, 1, 1, '', '', '', ''", "Above", 3000, 3000 / r2, 1000, 0, 1, 1},
        {"'No loss', 1500, 0, 1000, NULL, '', NULL, 'v', 'f', 'c', 's'", "No loss", 1500, 0, 1000, 9, 8, 7},
    };
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "rows");
        db.setDatabaseName(Db("Acoustic.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // The rows are inserted before any window loads the file, so each window sees all of them.
        for (const Case& c : cases)
            ASSERT_TRUE(q.exec(QString("INSERT INTO \"Solids\" VALUES (%1)").arg(c.row))) << c.row;
    }
    QSqlDatabase::removeDatabase("rows");
    for (const Case& c : cases) {
        // A fresh array for each case, indexed up to kMaxStackLayers. Layer 3 is preset with
        // losses 9, 8 and 7 so the No-loss case can show they are kept.
        std::array<AcousticMaterial, kMaxStackLayers + 1> temp{};
        temp[3].Loss = 9;
        temp[3].LossFreq = 8;
        temp[3].LossExp = 7;
        // The window is built directly on the array and layer 3, and Load must succeed before it
        // is shown.
        AcousticDbWindow db(*session, temp, 3, window.get());
        ASSERT_TRUE(db.Load());
        db.show();
        ChooseTable(db, "AcousticTable", "Solids");
        Pick(db, "AcDBGrid", c.name);
        Click(db, "cmdAcousticDBOK");
        EXPECT_TRUE(db.Copied()) << c.name;
        EXPECT_FALSE(db.ShowMatlView());
        const AcousticMaterial& m = temp[3];
        EXPECT_EQ(m.Name, c.name);
        EXPECT_DOUBLE_EQ(m.LongVel, c.longVel) << c.name;
        EXPECT_DOUBLE_EQ(m.ShearVel, c.shearVel) << c.name;
        EXPECT_DOUBLE_EQ(m.Density, c.density) << c.name;
        EXPECT_FLOAT_EQ(m.Loss, c.loss) << c.name;
        EXPECT_FLOAT_EQ(m.LossFreq, c.lossFreq) << c.name;
        EXPECT_FLOAT_EQ(m.LossExp, c.lossExp) << c.name;
        // Layer 2 must equal a default record: only the layer passed in is written.
        EXPECT_EQ(temp[2], AcousticMaterial{}) << "other layers untouched";
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MaterialsWindowTest, FaceDialogTakesAPickedMaterialIntoTheLayerAndItsGridRow) {
    Drive("mnuInputFP", [&](QDialog& d) {
        auto& face = static_cast<FaceEntryDialog&>(d);
        // At least one plate is required, since layer 1 is the one checked.
        ASSERT_GE(face.WorkingCopy().TempNumPlates, 1);
        OnDbWindow([&](QDialog& db) {
            EXPECT_EQ(db.windowTitle(), "Acoustic Materials Database");
            ChooseTable(db, "AcousticTable", "Solids");
            Pick(db, "AcDBGrid", "Fused silica");
            Click(db, "cmdAcousticDBOK");
        });
        Click(d, "CmdView_1");
        OpenDb(d, "cmdOpenAcousticDB");
        const AcousticMaterial& m = face.WorkingCopy().TempAcMatl[1];
        EXPECT_EQ(m.Name, "Fused silica");
        EXPECT_EQ(m.LongVel, 5968);
        EXPECT_EQ(Text(d, "txtAcMatlName"), "Fused silica");
        // The grid's row labels start at 0, so layer 1's name shows in lblFaceMatl_0.
        EXPECT_EQ(Text(d, "lblFaceMatl_0"), "Fused silica");
        EXPECT_TRUE(Shown(d, "txtAcMatlName"));

        OnDbWindow([&](QDialog& db) { Click(db, "cmdAcousticDBCancel"); });
        // Cancel in the database window keeps the layer's material and the material view.
        OpenDb(d, "cmdOpenAcousticDB");
        EXPECT_EQ(face.WorkingCopy().TempAcMatl[1].Name, "Fused silica");
        EXPECT_TRUE(Shown(d, "txtAcMatlName"));
        Click(d, "cmdFaceOK");
    });
    EXPECT_EQ(session->design.FaceMatl[1].Name, "Fused silica");
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(MaterialsWindowTest, APickedMaterialChangesTheCalculatedResponses) {
    // Switches the plot to input impedance, so the snapshot below shows the response a new
    // material alters.
    Trigger("mnuViewTxZ");
    const FreqArray zRe = session->design.ZinElecRe;
    const QImage picture = window->PlotImage().copy();
    Drive("mnuInputPiezo", [&](QDialog& d) {
        const int shown = window->live().PreviewsShown();
        OnDbWindow([&](QDialog& db) {
            Pick(db, "DBGrid1", "PZT-4");
            Click(db, "cmdPiezoDBOK");
        });
        // The copied material changes the working copy, which starts a preview calculation that
        // WaitForPreview waits for.
        OpenDb(d, "cmdOpenPiezoDB");
        WaitForPreview();
        EXPECT_GT(window->live().PreviewsShown(), shown);
        EXPECT_NE(window->PlotImage(), picture) << "the preview shows the new material";
        Click(d, "cmdPiezoOK");
    });
    // After OK the committed design is recalculated, so the stored impedance differs from the
    // snapshot.
    WaitForPreview();
    EXPECT_EQ(session->design.PZMatl[1].Name, "PZT-4");
    EXPECT_NE(session->design.ZinElecRe, zRe);
    EXPECT_TRUE(host.boxes.empty());
}

}  // namespace
}  // namespace quellon::ui::testing
