// The merge of the sort's runs against a plain reference: the runs' records put together and
// sorted stably, so that of records equal on the keys the one from the earlier run comes first.
// Random runs, from one to more than a power of two of them, of short records with zero bytes
// and bytes above 0x7F (the cached first eight bytes, padded with zeros, must order as the
// records do), of records that share long beginnings, and of equal records.
#include "sortmerge/runmerge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "framework/stoptoken.h"
#include "support/tempdir.h"

namespace ft {
namespace {

enum class RunShape { Short, SharedBeginning, Equal };

// A record ending in its only newline.
std::string MakeRecord(RunShape shape, std::mt19937& random) {
    static const char kBytes[] = {'\0', '\x01', 'a', 'b', ' ', '\x7F', '\xE9', '\xFF'};
    std::string record;
    switch (shape) {
    case RunShape::Short: break;
    case RunShape::SharedBeginning: record = std::string(5 + random() % 10, 'p'); break;
    case RunShape::Equal: return "gelijk\n";
    }
    const size_t length = random() % 11;
    for (size_t k = 0; k < length; ++k) record += kBytes[random() % sizeof kBytes];
    return record + "\n";
}

struct MergeCase {
    const char* name;
    RunShape shape;
    const char* keys;
    int order;
};

class RunMergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(RunMergeTest, GivesTheStableOrderOfAllRuns) {
    const MergeCase& row = GetParam();
    KeySet keys;
    ASSERT_EQ(keys.ParseKeyPositions(row.keys), 0);
    keys.m_nSortOrder = row.order;
    const auto before = [&](const std::string& a, const std::string& b) { return keys.CompareRecords(a, b) < 0; };
    std::mt19937 random(23);
    test::TempDir dir;
    for (const size_t runs : {1u, 2u, 3u, 5u, 8u, 9u, 17u}) {
        std::vector<std::string> paths;
        std::vector<std::string> all;
        for (size_t r = 0; r < runs; ++r) {
            // Some runs empty, some of one record.
            std::vector<std::string> records(random() % 4 == 0 ? random() % 2 : random() % 300);
            for (std::string& record : records) record = MakeRecord(row.shape, random);
            std::stable_sort(records.begin(), records.end(), before);
            std::string bytes;
            for (const std::string& record : records) bytes += record;
            paths.push_back(dir.File("run" + std::to_string(r)));
            test::WriteBytes(paths.back(), bytes);
            all.insert(all.end(), records.begin(), records.end());
        }
        std::stable_sort(all.begin(), all.end(), before);
        std::string expected;
        for (const std::string& record : all) expected += record;

        const StopToken stop;
        RunMerge merge(keys, stop);
        SafeOutputFile output;
        ASSERT_TRUE(output.Open(dir.File("out")));
        ASSERT_TRUE(merge.Merge(paths, output, nullptr));
        ASSERT_TRUE(output.Commit());
        EXPECT_TRUE(test::ReadBytes(dir.File("out")) == expected) << runs << " runs";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RunMergeTest,
    ::testing::Values(MergeCase{"Short", RunShape::Short, "", kAscending},
                      MergeCase{"ShortDescending", RunShape::Short, "", kDescending},
                      MergeCase{"SharedBeginning", RunShape::SharedBeginning, "", kAscending},
                      MergeCase{"SharedBeginningDescending", RunShape::SharedBeginning, "", kDescending},
                      MergeCase{"Equal", RunShape::Equal, "", kAscending},
                      MergeCase{"ShortKeyText", RunShape::Short, "1,1", kAscending},
                      MergeCase{"SharedBeginningKeyText", RunShape::SharedBeginning, "12,3", kDescending}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace ft
