// quellon-cli convert IN OUT [--yes]: reads a design as File Open does and writes it as Save As does.
#include <iostream>

#include "app/cli_common.h"
#include "model/session.h"
#include "util/host.h"

namespace quellon::cli {

int CmdConvert(int argc, char** argv) {
    auto args = Parse(argc, argv, 2, {}, {"--yes"});
    if (!args) return kExitUsage;
    if (args->positional.size() != 2) return UsageError("convert needs IN and OUT");
    const std::string& in = args->positional[0];
    const std::string& out = args->positional[1];
    const bool yes = args->Has("--yes");

    ConsoleHost host(yes);
    Session session(host);
    if (!OpenDesignForCommand(session, in)) return kExitFailed;
    if (!SaveDesignForCommand(session, out, yes)) return kExitFailed;
    return kExitOk;
}

}  // namespace quellon::cli
