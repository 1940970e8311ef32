#include "sortmerge/mergeinput.h"

#include <gtest/gtest.h>

#include <string>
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

// Every line comes with its outcome against the line before it, also across block boundaries,
// and the current and previous lines stay readable as the input goes on.
TEST(MergeInputTest, GivesEachLineWithItsOrderOutcome) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    std::string bytes = ManyLines(200000);          // about 3 MB
    bytes += "regel 1199999\n";                     // equal to its predecessor
    bytes += "regel 0\r\n";                         // below it
    bytes += "zz";                                  // above it, without newline
    test::WriteBytes(path, bytes);

    std::vector<std::string> expected;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end + 1;
        expected.push_back(bytes.substr(at, end - at));
        at = end;
    }
    expected[expected.size() - 2] = "regel 0\n";  // text mode reads CR LF as the newline

    KeySet keys;
    ASSERT_EQ(keys.ParseKeyPositions(""), 0);
    MergeInput input;
    ASSERT_TRUE(input.Open(path));
    MergeReadAhead ahead;
    ahead.Start(keys, {&input});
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
    EXPECT_FALSE(input.Failed());
    EXPECT_EQ(n, expected.size());
    EXPECT_EQ(input.Tell(), bytes.size());
    ASSERT_GE(outcomes.size(), 4u);
    EXPECT_GT(outcomes[0], 0) << "the first line has no predecessor";
    EXPECT_GT(outcomes[1000], 0);
    EXPECT_EQ(outcomes[outcomes.size() - 3], 0);
    EXPECT_LT(outcomes[outcomes.size() - 2], 0);
    EXPECT_GT(outcomes[outcomes.size() - 1], 0);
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
