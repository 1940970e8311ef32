/*
 * Drives CharFrequency over temporary files and checks what a run leaves behind: the report lines
 * caught by RecordingOperations, the column count, and the per-byte entries of m_charTable. The
 * parameterized cases run Report and then Columns on one object, since both modes share that
 * table. The table tests read the entries directly, and also look at what an empty or unreadable
 * file does to the results of an earlier run. The last test compares a large generated file with
 * counts kept while generating it.
 */
#include "texttools/charfrequency.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "framework/recording.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using namespace std::string_literals;

struct FrequencyCase {
    std::string name;
    std::string bytes;
    std::vector<std::string> rows;  // the report between the heading with its empty line and the totals
    std::string totals;
    int columns;  // what the column count returns
};

void PrintTo(const FrequencyCase& c, std::ostream* out) { *out << c.name; }

class CharFrequencyReportTest : public ::testing::TestWithParam<FrequencyCase> {};

TEST_P(CharFrequencyReportTest, ListsEveryOccurringByteThenTheTotal) {
    const FrequencyCase& c = GetParam();
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, c.bytes);
    RecordingOperations rec;
    CharFrequency frequency(rec.ops);

    EXPECT_FALSE(frequency.CountCharacters(path, CountMode::Report).Failed());
    std::vector<std::string> expected{"Frequentie tekens bestand " + path, ""};
    expected.insert(expected.end(), c.rows.begin(), c.rows.end());
    expected.push_back("");
    expected.push_back(c.totals);
    EXPECT_EQ(rec.report.lines, expected);

    // The recorder still holds the lines of the Report run, so they are cleared first; a line
    // found below can then only come from the Columns run.
    rec.report.lines.clear();
    EXPECT_FALSE(frequency.CountCharacters(path, CountMode::Columns).Failed());
    EXPECT_EQ(frequency.ColumnCount(), c.columns);
    EXPECT_TRUE(rec.report.lines.empty());
}

// Rows come in byte order. Bytes 0x21 to 0x7F are labelled by themselves, the others by two hex
// digits, and in these cases each byte above 0x20 gets a column: ! ~ 7F 80 E9 FF make 6, while 00
// gets none. Percentages lose their fraction, so 1 of 7 shows as 14.0 and seven such rows add up
// to 98, yet the total line says 100.0. The literal is split after \x1A because the b would
// otherwise be read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Cases, CharFrequencyReportTest,
    ::testing::Values(
        // Counted in binary mode: the CR is a byte of its own. 2 of 6 is 33, 1 of 6 is 16.
        FrequencyCase{"WorkedExample",
                      "abca\r\n",
                      {" 0a:        1  16.0", " 0d:        1  16.0", "  a:        2  33.0", "  b:        1  16.0",
                       "  c:        1  16.0"},
                      "All:        6 100.0",
                      3},
        FrequencyCase{"OnlyBlanksTabsAndLineEndsHaveNoColumns",
                      " \t \r\n",
                      {" 09:        1  20.0", " 0a:        1  20.0", " 0d:        1  20.0", " 20:        2  40.0"},
                      "All:        5 100.0",
                      0},
        FrequencyCase{"ByteLabelsAroundTheVisibleRange",
                      "\x21\x7E\x7F\x80\xE9\xFF\0"s,
                      {" 00:        1  14.0", "  !:        1  14.0", "  ~:        1  14.0", "  \x7F:        1  14.0",
                       " 80:        1  14.0", " e9:        1  14.0", " ff:        1  14.0"},
                      "All:        7 100.0",
                      6},
        FrequencyCase{"PercentagesTruncatedTotalStillHundred",
                      "xyz",
                      {"  x:        1  33.0", "  y:        1  33.0", "  z:        1  33.0"},
                      "All:        3 100.0",
                      3},
        FrequencyCase{"CtrlZIsCountedAndTheRestRead",
                      "a\x1A"
                      "b",
                      {" 1a:        1  33.0", "  a:        1  33.0", "  b:        1  33.0"},
                      "All:        3 100.0",
                      2}));

// The sample holds seven distinct bytes above 0x20. They are numbered from 0 by value, not by
// first appearance, so z gets column 5 although it opens the file.
TEST(CharFrequencyTableTest, ColumnsNumberTheVisibleBytesInByteOrder) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, "zebra\r\n \xE9!\n");
    RecordingOperations rec;
    CharFrequency frequency(rec.ops);
    ASSERT_FALSE(frequency.CountCharacters(path, CountMode::Columns).Failed());
    ASSERT_EQ(frequency.ColumnCount(), 7);

    const CharTable& table = frequency.m_charTable;
    for (int i = 0; i < kCharTableSize; ++i) EXPECT_EQ(table[i].nCode, i);
    const std::vector<std::pair<unsigned char, int>> columns{{'!', 0}, {'a', 1}, {'b', 2}, {'e', 3},
                                                             {'r', 4}, {'z', 5}, {0xE9, 6}};
    for (const auto& [byte, column] : columns) EXPECT_EQ(table[byte].nColumn, column) << int{byte};
    // Zero stands for no column here, but it is also the number of the first visible byte, '!', so
    // nColumn alone cannot tell the two apart.
    for (unsigned char invisible : {' ', '\r', '\n'}) EXPECT_EQ(table[invisible].nColumn, 0);
    EXPECT_EQ(table['\n'].nCount, 2);
    EXPECT_EQ(table['\r'].nCount, 1);
    EXPECT_EQ(table[kCharTotals].nCode, kCharTotals);
    // 5 letters, 1 CR, 2 LF, 1 blank, 0xE9 and ! make 11: bytes without a column count towards the
    // total too.
    EXPECT_EQ(table[kCharTotals].nCount, 11);
    EXPECT_EQ(table[kCharTotals].nColumn, 0);
}

