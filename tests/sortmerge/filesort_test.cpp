#include "sortmerge/filesort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "framework/recording.h"
#include "support/childprocess.h"
#include "support/referencesort.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using namespace std::string_literals;

struct SortCase {
    std::string name;
    std::string keys;
    SortOptions options;
    std::string input;
    std::string output;
    std::vector<std::string> report;
    std::string statusText;  // a sort that fails writes no output
};

SortOptions Opts(bool skipRecords, bool skipKeys, bool show, int order = kAscending) {
    SortOptions o;
    o.m_bSkipEqualRecords = skipRecords;
    o.m_bSkipEqualKeys = skipKeys;
    o.m_bShowEqual = show;
    o.m_nSortOrder = order;
    return o;
}

void PrintTo(const SortCase& c, std::ostream* out) { *out << c.name; }

std::string Repeat(std::string_view text, int times) {
    std::string repeated;
    for (int i = 0; i < times; ++i) repeated += text;
    return repeated;
}

class SortFileTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortFileTest, WritesSortedRecordsAndStatus) {
    const SortCase& c = GetParam();
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("out.txt");
    test::WriteBytes(in, c.input);
    RecordingOperations rec;
    FileSorter sorter(rec.ops, c.options);
    const CommandResult result = sorter.SortFile(in, out, c.keys);
    EXPECT_EQ(result.status, c.statusText);
    EXPECT_EQ(result.Failed(), c.statusText.rfind("Sorteren klaar", 0) != 0);
    ASSERT_EQ(test::Exists(out), !result.Failed());
    if (!result.Failed()) {
        EXPECT_EQ(test::ReadBytes(out), c.output);
    }
    EXPECT_EQ(rec.report.lines, c.report);
    EXPECT_EQ(test::ReadBytes(in), c.input) << "the input is never changed when an output is named";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SortFileTest,
    ::testing::Values(
        SortCase{"DefaultLeavesOutEqualRecords",
                 "",
                 Opts(true, false, false),
                 "b\na\nb\nc\n",
                 "a\nb\nc\n",
                 {},
                 "Sorteren klaar, aantal records: 4 -> 3"},
        SortCase{"OneRecordGetsANewline",
                 "",
                 Opts(true, false, false),
                 "only",
                 "only\n",
                 {},
                 "Sorteren klaar, aantal records: 1 -> 1"},
        SortCase{"LastLineWithoutNewline",
                 "",
                 Opts(true, false, false),
                 "b\na",
                 "a\nb\n",
                 {},
                 "Sorteren klaar, aantal records: 2 -> 2"},
        SortCase{"EmptyLinesTakePart",
                 "",
                 Opts(false, false, false),
                 "b\n\na\n\n",
                 "\n\na\nb\n",
                 {},
                 "Sorteren klaar, aantal records: 4 -> 4"},
        SortCase{"Descending",
                 "",
                 Opts(true, false, false, kDescending),
                 "a\nc\nb\n",
                 "c\nb\na\n",
                 {},
                 "Sorteren klaar, aantal records: 3 -> 3"},
        SortCase{"KeepAll",
                 "",
                 Opts(false, false, false),
                 "x\nx\nx\n",
                 "x\nx\nx\n",
                 {},
                 "Sorteren klaar, aantal records: 3 -> 3"},
        SortCase{"ShowEqualListsTrimmed",
                 "",
                 Opts(true, false, true),
                 "b  \na\nb  \nb  \n",
                 "a\nb  \n",
                 {"b", "b"},
                 "Sorteren klaar, aantal records: 4 -> 2"},
        SortCase{"ShowEqualAloneListsNothing",
                 "",
                 Opts(false, false, true),
                 "a\na\n",
                 "a\na\n",
                 {},
                 "Sorteren klaar, aantal records: 2 -> 2"},
        // The partition steps put a2 before a1, so a2 is the one written.
        SortCase{"EqualKeysKeepFirstInSortedOrder",
                 "1,1",
                 Opts(false, true, true),
                 "a1\nb1\na2\n",
                 "a2\nb1\n",
                 {"a1"},
                 "Sorteren klaar, aantal records: 3 -> 2"},
        // Two identical records are both written when a record with the same key but other
        // content lies between them in sorted order.
        SortCase{"WholeRecordTestComparesNeighboursOnly",
                 "1,1",
                 Opts(true, false, false),
                 "a1\na2\na1\n",
                 "a1\na2\na1\n",
                 {},
                 "Sorteren klaar, aantal records: 3 -> 3"},
        SortCase{"TenRecordsThreeLeftOut",
                 "",
                 Opts(true, false, false),
                 "1\n2\n3\n1\n2\n3\n4\n5\n6\n7\n",
                 "1\n2\n3\n4\n5\n6\n7\n",
                 {},
                 "Sorteren klaar, aantal records: 10 -> 7"},
        SortCase{"CrLfInputWrittenAsCrLf",
                 "",
                 Opts(true, false, false),
                 "b\r\na\r\nb\r\n",
                 "a\r\nb\r\n",
                 {},
                 "Sorteren klaar, aantal records: 3 -> 2"},
        SortCase{"CrLfAndLfLinesAreTheSameRecord",
                 "",
                 Opts(true, false, false),
                 "b\na\r\na\n",
                 "a\nb\n",
                 {},
                 "Sorteren klaar, aantal records: 3 -> 2"},
        SortCase{"LastLineEndingInCrKeepsIt",
                 "",
                 Opts(false, false, false),
                 "b\na\r",
                 "a\r\nb\n",
                 {},
                 "Sorteren klaar, aantal records: 2 -> 2"},
        SortCase{"LongLineStaysOneRecord",
                 "",
                 Opts(true, false, false),
                 std::string(2500, 'b') + "\na\n",
                 "a\n" + std::string(2500, 'b') + "\n",
                 {},
                 "Sorteren klaar, aantal records: 2 -> 2"},
        SortCase{"ZeroBytesAreData",
                 "",
                 Opts(true, false, false),
                 "\0b\n\0a\nz\n"s,
                 "\0a\n\0b\nz\n"s,
                 {},
                 "Sorteren klaar, aantal records: 3 -> 3"},
        SortCase{"EndsBeforeKeyFieldSortsFirst",
                 "3,2",
                 Opts(false, false, false),
                 "abcd\nx\nzzab\n",
                 "x\nzzab\nabcd\n",
                 {},
                 "Sorteren klaar, aantal records: 3 -> 3"},
        SortCase{"HighBytesAfterZ",
                 "",
                 Opts(true, false, false),
                 "\xE9t\nzz\n",
                 "zz\n\xE9t\n",
                 {},
                 "Sorteren klaar, aantal records: 2 -> 2"},
        // More lines than the radix sort's insertion sort takes, all with the same prefix.
        SortCase{"FortyNineIdenticalLines",
                 "",
                 Opts(true, false, false),
                 Repeat("same\n", 49),
                 "same\n",
                 {},
                 "Sorteren klaar, aantal records: 49 -> 1"},
        SortCase{"HundredUrlsSharingTheirStart",
                 "",
                 Opts(true, false, false),
                 Repeat("https://voorbeeld.nl/pad/b\nhttps://voorbeeld.nl/pad/a\n", 50),
                 "https://voorbeeld.nl/pad/a\nhttps://voorbeeld.nl/pad/b\n",
                 {},
                 "Sorteren klaar, aantal records: 100 -> 2"},
        // An empty file is sorted like any other: to an empty output.
        SortCase{"EmptyInput", "", Opts(true, false, false), "", "", {}, "Sorteren klaar, aantal records: 0 -> 0"},
        SortCase{"BadKeys", "7", Opts(true, false, false), "a\n", "", {}, "Sorteervelden incorrect"}),
    [](const auto& row) { return row.param.name; });

