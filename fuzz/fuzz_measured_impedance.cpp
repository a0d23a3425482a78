// Feeds arbitrary bytes as a measured impedance file, Touchstone or CSV by the first byte, to the
// readers: never a crash, never out of bounds; on failure exactly one box and the measurement as
// before, on success increasing non-negative frequencies and finite impedances.
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "measure/measured_impedance.h"
#include "util/host.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char* kExt[] = {".s1p", ".z1p", ".y1p", ".csv"};
    const std::string ext = kExt[size ? data[0] % 4 : 3];
    const std::string path = "/tmp/quellon_fuzz_measured_" + std::to_string(::getpid()) + ext;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size > 1) std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);

    static quellon::ScriptedHost host;
    host.failOnUnexpected = false;  // the one report of a failed read is checked below
    host.boxes.clear();
    quellon::measure::MeasuredImpedance m;
    m.name = "before";
    m.freqHz = {1};
    m.re = {2};
    m.im = {3};
    const bool ok = quellon::measure::LoadMeasuredImpedance(host, path, m);
    std::remove(path.c_str());
    if (ok) {
        if (!host.boxes.empty() || m.empty() || m.re.size() != m.size() || m.im.size() != m.size()) std::abort();
        for (size_t i = 0; i < m.size(); ++i) {
            if (!(m.freqHz[i] >= 0) || !std::isfinite(m.freqHz[i]) || !std::isfinite(m.re[i]) ||
                !std::isfinite(m.im[i]))
                std::abort();
            if (i > 0 && !(m.freqHz[i] > m.freqHz[i - 1])) std::abort();
        }
    } else {
        if (host.boxes.size() != 1 || m.name != "before" || m.size() != 1 || m.re[0] != 2 || m.im[0] != 3)
            std::abort();
    }
    return 0;
}
