// Feeds arbitrary bytes as a complex acoustic load file to the reader: never a crash, never out of
// bounds; on failure exactly one box and the table exactly as before, on success finite factors.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/load_file.h"
#include "util/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quellon_fuzz_load_" + std::to_string(::getpid()) + ".lac";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    static quellon::ScriptedHost host;
    host.failOnUnexpected = false;  // the one report of a failed read is checked below
    static quellon::FreqArray re(quellon::kFreqCap), im(quellon::kFreqCap);
    static const quellon::FreqArray beforeRe(quellon::kFreqCap, 1.0), beforeIm(quellon::kFreqCap, -0.5);
    re = beforeRe;
    im = beforeIm;
    std::string comment = "old comment";
    host.boxes.clear();
    const bool ok = quellon::LoadComplexLoadFile(host, path, size % 2 == 0, comment, re, im);
    if (ok) {
        if (!host.boxes.empty()) std::abort();
        for (size_t i = 0; i < re.size(); ++i)
            if (!std::isfinite(re[i]) || !std::isfinite(im[i])) std::abort();
    } else {
        if (host.boxes.size() != 1 || comment != "old comment" || re != beforeRe || im != beforeIm)
            std::abort();
    }
    return 0;
}
