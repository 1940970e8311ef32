// The sort when memory runs out: whichever allocation fails (the record block, the entry table,
// a range stack, the state of a thread being started, an output buffer), the sort ends with
// "Onvoldoende geheugen", leaves the target as it was and no temporary file beside it; it never
// aborts. Where the failure comes after the last allocation, the sort simply succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>

#include "framework/recording.h"
#include "sortmerge/filesort.h"
#include "support/failingallocation.h"
#include "support/tempdir.h"

namespace ft {
namespace {

std::vector<std::string> FolderContents(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A sorter made while memory is there, with room for its progress positions, so that only the
// sort itself meets the failing allocations.
struct SortRun {
    RecordingOperations rec;
    FileSorter sorter;

    explicit SortRun(int threads) : sorter(rec.ops, Options()) {
        sorter.SetThreads(threads);
        rec.progress.positions.reserve(16);
    }

    static SortOptions Options() {
        SortOptions options;
        options.m_bSkipEqualKeys = true;
        return options;
    }
};

// Enough records for the second thread (past 65,536), with duplicates and shared prefixes.
std::string MakeText() {
    std::mt19937 random(17);
    std::string text;
    for (int i = 0; i < 70000; ++i) {
        text += random() % 3 == 0 ? "gedeeld-voorvoegsel-van-regels-" : "";
        const int length = static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) text += "abcd"[random() % 4];
        text += "\n";
    }
    return text;
}

TEST(SortMemoryTest, AnyFailedAllocationEndsAsOutOfMemoryAndLeavesTheTarget) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("out.txt");
    test::WriteBytes(in, MakeText());
    // The radix path and the quicksort path, both on two threads.
    for (const char* keys : {"", "2,5"}) {
        for (int threads : {2}) {
            test::WriteBytes(out, "old\n");
            std::int64_t allocations = 0;
            {
                SortRun run(threads);
                test::FailingAllocations count(INT64_MAX);
                ASSERT_FALSE(run.sorter.RunSort(in, out, keys).Failed());
                allocations = test::AllocationsSinceArmed();
            }
            const std::string expected = test::ReadBytes(out);
            // Every one of the first allocations, then ever larger steps up to the last one. How
            // many a run makes depends a little on how its threads share the work: whether the
            // chosen one was reached is what tells the end to expect.
            for (std::int64_t first = 1; first <= allocations + 1; first += std::max<std::int64_t>(1, first / 4)) {
                test::WriteBytes(out, "old\n");
                SortRun run(threads);
                CommandResult result;
                bool failed = false;
                {
                    test::FailingAllocations failing(first);
                    result = run.sorter.RunSort(in, out, keys);
                    failed = test::AllocationsSinceArmed() >= first;
                }
                const std::string what = std::string("keys '") + keys + "', threads " + std::to_string(threads) +
                                         ", allocation " + std::to_string(first) + " of " + std::to_string(allocations);
                if (!failed) {
                    EXPECT_FALSE(result.Failed()) << what;
                    EXPECT_TRUE(test::ReadBytes(out) == expected) << what;
                } else {
                    EXPECT_TRUE(result.Failed()) << what;
                    EXPECT_EQ(result.status, "Onvoldoende geheugen") << what;
                    EXPECT_FALSE(result.fileProblem) << what;
                    EXPECT_EQ(test::ReadBytes(out), "old\n") << what;
                }
                EXPECT_EQ(FolderContents(dir.Path()), (std::vector<std::string>{"in.txt", "out.txt"})) << what;
            }
        }
    }
}

}  // namespace
}  // namespace ft
