// Feeds arbitrary bytes as a velocity dispersion file to the reader: never a crash, never out of
// bounds; on failure exactly one box and the slot exactly as before, on success finite values.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/dispersion_file.h"
#include "model/file_utils.h"
#include "util/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quellon_fuzz_disp_" + std::to_string(::getpid()) + ".csv";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    static quellon::ScriptedHost host;
    host.failOnUnexpected = false;  // the one report of a failed read is checked below
    static quellon::FreqArray column(quellon::kFreqCap);
    static const quellon::FreqArray before(quellon::kFreqCap, 0.75);
    column = before;
    std::string file = "old.csv", comment = "old comment";
    host.boxes.clear();
    const bool ok = quellon::LoadDispersionFile(host, path, {file, comment, column});
    if (ok) {
        if (!host.boxes.empty() || file != quellon::ExtractFileName(path)) std::abort();
        for (double v : column)
            if (!std::isfinite(v)) std::abort();
    } else {
        if (host.boxes.size() != 1 || file != "old.csv" || comment != "old comment" || column != before)
            std::abort();
    }
    return 0;
}
