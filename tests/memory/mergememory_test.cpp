// The merge when memory runs out: whichever allocation fails (the settings' names, an input's
// blocks, C's buffers and queue, the read-ahead thread, the count lines), the merge is refused
// with "Onvoldoende geheugen" under "Oei" and "Samenvoegen afgebroken"; an existing C stays as
// it was, none is made where there was none, and no temporary file is left. It never aborts.
// Where the failure comes after the last allocation, the merge simply succeeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "framework/recording.h"
#include "sortmerge/merge.h"
#include "support/failingallocation.h"
#include "support/tempdir.h"

namespace ft {
namespace {

// A report box that only counts, so that the front end's own storage needs no memory.
class CountingReportBox : public ReportBox {
public:
    void ResetContent() override { count = 0; }
    void AddString(std::string_view) override { ++count; }
    long count = 0;
};

// A merger made while memory is there, with room for its progress positions.
struct MergeRun {
    CountingReportBox report;
    RecordingProgressBar progress;
    Operations ops{report, progress};
    FileMerger merger;

    explicit MergeRun(const MergeOptions& options) : merger(ops, options) { progress.positions.reserve(256); }
};

// Enough lines of each input for several of its blocks and of C's buffers.
std::string Lines(int first, int step) {
    std::string text;
    for (int i = 0; i < 40000; ++i) text += "regel-" + std::to_string(1000000 + first + i * step) + "\n";
    return text;
}

TEST(MergeMemoryTest, AnyFailedAllocationRefusesAndLeavesC) {
    test::TempDir dir;
    MergeOptions options;
    options.m_strFileA = dir.File("a.txt");
    options.m_strFileB = dir.File("b.txt");
    options.m_strFileC = dir.File("c.txt");
    options.m_nMergeCode = 5;
    test::WriteBytes(options.m_strFileA, Lines(0, 2));
    test::WriteBytes(options.m_strFileB, Lines(1, 3));

    std::int64_t allocations = 0;
    {
        MergeRun run(options);
        test::FailingAllocations count(INT64_MAX);
        ASSERT_FALSE(run.merger.RunMerge().Failed());
        allocations = test::AllocationsSinceArmed();
    }
    const std::string merged = test::ReadBytes(options.m_strFileC);
    // Every one of the first allocations, then ever larger steps up to the last one; with an
    // old C and without one. How many a run makes depends a little on its reading thread:
    // whether the chosen one was reached is what tells the end to expect.
    for (std::int64_t first = 1; first <= allocations + 1; first += std::max<std::int64_t>(1, first / 4)) {
        for (const bool oldC : {true, false}) {
            if (oldC) {
                test::WriteBytes(options.m_strFileC, "old C\n");
            } else {
                std::remove(options.m_strFileC.c_str());
            }
            MergeRun run(options);
            CommandResult result;
            bool failed = false;
            {
                test::FailingAllocations failing(first);
                result = run.merger.RunMerge();
                failed = test::AllocationsSinceArmed() >= first;
            }
            const std::string what = "allocation " + std::to_string(first) + " of " + std::to_string(allocations) +
                                     (oldC ? ", old C" : ", no C");
            EXPECT_EQ(dir.TemporaryFiles(), 0) << what;
            if (!failed) {
                EXPECT_FALSE(result.Failed()) << what;
                EXPECT_TRUE(test::ReadBytes(options.m_strFileC) == merged) << what;
                continue;
            }
            EXPECT_TRUE(result.Failed()) << what;
            EXPECT_EQ(result.status, kMergeAborted) << what;
            ASSERT_TRUE(result.warning) << what;
            EXPECT_EQ(result.warning->text, "Onvoldoende geheugen") << what;
            EXPECT_EQ(result.warning->caption, "Oei") << what;
            EXPECT_EQ(run.report.count, 0) << what;
            EXPECT_EQ(run.progress.positions.back(), 0) << what;
            if (oldC) {
                EXPECT_EQ(test::ReadBytes(options.m_strFileC), "old C\n") << what;
            } else {
                EXPECT_FALSE(test::Exists(options.m_strFileC)) << what;
            }
        }
    }
}

}  // namespace
}  // namespace ft
