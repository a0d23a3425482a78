// Fuzz target: the design file reader over arbitrary bytes. Every input must end in the read error
// or a good read, without a crash, a hang or an access beyond the fixed capacities.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "model/design_file.h"
#include "model/design_validity.h"
#include "model/session.h"
#include "util/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One session for the whole run: a read must cope with whatever the previous one left.
    static quellon::ScriptedHost host;
    static std::unique_ptr<quellon::Session> session = std::make_unique<quellon::Session>(host);
    host.failOnUnexpected = false;  // the reports are checked below, whatever they are
    host.boxes.clear();
    const bool ok = quellon::ReadDesignBytes(*session, std::string_view(reinterpret_cast<const char*>(data), size));
    // A good read says nothing and leaves a valid design; a failed one ends in the read error.
    if (ok && !host.boxes.empty()) __builtin_trap();
    if (ok && !quellon::DesignProblem(session->design).empty()) __builtin_trap();
    if (!ok && (host.boxes.empty() || host.boxes.back().title != "Quellon")) __builtin_trap();
    return 0;
}
