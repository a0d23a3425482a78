// A growable text buffer that collects a long text from many small pieces.
#include "util/string_builder.h"

#include <cctype>
#include <cstring>
#include <limits>

#include "util/error.h"

namespace quellon {

namespace {
// The byte limit is the int32 maximum, so used_ and allocated_ always fit their 32-bit fields.
constexpr int64_t kMaxBytes = std::numeric_limits<int32_t>::max();
}

cStringBuilder::cStringBuilder(Host& host) : host_(host) {}

// Grows in whole chunks. With chunk_ 16384, allocated_ 0 and 20000 bytes needed, chunks = (20000 +
// 16383) / 16384 = 2 and allocated_ becomes 32768 bytes (16384 characters). The second check
// catches rounding up past the limit, and new room is filled with blanks.
void cStringBuilder::GrowTo(int64_t neededBytes) {
    if (neededBytes > kMaxBytes) Raise(kErrOverflow);
    if (allocated_ >= neededBytes) return;
    int64_t chunks = (neededBytes - allocated_ + chunk_ - 1) / chunk_;
    int64_t newAllocated = allocated_ + chunks * chunk_;
    if (newAllocated > kMaxBytes) Raise(kErrOverflow);
    buf_.resize(static_cast<size_t>(newAllocated / 2), ' ');
    allocated_ = static_cast<int32_t>(newAllocated);
}

void cStringBuilder::Append(const std::string& sThis) {
    Trapped(host_, "Append", "cStringBuilder", [&] {
        // Byte counts are twice the character counts, so used_ / 2 is the character offset where
        // the copy goes. GrowTo raises before anything is copied.
        int64_t n = static_cast<int64_t>(sThis.size()) * 2;
        GrowTo(used_ + n);
        std::memcpy(buf_.data() + used_ / 2, sThis.data(), sThis.size());
        used_ += static_cast<int32_t>(n);
    });
}

void cStringBuilder::AppendByVal(std::string sThis) {
    Trapped(host_, "AppendByVal", "cStringBuilder", [&] {
        int64_t n = static_cast<int64_t>(sThis.size()) * 2;
        GrowTo(used_ + n);
        std::memcpy(buf_.data() + used_ / 2, sThis.data(), sThis.size());
        used_ += static_cast<int32_t>(n);
    });
}

void cStringBuilder::Insert(const char* where, int32_t iIndex, std::string_view sThis) {
    Trapped(host_, where, "cStringBuilder", [&] {
        // iIndex is a 0-based character offset; iIndex equal to Length inserts at the end. The
        // bound is compared in int64 bytes.
        if (iIndex < 0 || int64_t(iIndex) * 2 > used_) Raise(kErrSubscript);
        int64_t n = static_cast<int64_t>(sThis.size()) * 2;
        GrowTo(used_ + n);
        // The pointer is taken after GrowTo because the resize can move the buffer. memmove shifts
        // the tail right by the inserted length before the new text is copied in.
        char* at = buf_.data() + iIndex;
        std::memmove(at + sThis.size(), at, static_cast<size_t>(used_ / 2 - iIndex));
        std::memcpy(at, sThis.data(), sThis.size());
        used_ += static_cast<int32_t>(n);
    });
}

void cStringBuilder::Insert(int32_t iIndex, const std::string& sThis) { Insert("Insert", iIndex, sThis); }

void cStringBuilder::InsertByVal(int32_t iIndex, std::string sThis) { Insert("InsertByVal", iIndex, sThis); }

void cStringBuilder::Remove(int32_t iIndex, int32_t lLen) {
    Trapped(host_, "Remove", "cStringBuilder", [&] {
        // Both ends must lie inside the content. With Length 10, Remove(8, 3) gives (8 + 3) * 2 =
        // 22 > 20 and raises the subscript error. A length of 0 changes nothing.
        if (iIndex < 0 || lLen < 0 || int64_t(iIndex) * 2 > used_ || (int64_t(iIndex) + lLen) * 2 > used_)
            Raise(kErrSubscript);
        char* at = buf_.data() + iIndex;
        std::memmove(at, at + lLen, static_cast<size_t>(used_ / 2 - iIndex - lLen));
        used_ -= lLen * 2;
    });
}

int32_t cStringBuilder::Find(std::string_view sToFind, int32_t lStartIndex, CompareMode compare) const {
    const int32_t length = Length();
    // The 1-based start becomes a 0-based offset. An empty sToFind, or a start past the content,
    // gives 0.
    int32_t start = lStartIndex < 1 ? 1 : lStartIndex;
    if (sToFind.empty() || start > length) return 0;
    std::string_view content(buf_.data(), static_cast<size_t>(length));
    if (compare == CompareMode::Binary) {
        size_t p = content.find(sToFind, static_cast<size_t>(start - 1));
        return p == std::string_view::npos ? 0 : static_cast<int32_t>(p) + 1;
    }
    // Text mode compares byte by byte after std::tolower, which depends on the C locale.
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    for (size_t p = static_cast<size_t>(start - 1); p + sToFind.size() <= content.size(); ++p) {
        size_t k = 0;
        while (k < sToFind.size() && lower(content[p + k]) == lower(sToFind[k])) ++k;
        if (k == sToFind.size()) return static_cast<int32_t>(p) + 1;
    }
    return 0;
}

void cStringBuilder::HeapMinimize() {
    Trapped(host_, "HeapMinimize", "cStringBuilder", [&] {
        // Spare room is cut in whole chunks until at most one chunk is left. With used_ 100,
        // allocated_ 65536 and chunk_ 16384 it stops at 16384 bytes.
        if (allocated_ - used_ <= chunk_) return;
        while (allocated_ - used_ > chunk_) allocated_ -= chunk_;
        buf_.resize(static_cast<size_t>(allocated_ / 2));
        buf_.shrink_to_fit();
    });
}

void cStringBuilder::ChunkSize(int32_t value) {
    Trapped(host_, "ChunkSize", "cStringBuilder", [&] {
        // value is in characters and is stored doubled; the upper bound keeps chunk_ within int32.
        if (value < 1 || value > kMaxBytes / 2) Raise(kErrInvalidCall);
        chunk_ = value * 2;
    });
}

void cStringBuilder::TheString(std::string_view sThis) {
    Trapped(host_, "TheString", "cStringBuilder", [&] {
        // An empty text only resets the length and keeps the buffer. Otherwise the whole content
        // is replaced, and the buffer grows if needed but never shrinks.
        if (sThis.empty()) {
            used_ = 0;
            return;
        }
        GrowTo(static_cast<int64_t>(sThis.size()) * 2);
        std::memcpy(buf_.data(), sThis.data(), sThis.size());
        used_ = static_cast<int32_t>(sThis.size() * 2);
    });
}

std::string cStringBuilder::ToString() const {
    if (used_ < 1) return {};
    // Only the content is returned; the spare blanks after it are left out.
    return std::string(buf_.data(), static_cast<size_t>(used_ / 2));
}

}  // namespace quellon
