// Edits of the network's element table.
#include "network/element_table.h"

namespace quellon::network {

// A full table stops r at kNetRows + 1, so the count is kNetRows.
int UsedRows(const ElNetTable& t) {
    int r = 1;
    while (r <= kNetRows && t[static_cast<size_t>(r)][0] != 0) ++r;
    return r - 1;
}

void OpenRow(ElNetTable& t, int row) {
    if (row < 1 || row > kNetRows) return;
    // Copying from the bottom upward moves each row before it is overwritten; copying downward
    // would repeat row's contents over every later row.
    for (int r = kNetRows - 1; r >= row; --r) t[static_cast<size_t>(r + 1)] = t[static_cast<size_t>(r)];
    t[static_cast<size_t>(row)] = ElNetRow{};
}

void DeleteRow(ElNetTable& t, int row) {
    if (row < 1 || row > kNetRows) return;
    for (int r = row; r <= kNetRows - 1; ++r) t[static_cast<size_t>(r)] = t[static_cast<size_t>(r + 1)];
    t[kNetRows] = ElNetRow{};
}

void ClearTable(ElNetTable& t) {
    for (int r = 1; r <= kNetRows; ++r) t[static_cast<size_t>(r)] = ElNetRow{};
}

}  // namespace quellon::network
