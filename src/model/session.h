// One session: the design, the plot and signal state, the settings and the host. No globals.
#pragma once

#include <functional>
#include <string>

#include "model/design.h"
#include "model/plot_state.h"
#include "model/render_state.h"
#include "model/signal_state.h"
#include "util/host.h"

namespace quellon {

struct Session;

// What the drawing asks of the main window (the window connects SessionHooks::Window).
enum class WindowRequest {
    RefreshStatistics,   // redraw the three statistics frames before a plot is drawn
    CursorOff,           // switch the cursor off (as its button does) when it is on
    EnableCursorButton,  // make the cursor button available again
    PeakCaption,         // the peak caption text (PlotState::PeakCaption) changed
};

// Calls that layers above the model connect (the design file reader's final steps, the window).
// An empty hook is skipped.
struct SessionHooks {
    std::function<void(Session&)> ResetAutoScale;            // plot scale dialog back to automatic
    std::function<bool(Session&)> SampleRate;                // signal layer; false when a step failed
    std::function<void(Session&, bool)> EnableItems;         // main window valid state
    std::function<void(Session&, int16_t)> EnableConvolve;   // excitation views on/off
    std::function<void(Session&, bool)> EnableExciteViews;   // window's three excitation-response menu items
    std::function<void(Session&)> UpdateFileMenu;            // File menu list of designs
    std::function<void(Session&)> DrawPlot;                  // PlotConvertDataType draws here
    std::function<void(Session&, WindowRequest)> Window;     // the drawing's requests to the window
};

struct Session {
    explicit Session(Host& h);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    Host& host;
    Design design;
    PlotState plot;
    SignalState sig;
    RenderState render;
    SessionHooks hooks;

    std::string ProgramFolder;    // holds DATA/, EXCITE/, Database/, ... (bundled data)
    std::string SettingsPath;     // PZSETUP
    std::string MainWindowTitle;  // "Quellon DURI: " + path while a design is shown
    bool DataValid = false;
};

}  // namespace quellon