TEST(CharFrequencyTableTest, EmptyFileResetsTheTableAndKeepsTheReport) {
    test::TempDir dir;
    const std::string full = dir.File("full.txt");
    const std::string empty = dir.File("empty.txt");
    test::WriteBytes(full, "abc\n");
    test::WriteBytes(empty, "");
    RecordingOperations rec;
    CharFrequency frequency(rec.ops);
    // The table and report must be filled first. Otherwise the zeros below would hold even if an
    // empty file were simply ignored.
    ASSERT_FALSE(frequency.CountCharacters(full, CountMode::Report).Failed());
    const std::vector<std::string> report = rec.report.lines;

    for (CountMode mode : {CountMode::Report, CountMode::Columns}) {
        EXPECT_FALSE(frequency.CountCharacters(empty, mode).Failed());
        EXPECT_EQ(frequency.ColumnCount(), 0);
        EXPECT_EQ(rec.report.lines, report);
        for (const CharFreqEntry& entry : frequency.m_charTable) {
            EXPECT_EQ(entry.nCount, 0);
            EXPECT_EQ(entry.nColumn, 0);
        }
    }
    const CommandResult result = frequency.RunCharFrequency(empty);
    EXPECT_FALSE(result.Failed());
}

TEST(CharFrequencyTableTest, UnreadableFileLeavesTableAndReportAndNamesTheProblem) {
    test::TempDir dir;
    const std::string path = dir.File("in.txt");
    test::WriteBytes(path, "ab\n");
    RecordingOperations rec;
    CharFrequency frequency(rec.ops);
    ASSERT_FALSE(frequency.CountCharacters(path, CountMode::Report).Failed());
    const CharTable before = frequency.m_charTable;
    const std::vector<std::string> report = rec.report.lines;

    const struct {
        std::string name;
        int error;
    } cases[] = {{dir.File("missing.txt"), ENOENT}, {dir.Path(), EISDIR}, {"", ENOENT}};
    for (const auto& c : cases) {
        // Both calls run, in the order written, before the loop body checks the first result, so
        // the table and report are compared only after both have failed.
        for (const CommandResult& result :
             {frequency.CountCharacters(c.name, CountMode::Columns), frequency.RunCharFrequency(c.name)}) {
            EXPECT_TRUE(result.Failed()) << c.name;
            EXPECT_FALSE(result.warning.has_value()) << c.name;
            ASSERT_TRUE(result.fileProblem.has_value()) << c.name;
            EXPECT_EQ(result.fileProblem->name, c.name);
            EXPECT_EQ(result.fileProblem->error, c.error) << c.name;
            EXPECT_EQ(result.fileProblem->role, FileRole::kInput) << c.name;
        }
        // After a failure the column count reads 0, while the table entries still hold what the
        // earlier good run left.
        EXPECT_EQ(frequency.ColumnCount(), 0) << c.name;
        EXPECT_EQ(rec.report.lines, report);
        for (int i = 0; i < kCharTableSize; ++i) {
            EXPECT_EQ(frequency.m_charTable[i].nCount, before[i].nCount);
            EXPECT_EQ(frequency.m_charTable[i].nColumn, before[i].nColumn);
        }
    }
}

// Column counts keep the percentages of the last report: only the report mode writes them.
TEST(CharFrequencyTableTest, ColumnModeLeavesPercentages) {
    test::TempDir dir;
    const std::string first = dir.File("a.txt");
    const std::string second = dir.File("b.txt");
    test::WriteBytes(first, "aaab");
    test::WriteBytes(second, "b");
    RecordingOperations rec;
    CharFrequency frequency(rec.ops);
    // Here a is 3 of 4 and b is 1 of 4, which gives 75 and 25. The second file is b alone, for
    // which a new report would give 100.
    ASSERT_FALSE(frequency.CountCharacters(first, CountMode::Report).Failed());
    ASSERT_FALSE(frequency.CountCharacters(second, CountMode::Columns).Failed());
    ASSERT_EQ(frequency.ColumnCount(), 1);
    EXPECT_EQ(frequency.m_charTable['a'].dPercent, 75.0);
    EXPECT_EQ(frequency.m_charTable['b'].dPercent, 25.0);
    // Shows that the second run did recount, so the old percentages now stand beside new counts.
    EXPECT_EQ(frequency.m_charTable['a'].nCount, 0);
}

// Counts across read blocks and partial tables: every byte value many times, at odd offsets.
TEST(CharFrequencyTableTest, CountsLargeFilesExactly) {
    test::TempDir dir;
    const std::string path = dir.File("big.bin");
    std::string bytes;
    std::int64_t expected[256] = {};
    // The fixed seed gives the same bytes on each run. Unsigned arithmetic wraps by definition,
    // and the top eight bits of the state give a byte from 0 to 255.
    std::uint32_t state = 12345;
    for (int i = 0; i < 700001; ++i) {
        state = state * 1103515245u + 12345u;
        // Each third byte is q, so at least 233334 of the 700001 bytes land on one counter.
        const unsigned char byte = static_cast<unsigned char>(i % 3 == 0 ? 'q' : state >> 24);
        bytes.push_back(static_cast<char>(byte));
        ++expected[byte];
    }
    test::WriteBytes(path, bytes);
    RecordingOperations rec;
    CharFrequency frequency(rec.ops);
    ASSERT_FALSE(frequency.CountCharacters(path, CountMode::Columns).Failed());
    for (int b = 0; b < 256; ++b) EXPECT_EQ(frequency.m_charTable[b].nCount, expected[b]) << b;
    EXPECT_EQ(frequency.m_charTable[kCharTotals].nCount, 700001);
}

}  // namespace
}  // namespace ft
