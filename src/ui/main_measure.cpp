// frmPzMain: what is drawn over the model. Input, "Measured Impedance..." loads a Touchstone or CSV
// file and shows it over the electrical impedance plot; "Clear Measured Impedance" takes it away;
// "Fit to Measured Impedance..." fits a piezoelectric layer's constants to it (AcceptFit writes the
// result). "Compare With Design..." draws another saved design's response over every frequency
// plot until "Clear Comparison". Both belong to the session, never to the design file.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <memory>

#include "measure/measured_impedance.h"
#include "model/design_file.h"
#include "plot/core_hooks.h"
#include "plot/overlay.h"
#include "ui/centre.h"
#include "ui/core_bridge.h"
#include "ui/dlg_fit.h"
#include "ui/live_recalc.h"
#include "ui/main_window.h"
#include "util/error.h"

namespace quellon::ui {

namespace {

constexpr const char* kFolderKey = "measured/folder";

// The design drawn for comparison, with the name its legend shows.
struct Compared {
    std::unique_ptr<Design> design;
    std::string name;
};

}  // namespace

void MainWindow::InstallMeasureCommands() {
    AddSeparator(mnuInput_, "mnuInputMeasuredSep");
    AddEntry(mnuInput_, "mnuInputMeasured", "&Measured Impedance...");
    AddEntry(mnuInput_, "mnuInputMeasuredClear", "Clear Measured Impedance");
    AddEntry(mnuInput_, "mnuInputFitMeasured", "Fit to Measured Impedance...");
    AddEntry(mnuInput_, "mnuInputCompare", "Compare &With Design...");
    AddEntry(mnuInput_, "mnuInputCompareClear", "Clear Comparison");

    // The compared design's curve joins the overlays of each conversion just before it is drawn.
    auto compared = std::make_shared<Compared>();
    auto draw = s_.hooks.DrawPlot;
    s_.hooks.DrawPlot = [compared, draw](Session& s) {
        if (compared->design) AddOverlay(s, DesignOverlay(s, *compared->design, compared->name));
        if (draw) draw(s);
    };
    SetCommand("mnuInputCompare", [this, compared] {
        FileDialogSpec dialog;
        dialog.title = "Compare With Design";
        dialog.filter = "Design Files (*.dat)|*.dat|All Files (*.*)|*.*";
        dialog.initialDir = QFileInfo(QString::fromStdString(s_.design.DesignFileName)).absolutePath().toStdString();
        const auto path = s_.host.OpenFileDialog(dialog);
        if (!path) return;
        // Read on a session of its own: the design shown and its plot stay as they are.
        auto other = std::make_unique<Session>(s_.host);
        InstallCoreHooks(*other);
        if (!ReadDesignFile(*other, *path)) return;
        compared->design = std::make_unique<Design>(other->design);
        compared->name = QFileInfo(QString::fromStdString(*path)).fileName().toStdString();
        CursorOff();
        SelectCurrentPlot();
    });
    SetCommand("mnuInputCompareClear", [this, compared] {
        if (!compared->design) return;
        compared->design.reset();
        CursorOff();
        SelectCurrentPlot();
    });

    auto load = [this]() -> bool {
        FileDialogSpec dialog;
        dialog.title = "Open Measured Impedance";
        dialog.filter =
            "Measured Impedance (*.s1p;*.z1p;*.y1p;*.csv;*.txt)|*.s1p;*.z1p;*.y1p;*.csv;*.txt|All Files (*.*)|*.*";
        // The last measurement's folder, else the design's own.
        const QString designFolder = QFileInfo(QString::fromStdString(s_.design.DesignFileName)).absolutePath();
        dialog.initialDir = QSettings().value(kFolderKey, designFolder).toString().toStdString();
        const auto path = s_.host.OpenFileDialog(dialog);
        if (!path) return false;
        measure::MeasuredImpedance m;
        if (!measure::LoadMeasuredImpedance(s_.host, *path, m)) return false;
        QSettings().setValue(kFolderKey, QFileInfo(QString::fromStdString(*path)).absolutePath());
        s_.plot.Measured = std::move(m);
        CursorOff();
        SelectCurrentPlot();
        return true;
    };
    SetCommand("mnuInputMeasured", [load] { load(); });
    SetCommand("mnuInputMeasuredClear", [this] {
        if (s_.plot.Measured.empty()) return;
        s_.plot.Measured = {};
        CursorOff();
        SelectCurrentPlot();
    });
    SetCommand("mnuInputFitMeasured", [this, load] {
        if (s_.plot.Measured.empty() && !load()) return;
        measure::MeasuredImpedance m;
        static_cast<ImpedanceTrace&>(m) = s_.plot.Measured;
        FitDialog dlg(s_, m, this);
        CentreOnScreen(dlg, this);
        if (dlg.exec() != QDialog::Accepted) return;
        AcceptFit(dlg.Setup(), dlg.Result());
    });
}

void MainWindow::AcceptFit(const measure::FitSetup& setup, const measure::FitResult& result) {
    try {
        measure::ApplyFit(s_.host, s_.design, setup, result);
    } catch (const QuellonError& e) {
        ReportError(s_.host, "AcceptFit", "frmPzMain", e);
        return;
    }
    // The stored responses follow the fitted constants; the design is changed either way.
    live_->CalculateResponses();
    if (!IsTrue(s_.design.DesignChanged)) Recalc();
    CommitStep("Fit to Measured Impedance");
}

}  // namespace quellon::ui
