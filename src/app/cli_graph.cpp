// quellon-cli subcommand (not yet available).
#include <iostream>

#include "app/cli_common.h"

namespace quellon::cli {

int CmdGraphData(int, char**) {
    std::cerr << "quellon-cli: this command is not available yet\n";
    return kExitFailed;
}

}  // namespace quellon::cli
