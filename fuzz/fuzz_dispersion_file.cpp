// Feeds arbitrary bytes as a velocity dispersion file to the reader: either a run-time error of
// the reader's kinds or a comment and at most 16001 finite values; never a crash.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/dialog_rules.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        quellon::DispersionFile f =
            quellon::ParseDispersionText(std::string_view(reinterpret_cast<const char*>(data), size));
        if (f.values.size() > static_cast<size_t>(quellon::kFreqCap)) std::abort();
        for (double v : f.values)
            if (!std::isfinite(v)) std::abort();
    } catch (const quellon::QuellonError& e) {
        if (e.number != quellon::kErrPastEof && e.number != quellon::kErrTypeMismatch) std::abort();
    }
    return 0;
}
