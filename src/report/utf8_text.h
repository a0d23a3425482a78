// Characters of report texts: texts are UTF-8, and cutting or padding counts whole code points so
// that a cut never splits a character.
#pragma once

#include <string>
#include <string_view>

namespace quellon {

// The number of code points in text (a stray continuation byte counts as one).
inline size_t CharCount(std::string_view text) {
    size_t n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The byte length of the first n code points of text (all of it when it has fewer).
inline size_t PrefixBytes(std::string_view text, size_t n) {
    size_t i = 0, seen = 0;
    while (i < text.size()) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == n) return i;
            ++seen;
        }
        ++i;
    }
    return text.size();
}

// text cut to n code points, then padded with blanks to width code points.
inline std::string CutPad(std::string_view text, size_t n, size_t width) {
    std::string out(text.substr(0, PrefixBytes(text, n)));
    for (size_t c = CharCount(out); c < width; ++c) out += ' ';
    return out;
}

}  // namespace quellon
