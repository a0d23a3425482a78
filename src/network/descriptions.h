// The one-line descriptions of network elements: for reports and copies, and the network
// editor's list.
#pragma once

#include <string>
#include <vector>

#include "network/element_catalogue.h"

namespace quellon::network {

// The description of row (1..20) of the table, as reports and clipboard copies show it:
// "1. Series R 50 Ohms". A row of kind 0 or an unknown kind gives just "<row>. ".
std::string GetElNetString(const ElNetTable& t, int row);

// The network editor's list: one item per row from row 1 up to the first row of kind 0, then
// "No matching network" when row 1 is already empty, otherwise a single blank " "; no closing item
// when all 20 rows are used. Differs from GetElNetString only for kind 17 ("3. Piezo layers 2").
std::vector<std::string> ElNetListItems(const ElNetTable& t);

// The text of the closing item on an empty network.
constexpr const char* kNoNetworkItem = "No matching network";

}  // namespace quellon::network
