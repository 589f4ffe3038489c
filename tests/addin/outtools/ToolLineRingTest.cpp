/*
 * Checks TToolLineRing, which takes bytes written straight into it, splits them into lines and
 * keeps only the newest. A read asks for Room, fills it and calls Commit; Finish ends a last line
 * without a break, and TakeInto moves the finished lines to another ring. Feed and Lines wrap
 * these steps, and TLineSplitter, given the same stream in one piece, supplies the expected lines.
 */
#include "addin/outtools/ToolLineRing.h"

#include "addin/outtools/ToolOutputLines.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using TLines = std::vector<std::pair<std::string, std::size_t>>;  // bytes, cut

// Reads of at most `piece` bytes each, straight into the ring.
void Feed(TToolLineRing& ring, std::string_view bytes, std::size_t piece) {
    while (!bytes.empty()) {
        const std::size_t size = std::min(piece, bytes.size());
        std::memcpy(ring.Room(size).data(), bytes.data(), size);
        // Commit must follow the copy, with the number of bytes written, before Room is asked for
        // again.
        ring.Commit(size);
        bytes.remove_prefix(size);
    }
}

TLines Lines(TToolLineRing& ring) {
    // No limit, so that the receiving ring drops nothing itself.
    TToolLineRing taken(SIZE_MAX);
    ring.TakeInto(taken);
    TLines lines;
    for (std::size_t index = 0; index < taken.Count(); ++index) {
        // Copied into strings, because `taken` is gone when the function returns.
        lines.emplace_back(taken.At(index).Bytes, taken.At(index).Cut);
    }
    return lines;
}

// What the splitter that cuts a stream already read gives.
TLines Split(std::string_view bytes) {
    TLines lines;
    TLineSplitter splitter;
    const auto keep = [&](std::string_view line, std::size_t cut) {
        lines.emplace_back(line, cut);
    };
    splitter.Add(bytes, keep);
    splitter.Finish(keep);
    return lines;
}

const std::size_t kMax = TToolLineRing::kMaxLineBytes;

// Streams whose lines begin, end or are cut where reads may split them.
TEST(ToolLineRingTest, ReadsOfAnySizeGiveTheLinesOfTheStream) {
    const std::string longLine(3 * kMax + 5, 'x');
    const std::vector<std::string> streams = {
        "",
        "one\ntwo\r\nthree\n",
        "a\nb",
        "\n\n\nx\n",
        std::string(kMax, 'y') + "\n" + std::string(kMax + 1, 'z') + "\nshort\n",
        "before\n" + longLine + "\nafter\n" + longLine,
        std::string(10 * kMax, 'n'),
    };
    for (const std::string& stream : streams) {
        // Single bytes part every CR from its LF, kMax + 1 is just over a full line, and the last
        // size brings the whole stream in one read.
        for (const std::size_t piece :
             {std::size_t{1}, std::size_t{3}, kMax + 1, stream.size() + 1}) {
            SCOPED_TRACE(testing::Message() << stream.substr(0, 16) << " in reads of " << piece);
            TToolLineRing ring(SIZE_MAX);
            Feed(ring, stream, piece);
            // Without this a last line with no break would stay behind in the ring and be missing
            // from the take.
            ring.Finish();
            EXPECT_EQ(Lines(ring), Split(stream));
        }
    }
}

TEST(ToolLineRingTest, TheNewestLinesAreKeptAndTheOthersCounted) {
    TToolLineRing ring(3);
    std::string stream;
    for (int line = 1; line <= 100000; ++line) {
        stream += std::to_string(line) + "\n";
    }
    Feed(ring, stream, 4096);
    TToolLineRing taken(3);
    ring.TakeInto(taken);
    ASSERT_EQ(taken.Count(), 3u);
    EXPECT_EQ(taken.At(0).Bytes, "99998");
    EXPECT_EQ(taken.At(2).Bytes, "100000");
    // 100000 lines less the 3 kept.
    EXPECT_EQ(taken.Dropped(), 99997u);
    // A take starts the count again.
    Feed(ring, "next\n", 5);
    // The ring taken into is used again: its old lines give way, so "next" is at index 0.
    ring.TakeInto(taken);
    EXPECT_EQ(taken.Dropped(), 0u);
    EXPECT_EQ(taken.At(0).Bytes, "next");
}

TEST(ToolLineRingTest, ALineBegunBeforeATakeEndsAfterIt) {
    TToolLineRing ring(10);
    Feed(ring, "whole\nbeg", 100);
    // "beg" has no break yet, so it stays in the ring and joins the "un" that follows.
    EXPECT_EQ(Lines(ring), (TLines{{"whole", 0}}));
    Feed(ring, "un\n", 100);
    EXPECT_EQ(Lines(ring), (TLines{{"begun", 0}}));
    EXPECT_TRUE(ring.Empty());
}

// Commit tells which lines are new, so each is looked at once.
TEST(ToolLineRingTest, CommitGivesTheFirstLineTheReadEnded) {
    TToolLineRing ring(10);
    Feed(ring, "a\nb", 100);
    // "a" is finished and "b" begun. These bytes end "b" and "c" and begin "d", so three lines are
    // finished and the first new one is at index 1.
    std::memcpy(ring.Room(4).data(), "\nc\nd", 4);
    const std::size_t first = ring.Commit(4);
    ASSERT_EQ(ring.Count(), 3u);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(ring.At(first).Bytes, "b");
}

}  // namespace
