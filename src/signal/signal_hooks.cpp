// Connects the signal layer to the session hooks that lower layers call.
#include "signal/signal_hooks.h"

#include "model/session.h"
#include "signal/excitation.h"
#include "signal/sample_rate.h"

namespace quellon {

void InstallSignalHooks(Session& s) {
    s.hooks.SampleRate = [](Session& session) { return SampleRate(session); };
    s.hooks.EnableConvolve = [](Session& session, int16_t source) { EnableConvolve(session, source); };
}

}  // namespace quellon
