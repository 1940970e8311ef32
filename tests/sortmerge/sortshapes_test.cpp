// The sort against the reference rendering of its quicksort steps, on the shapes of data that
// stress its fast paths (identical lines, long shared prefixes around the cached 15 bytes, few
// distinct lines, sorted and reversed input, a last line without a newline), at sizes on both
// sides of every threshold: 48/49 entries (the radix sort's insertion sort), 65,536 entries
// (the second thread, which cuts the table in two by a key first, and the radix sort's
// distribution in place instead of through a thread's scratch room), 2 MB (huge pages for the
// block), 8 MB (the parted layout and write), 16 MB (the parted read), records of 16 MB (the
// longest length an entry holds), and records of 4 KB and chunks of 4 MB (what the write
// copies).
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/recording.h"
#include "sortmerge/filesort.h"
#include "support/referencesort.h"
#include "support/tempdir.h"
#include "textio/lineend.h"

namespace ft {
namespace {

enum class Shape { Mixed, Identical, SharedPrefix, FewLines, Sorted, Reversed };

struct ShapeCase {
    const char* name;
    Shape shape;
    int prefix = 0;  // SharedPrefix: the bytes every line shares
};

void PrintTo(const ShapeCase& c, std::ostream* out) { *out << c.name; }

std::string RandomLine(std::mt19937& random, int maxLength, std::string_view alphabet) {
    std::string line;
    const int length = static_cast<int>(random() % static_cast<unsigned>(maxLength + 1));
    for (int k = 0; k < length; ++k) line += alphabet[random() % alphabet.size()];
    return line;
}

// `records` lines of the shape; the last without its newline when `finalNewline` is false.
std::string MakeText(const ShapeCase& c, size_t records, bool finalNewline, unsigned seed) {
    std::mt19937 random(seed);
    // Mostly two letters, so that long runs of lines share more than the cached prefix.
    constexpr std::string_view kMixed = "ababababab\xE9\t \x01z";
    std::vector<std::string> lines;
    std::vector<std::string> pool;
    pool.reserve(6);
    for (int k = 0; k < 6; ++k) pool.push_back(RandomLine(random, 40, kMixed));
    std::string shared;
    for (int k = 0; k < c.prefix; ++k) shared += "/:pqrs"[random() % 6];
    for (size_t i = 0; i < records; ++i) {
        switch (c.shape) {
        case Shape::Identical: lines.push_back("same"); break;
        case Shape::FewLines: lines.push_back(pool[random() % pool.size()]); break;
        case Shape::SharedPrefix:
            // A few lines end one byte before the shared part ends, or with it.
            if (random() % 8 == 0) lines.push_back(shared.substr(0, shared.size() - random() % 2));
            else lines.push_back(shared + RandomLine(random, 3, "ab"));
            break;
        default: lines.push_back(RandomLine(random, 23, kMixed)); break;
        }
    }
    if (c.shape == Shape::Sorted || c.shape == Shape::Reversed) std::sort(lines.begin(), lines.end());
    if (c.shape == Shape::Reversed) std::reverse(lines.begin(), lines.end());
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    if (!finalNewline) text.pop_back();
    return text;
}

struct KeyCase {
    const char* keys;
    int order;
};

// The empty key (the radix path), a field inside the cached prefix, a single field longer than
// it, and several fields (the quicksort path).
constexpr KeyCase kKeys[] = {{"", kAscending},      {"", kDescending},        {"2,3", kAscending},
                             {"1,40", kDescending}, {"3,1,1,1", kDescending}, {"10,3,2,1", kAscending}};

// The sorted text without the lines that equal the line before them, and how many those are.
std::pair<std::string, std::int64_t> WithoutRepeats(const std::string& sorted) {
    std::string kept;
    std::int64_t repeats = 0;
    std::string_view previous;
    for (size_t at = 0; at < sorted.size();) {
        const size_t end = sorted.find('\n', at) + 1;
        const std::string_view line(sorted.data() + at, end - at);
        if (at > 0 && line == previous) {
            ++repeats;
        } else {
            kept += line;
        }
        previous = line;
        at = end;
    }
    return {kept, repeats};
}

enum class LeaveOut { Nothing, EqualRecords, EqualKeys };

// Under the whole-record key, the records left out as equal to the one before them are checked
// too, both ways of asking for it (equal keys are equal records there).
void ExpectReferenceOrder(const std::string& text, const KeyCase& key, const std::string& what) {
    const std::string sorted = test::ReferenceSortedText(text, key.keys, key.order);
    const auto [unique, repeats] = WithoutRepeats(sorted);
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, text);
    for (LeaveOut leaveOut : {LeaveOut::Nothing, LeaveOut::EqualRecords, LeaveOut::EqualKeys}) {
        if (leaveOut != LeaveOut::Nothing && *key.keys != '\0') continue;
        const std::string& expected = leaveOut == LeaveOut::Nothing ? sorted : unique;
        for (int threads : {1, 2}) {
            RecordingOperations rec;
            SortOptions options;
            options.m_bSkipEqualRecords = leaveOut == LeaveOut::EqualRecords;
            options.m_bSkipEqualKeys = leaveOut == LeaveOut::EqualKeys;
            options.m_nSortOrder = key.order;
            FileSorter sorter(rec.ops, options);
            sorter.SetThreads(threads);
            ASSERT_FALSE(sorter.SortFile(in, dir.File("out"), key.keys).Failed()) << what;
            // Not EXPECT_EQ on the texts: a difference would print megabytes.
            EXPECT_TRUE(test::ReadBytes(dir.File("out")) == expected)
                << what << ", keys '" << key.keys << "' order " << key.order << ", threads " << threads
                << ", leaving out " << static_cast<int>(leaveOut);
            EXPECT_EQ(sorter.m_nEqualCount, leaveOut == LeaveOut::Nothing ? 0 : repeats) << what;
        }
    }
}

class SortShapesTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(SortShapesTest, EndsInTheReferenceOrderAtEveryThreshold) {
    for (size_t records : {size_t{48}, size_t{49}, size_t{1024}, size_t{1025}, size_t{2000}}) {
        // Odd sizes end without a final newline.
        const std::string text = MakeText(GetParam(), records, records % 2 == 0, static_cast<unsigned>(records));
        for (const KeyCase& key : kKeys) ExpectReferenceOrder(text, key, std::to_string(records) + " records");
    }
    // Past 65,536 entries the second thread joins in, the table is cut in two by a key, and a
    // bucket is distributed in place.
    const std::string text = MakeText(GetParam(), 65537, false, 3);
    for (const KeyCase& key : {kKeys[0], kKeys[3]}) ExpectReferenceOrder(text, key, "65537 records");
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, SortShapesTest,
    ::testing::Values(ShapeCase{"Mixed", Shape::Mixed}, ShapeCase{"Identical", Shape::Identical},
                      ShapeCase{"FewLines", Shape::FewLines}, ShapeCase{"Prefix14", Shape::SharedPrefix, 14},
                      ShapeCase{"Prefix15", Shape::SharedPrefix, 15}, ShapeCase{"Prefix16", Shape::SharedPrefix, 16},
                      ShapeCase{"Prefix31", Shape::SharedPrefix, 31}, ShapeCase{"Prefix32", Shape::SharedPrefix, 32},
                      ShapeCase{"Prefix33", Shape::SharedPrefix, 33}, ShapeCase{"Sorted", Shape::Sorted},
                      ShapeCase{"Reversed", Shape::Reversed}),
    [](const auto& row) { return std::string(row.param.name); });

// A file past 16 MB is read in parts, and laid out and written in parts, one per thread; the
// whole-record key takes the radix path there too. (Between 8 and 16 MB: SortThreadsTest.)
TEST(SortLargeFileTest, PartedReadAndLayoutKeepTheReferenceOrder) {
    const std::string text = MakeText(ShapeCase{"Prefix60", Shape::SharedPrefix, 60}, 270001, false, 5);
    ASSERT_GT(text.size(), 16u << 20);
    ExpectReferenceOrder(text, KeyCase{"", kAscending}, std::to_string(text.size()) + " bytes");
}

// A record of 16 MB or more keeps no length in its entry: its length is found from its bytes
// wherever the sort needs it (the refinement of a run, leaving out equal records, the write).
// Long records that differ only in their last byte, are one byte longer than each other, or are
// the same bytes, around that length, among short ones.
TEST(SortLargeFileTest, RecordsPastTheStoredLengthKeepTheReferenceOrder) {
    constexpr size_t kLong = SortEntry::kLongRecord;  // with the newline, records of kLong - 1 .. kLong + 1
    std::vector<std::string> lines{"a", "b", "aa"};
    for (size_t body : {kLong - 2, kLong - 1, kLong}) {
        lines.push_back(std::string(body, 'a'));
        lines.push_back(std::string(body - 1, 'a') + 'b');
    }
    lines.push_back(lines[4]);
    std::shuffle(lines.begin(), lines.end(), std::mt19937(7));
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    text.pop_back();
    for (int order : {kAscending, kDescending}) ExpectReferenceOrder(text, KeyCase{"", order}, "long records");

    // Left out when equal: each line once, in the reference order.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    std::string expected;
    for (const std::string& line : lines) expected += line + "\n";
    test::TempDir dir;
    test::WriteBytes(dir.File("in"), text);
    RecordingOperations rec;
    FileSorter sorter(rec.ops, SortOptions{});
    ASSERT_FALSE(sorter.SortFile(dir.File("in"), dir.File("out"), "").Failed());
    EXPECT_TRUE(test::ReadBytes(dir.File("out")) == expected);
    EXPECT_EQ(sorter.m_nEqualCount, 1);
}

// The write copies records shorter than 4 KB into a chunk per thread, up to 4 MB a chunk, and
// writes longer ones from the block: records just below and above that length, chunks that fill
// up, duplicates left out, LF and CR LF line ends, one and two threads.
TEST(SortWriteTest, CopiedAndLongRecordsAreWrittenInTheReferenceOrder) {
    std::mt19937 random(11);
    std::vector<std::string> lines;
    for (int i = 0; i < 40000; ++i) {
        const size_t length = i % 50 == 0 ? 4094 + random() % 4 : 100 + random() % 150;
        std::string line(length, 'a');
        for (size_t k = length - 12; k < length; ++k) line[k] = "ab"[random() % 2];
        lines.push_back(line);
        if (i % 7 == 0) lines.push_back(line);
    }
    std::shuffle(lines.begin(), lines.end(), random);
    for (const char* lineEnd : {"\n", "\r\n"}) {
        std::string text;
        for (const std::string& line : lines) text.append(line).append(lineEnd);
        const std::string sorted = test::ReferenceSortedText(TextModeText(text), "", kAscending);
        for (bool skipEqual : {false, true}) {
            std::string expected;
            std::string_view previous;
            for (size_t at = 0; at < sorted.size();) {
                const size_t end = sorted.find('\n', at) + 1;
                const std::string_view record(sorted.data() + at, end - at);
                if (!skipEqual || record != previous)
                    expected.append(record.substr(0, record.size() - 1)).append(lineEnd);
                previous = record;
                at = end;
            }
            test::TempDir dir;
            test::WriteBytes(dir.File("in"), text);
            for (int threads : {1, 2}) {
                RecordingOperations rec;
                SortOptions options;
                options.m_bSkipEqualRecords = skipEqual;
                FileSorter sorter(rec.ops, options);
                sorter.SetThreads(threads);
                ASSERT_FALSE(sorter.SortFile(dir.File("in"), dir.File("out"), "").Failed());
                EXPECT_TRUE(test::ReadBytes(dir.File("out")) == expected)
                    << "line end " << (lineEnd[0] == '\r' ? "CR LF" : "LF") << ", skip equal " << skipEqual
                    << ", threads " << threads;
            }
        }
    }
}

}  // namespace
}  // namespace ft
