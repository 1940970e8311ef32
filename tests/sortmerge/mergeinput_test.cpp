#include "sortmerge/mergeinput.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/tempdir.h"

namespace ft {
namespace {

// Ascending numbered lines, about 15 bytes each.
std::string ManyLines(int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += "regel " + std::to_string(1000000 + i) + "\n";
    return bytes;
}

// The records a file holds, as a plain reading sees them: lines with their newline, CR LF read
// as the newline, and a last line without one given one.
std::vector<std::string> PlainRecords(const std::string& bytes) {
    std::vector<std::string> records;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        std::string record = bytes.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (record.size() > 0 && record.back() == '\r' && end != std::string::npos) record.pop_back();
        records.push_back(record + "\n");
        at = end == std::string::npos ? bytes.size() : end + 1;
    }
    return records;
}

int Sign(int value) { return (value > 0) - (value < 0); }

// Reads `path` through a read-ahead, checking every line and its outcome against a plain
// reading, and that the current and previous lines stay readable as the input goes on. With
// `pause`, the lines are taken only after the reading thread had time to fill every block it
// may hold ahead, and to compare their lines itself.
void ExpectLinesAndOutcomes(const std::string& path, const KeySet& keys, bool pause) {
    const std::string bytes = test::ReadBytes(path);
    const std::vector<std::string> expected = PlainRecords(bytes);
    std::vector<int> expectedOutcomes{1};
    for (size_t i = 1; i < expected.size(); ++i) {
        expectedOutcomes.push_back(Sign(keys.CompareRecords(expected[i], expected[i - 1])));
    }

    MergeInput input;
    ASSERT_TRUE(input.Open(path));
    MergeReadAhead ahead;
    ahead.Start(keys, {&input});
    if (pause) std::this_thread::sleep_for(std::chrono::milliseconds(300));
    std::vector<int> outcomes;
    std::string_view line;
    std::string_view previous;
    std::string_view current;
    size_t n = 0;
    for (int outcome = 0; input.Next(line, outcome); ++n) {
        ASSERT_LT(n, expected.size());
        ASSERT_EQ(line, expected[n]);
        if (n > 0) {
            ASSERT_EQ(current, expected[n - 1]);
        }
        if (n > 1) {
            ASSERT_EQ(previous, expected[n - 2]);
        }
        previous = current;
        current = line;
        outcomes.push_back(outcome);
    }
    EXPECT_EQ(input.Failure(), InputFailure::kNone);
    EXPECT_EQ(n, expected.size());
    EXPECT_EQ(input.Tell(), bytes.size());
    EXPECT_EQ(outcomes, expectedOutcomes);
    EXPECT_EQ(input.FirstLineEnd(), LineEnd::LF);
}

// A block holds at most 8,192 lines. With lines of 8 bytes the reader's buffer holds more, so
// the first blocks end exactly there, and the lines on either side of each boundary are
// compared across it: an equal pair at the first boundary, a step down at the second, a step
// up at the third. Past them a line longer than the reader's buffer and CR LF lines move the
// boundaries elsewhere; the file ends without a newline. A block's lines are compared by the
// reading thread when it has nothing to read, else by the thread that takes the block: lines
// taken at once (mostly the taking thread) and after a pause (mostly the reading thread).
TEST(MergeInputTest, GivesEachLineWithItsOrderOutcomeAcrossBlocks) {
    constexpr size_t kBlockLines = 8192;
    std::vector<std::string> lines;
    lines.reserve(4 * kBlockLines + 20002);
    for (size_t i = 0; i < 4 * kBlockLines; ++i) lines.push_back(std::to_string(1000000 + i) + "\n");
    lines[kBlockLines] = lines[kBlockLines - 1];  // equal across the first boundary
    lines[2 * kBlockLines] = "0\n";               // below its predecessor across the second
    lines.push_back("9" + std::string(300000, 'x') + "\n");
    for (int i = 0; i < 20000; ++i) lines.push_back("9y" + std::to_string(1000000 + i) + (i % 3 == 0 ? "\r\n" : "\n"));
    lines.push_back("9z");
    std::string bytes;
    for (const std::string& line : lines) bytes += line;
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, bytes);
    KeySet keys;
    ASSERT_EQ(keys.ParseKeyPositions(""), 0);
    // The boundaries hold what they should.
    EXPECT_EQ(keys.CompareRecords(lines[kBlockLines], lines[kBlockLines - 1]), 0);
    EXPECT_LT(keys.CompareRecords(lines[2 * kBlockLines], lines[2 * kBlockLines - 1]), 0);
    EXPECT_GT(keys.CompareRecords(lines[3 * kBlockLines], lines[3 * kBlockLines - 1]), 0);

    for (const bool pause : {false, true}) {
        SCOPED_TRACE(pause ? "lines taken after a pause" : "lines taken at once");
        ExpectLinesAndOutcomes(path, keys, pause);
    }
}

// The merge may stop early (an order error, a failed write): stopping while the thread waits
// for room, or leaving that to the destructor, ends the thread.
TEST(MergeInputTest, ClosesWhileReadingAhead) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, ManyLines(600000));  // more blocks than are ever in flight
    KeySet keys;
    for (int run = 0; run < 2; ++run) {
        MergeInput a;
        MergeInput b;
        ASSERT_TRUE(a.Open(path));
        ASSERT_TRUE(b.Open(path));
        MergeReadAhead ahead;  // declared after the inputs, as in the merge
        ahead.Start(keys, {&a, &b});
        std::string_view line;
        int outcome = 0;
        ASSERT_TRUE(b.Next(line, outcome));
        EXPECT_EQ(line, "regel 1000000\n");
        if (run == 0) ahead.Stop();
    }
}

}  // namespace
}  // namespace ft
