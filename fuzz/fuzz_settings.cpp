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
    host.failOnUnexpected = false;  // the report is checked below
    host.boxes.clear();
    const bool ok =
        quellon::ReadPzSetupBytes(*session, std::string_view(reinterpret_cast<const char*>(data), size));
    // One report for a damaged file, none for a good one.
    if (host.boxes.size() != (ok ? 0u : 1u)) __builtin_trap();
    // Whatever was read must be something the rest of the program can index with, and what the
    // writer makes of it must read back without a fault.
    const auto& p = session->plot;
    if (!quellon::IsPlotNumber(p.PlotNo)) __builtin_trap();
    static std::unique_ptr<quellon::Session> check = std::make_unique<quellon::Session>(host);
    if (!quellon::ReadPzSetupBytes(*check, quellon::FormatPzSetup(p))) __builtin_trap();
    if (p.FaceDispSel < 0 || p.FaceDispSel > 10 || p.BackDispSel < 0 || p.BackDispSel > 21) __builtin_trap();
    return 0;
}
