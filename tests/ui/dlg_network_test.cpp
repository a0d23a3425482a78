// The network editor and the element dialog driven as a user would: buttons, options and boxes
// found by object name, every message box answered by the scripted host.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "calc/network_model.h"
#include "calc/response_engine.h"
#include "model/design_file.h"
#include "model/session.h"
#include "network/element_table.h"
#include "ui/frm_el_net_entry.h"
#include "ui/frm_enter_element.h"
#include "ui/frm_suggest_match.h"
#include "util/host.h"

namespace quellon::ui {
namespace {

using network::ElNetRow;

// Looks up a descendant widget of type W by object name. If none is found it records a non-fatal
// failure that names the widget, and it still returns the pointer, which is then null.
template <class W>
W* Child(QWidget* parent, const QString& name) {
    W* w = parent->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

// Runs drive on the next modal dialog of type D once it is up (the editor opens it with exec).
template <class D>
void WhenModal(std::function<void(D&)> drive) {
    // The counter and the function sit behind shared pointers so that every copy queued by QTimer
    // sees the same retry count and re-queues the same function.
    auto tries = std::make_shared<int>(0);
    auto poll = std::make_shared<std::function<void()>>();
    *poll = [drive, tries, poll] {
        // Each poll checks the active modal widget. Once it is a D, drive runs exactly once and
        // polling stops, so one WhenModal call handles one dialog.
        if (auto* d = qobject_cast<D*>(QApplication::activeModalWidget())) {
            drive(*d);
            return;
        }
        // The limit is 200 retries at 5 ms apart. When it is reached, any modal that is up is
        // closed so the caller's exec returns and the test goes on with a recorded failure instead
        // of waiting forever.
        if (++*tries > 200) {
            ADD_FAILURE() << "the dialog did not open";
            if (QWidget* w = QApplication::activeModalWidget()) w->close();
            return;
        }
        QTimer::singleShot(5, *poll);
    };
    // The first poll is only queued here. It runs inside the event loop of the dialog's exec, so
    // WhenModal must be called before the click that opens the dialog.
    QTimer::singleShot(0, *poll);
}

// kind is the N of the optElSelect_N option. texts fill txtElValue_0, txtElValue_1, … in order, so
// a kind with four value rows takes four strings.
struct Entry {
    int kind;
    std::vector<QString> texts;  // typed into the value boxes in order
};

// The element dialog: choose the kind, type the values, OK.
void EnterElement(FrmEnterElement& d, const Entry& e) {
    // The kind is clicked first because it decides which value boxes are shown. Kind 0 hides the
    // whole value frame.
    Child<QRadioButton>(&d, QString("optElSelect_%1").arg(e.kind))->click();
    for (size_t i = 0; i < e.texts.size(); ++i)
        Child<QLineEdit>(&d, QString("txtElValue_%1").arg(i))->setText(e.texts[i]);
    Child<QPushButton>(&d, "cmdElSelectOK")->click();
}

// Loops in the tests call SetUp again, which gives each case a fresh host and session. Open then
// builds a new editor over that session, and each accessor reads that editor's widgets.
class NetworkEditorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A message box with no scripted answer fails the test, so cases that expect a box push an
        // answer to host.answers before the click.
        host.failOnUnexpected = true;
        session = std::make_unique<Session>(host);
    }
    void Open() {
        editor = std::make_unique<FrmElNetEntry>(*session);
        editor->show();
        QApplication::processEvents();
        // The spy is created after the editor is shown and pending events are handled. The initial
        // fill is therefore never counted, and changes->count() counts only the edits made by the
        // test.
        changes = std::make_unique<QSignalSpy>(editor.get(), &InputDialog::workingCopyChanged);
    }
    QListWidget* List() { return Child<QListWidget>(editor.get(), "lstElNet"); }
    QPushButton* Button(const char* name) { return Child<QPushButton>(editor.get(), name); }
    // Reads the list back as std::string so it compares directly with the expected vectors,
    // including the " " closing item and the "No matching network" placeholder.
    std::vector<std::string> Items() {
        std::vector<std::string> out;
        for (int i = 0; i < List()->count(); ++i) out.push_back(List()->item(i)->text().toStdString());
        return out;
    }
    void Select(int index) { List()->setCurrentRow(index); }
    // Selects an item, clicks Insert or Change Value and enters the element.
    void Edit(int index, const char* button, const Entry& e) {
        Select(index);
        WhenModal<FrmEnterElement>([e](FrmEnterElement& d) { EnterElement(d, e); });
        Button(button)->click();
    }
    // Fill writes into the session's design, not into the editor. It must run before Open for the
    // working copy to contain the rows. Row r becomes kind 1 with value r, and it is listed as "r.
    // Series R r Ohms".
    void Fill(int rows) {
        for (int r = 1; r <= rows; ++r) session->design.ElNet[r] = {1, double(r), 0, 0, 0, double(r)};
    }
    // The editor's working table is indexed from row 1. List item i shows row i+1.
    const network::ElNetTable& Temp() { return editor->TempElNet(); }

