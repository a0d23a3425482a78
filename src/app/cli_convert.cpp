// quellon-cli convert IN OUT [--yes]: reads a design as File Open does and writes it as Save As does.
#include <iostream>

#include "app/cli_common.h"
#include "model/design_file.h"
#include "model/file_utils.h"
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
    if (!ReadDesignFile(session, in)) {
        std::cerr << "quellon-cli: could not read the design file " << in << "\n";
        return kExitFailed;
    }
    const bool existed = FileExists(out);
    if (!WriteDesignFile(session, out)) {
        if (existed && !yes)
            std::cerr << "quellon-cli: " << out
                      << " exists and was not overwritten (use --yes to replace it)\n";
        else
            std::cerr << "quellon-cli: could not write the design file " << out << "\n";
        return kExitFailed;
    }
    return kExitOk;
}

}  // namespace quellon::cli
