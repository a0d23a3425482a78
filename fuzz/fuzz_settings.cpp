// Fuzz target: the settings file reader over arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "model/session.h"
#include "model/settings_file.h"
#include "util/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static quellon::ScriptedHost host;
    static std::unique_ptr<quellon::Session> session = std::make_unique<quellon::Session>(host);
    host.boxes.clear();
    quellon::ReadPzSetupBytes(*session, std::string_view(reinterpret_cast<const char*>(data), size));
    // Whatever was read must be something the rest of the program can index with.
    const auto& p = session->plot;
    if (p.PlotNo != 0 && !quellon::IsPlotNumber(p.PlotNo)) __builtin_trap();
    if (p.FaceDispSel < 0 || p.FaceDispSel > 10 || p.BackDispSel < 0 || p.BackDispSel > 21) __builtin_trap();
    return 0;
}
