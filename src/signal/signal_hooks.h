// Connects the signal layer to the session hooks that lower layers call.
#pragma once

namespace quellon {

struct Session;

// Sets hooks.SampleRate (the design file reader's final steps and the frequency and time dialogs)
// and hooks.EnableConvolve (the reader's excitation step; it reaches the window's menu items
// through hooks.EnableExciteViews).
void InstallSignalHooks(Session& s);

}  // namespace quellon
