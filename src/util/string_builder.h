// A growable text buffer that collects a long text from many small pieces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quellon {

class Host;

enum class CompareMode { Binary, Text };  // exact, or without regard to case

// cStringBuilder keeps the content at the start of a buffer that grows in whole chunks. Sizes are
// accounted in bytes, two per character, as 32-bit counts; callers see characters. A character
// here is one unit of the text (one byte of its UTF-8 form). Errors (a position outside the
// content, a size beyond the 32-bit count, a chunk size below 1) are shown with the standard error
// report, "ERROR in <operation> of cStringBuilder", and leave the content unchanged.
class cStringBuilder {
public:
    explicit cStringBuilder(Host& host);

    void Append(const std::string& sThis);
    void AppendByVal(std::string sThis);
    void Insert(int32_t iIndex, const std::string& sThis);
    void InsertByVal(int32_t iIndex, std::string sThis);
    void Remove(int32_t iIndex, int32_t lLen);
    // 1-based position of sToFind in the content at or after lStartIndex (below 1: from the first
    // character), 0 when absent. Only matches that lie wholly inside the content count; a match
    // ending on the last character does.
    int32_t Find(std::string_view sToFind, int32_t lStartIndex = 0,
                 CompareMode compare = CompareMode::Binary) const;
    void HeapMinimize();

    int32_t Length() const { return used_ / 2; }
    int32_t Capacity() const { return allocated_ / 2; }
    int32_t ChunkSize() const { return chunk_ / 2; }
    void ChunkSize(int32_t value);

    void TheString(std::string_view sThis);
    std::string ToString() const;

private:
    void GrowTo(int64_t neededBytes);  // raises 6 beyond the 32-bit count
    void Insert(const char* where, int32_t iIndex, std::string_view sThis);

    Host& host_;
    std::string buf_;        // allocated_ / 2 characters; spare room is blanks or old content
    int32_t used_ = 0;       // bytes of content
    int32_t allocated_ = 0;  // bytes of buffer
    int32_t chunk_ = 16384;  // growth step in bytes
};

}  // namespace quellon
