// The growable text buffer.
#include "util/string_builder.h"

#include <gtest/gtest.h>

#include "util/host.h"

namespace quellon {
namespace {

// Capacity grows only in whole chunks of ChunkSize, and one append takes as many chunks as it
// needs at once. For example, 3 characters need one chunk (8192), and 20003 characters need
// ceil(20003 / 8192) = 3 chunks, 24576.
TEST(StringBuilder, GrowsInWholeChunks) {
    ScriptedHost host;
    cStringBuilder sb(host);
    EXPECT_EQ(sb.ChunkSize(), 8192);
    EXPECT_EQ(sb.Capacity(), 0);
    EXPECT_EQ(sb.ToString(), "");
    sb.Append("abc");
    EXPECT_EQ(sb.Capacity(), 8192);
    sb.Append(std::string(20000, 'x'));  // longer than a chunk: as many chunks as needed at once
    EXPECT_EQ(sb.Length(), 20003);
    EXPECT_EQ(sb.Capacity(), 3 * 8192);
    sb.AppendByVal("!");
    EXPECT_EQ(sb.ToString().substr(0, 4), "abcx");
    EXPECT_EQ(sb.ToString().back(), '!');
    // None of the calls above raised a message box through the host.
    EXPECT_TRUE(host.boxes.empty());
}

// Insert accepts any position from 0 to Length, where it acts as Append. One past the end is
// refused with a subscript-range box and leaves the text as it was. Each expected box is announced
// with host.Expect before the call that raises it.
TEST(StringBuilder, InsertAndRemove) {
    ScriptedHost host;
    cStringBuilder sb(host);
    sb.TheString("hello world");
    sb.Insert(5, ",");
    EXPECT_EQ(sb.ToString(), "hello, world");
    sb.InsertByVal(0, ">> ");
    sb.Insert(sb.Length(), "!");  // at the end: like Append
    EXPECT_EQ(sb.ToString(), ">> hello, world!");
    sb.Remove(0, 3);
    EXPECT_EQ(sb.ToString(), "hello, world!");
    host.Expect("ERROR in Insert of cStringBuilder");
    sb.Insert(sb.Length() + 1, "x");  // one beyond the end
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "ERROR in Insert of cStringBuilder");
    EXPECT_EQ(host.boxes[0].text, "Error: 9. Subscript out of range");
    EXPECT_EQ(sb.ToString(), "hello, world!");
    host.Expect("ERROR in Remove of cStringBuilder");
    host.Expect("ERROR in Remove of cStringBuilder");
    // On the 13-character text, Remove(5, 100) runs past the end and Remove(-1, 1) starts before
    // it. Each is refused with its own box, so three boxes are recorded in all.
    sb.Remove(5, 100);
    sb.Remove(-1, 1);
    EXPECT_EQ(host.boxes.size(), 3u);
    EXPECT_EQ(host.boxes[1].title, "ERROR in Remove of cStringBuilder");
    EXPECT_EQ(sb.ToString(), "hello, world!");
    int capacity = sb.Capacity();
    // Removing all the content keeps the chunks already allocated.
    sb.Remove(0, sb.Length());
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.ToString(), "");
    EXPECT_EQ(sb.Capacity(), capacity);
}

// Find returns a 1-based position, or 0 for no match, and is case-sensitive unless
// CompareMode::Text is given. Find("a", 2) skips the capital A at 1 and stops at 5, and a start
// past the 16 characters gives 0.
TEST(StringBuilder, FindLooksOnlyAtTheContent) {
    ScriptedHost host;
    cStringBuilder sb(host);
    sb.TheString("Alpha beta gamma");
    EXPECT_EQ(sb.Find("beta"), 7);
    EXPECT_EQ(sb.Find("BETA"), 0);
    EXPECT_EQ(sb.Find("BETA", 0, CompareMode::Text), 7);
    EXPECT_EQ(sb.Find("a", 2), 5);
    EXPECT_EQ(sb.Find("gamma"), 12);  // a match ending on the last character
    EXPECT_EQ(sb.Find("a", 17), 0);
    // Only the first Length characters are searched, so text left beyond them after a Remove is
    // never found, not even a match that begins inside the content.
    sb.Remove(5, 11);  // "Alpha"; the removed text is still in the spare room
    EXPECT_EQ(sb.ToString(), "Alpha");
    EXPECT_EQ(sb.Find("gamma"), 0);
    EXPECT_EQ(sb.Find("ha "), 0);  // starts in the content, runs into the spare room
    EXPECT_EQ(sb.Find(""), 0);
}

// 50000 characters need 7 chunks (6 x 8192 = 49152 falls short), so 57344. A shorter TheString
// keeps them, and HeapMinimize cuts back to the fewest chunks that hold the content, here one.
TEST(StringBuilder, HeapMinimizeAndChunkSize) {
    ScriptedHost host;
    cStringBuilder sb(host);
    sb.Append(std::string(50000, 'y'));
    EXPECT_EQ(sb.Capacity(), 7 * 8192);
    sb.TheString("short");
    EXPECT_EQ(sb.Capacity(), 7 * 8192);
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);
    EXPECT_EQ(sb.ToString(), "short");
    sb.HeapMinimize();
    EXPECT_EQ(sb.Capacity(), 8192);

    // A new chunk size applies only to further growth: 9000 characters over the existing 8192 need
    // ceil(808 / 100) = 9 chunks of 100. A zero size is refused with a box and the old size is
    // kept.
    sb.ChunkSize(100);
    EXPECT_EQ(sb.ChunkSize(), 100);
    sb.TheString(std::string(9000, 'z'));
    EXPECT_EQ(sb.Capacity(), 8192 + 9 * 100);
    host.Expect("ERROR in ChunkSize of cStringBuilder");
    sb.ChunkSize(0);
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_EQ(host.boxes[0].title, "ERROR in ChunkSize of cStringBuilder");
    EXPECT_EQ(sb.ChunkSize(), 100);
    // An empty TheString keeps the capacity, and appending afterwards still starts from an empty
    // text.
    sb.TheString("");
    EXPECT_EQ(sb.ToString(), "");
    EXPECT_EQ(sb.Capacity(), 8192 + 9 * 100);
    sb.Append("again");
    EXPECT_EQ(sb.ToString(), "again");
}

}  // namespace
}  // namespace quellon