    ScriptedHost host;
    std::unique_ptr<Session> session;
    std::unique_ptr<FrmElNetEntry> editor;
    std::unique_ptr<QSignalSpy> changes;
};

TEST_F(NetworkEditorTest, EachKindEnteredAndDescribed) {
    struct Case {
        Entry entry;
        std::vector<std::pair<QString, QString>> rows;  // label and unit of each value row shown
        const char* item;
    };
    const std::pair<QString, QString> R{"Resistor R", "Ohms"}, L{"Inductor L", "uH"}, Ca{"Capacitor Ca", "pF"};
    // Some expected items show how entered values are displayed. Series L "0" is shown as 1E-06
    // uH. Shunt C "-33" loses its sign and shows 33 pF. Transformer turns "-2" keeps its sign.
    // Piezo layers "2.7" is shown as 2.
    const Case cases[] = {
        {{1, {"50"}}, {{"Series resistor", "Ohms"}}, "1. Series R 50 Ohms"},
        {{2, {"470"}}, {{"Shunt resistor", "Ohms"}}, "1. Shunt R 470 Ohms"},
        {{3, {"0"}}, {{"Series inductor", "uH"}}, "1. Series L 1E-06 uH"},
        {{4, {"2.2"}}, {{"Shunt inductor", "uH"}}, "1. Shunt L 2.2 uH"},
        {{5, {"100"}}, {{"Series capacitor", "pF"}}, "1. Series C 100 pF"},
        {{6, {"-33"}}, {{"Shunt capacitor", "pF"}}, "1. Shunt C 33 pF"},
        {{7, {"50", "1.5", "12.5", "10"}},
         {{"Cable impedance", "Ohms"}, {"Length", "Meters"}, {"Attenuation", "dB/kilometer"}, {" Loss frequency", "MHz"}},
         "1. Coaxial cable 50 Ohms 1.5 m 12.5 dB/km at 10 MHz"},
        {{8, {"-2", "1"}}, {{"Primary winding", "Turns"}, {"Secondary winding", "Turns"}}, "1. Xfmr -2:1 turns"},
        {{9, {"1", "1000", "100", "20"}},
         {{"Series inductor L (1 of 2)", "uH"}, {"Shunt resistor R", "Ohms"}, {"Shunt inductor L", "uH"}, {"Shunt capacitor C", "pF"}},
         "1. Xfmr Lse 1 uH R 1000 Ohms Lsh 100 uH C 20 pF"},
        {{10, {"10", "2", "300"}}, {R, L, Ca}, "1. Series A R 10 Ohms L 2 uH Ca 300 pF"},
        {{11, {"10", "2", "300"}}, {R, L, Ca}, "1. Series B R 10 Ohms L 2 uH Ca 300 pF"},
        {{12, {"10", "2", "300"}}, {R, L, Ca}, "1. Series C R 10 Ohms L 2 uH Ca 300 pF"},
        {{13, {"10", "2", "300", "47"}}, {R, L, Ca, {"Capacitor Cb", "pF"}}, "1. Series E R 10 Ohms L 2 uH Ca 300 pF Cb 47 pF"},
        {{14, {"10", "2", "300"}}, {R, L, Ca}, "1. Shunt B R 10 Ohms L 2 uH Ca 300 pF"},
        {{15, {"10", "2", "300"}}, {R, L, Ca}, "1. Shunt C R 10 Ohms L 2 uH Ca 300 pF"},
        {{16, {"10", "2", "300"}}, {R, L, Ca}, "1. Shunt D R 10 Ohms L 2 uH Ca 300 pF"},
        {{17, {"2.7"}}, {{"Piezoelectric material", "Layers"}}, "1. Piezo layers 2"},
    };
    // SetUp and Open per case give every kind an empty network, a new editor and a spy count
    // starting at zero.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        SetUp();
        Open();
        EXPECT_EQ(Items(), std::vector<std::string>{"No matching network"});
        // Item 0 is the placeholder. Selecting it is what enables Insert on an empty network.
        Select(0);
        bool checked = false;
        WhenModal<FrmEnterElement>([&](FrmEnterElement& d) {
            EXPECT_EQ(d.windowTitle(), "Enter Electrical Element");
            // When the dialog opens for an insert, kind 0 is checked and the value frame is hidden
            // until another kind is chosen.
            EXPECT_FALSE(Child<QGroupBox>(&d, "fraEnterValues")->isVisible());  // insert: Blank
            EXPECT_TRUE(Child<QRadioButton>(&d, "optElSelect_0")->isChecked());
            Child<QRadioButton>(&d, QString("optElSelect_%1").arg(c.entry.kind))->click();
            EXPECT_TRUE(Child<QGroupBox>(&d, "fraEnterValues")->isVisible());
            // All four boxes start at "0". Only the first rows.size() boxes are visible, and only
            // those have their label and unit checked.
            for (int i = 0; i < 4; ++i) {
                auto* label = Child<QLabel>(&d, QString("lblElValue_%1").arg(i));
                auto* box = Child<QLineEdit>(&d, QString("txtElValue_%1").arg(i));
                const bool shown = i < static_cast<int>(c.rows.size());
                EXPECT_EQ(box->isVisible(), shown) << i;
                EXPECT_EQ(box->text(), "0");
                if (!shown) continue;
                EXPECT_EQ(label->text(), c.rows[i].first);
                EXPECT_EQ(Child<QLabel>(&d, QString("lblElUnit_%1").arg(i))->text(), c.rows[i].second);
            }
            // checked proves the dialog's lambda ran. Without it, an insert whose dialog never
            // opened would be caught only by WhenModal's timeout failure.
            checked = true;
            EnterElement(d, c.entry);
        });
        Button("cmdInsert")->click();
        EXPECT_TRUE(checked);
        // One element yields its numbered item followed by the " " closing item.
        EXPECT_EQ(Items(), (std::vector<std::string>{c.item, " "}));
        EXPECT_EQ(changes->count(), 1);
        EXPECT_FALSE(Button("cmdInsert")->isEnabled());  // the refill drops the selection
    }
    EXPECT_TRUE(host.boxes.empty());
}

