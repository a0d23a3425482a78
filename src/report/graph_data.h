// Graph data export of the plot that is showing: the graph data file ("Save Graph Data to File")
// and the tab-separated clipboard text ("Copy Graph Data").
#pragma once

#include <string>

namespace quellon {

struct Session;

// The proposed file name of the save dialog.
inline constexpr const char* kGraphDataDefaultName = "GRAPH1.DAT";

// Writes the graph data file of the current plot to path. An existing file is replaced only after
// "Overwrite existing file?" (title "Quellon Save Graph Data", Yes/No, No default) is answered
// Yes. The file is written beside the target and renamed over it only when complete; a failure
// shows "Error occurred trying to close file." and leaves the target as it was. Returns true
// when the file was written.
bool SaveGraphData(Session& s, const std::string& path);

// The graph data file's content (quoted, comma-separated, CR LF lines, "." decimals). Raises on
// an arithmetic fault (a zero sample rate or unit scale).
std::string GraphDataFileText(Session& s);

// The Copy Graph Data text (tab-separated, CR LF lines). Runs under the standard trap "ERROR in
// GraphDataToClipboard of PRINTIT"; after an error the text holds what was built so far and
// complete is false.
struct GraphDataResult {
    std::string text;
    bool complete = false;
};
[[nodiscard]] GraphDataResult GraphDataToClipboard(Session& s);

}  // namespace quellon
