// Connects the core layers' hooks of a session: the signal layer's (sample rate) and the plot
// scale reset that the design file reader calls. Every user of a session (the desktop, the
// command line, the tests) calls it once after making the session; the window then adds its own.
#pragma once

namespace quellon {

struct Session;

void InstallCoreHooks(Session& s);

// The three automatic-scaling settings of the plot scale dialog back to automatic.
void ResetAutoScale(Session& s);

}  // namespace quellon