TEST(SortFileFailureTest, MissingInputIsStatusOneEvenWithBadKeys) {
    test::TempDir dir;
    RecordingOperations rec;
    FileSorter sorter(rec.ops, SortOptions{});
    for (const std::string& input : {dir.File("missing"), std::string(), dir.Path()}) {
        const CommandResult result = sorter.SortFile(input, dir.File("out"), "7");
        EXPECT_TRUE(result.Failed()) << input;
        EXPECT_EQ(result.status, kSortNoInput) << input;
    }
    EXPECT_TRUE(rec.progress.positions.empty());
    EXPECT_FALSE(test::Exists(dir.File("out")));
}

// An input that cannot be opened or read is "Invoerbestand is er niet", with the file and the
// system's reason for the command line, and the output stays as it was. /proc/self/mem opens
// as a regular file and fails with EIO at its first read, as a failing disk does.
TEST(SortFileFailureTest, UnreadableInputCarriesTheFileProblem) {
    test::TempDir dir;
    const std::string out = dir.File("out");
    test::WriteBytes(out, "old\n");
    const struct {
        std::string input;
        int error;
    } cases[] = {{dir.File("missing"), ENOENT}, {dir.Path(), EISDIR}, {"/proc/self/mem", EIO}};
    for (const auto& c : cases) {
        RecordingOperations rec;
        FileSorter sorter(rec.ops, SortOptions{});
        const CommandResult result = sorter.RunSort(c.input, out, "");
        EXPECT_TRUE(result.Failed()) << c.input;
        EXPECT_EQ(result.status, "Invoerbestand is er niet") << c.input;
        ASSERT_TRUE(result.fileProblem) << c.input;
        EXPECT_EQ(result.fileProblem->name, c.input);
        EXPECT_EQ(result.fileProblem->error, c.error) << c.input;
        EXPECT_EQ(test::ReadBytes(out), "old\n") << c.input;
    }
}