TEST_F(NetworkEditorTest, InsertAtTheClosingItemAppendsAndElsewhereInserts) {
    struct Case {
        int rows;   // elements before
        int index;  // list item selected
        std::vector<std::string> items;
    };
    // With 2 rows, item 2 is the closing item, so Series L 5.6 is appended as element 3. Items 0
    // and 1 put it before the first or the second element.
    const Case cases[] = {
        {0, 0, {"1. Series L 5.6 uH", " "}},
        {2, 2, {"1. Series R 1 Ohms", "2. Series R 2 Ohms", "3. Series L 5.6 uH", " "}},
        {2, 0, {"1. Series L 5.6 uH", "2. Series R 1 Ohms", "3. Series R 2 Ohms", " "}},
        {2, 1, {"1. Series R 1 Ohms", "2. Series L 5.6 uH", "3. Series R 2 Ohms", " "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " rows, item " + std::to_string(c.index));
        SetUp();
        Fill(c.rows);
        Open();
        Edit(c.index, "cmdInsert", {3, {"5.6"}});
        EXPECT_EQ(Items(), c.items);
    }
}

// Inserting into a full network puts the new element in the selected row, moves the following
// rows down and drops the 20th; every element of a full network can be changed and deleted.
TEST_F(NetworkEditorTest, FullNetwork) {
    // lastRowFrom checks what row 20 holds afterwards. An insert at item 4 puts the new element in
    // row 5, moves rows 5 through 19 down by one and drops the old row 20, so row 20 then holds
    // value 19.
    struct Case {
        int index;
        const char* button;
        int changedRow;
        int lastRowFrom;  // the element now in row 20 came from this row (0: row 20 empty)
    };
    const Case cases[] = {
        {4, "cmdInsert", 5, 19},
        {19, "cmdInsert", 20, 0},
        {19, "cmdChangeValue", 20, 0},
        {0, "cmdChangeValue", 1, 20},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " at item " + std::to_string(c.index));
        SetUp();
        Fill(20);
        Open();
        // A full network has 20 items and no closing item. Insert is therefore reached only
        // through an element item.
        EXPECT_EQ(List()->count(), 20);  // no closing item
        Select(c.index);
        EXPECT_TRUE(Button("cmdChangeValue")->isEnabled());
        EXPECT_TRUE(Button("cmdDelete")->isEnabled());
        Edit(c.index, c.button, {6, {"150"}});
        EXPECT_EQ(List()->count(), 20);
        EXPECT_EQ(Temp()[c.changedRow][0], 6);
        // The 150 typed in pF for a shunt capacitor (kind 6) is stored in farads, as 150E-12.
        EXPECT_DOUBLE_EQ(Temp()[c.changedRow][1], 150E-12);
        if (std::string(c.button) == "cmdInsert") {
            // After an insert, each later row r holds the element formerly in row r-1. Because of
            // Fill, that element's value column equals r-1.
            for (int r = c.changedRow + 1; r <= 20; ++r) EXPECT_EQ(Temp()[r][1], r - 1) << r;
        }
        if (c.lastRowFrom > 0) {
            EXPECT_EQ(Temp()[20][1], c.lastRowFrom);
        }
        EXPECT_EQ(Items()[c.changedRow - 1], std::to_string(c.changedRow) + ". Shunt C 150 pF");
    }
    // Deleting row 20 of a full network leaves 19 used rows and an all-zero row 20. The closing
    // item comes back.
    SetUp();
    Fill(20);
    Open();
    Select(19);
    Button("cmdDelete")->click();
    EXPECT_EQ(network::UsedRows(Temp()), 19);
    EXPECT_EQ(Temp()[20], ElNetRow{});
    EXPECT_EQ(Items().back(), " ");
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(NetworkEditorTest, ChangeToAnotherKindKeepsTheUnusedColumns) {
    // These stored SI values appear in the dialog in display units: 2E-06 H as 2 uH, 3E-10 F as
    // 300 pF and 4.7E-11 F as 47 pF.
    session->design.ElNet[1] = {13, 10, 2E-06, 3E-10, 4.7E-11, 9};
    Open();
    Select(0);
    WhenModal<FrmEnterElement>([](FrmEnterElement& d) {
        // The stored element is pre-filled in display units.
        EXPECT_TRUE(Child<QRadioButton>(&d, "optElSelect_13")->isChecked());
        EXPECT_TRUE(Child<QGroupBox>(&d, "fraEnterValues")->isVisible());
        const char* want[] = {"10", "2", "300", "47"};
        for (int i = 0; i < 4; ++i) EXPECT_EQ(Child<QLineEdit>(&d, QString("txtElValue_%1").arg(i))->text(), want[i]);
        // Another kind: no pre-fill.
        Child<QRadioButton>(&d, "optElSelect_1")->click();
        EXPECT_EQ(Child<QLineEdit>(&d, "txtElValue_0")->text(), "0");
        EXPECT_FALSE(Child<QLineEdit>(&d, "txtElValue_1")->isVisible());
        Child<QLineEdit>(&d, "txtElValue_0")->setText("75");
        Child<QPushButton>(&d, "cmdElSelectOK")->click();
    });
    Button("cmdChangeValue")->click();
    // Only column 1 takes the new value 75. Columns 2 to 5 of the former kind-13 element stay in
    // the row.
    EXPECT_EQ(Temp()[1], (ElNetRow{1, 75, 2E-06, 3E-10, 4.7E-11, 9}));
    EXPECT_EQ(Items(), (std::vector<std::string>{"1. Series R 75 Ohms", " "}));
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(NetworkEditorTest, BlankKindOrCancelChangesNothing) {
    struct Case {
        int index;
        const char* button;
        bool cancel;
    };
    // Index 2 is the closing item after Fill(2). The blank cases confirm kind 0, and the cancelled
    // cases type a value and then cancel.
    const Case cases[] = {
        {0, "cmdChangeValue", false}, {0, "cmdInsert", false}, {2, "cmdInsert", false},
        {1, "cmdChangeValue", true},  {2, "cmdInsert", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.cancel ? " cancelled" : " blank"));
        SetUp();
        Fill(2);
        Open();
        // Copies of the working table and of the list are taken before the edit, so the checks
        // after it see any change.
        const auto before = Temp();
        const auto items = Items();
        Select(c.index);
        WhenModal<FrmEnterElement>([&](FrmEnterElement& d) {
            if (c.cancel) {
                Child<QRadioButton>(&d, "optElSelect_5")->click();
                Child<QLineEdit>(&d, "txtElValue_0")->setText("47");
                Child<QPushButton>(&d, "cmdElSelectCancel")->click();
                return;
            }
            Child<QRadioButton>(&d, "optElSelect_0")->click();
            EXPECT_FALSE(Child<QGroupBox>(&d, "fraEnterValues")->isVisible());
            Child<QPushButton>(&d, "cmdElSelectOK")->click();
        });
        Button(c.button)->click();
        EXPECT_EQ(Temp(), before);
        EXPECT_EQ(Items(), items);
        EXPECT_EQ(changes->count(), 0);
    }
}

TEST_F(NetworkEditorTest, NonNumericTextStoresTheZeroReplacement) {
    struct Case {
        Entry entry;
        ElNetRow stored;
    };
    // Each stored row gives, per column, the value that replaces unreadable text, in SI units.
    // Columns not listed stay zero from ElNetRow's defaults. "1,5" and "3..4" are treated as
    // unreadable too.
    const Case cases[] = {
        {{1, {"fifty"}}, {1, 1E-06}},
        {{3, {"abc"}}, {3, 1E-12}},
        {{6, {""}}, {6, 1E-14}},
        {{7, {"x", "1,5", "3..4", "ten"}}, {7, 0.01, 0, 0, 1}},
        {{8, {"one", "-"}}, {8, 0.001, 0.001}},
        {{9, {"a", "b", "c", "d"}}, {9, 1E-12, 1, 1E-12, 1E-14}},
        {{17, {"many"}}, {17, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.entry.kind));
        SetUp();
        Open();
        Edit(0, "cmdInsert", c.entry);
        EXPECT_EQ(Temp()[1], c.stored);
    }
}

TEST_F(NetworkEditorTest, ButtonsFollowTheSelection) {
    Fill(2);
    Open();
    EXPECT_EQ(editor->windowTitle(), "Electrical Matching Network");
    struct Case {
        int index;
        bool insert, change;
    };
    // Index -1 means no selection, which disables all three buttons. Element items enable all
    // three. The closing item (index 2) enables only Insert.
    const Case cases[] = {{-1, false, false}, {0, true, true}, {1, true, true}, {2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        if (c.index < 0)
            List()->clearSelection();
        else
            Select(c.index);
        EXPECT_EQ(Button("cmdInsert")->isEnabled(), c.insert);
        EXPECT_EQ(Button("cmdChangeValue")->isEnabled(), c.change);
        EXPECT_EQ(Button("cmdDelete")->isEnabled(), c.change);
    }
    // Delete with nothing selected does nothing (a beep).
    List()->clearSelection();
    // The handler is called directly because clicking a disabled button does nothing. This reaches
    // the handler's own check for a missing selection.
    editor->cmdDelete_Click();
    EXPECT_EQ(network::UsedRows(Temp()), 2);
    Select(0);
    Button("cmdDelete")->click();
    // Deleting element 1 renumbers the rest, so the former element 2 is now listed as "1. Series R
    // 2 Ohms".
    EXPECT_EQ(Items(), (std::vector<std::string>{"1. Series R 2 Ohms", " "}));
    EXPECT_FALSE(Button("cmdDelete")->isEnabled());
    Button("cmdDeleteAll")->click();
    EXPECT_EQ(Items(), std::vector<std::string>{"No matching network"});
    EXPECT_FALSE(Button("cmdInsert")->isEnabled());
    // Two signals are counted, one for Delete and one for Delete All. The direct call with nothing
    // selected added none.
    EXPECT_EQ(changes->count(), 2);
}

TEST_F(NetworkEditorTest, OkAppliesAndCancelRestores) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        SetUp();
        Fill(3);
        // Fill(3) leaves row 4 empty, so row 5 sits past the end of the network. The test shows
        // that OK and Cancel both carry row 5 through unchanged.
        session->design.ElNet[5] = {0, 1, 2, 3, 4, 5};  // behind the end: kept as it is
        const auto saved = session->design.ElNet;
        Open();
        Edit(0, "cmdInsert", {2, {"330"}});
        Select(2);
        Button("cmdDelete")->click();
        EXPECT_EQ(session->design.ElNet, saved);  // edits stay in the working copy
        Button(ok ? "cmdElnetOK" : "cmdElnetCancel")->click();
        EXPECT_EQ(editor->result(), ok ? QDialog::Accepted : QDialog::Rejected);
        if (ok) {
            // OK writes the whole working table into the design. UsedRows is back to 3 after one
            // insert and one delete, and the inserted kind 2 is in row 1.
            EXPECT_EQ(session->design.ElNet, Temp());
            EXPECT_EQ(network::UsedRows(session->design.ElNet), 3);
            EXPECT_EQ(session->design.ElNet[1][0], 2);
        } else {
            EXPECT_EQ(session->design.ElNet, saved);
        }
    }
    // A preview: the working copy written into a copy of the design.
    SetUp();
    Open();
    Edit(0, "cmdInsert", {1, {"50"}});
    // ApplyTo writes the working copy into the design it is given. The session's own design keeps
    // an empty row 1.
    Design preview = session->design;
    editor->ApplyTo(preview);
    EXPECT_EQ(preview.ElNet[1], (ElNetRow{1, 50}));
    EXPECT_EQ(session->design.ElNet[1], ElNetRow{});
}

