// Feeds arbitrary bytes as CSV to the materials import checks and as table rows to both copy
// rules: never a crash; a row either copies or raises a QuellonError; the acoustic limits hold
// after every successful copy.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "materials/material_rules.h"
#include "util/error.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace quellon;
    using namespace quellon::materials;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::vector<std::string>> rows;
    try {
        rows = ParseCsv(text);
    } catch (const QuellonError&) {
        return 0;
    }
    for (const auto& fields : rows) {
        (void)CheckImportRow(fields, true, fields.size());
        (void)CheckImportRow(fields, false, 11);
        Row row;
        for (size_t i = 0; i < fields.size(); ++i)
            row.push_back(fields[i] == "NULL" ? Cell() : Cell(fields[i]));
        PiezoMaterial p;
        try {
            CopyPiezoRow(row, p);
            if (!std::isfinite(p.LongVel) || !std::isfinite(p.TanDm)) std::abort();
        } catch (const QuellonError&) {
        }
        AcousticMaterial a;
        try {
            CopyAcousticRow(row, a);
            if (!(a.LongVel >= 1) || !(a.ShearVel >= 0) || a.ShearVel > a.LongVel / std::sqrt(2.0) ||
                !(a.Density >= 1e-6))
                std::abort();
        } catch (const QuellonError&) {
        }
        (void)CsvLine(fields);
    }
    return 0;
}