TEST(SortFileFailureTest, UnwritableOutputIsStatusTwoAndTouchesNothing) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, "b\na\n");
    RecordingOperations rec;
    rec.report.AddString("earlier");
    FileSorter sorter(rec.ops, SortOptions{});
    for (const std::string& output : {dir.Path(), dir.File("no/such/out")}) {  // a folder, a missing folder
        const CommandResult result = sorter.SortFile(in, output, "");
        EXPECT_TRUE(result.Failed()) << output;
        EXPECT_EQ(result.status, kSortCannotWrite) << output;
        ASSERT_TRUE(result.fileProblem) << output;
        EXPECT_EQ(result.fileProblem->role, FileRole::kOutput) << output;
    }
    EXPECT_EQ(rec.report.lines, std::vector<std::string>{"earlier"});
    EXPECT_EQ(rec.progress.positions, (std::vector<int>{0, 100, 0, 100}));
}

TEST(SortFileFailureTest, EmptyOutputNameSortsOverTheInput) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, "b\na\n");
    RecordingOperations rec;
    FileSorter sorter(rec.ops, SortOptions{});
    EXPECT_FALSE(sorter.SortFile(in, "", "").Failed());
    EXPECT_EQ(test::ReadBytes(in), "a\nb\n");
}

// Sorting a file over itself on a full disk (a file-size limit here) loses nothing.
TEST(SortFileFailureTest, FailedWriteOverInputKeepsTheInput) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    std::string text;
    for (int i = 0; i < 20000; ++i) text += std::to_string(20000 - i) + " regel\n";
    test::WriteBytes(in, text);
    const test::ChildEnd end = test::RunWithFileSizeLimit(8192, [&] {
        RecordingOperations rec;
        FileSorter sorter(rec.ops, SortOptions{});
        return sorter.SortFile(in, "", "").status == kSortCannotWrite ? 0 : 1;
    });
    EXPECT_EQ(end.exitStatus, 0) << "the sort failed with \"Uitvoerbestand kan niet geschreven worden\"";
    EXPECT_EQ(test::ReadBytes(in), text);
}

// The bar starts at 0, ends at 100, stays within 0..100 and shows the sort moving on the way: with
// the whole-record key and with key fields, which sort in different ways. It may step back: the
// sort shows the start of each large range it takes, and two threads take ranges out of order.
TEST(SortFileProgressTest, MovesForwardToHundredDuringALongSort) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    std::string text;
    std::mt19937 random(17);
    for (int i = 0; i < 200000; ++i) text += std::to_string(random() % 1000000) + " regel\n";
    test::WriteBytes(in, text);
    for (const std::string keys : {"", "2,4"}) {
        RecordingOperations rec;
        FileSorter sorter(rec.ops, Opts(false, false, false));
        ASSERT_FALSE(sorter.SortFile(in, dir.File("out"), keys).Failed()) << keys;
        const std::vector<int>& positions = rec.progress.positions;
        ASSERT_FALSE(positions.empty()) << keys;
        EXPECT_EQ(positions.front(), 0) << keys;
        EXPECT_EQ(positions.back(), 100) << keys;
        EXPECT_TRUE(std::all_of(positions.begin(), positions.end(), [](int pos) { return pos >= 0 && pos <= 100; }))
            << keys;
        EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](int pos) { return pos > 0 && pos < 100; }))
            << keys;
    }
}

// The order of records that are equal on the keys follows the partition steps; the plain
// recursive rendering of those steps (support/referencesort.h) is the reference.
struct OrderCase {
    std::string keys;
    int order;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << "keys '" << c.keys << "' order " << c.order; }

class SortOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(SortOrderTest, EqualKeysEndInThePartitionStepsOrderWithAnyThreadCount) {
    std::mt19937 random(7);
    // Half the records start with 13 to 18 bytes of one stem, so that long runs of them share
    // the cached prefix of 15 bytes and more; the rest are short. Mostly two letters.
    const std::string stem = "abababababababababab";
    std::string text;
    for (int i = 0; i < 200000; ++i) {
        std::string record = random() % 2 ? stem.substr(0, 13 + random() % 6) : std::string();
        const int length = static_cast<int>(random() % 9);
        for (int k = 0; k < length; ++k) record += "ababababab\xE9\t \x01z"[random() % 15];
        text += record + "\n";
    }
    const std::string expected = test::ReferenceSortedText(text, GetParam().keys, GetParam().order);
    size_t sharingPrefix = 0;
    for (size_t at = 0; at < text.size(); at = text.find('\n', at) + 1) {
        sharingPrefix += text.compare(at, 16, stem, 0, 16) == 0;
    }
    ASSERT_GT(sharingPrefix, 40000u) << "records that share more than the cached prefix";

    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, text);
    for (int threads : {1, 2}) {
        RecordingOperations rec;
        FileSorter sorter(rec.ops, Opts(false, false, false, GetParam().order));
        sorter.SetThreads(threads);
        ASSERT_FALSE(sorter.SortFile(in, dir.File("out"), GetParam().keys).Failed());
        EXPECT_TRUE(test::ReadBytes(dir.File("out")) == expected) << "threads " << threads;
    }
}

// A large file is read, laid out, sorted and written by several threads; the output, the
// left-out listing and the counts are those of one thread.
TEST(SortThreadsTest, LargeFileGivesTheSameResultWithAnyThreadCount) {
    std::mt19937 random(11);
    std::string text;
    while (text.size() < (12u << 20)) {
        const int length = static_cast<int>(random() % 20);
        for (int k = 0; k < length; ++k) text += "abcab\t"[random() % 6];
        text += "\r\n";
    }
    text += "zonder einde";
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, text);
    std::string outputs[2];
    std::vector<std::string> reports[2];
    std::int64_t equal[2] = {};
    for (int threads : {1, 2}) {
        RecordingOperations rec;
        FileSorter sorter(rec.ops, Opts(true, true, true));
        sorter.SetThreads(threads);
        ASSERT_FALSE(sorter.SortFile(in, dir.File("out"), "2,3").Failed());
        outputs[threads - 1] = test::ReadBytes(dir.File("out"));
        reports[threads - 1] = rec.report.lines;
        equal[threads - 1] = sorter.m_nEqualCount;
    }
    EXPECT_TRUE(outputs[0] == outputs[1]);
    EXPECT_TRUE(reports[0] == reports[1]);
    EXPECT_EQ(equal[0], equal[1]);
    EXPECT_EQ(static_cast<std::int64_t>(reports[0].size()), equal[0]);
    EXPECT_NE(outputs[0].find("zonder einde\r\n"), std::string::npos);
}

// "Toon gelijke" lists the left-out records after the output is committed, from a second pass
// over the sorted table that gives the table's memory back as it goes (every 64 MB of entries):
// on a table of 3 M entries, under the whole-record key and under a key text that covers the
// whole record, the report is exactly the reference's list of repeated records.
TEST(SortShowEqualTest, ListsEveryLeftOutRecordOfALargeTable) {
    std::mt19937 random(5);
    std::vector<std::string> lines;
    std::string text;
    for (int i = 0; i < 3000000; ++i) {
        char line[8];
        std::snprintf(line, sizeof line, "%04u", static_cast<unsigned>(random() % 5000));
        lines.emplace_back(line);
        text += line;
        text += '\n';
    }
    std::sort(lines.begin(), lines.end());
    std::vector<std::string> repeated;
    for (size_t k = 1; k < lines.size(); ++k) {
        if (lines[k] == lines[k - 1]) repeated.push_back(lines[k]);
    }
    test::TempDir dir;
    test::WriteBytes(dir.File("in.txt"), text);
    for (const char* keys : {"", "1,4"}) {
        RecordingOperations rec;
        FileSorter sorter(rec.ops, Opts(true, true, true));
        ASSERT_FALSE(sorter.SortFile(dir.File("in.txt"), dir.File("out"), keys).Failed()) << keys;
        EXPECT_TRUE(rec.report.lines == repeated) << "keys '" << keys << "': " << rec.report.lines.size() << " lines";
        EXPECT_EQ(sorter.m_nEqualCount, static_cast<std::int64_t>(repeated.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Keys, SortOrderTest,
                         ::testing::Values(OrderCase{"", kAscending}, OrderCase{"", kDescending},
                                           OrderCase{"2,2", kAscending}, OrderCase{"3,1,1,1", kDescending},
                                           OrderCase{"2,9", kAscending}, OrderCase{"4,0", kAscending},
                                           OrderCase{"10,3,2,1", kAscending}));

}  // namespace
}  // namespace ft
