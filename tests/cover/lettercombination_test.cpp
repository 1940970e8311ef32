// The letter combination: which lines are candidates, what the report shows, and how a stop or
// a maximum ends the listing.
#include "cover/lettercombination.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "framework/recording.h"
#include "support/tempdir.h"
#include "support/utf8reference.h"

namespace ft {
namespace {

using Lines = std::vector<std::string>;

// This opening line is in the report even when the file is missing. The other text takes the place
// of the closing count when a completed search finds nothing.
const std::string kStart = "Start combineren tekens";
const std::string kNone = "Geen resultaat gevonden";

class LetterCombinationTest : public ::testing::Test {
protected:
    // Each run starts without a stop request, as a front end starts a command.
    CommandResult Run(const std::string& bytes, std::int64_t max = 0, CCoverSolver::PumpMessages pump = {}) {
        // Each run overwrites the same file, and tests name it again through m_dir. The report is
        // not emptied here: tests that run several times rely on the command starting its report
        // afresh.
        const std::string path = m_dir.File("lines.txt");
        test::WriteBytes(path, bytes);
        m_record.stop.Reset();
        return m_combination.RunLetterCombination(path, max, std::move(pump));
    }

    // Members are built from top to bottom. The table and the combination take m_record.ops, and
    // the combination also takes the table, so what they use has to stand above them.
    test::TempDir m_dir;
    RecordingOperations m_record;
    CharFrequency m_frequency{m_record.ops};
    LetterCombination m_combination{m_record.ops, m_frequency};
};

TEST_F(LetterCombinationTest, ReportsEveryCombinationInTheSolversOrder) {
    struct Case {
        const char* name;
        std::string bytes;
        Lines report;
    };
    // In the worked example "xy" leaves z and "yz" leaves x, while "xy" with "x" would hold x
    // twice. A combination shows its lines in file order. The literal "\xE9" stands apart from "a"
    // because the hex escape would take the a as another digit, and the zero-byte row gives its
    // length because the literal would otherwise end there. Without a character above the blank,
    // neither a count nor kNone follows the start line.
    const Case cases[] = {
        {"worked example", "xy\nz\nyz\nx\n", {kStart, "xy z", "yz x", "Klaar, 2 regels"}},
        {"a line repeating a character is no candidate", "aa\nb\n", {kStart, kNone}},
        {"upper and lower case are different characters", "Aa\n", {kStart, "Aa", "Klaar, 1 regels"}},
        {"empty and blank lines are never part of a combination", "\n   \nab\n", {kStart, "ab", "Klaar, 1 regels"}},
        {"blanks inside a line stay, trailing ones go", "pq rs \t\nt\n", {kStart, "pq rs t", "Klaar, 1 regels"}},
        {"bytes above 127 are characters",
         "\xE9"
         "a\nb\n\xE9\na\n",
         {kStart,
          "\xE9"
          "a b",
          "b \xE9 a", "Klaar, 2 regels"}},
        {"CR LF ends a line", "ab\r\ncd\r\n", {kStart, "ab cd", "Klaar, 1 regels"}},
        {"a zero byte is data that covers nothing",
         std::string("a\0b\nc\n", 6),
         {kStart, std::string("a\0b c", 5), "Klaar, 1 regels"}},
        {"a long line is one candidate",
         "a" + std::string(3000, ' ') + "b\nc\n",
         {kStart, "a" + std::string(3000, ' ') + "b c", "Klaar, 1 regels"}},
        {"last line without a newline", "ab\nc", {kStart, "ab c", "Klaar, 1 regels"}},
        {"no characters at all", " \n\t\n", {kStart}},
        {"empty file", "", {kStart}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CommandResult result = Run(c.bytes);
        EXPECT_EQ(result.outcome, Outcome::kDone);
        EXPECT_EQ(m_record.report.lines, c.report);
    }
}

// In UTF-8 mode each character above the blank is a column, whatever its bytes; a file that is
// not UTF-8, or one forced to bytes, has a column per byte as before.
TEST_F(LetterCombinationTest, Utf8ModeHasAColumnPerCharacter) {
    const std::string bom = "\xEF\xBB\xBF";
    struct Case {
        const char* name;
        EncodingChoice encoding;
        std::string bytes;
        Lines report;
    };
    const Case cases[] = {
        {"characters that share a byte are different columns",
         EncodingChoice::kAuto,
         "\u00E9\n\u00E8\n",
         {kStart, "\u00E9 \u00E8", "Klaar, 1 regels"}},
        {"a line whose characters share a byte is a candidate",
         EncodingChoice::kAuto,
         "\u00E9\u00E8\n",
         {kStart, "\u00E9\u00E8", "Klaar, 1 regels"}},
        {"a repeated character is no candidate",
         EncodingChoice::kAuto,
         "\u00E9\u00E9\n\u00E9\n",
         {kStart, "\u00E9", "Klaar, 1 regels"}},
        {"three- and four-byte characters, columns in code-point order",
         EncodingChoice::kAuto,
         "\U0001F600\u20AC\n\u20AC\n\U0001F600\n",
         {kStart, "\U0001F600\u20AC", "\u20AC \U0001F600", "Klaar, 2 regels"}},
        {"a byte-order mark is no character but stays with the first line",
         EncodingChoice::kAuto,
         bom + "b\u00E9\na\n",
         {kStart, bom + "b\u00E9 a", "Klaar, 1 regels"}},
        {"a line of only a byte-order mark covers nothing",
         EncodingChoice::kAuto,
         bom + "\n\u00E9\n",
         {kStart, "\u00E9", "Klaar, 1 regels"}},
        {"forced to bytes: the shared lead byte is one column",
         EncodingChoice::kBytes,
         "\u00E9\n\u00E8\n",
         {kStart, kNone}},
        {"forced to bytes: a byte-order mark is three bytes",
         EncodingChoice::kBytes,
         bom + "\nab\n",
         {kStart, bom + " ab", "Klaar, 1 regels"}},
        {"forced to UTF-8: plain ASCII as before",
         EncodingChoice::kUtf8,
         "ab\nc\n",
         {kStart, "ab c", "Klaar, 1 regels"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one m_combination, so each sets its choice, kAuto included, rather than
        // depend on the row before.
        m_combination.SetEncoding(c.encoding);
        EXPECT_EQ(Run(c.bytes).outcome, Outcome::kDone);
        EXPECT_EQ(m_record.report.lines, c.report);
    }
}

TEST_F(LetterCombinationTest, ForcedUtf8RefusesAFileThatIsNotUtf8) {
    m_combination.SetEncoding(EncodingChoice::kUtf8);
    const CommandResult result = Run("\xE9t\xE9\n");
    EXPECT_TRUE(result.Failed());
    ASSERT_TRUE(result.warning);
    EXPECT_EQ(result.warning->text, "Bestand " + m_dir.File("lines.txt") + " is geen geldige UTF-8");
    EXPECT_EQ(m_record.report.lines, Lines{kStart});
}

// The combinations the plain way: every set of lines, each line decoded on its own, kept when
// its characters above the blank are those of the whole file, each once, and no line of it has
// none.
Lines ReferenceCombinations(const std::string& text) {
    Lines lines;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::u32string all;
    for (const char32_t c : test::Decoded(text)) {
        if (c > U' ' && all.find(c) == std::u32string::npos) all += c;
    }
    std::sort(all.begin(), all.end());
    Lines found;
    // Bit i of the set picks line i: 5 is the first line and the third. Starting at 1 skips the
    // empty set. The shift needs fewer than 32 lines, and the work doubles with each; the test
    // below gives at most 11, so 2047 sets.
    for (std::uint32_t set = 1; set < (1u << lines.size()); ++set) {
        std::u32string covered;
        std::string combination;
        bool emptyLine = false;
        for (size_t i = 0; i < lines.size(); ++i) {
            if ((set >> i & 1) == 0) continue;
            const size_t before = covered.size();
            for (const char32_t c : test::Decoded(lines[i])) {
                if (c > U' ') covered += c;
            }
            // A line that adds nothing has to rule the set out, or "a" beside a blank line would
            // be found twice, once with that line and once without.
            emptyLine = emptyLine || covered.size() == before;
            std::string line = lines[i];
            while (!line.empty() && line.back() == ' ') line.pop_back();
            combination += (combination.empty() ? "" : " ") + line;
        }
        // Repeats are kept, so one comparison checks both conditions: a missing character makes
        // the strings differ, and a doubled one makes covered longer, as "abb" against "ab" for
        // the lines "ab" and "b".
        std::sort(covered.begin(), covered.end());
        if (covered == all && !emptyLine) found.push_back(combination);
    }
    std::sort(found.begin(), found.end());
    return found;
}

TEST_F(LetterCombinationTest, Utf8CombinationsAreThoseOfAPlainSearch) {
    const std::vector<std::string> alphabet = {"a", "b", " ", "\u00E9", "\u00E8", "\u0100", "\u20AC", "\U0001F600"};
    std::mt19937 random(21);
    int withCombinations = 0;
    for (int round = 0; round < 150; ++round) {
        std::string text;
        const int lines = 1 + static_cast<int>(random() % 10);
        for (int line = 0; line < lines; ++line) {
            const int length = static_cast<int>(random() % 4);
            for (int k = 0; k < length; ++k) text += alphabet[random() % alphabet.size()];
            text += "\n";
        }
        text += "\u00E9\n";  // a multibyte character, so that the file is read as UTF-8
        SCOPED_TRACE("round " + std::to_string(round) + ": " + text);
        const Lines expected = ReferenceCombinations(text);
        ASSERT_EQ(Run(text).outcome, Outcome::kDone);
        const Lines& report = m_record.report.lines;
        Lines listed(report.begin() + 1, report.end() - 1);
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(listed, expected);
        EXPECT_EQ(report.back(), expected.empty() ? kNone : "Klaar, " + std::to_string(expected.size()) + " regels");
        if (!expected.empty()) ++withCombinations;
    }
    // Guards against a test that passes because hardly any round has a combination to find.
    EXPECT_GT(withCombinations, 30);
}

TEST_F(LetterCombinationTest, CandidatesAreTheAcceptedLinesTrimmed) {
    // The line "bb" repeats b and drops out, while the empty line keeps an entry though it covers
    // nothing. An index here is therefore not the line's place in the file: "cd" is at 2, but is
    // the fourth line.
    Run("ab \nbb\n\ncd\r\n");
    EXPECT_EQ(m_combination.m_arrCandidates, (Lines{"ab", "", "cd"}));
}

TEST_F(LetterCombinationTest, MissingFileIsAFileProblem) {
    const std::string missing = m_dir.File("weg.txt");
    const CommandResult result = m_combination.RunLetterCombination(missing, 0, {});
    EXPECT_TRUE(result.Failed());
    ASSERT_TRUE(result.fileProblem);
    EXPECT_EQ(result.fileProblem->name, missing);
    EXPECT_EQ(m_record.report.lines, Lines{kStart});
}

// Ten pairs of equal lines: 1024 combinations.
std::string ManyCombinations() {
    std::string bytes;
    // The doubled line "aa" is no candidate and adds no choice; the single "a" comes here and once
    // more below. Two choices for each of ten letters make 2 to the power 10.
    for (char c = 'a'; c < 'a' + 10; ++c) bytes += std::string(2, c) + "\n" + std::string(1, c) + "\n";
    for (char c = 'a'; c < 'a' + 10; ++c) bytes += std::string(1, c) + "\n";
    return bytes;
}

TEST_F(LetterCombinationTest, MaximumAndStopKeepTheFirstCombinations) {
    Run(ManyCombinations());
    const Lines all = m_record.report.lines;
    ASSERT_EQ(all.size(), 1024u + 2);
    EXPECT_EQ(all.back(), "Klaar, 1024 regels");

    EXPECT_EQ(Run(ManyCombinations(), 3).outcome, Outcome::kDone);
    Lines firstThree(all.begin(), all.begin() + 4);
    firstThree.push_back("Klaar, 3 regels");
    EXPECT_EQ(m_record.report.lines, firstThree);

    // The third pump call asks for the stop. How many combinations are listed by then is left
    // open: at least one and fewer than all, and they must be the first ones of the full run.
    int pumps = 0;
    const CommandResult stopped = Run(ManyCombinations(), 0, [&] {
        if (++pumps == 3) m_record.stop.RequestStop();
    });
    EXPECT_EQ(stopped.outcome, Outcome::kStopped);
    const Lines& found = m_record.report.lines;
    ASSERT_GT(found.size(), 2u);
    ASSERT_LT(found.size(), all.size());
    EXPECT_EQ(Lines(found.begin(), found.end() - 1),
              Lines(all.begin(), all.begin() + static_cast<long>(found.size()) - 1));
    EXPECT_EQ(found.back(), "Klaar, " + std::to_string(found.size() - 2) + " regels");
}

// A stop before the first combination is found: the search may have left some unfound, so the
// listing ends with its count, never with "Geen resultaat gevonden".
TEST_F(LetterCombinationTest, AStopBeforeAnythingIsFoundCountsNone) {
    // Run resets the stop before it starts the command, so the request has to come from within the
    // pump.
    const CommandResult result = Run(ManyCombinations(), 0, [this] { m_record.stop.RequestStop(); });
    EXPECT_EQ(result.outcome, Outcome::kStopped);
    EXPECT_EQ(m_record.report.lines, (Lines{kStart, "Klaar, 0 regels"}));
}

// The table is shared with "TekenFreq": it holds what CountCharacters leaves in it.
TEST_F(LetterCombinationTest, LeavesTheCharacterTableAsTheCountDoes) {
    // These 11 bytes are not valid UTF-8, as E9 is followed by a blank, so columns go by byte.
    // They are a, b, z and E9; the blank, CR, LF and 01 get none, but do count in the totals.
    const std::string bytes = "b\xE9 a\r\nab\n\x01z";
    Run(bytes);
    RecordingOperations other;
    CharFrequency counted(other.ops);
    ASSERT_FALSE(counted.CountCharacters(m_dir.File("lines.txt"), CountMode::Columns).Failed());
    EXPECT_EQ(m_frequency.ColumnCount(), 4);
    EXPECT_EQ(counted.ColumnCount(), 4);
    for (int i = 0; i < kCharTableSize; ++i) {
        EXPECT_EQ(m_frequency.m_charTable[i].nCode, counted.m_charTable[i].nCode) << i;
        EXPECT_EQ(m_frequency.m_charTable[i].nCount, counted.m_charTable[i].nCount) << i;
        EXPECT_EQ(m_frequency.m_charTable[i].nColumn, counted.m_charTable[i].nColumn) << i;
    }
    EXPECT_EQ(m_frequency.m_charTable[kCharTotals].nCount, static_cast<std::int64_t>(bytes.size()));
}

// A report box that runs out of memory with its first combination, as a long listing may.
class ReportWithoutMemory : public RecordingReportBox {
public:
    void AddString(std::string_view text) override {
        // The start line still gets in. The next line throws before it is stored, so the size
        // stays 1 and a further attempt would throw as well.
        if (lines.size() == 1) throw std::bad_alloc();
        RecordingReportBox::AddString(text);
    }
};

TEST_F(LetterCombinationTest, MemoryThatCannotBeHadIsOnvoldoendeGeheugen) {
    ReportWithoutMemory report;
    RecordingProgressBar progress;
    // The fixture's combination reports to m_record, so this test builds its own. The exception
    // must come back as a failed result with a warning, not leave RunLetterCombination.
    LetterCombination combination(Operations{report, progress}, m_frequency);
    const std::string path = m_dir.File("lines.txt");
    test::WriteBytes(path, ManyCombinations());
    const CommandResult result = combination.RunLetterCombination(path, 0, {});
    EXPECT_TRUE(result.Failed());
    ASSERT_TRUE(result.warning);
    EXPECT_EQ(result.warning->text, "Onvoldoende geheugen");
    EXPECT_EQ(result.warning->caption, "Oei");
}

}  // namespace
}  // namespace ft