// A network entered in the editor changes the calculated electrical input impedance exactly as the
// engine's two-port of its elements says: Zin = (A Z0 + B) / (C Z0 + D), Z0 without the network.
TEST_F(NetworkEditorTest, EditedNetworkTransformsTheInputImpedanceAsItsTwoPort) {
    ASSERT_TRUE(ReadDesignFile(*session, std::string(QUELLON_PROGRAM_DIR) + "/DATA/Imaging 5MHz.dat"));
    ASSERT_EQ(network::UsedRows(session->design.ElNet), 0);
    // bare holds the responses without a network. Its electrical input impedance is the Z0 that
    // the expected formula transforms.
    calc::ResponseSet bare;
    calc::CalcResponses(session->design, bare);
    Open();
    const Entry entries[] = {{7, {"50", "1.5", "20", "10"}}, {4, {"3.3"}}, {3, {"1.2"}}, {6, {"220"}}};
    // After i elements, item i is the closing item. Each insert therefore appends, and the table
    // holds the four entries in order.
    for (int i = 0; i < 4; ++i) Edit(i, "cmdInsert", entries[i]);
    Button("cmdElnetOK")->click();
    ASSERT_EQ(network::UsedRows(session->design.ElNet), 4);

    calc::ResponseSet r;
    calc::CalcResponses(session->design, r);
    const auto net = calc::ReadNetwork(session->design);
    const Design& d = session->design;
    // Frequency indices are 1-based. The test checks the first point, the quarter point, the half
    // point and the last point.
    for (int i : {1, d.NumFreqPoints / 4, d.NumFreqPoints / 2, d.NumFreqPoints}) {
        const double w = 2 * M_PI * d.FreqAt(i);
        double logScale = 0;
        calc::Mat2 m;
        // The element matrices are multiplied in table order, from element 1 to the last.
        for (const auto& e : net) m = m * calc::NetElementAbcd(e, w, logScale);
        const calc::Cx z0{bare.ZinElecRe[i], bare.ZinElecIm[i]};
        const calc::Cx want = (m.a * z0 + m.b) / (m.c * z0 + m.d);
        // The tolerance is relative, 1e-9 of |want|, so it holds at any impedance size.
        EXPECT_NEAR(std::abs(calc::Cx{r.ZinElecRe[i], r.ZinElecIm[i]} - want), 0, 1e-9 * std::abs(want)) << i;
    }
}

