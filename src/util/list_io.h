// The list-output writer and the list-input reader: the lexical form of the design and settings
// files (comma-separated items, quoted texts, #TRUE#/#FALSE# flags, "." decimals, CR LF lines).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quellon {

// A text as the writer stores it: a double quote becomes a single quote and every line break
// (CR LF, CR or LF) becomes " / ", so that the quoted item always reads back as one item.
std::string ListSafeText(std::string_view s);

// Appends items to a text. Items on one line are separated by a comma; EndLine ends the line with
// CR LF. Numbers are written "." style whatever the locale, in the shortest form that reads back to
// the same value (singles: float precision, exponent form from 1E+07; doubles: from 1E+15; both
// from below 1E-04), as in 0.5, 25000000, 2.5E+07, 1E-06.
class ListWriter {
public:
    explicit ListWriter(std::string& out) : out_(out) {}

    void Text(std::string_view s);
    void Flag(int16_t f);  // 0 writes #FALSE#, anything else #TRUE#
    void Int(int64_t v);
    // Raise error 6 (Overflow) for a value that is not finite (and a single beyond float range):
    // such a value has no text the reader accepts.
    void Single(float v);
    void Double(double v);
    void EndLine();

    // A whole line holding one text item / one double.
    void TextLine(std::string_view s) {
        Text(s);
        EndLine();
    }
    void DoubleLine(double v) {
        Double(v);
        EndLine();
    }

private:
    void Sep() {
        if (!lineStart_) out_.push_back(',');
        lineStart_ = false;
    }
    std::string& out_;
    bool lineStart_ = true;
};

// Reads items from a memory buffer, never past its end. An item ends at a comma or a line end (CR LF,
// CR or LF); blanks around an unquoted item are ignored; a quoted text ends at its closing quote (or,
// when that is missing, at the line end) and anything after it up to the delimiter is discarded.
// Errors raise QuellonError: 62 when no item is left, 13 when a number is due and the item is not
// one, 6 when it does not fit the type.
class ListReader {
public:
    explicit ListReader(std::string_view buffer) : p_(buffer.data()), end_(buffer.data() + buffer.size()) {}

    std::string Text();
    void Skip();  // reads one item of any kind and discards it
    double Double();
    float Single();
    int16_t Int16();
    int32_t Int32();
    int16_t ReadFlag();  // #TRUE# or any non-zero number gives -1, #FALSE# or 0 gives 0

    bool AtEnd() const { return p_ >= end_; }
    size_t Remaining() const { return static_cast<size_t>(end_ - p_); }

private:
    // Bounds of the next unquoted item (blanks trimmed), consuming it and its delimiter. Quoted
    // items give their content.
    void NextItem(const char*& b, const char*& e);
    double ParseNumber(const char* b, const char* e);
    int64_t ParseInteger(const char* b, const char* e, int64_t lo, int64_t hi);

    const char* p_;
    const char* end_;
};

}  // namespace quellon
