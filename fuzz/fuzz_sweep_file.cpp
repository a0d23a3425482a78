// Feeds arbitrary bytes as a sweep file to the reader: never a crash, never out of bounds; a
// refused file says which entry is at fault, an accepted one has a grid that enumerates.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/sweep_file.h"
#include "batch/sweep_run.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const quellon::batch::SweepDescription s = quellon::batch::ParseSweepDescription(text, "/tmp");
        if (s.inputs.empty() || s.figures.empty()) std::abort();
        const uint64_t n = s.DesignCount();
        if (n == 0) {
            // Ranges without steps: only the optimiser takes them; a sweep must refuse them.
            try {
                quellon::batch::CheckSweepable(s);
            } catch (const quellon::batch::SweepFileError&) {
                return 0;
            }
            std::abort();
        }
        std::vector<double> values;
        for (uint64_t k : {uint64_t(0), n / 2, n - 1}) {
            s.ValuesOf(k, values);
            if (values.size() != s.inputs.size()) std::abort();
        }
        if (quellon::batch::HeaderLine(s).back() != '\n') std::abort();
    } catch (const quellon::batch::SweepFileError& e) {
        if (std::string_view(e.what()).empty()) std::abort();
    }
    return 0;
}