// Suggest Match on a bundled design: the chosen network goes before the first element.
TEST_F(NetworkEditorTest, SuggestMatchInsertsTheChosenNetwork) {
    ASSERT_TRUE(ReadDesignFile(*session, std::string(QUELLON_PROGRAM_DIR) + "/DATA/Tuned cable burst 2.25MHz.dat"));
    Open();
    const auto before = Items();
    // The bundled design already has two elements plus the closing item.
    ASSERT_EQ(before.size(), 3u);
    QString chosen;
    WhenModal<FrmSuggestMatch>([&](FrmSuggestMatch& d) {
        EXPECT_EQ(d.windowTitle(), "Suggest Match");
        auto* grid = Child<QTableWidget>(&d, "grdMatch");
        EXPECT_EQ(grid->item(0, 0)->text(), "Present network");
        EXPECT_GE(grid->rowCount(), 3);
        // Grid row 0 is the present network. The test picks the last suggestion, and the editor
        // inserts it before the first element.
        grid->selectRow(grid->rowCount() - 1);
        chosen = grid->item(grid->rowCount() - 1, 0)->text();
        Child<QPushButton>(&d, "cmdMatchInsert")->click();
    });
    Button("cmdSuggestMatch")->click();
    const auto items = Items();
    ASSERT_EQ(items.size(), 5u);
    // substr(3) removes the "1. " and "2. " prefixes. The two new items, joined by ", ", must
    // equal the chosen grid text.
    EXPECT_EQ(QString::fromStdString(items[0].substr(3) + ", " + items[1].substr(3)), chosen);
    // The design's original two elements move down to items 3 and 4.
    EXPECT_EQ(items[2], "3. Coaxial cable 50 Ohms 2 m 50. dB/km at 10 MHz");
    EXPECT_EQ(items[3], "4. Series L 4.7 uH");
    EXPECT_EQ(changes->count(), 1);
    EXPECT_TRUE(host.boxes.empty());

    // Cancel in the assistant changes nothing.
    WhenModal<FrmSuggestMatch>([](FrmSuggestMatch& d) { Child<QPushButton>(&d, "cmdMatchCancel")->click(); });
    Button("cmdSuggestMatch")->click();
    EXPECT_EQ(Items(), items);
    EXPECT_EQ(changes->count(), 1);
}

TEST_F(NetworkEditorTest, SuggestMatchReportsWhyItCannot) {
    ASSERT_TRUE(ReadDesignFile(*session, std::string(QUELLON_PROGRAM_DIR) + "/DATA/Imaging 5MHz.dat"));
    // With 19 rows only one is free. Suggest Match needs two, so it shows the error box, whose Ok
    // answer is queued before the click.
    Fill(19);
    Open();
    host.answers.push_back(Answer::Ok);
    Button("cmdSuggestMatch")->click();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "ERROR in cmdSuggestMatch_Click of frmElNetEntry");
    EXPECT_EQ(host.boxes[0].text, "Error: 5. The network has no room for two more elements");
    EXPECT_EQ(network::UsedRows(Temp()), 19);
    EXPECT_EQ(changes->count(), 0);
}

}  // namespace
}  // namespace quellon::ui
