// File and text utilities: existence test, file names, window counts, delimited fields, and the
// whole-file read and the safe replace that the design and settings files use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quellon {

// False for an empty path; otherwise true when path names an existing ordinary file. Errors of
// the search count as not found.
bool FileExists(std::string_view path);

// The part of path after its last "/" or "\"; the whole path when it has neither.
std::string ExtractFileName(std::string_view path);

// Number of open windows whose name equals formName, compared without regard to case. The core has
// no windows: the caller passes the names of the open ones.
int32_t FormCount(const std::vector<std::string>& openWindowNames, std::string_view formName);

// The n-th field of text, fields separated by the first character of delimiter, with these
// rules (the file list and the dialogs rely on them): a missing delimiter while skipping fields returns the start to the first character; a
// field that runs to no further delimiter (or a text that starts with the delimiter, for n = 1)
// ends at the end of the text. An empty delimiter gives the whole text.
std::string GetDelimitedWord(std::string_view text, int32_t n, std::string_view delimiter);

// Reads the whole file. Raises QuellonError 53 (no such file), 76 (path not found), 70 (permission
// denied), 75 (not an ordinary file, or larger than maxBytes), 57 (device I/O error).
std::string ReadFileBytes(const std::string& path, size_t maxBytes);

// Writes bytes to a new temporary file beside path and, only when every byte reached the disk,
// renames it over path (keeping the old file's permissions). On any failure the temporary file
// is removed, path is left as it was, and QuellonError 76, 70, 61, 75 or 57 is raised.
void ReplaceFileContents(const std::string& path, std::string_view bytes);

}  // namespace quellon
