// The core's session hooks.
#include "plot/core_hooks.h"

#include "model/session.h"
#include "signal/signal_hooks.h"

namespace quellon {

// Only the three automatic flags change; the stored manual limits are left as they are.
void ResetAutoScale(Session& s) {
    s.plot.AmplAuto = kTrue;
    s.plot.FreqAuto = kTrue;
    s.plot.TimeAuto = kTrue;
}

void InstallCoreHooks(Session& s) {
    InstallSignalHooks(s);
    s.hooks.ResetAutoScale = ResetAutoScale;
}

}  // namespace quellon
