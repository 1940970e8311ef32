// The merge against a plain rendering of its steps (support/plainmerge.h), on inputs that cross
// every threshold of its fast paths: the read-ahead's blocks of 8,192 lines, the reader's
// buffer (lines longer than it), and a C so large that both the merge and the read-ahead thread
// write its buffers. The shapes are the hostile ones: long runs of equal records, long shared
// prefixes, CR LF, last lines without a newline, key fields, descending order, and order
// errors well past the first block and in the middle of one.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/recording.h"
#include "sortmerge/merge.h"
#include "support/plainmerge.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using Rng = std::mt19937;

std::string Letters(Rng& rng, int min, int max) {
    std::string text(std::uniform_int_distribution<int>(min, max)(rng), ' ');
    for (char& c : text) c = static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(rng));
    return text;
}

struct Shape {
    std::string name;
    std::string keys;
    int order;
    int lines;                                // records per input
    std::function<std::string(Rng&)> record;  // a record's bytes before its newline
    std::string endA;                         // line ends of A and B
    std::string endB;
    bool lastNewlineA;  // whether the last line ends in its newline
    bool lastNewlineB;
    int disorderB = -1;  // a record of B moved out of order here
    int disorderA = -1;
};

void PrintTo(const Shape& shape, std::ostream* out) { *out << shape.name; }

// Records of one input, sorted as the merge expects them, as file bytes.
std::string SortedFile(const Shape& shape, Rng& rng, bool lastNewline, const std::string& end, int disorder) {
    KeySet keys;
    keys.m_nSortOrder = shape.order;
    keys.ParseKeyPositions(shape.keys);
    std::vector<std::string> records;
    records.reserve(static_cast<size_t>(shape.lines));
    for (int i = 0; i < shape.lines; ++i) records.push_back(shape.record(rng) + "\n");
    std::stable_sort(records.begin(), records.end(),
                     [&](const std::string& x, const std::string& y) { return keys.CompareRecords(x, y) < 0; });
    // The last record moved forward: the one after it is below it.
    if (disorder >= 0) std::rotate(records.begin() + disorder, records.end() - 1, records.end());
    std::string bytes;
    for (const std::string& record : records) bytes += record.substr(0, record.size() - 1) + end;
    if (!lastNewline) bytes.resize(bytes.size() - end.size());
    return bytes;
}

const Shape kShapes[] = {
    {"WordsAcrossBlocks", "", kAscending, 20000, [](Rng& rng) { return Letters(rng, 1, 12); }, "\n", "\n", false, true},
    {"EqualRuns", "", kAscending, 12000,
     [](Rng& rng) {
         static const char* kValues[] = {"a", "b", "bb", "c"};
         return std::string(kValues[std::uniform_int_distribution<int>(0, 3)(rng)]);
     },
     "\r\n", "\n", true, false},
    {"LongSharedPrefix", "", kAscending, 10000, [](Rng& rng) { return std::string(40, 'p') + Letters(rng, 0, 3); },
     "\n", "\r\n", true, false},
    {"KeyFieldsDescending", "3,4", kDescending, 12000,
     [](Rng& rng) {
         return "xx" + std::to_string(std::uniform_int_distribution<int>(1000, 1300)(rng)) + Letters(rng, 0, 20);
     },
     "\n", "\n", false, false},
    {"LinesLongerThanTheReadersBuffer", "", kAscending, 40,
     [](Rng& rng) { return Letters(rng, 1, 2) + std::string(std::uniform_int_distribution<int>(1, 200000)(rng), 'q'); },
     "\n", "\n", true, true},
    // Code 5 writes about 3.5 MB: fourteen of C's buffers.
    {"BigCWrittenByBothThreads", "", kAscending, 40000, [](Rng& rng) { return Letters(rng, 30, 60); }, "\n", "\n", true,
     true},
    {"OrderErrorPastFirstBlock", "", kAscending, 15000,
     [](Rng& rng) { return Letters(rng, 1, 4) + Letters(rng, 0, 40); }, "\n", "\n", true, true, 12000},
    {"OrderErrorInAMidBlock", "", kAscending, 9000, [](Rng& rng) { return Letters(rng, 1, 9); }, "\n", "\n", true, true,
     -1, 4321},
    {"WholeRecordDescending", "", kDescending, 20000, [](Rng& rng) { return Letters(rng, 0, 20); }, "\n", "\n", true,
     false},
};

class MergeRenderingTest : public ::testing::TestWithParam<std::tuple<Shape, int>> {};

TEST_P(MergeRenderingTest, AgreesWithPlainRendering) {
    const auto& [shape, code] = GetParam();
    Rng rng(20261215);
    test::TempDir dir;
    MergeOptions options;
    options.m_strFileA = dir.File("a.txt");
    options.m_strFileB = dir.File("b.txt");
    options.m_strFileC = dir.File("c.txt");
    options.m_strKeyPositions = shape.keys;
    options.m_nSortOrder = shape.order;
    options.m_nMergeCode = code;
    const std::string a = SortedFile(shape, rng, shape.lastNewlineA, shape.endA, shape.disorderA);
    const std::string b = SortedFile(shape, rng, shape.lastNewlineB, shape.endB, shape.disorderB);
    test::WriteBytes(options.m_strFileA, a);
    test::WriteBytes(options.m_strFileB, b);

    const test::PlainMergeResult expected =
        test::PlainMerge(a, b, shape.keys, shape.order, code, options.m_strFileA, options.m_strFileB);
    RecordingOperations rec;
    FileMerger merger(rec.ops, options);
    const CommandResult result = merger.RunMerge();
    ASSERT_EQ(expected.done, shape.disorderA < 0 && shape.disorderB < 0)
        << "the shape gives the outcome it is meant to";
    ASSERT_EQ(result.status, expected.done ? kMergeDone : kMergeAborted);
    EXPECT_EQ(result.warning ? result.warning->text : "", expected.warning);
    EXPECT_EQ(rec.report.lines, expected.report);
    if (!expected.done) {
        // A merge stopped by an order error makes no C.
        EXPECT_FALSE(test::Exists(options.m_strFileC));
        EXPECT_EQ(dir.TemporaryFiles(), 0);
        return;
    }
    const std::string c = test::ReadBytes(options.m_strFileC);
    ASSERT_EQ(c.size(), expected.c.size());
    EXPECT_TRUE(c == expected.c) << "C differs from the plain rendering";
}

INSTANTIATE_TEST_SUITE_P(Shapes, MergeRenderingTest,
                         ::testing::Combine(::testing::ValuesIn(kShapes), ::testing::Range(1, 6)), [](const auto& row) {
                             return std::get<0>(row.param).name + "Code" + std::to_string(std::get<1>(row.param));
                         });

}  // namespace
}  // namespace ft
