// Feeds arbitrary bytes as an excitation file to the reader the excitation dialog calls: never a
// crash, never out of bounds, always a last index within 1..16000 and finite samples, and a file
// that fails leaves the working waveform exactly as it was.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/session.h"
#include "signal/excitation.h"
#include "util/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = "/tmp/quellon_fuzz_excite_" + std::to_string(::getpid()) + ".xct";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    // One session for the whole run: building one is far dearer than reading a small file.
    static quellon::ScriptedHost host;
    static quellon::Session s(host);
    host.failOnUnexpected = false;  // the reader's one report is counted below
    host.boxes.clear();
    // A known working waveform before each read: a file that fails must leave it exactly so.
    s.sig.TempLastIndex = 5;
    s.sig.TempFileText = "before";
    for (int i = 0; i <= 16001; ++i) s.sig.ExciteTemp[i] = 0.25;
    s.sig.TempFile = path;
    const bool read = quellon::ReadExciteFile(s);
    if (read != host.boxes.empty()) std::abort();
    const int32_t last = s.sig.TempLastIndex;
    if (!read) {
        if (last != 5 || s.sig.TempFileText != "before") std::abort();
        for (int i = 0; i <= 16001; ++i)
            if (s.sig.ExciteTemp[i] != 0.25) std::abort();
    }
    if (last < 1 || last > 16000) std::abort();
    if (s.sig.TempFileText.size() > 255) std::abort();
    for (int32_t i = 0; i <= last; ++i)
        if (!std::isfinite(s.sig.ExciteTemp[i])) std::abort();
    if (host.boxes.size() > 1) std::abort();
    if (!quellon::ScaleToUnitPeak(s)) std::abort();
    for (int32_t i = 0; i <= last; ++i)
        if (std::fabs(s.sig.ExciteTemp[i]) > 1) std::abort();
    return 0;
}
