// Edits of the network's element table as the network editor makes them.
#pragma once

#include "network/element_catalogue.h"

namespace quellon::network {

// The number of elements: the rows before the first row of kind 0 (0..20).
int UsedRows(const ElNetTable& t);

// Opens row (1..20) for a new element: rows row..19 move down one (all six columns), row 20's
// element is dropped, and row is cleared to zeros.
void OpenRow(ElNetTable& t, int row);

// Removes row (1..20): the rows after it move up one and row 20 is cleared to zeros.
void DeleteRow(ElNetTable& t, int row);

// Clears every entry of rows 1..20.
void ClearTable(ElNetTable& t);

}  // namespace quellon::network
