// Key positions in UTF-8 text: the sort and the merge count "vanaf, aantal" in characters when
// their input is valid UTF-8 with a character of two or more bytes (or when asked to), and in
// bytes otherwise, exactly as before. Each case is held against a plain reference that decodes
// the records to code points first.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "framework/recording.h"
#include "sortmerge/filesort.h"
#include "sortmerge/merge.h"
#include "support/codepointkeys.h"
#include "support/plainmerge.h"
#include "support/referencesort.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using namespace std::string_literals;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// The line end the sort and the merge write: CR LF where the first line ends in one.
std::string LineEndOf(std::string_view text) {
    const size_t newline = text.find('\n');
    return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

template <typename Order>
std::string SortedBy(const Order& order, std::vector<std::string> records, const std::string& bom,
                     const std::string& lineEnd, const SortOptions& options) {
    std::vector<std::string_view> views(records.begin(), records.end());
    if (!views.empty()) test::ReferenceQuickSort<Order>(order, views).Sort(0, static_cast<long>(views.size()) - 1);
    std::string sorted;
    for (size_t k = 0; k < views.size(); ++k) {
        const bool leftOut = k > 0 && ((options.m_bSkipEqualKeys && order(views[k], views[k - 1]) == 0) ||
                                       (options.m_bSkipEqualRecords && views[k] == views[k - 1]));
        if (leftOut) continue;
        if (views[k].data() == records[0].data()) sorted += bom;
        sorted += std::string(views[k].substr(0, views[k].size() - 1)) + lineEnd;
    }
    return sorted;
}

// What the sort writes, by the reference: the records as text mode reads them, ordered by the
// quicksort's steps under the keys counted in code points (`characters`) or in bytes. In
// characters under a key text the first record's byte-order mark is left out of its keys and
// written with it; the whole record as the key compares it.
std::string ReferenceSort(const std::string& text, const std::string& keyText, const SortOptions& options,
                          bool characters) {
    std::vector<std::string> records = test::PlainRecords(text);
    KeySet keys;
    keys.ParseKeyPositions(keyText);
    std::string bom;
    if (characters && !keys.IsWholeRecord() && !records.empty() && records[0].starts_with(kBom)) {
        records[0].erase(0, kBom.size());
        bom = kBom;
    }
    keys.m_nSortOrder = options.m_nSortOrder;
    const auto bytes = [&keys](std::string_view a, std::string_view b) { return keys.CompareRecords(a, b); };
    if (characters) return SortedBy(test::CodePointOrder(keys), records, bom, LineEndOf(text), options);
    return SortedBy(bytes, records, bom, LineEndOf(text), options);
}

struct SortCase {
    std::string name;
    std::string keys;
    std::string input;
    EncodingChoice encoding = EncodingChoice::kAuto;
    bool characters = true;  // the key positions count characters
    bool skipEqualKeys = false;
    int order = kAscending;
};

void PrintTo(const SortCase& c, std::ostream* out) { *out << c.name; }

// What a sort of `input` under `keys` gives: its result, its output, and whether the key
// positions counted characters. `threads` 0 leaves the sorter's own number.
struct SortRun {
    CommandResult result;
    std::string output;
    bool characters = false;
};

SortRun RunSort(const std::string& input, const std::string& keys, const SortOptions& options, int threads = 0) {
    test::TempDir dir;
    test::WriteBytes(dir.File("in"), input);
    RecordingOperations rec;
    FileSorter sorter(rec.ops, options);
    if (threads > 0) sorter.SetThreads(threads);
    SortRun run;
    run.result = sorter.SortFile(dir.File("in"), dir.File("out"), keys);
    run.output = test::Exists(dir.File("out")) ? test::ReadBytes(dir.File("out")) : std::string();
    run.characters = sorter.m_keys.CountsCharacters();
    return run;
}

class Utf8SortTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(Utf8SortTest, SortsAsTheCodePointReference) {
    const SortCase& c = GetParam();
    SortOptions options;
    options.encoding = c.encoding;
    options.m_bSkipEqualKeys = c.skipEqualKeys;
    options.m_nSortOrder = c.order;
    const SortRun run = RunSort(c.input, c.keys, options);
    ASSERT_FALSE(run.result.Failed()) << run.result.status.value_or("");
    EXPECT_EQ(run.characters, c.characters);
    EXPECT_EQ(run.output, ReferenceSort(c.input, c.keys, options, c.characters));
}

const std::string kWords = "één\nacht\nçava\nzoë\nærø\nelf\néte\n";
const std::string kMixed = "€uro b\n😀 smile\nx€y a\n𝄞 clef\nab€\nç 2\n€€\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8SortTest,
    ::testing::Values(
        SortCase{"TwoByteBeforeTheKey", "2,1", kWords}, SortCase{"TwoByteInsideTheKey", "1,2", kWords},
        SortCase{"ThreeAndFourByteBeforeAndInside", "2,2", kMixed},
        SortCase{"SeveralFieldsAndPastTheEnd", "3,1,1,2,9,3", kMixed},
        SortCase{"FieldOfCountZeroAndDescending", "2,0,1,1", kWords, EncodingChoice::kAuto, true, false, kDescending},
        SortCase{"LongFieldsPastTheCachedBytes", "2,30",
                 "xéééééééééééééééééa\nxéééééééééééééééééb\nxééééééééééééééé\nxéééééééééééééééééa\nx€€€€€€€€€€\n"},
        SortCase{"ByteOrderMarkLeftOutOfTheKey", "1,1", "\xEF\xBB\xBFzon\nappel\nérwt\n"},
        SortCase{"ByteOrderMarkComparedInTheWholeRecord", "", "\xEF\xBB\xBFzon\nappel\nzee\n", EncodingChoice::kAuto,
                 false},
        SortCase{"ByteOrderMarkComparedUnderUtf8AskedFor", "", "\xEF\xBB\xBFzon\nappel\n\xEF\xBB\xBFzon\n",
                 EncodingChoice::kUtf8},
        SortCase{"ByteOrderMarkOnAsciiText", "2,1", "\xEF\xBB\xBFzb\nya\n"},
        SortCase{"CrLfLines", "2,2", "één\r\nacht\r\nça va\r\nzoë\r\n"},
        SortCase{"LastLineWithoutNewline", "2,1", "éb\nza"},
        SortCase{"ValidButOneByteRunsInBytes", "2,1", "éb\nz\xFF\nàa\n", EncodingChoice::kAuto, false},
        SortCase{"OverlongFormRunsInBytes", "2,1", "éb\n\xC0\xAFz\n", EncodingChoice::kAuto, false},
        SortCase{"AsciiRunsInBytes", "2,1", "ab\nza\n", EncodingChoice::kAuto, false},
        SortCase{"BytesAskedFor", "2,1", kWords, EncodingChoice::kBytes, false},
        SortCase{"Utf8AskedForOnAscii", "2,1", "ab\nza\n", EncodingChoice::kUtf8, true},
        SortCase{"SkipEqualFirstCharacters", "1,1", "àap\nábc\nâb\nzon\nàb\nãx\n", EncodingChoice::kAuto, true, true}));

// The fault the UTF-8 mode mends: under key 1,1 the byte mode sees only the lead byte, so
// "Gelijke sleutel weglaten" kept one word of all those beginning with à..ÿ.
TEST(Utf8Sort, SkipEqualKeysKeepsOneWordPerFirstCharacter) {
    SortOptions options;
    options.m_bSkipEqualKeys = true;
    const SortRun run = RunSort("zon\nàap\nâb\nábc\nàb\nécru\n", "1,1", options);
    EXPECT_EQ(run.result.status, "Sorteren klaar, aantal records: 6 -> 5");
    std::string firstCharacters;
    for (const std::string& line : test::PlainRecords(run.output)) {
        firstCharacters += line.substr(0, line[0] == 'z' ? 1 : 2);
    }
    EXPECT_EQ(firstCharacters, "zàáâé");
}

TEST(Utf8Sort, ByteOrderMarkIsWrittenWithItsLine) {
    const SortRun run = RunSort("\xEF\xBB\xBFzon\r\nappel\r\n", "1,1", SortOptions{});
    ASSERT_FALSE(run.result.Failed());
    EXPECT_EQ(run.output, "appel\r\n\xEF\xBB\xBFzon\r\n");
}

// Files that each begin with a byte-order mark, joined: the first line of the second is the
// first line of the first, mark and all. Equal records are left out, so it is written once.
TEST(Utf8Sort, JoinedFilesWriteTheirSameFirstLineOnce) {
    const std::string header = "\xEF\xBB\xBFnaam;plaats\n";
    const std::string joined = header + "één;Ede\n" + header + "zoë;Zeist\n";
    for (const EncodingChoice encoding : {EncodingChoice::kAuto, EncodingChoice::kUtf8}) {
        SortOptions options;
        options.encoding = encoding;
        const SortRun run = RunSort(joined, "", options);
        EXPECT_EQ(run.result.status, "Sorteren klaar, aantal records: 4 -> 3");
        EXPECT_EQ(run.output, "zoë;Zeist\néén;Ede\n" + header);
    }
}

TEST(Utf8Sort, Utf8AskedForRefusesInvalidInput) {
    test::TempDir dir;
    test::WriteBytes(dir.File("in"), "éb\nz\xE9\n");
    test::WriteBytes(dir.File("out"), "old");
    SortOptions options;
    options.encoding = EncodingChoice::kUtf8;
    RecordingOperations rec;
    FileSorter sorter(rec.ops, options);
    const CommandResult result = sorter.RunSort(dir.File("in"), dir.File("out"), "1,1");
    EXPECT_TRUE(result.Failed());
    ASSERT_TRUE(result.warning.has_value());
    EXPECT_EQ(result.warning->text, "Bestand " + dir.File("in") + " is geen geldige UTF-8");
    EXPECT_EQ(test::ReadBytes(dir.File("out")), "old");
    EXPECT_EQ(dir.TemporaryFiles(), 0);
}

// Random lines of ASCII and 2-, 3- and 4-byte characters, many enough for both threads of the
// sort, under several key texts.
TEST(Utf8Sort, RandomLinesAsTheReference) {
    const std::vector<std::string> pieces = {"a", "b", "z", " ", "é", "è", "ÿ", "ł", "€", "–", "😀", "𝄞", "\t", "Z"};
    std::mt19937 random(21);
    std::string text;
    for (int line = 0; line < 3000; ++line) {
        const int length = static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) text += pieces[random() % pieces.size()];
        text += '\n';
    }
    for (const std::string keys : {"1,1", "3,2", "2,4,1,1", "5,20", ""}) {
        SCOPED_TRACE(keys);
        SortOptions options;
        options.m_bSkipEqualRecords = false;
        const SortRun run = RunSort(text, keys, options, 2);
        ASSERT_FALSE(run.result.Failed());
        EXPECT_EQ(run.output, ReferenceSort(text, keys, options, true));
    }
}

struct MergeCase {
    std::string name;
    std::string keys;
    int code;
    std::string a;
    std::string b;
    EncodingChoice encoding = EncodingChoice::kAuto;
    bool characters = true;
};

void PrintTo(const MergeCase& c, std::ostream* out) { *out << c.name; }

class Utf8MergeTest : public ::testing::TestWithParam<MergeCase> {};

TEST_P(Utf8MergeTest, MergesAsTheCodePointReference) {
    const MergeCase& c = GetParam();
    test::TempDir dir;
    MergeOptions options;
    options.m_strFileA = dir.File("a");
    options.m_strFileB = dir.File("b");
    options.m_strFileC = dir.File("c");
    options.m_strKeyPositions = c.keys;
    options.m_nMergeCode = c.code;
    options.encoding = c.encoding;
    test::WriteBytes(options.m_strFileA, c.a);
    test::WriteBytes(options.m_strFileB, c.b);
    RecordingOperations rec;
    FileMerger merger(rec.ops, options);
    const CommandResult result = merger.RunMerge();
    const test::PlainMergeResult expected =
        test::PlainMerge(c.a, c.b, c.keys, kAscending, c.code, options.m_strFileA, options.m_strFileB,
                         c.characters ? test::PlainKeys::kCodePoints : test::PlainKeys::kBytes);
    EXPECT_EQ(merger.m_keys.CountsCharacters(), c.characters);
    ASSERT_EQ(!result.Failed(), expected.done) << (result.warning ? result.warning->text : "");
    if (expected.done) {
        EXPECT_EQ(test::ReadBytes(options.m_strFileC), expected.c);
        EXPECT_EQ(rec.report.lines, expected.report);
    } else {
        ASSERT_TRUE(result.warning.has_value());
        EXPECT_EQ(result.warning->text, expected.warning);
        EXPECT_FALSE(test::Exists(options.m_strFileC));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8MergeTest,
    ::testing::Values(MergeCase{"TwoByteBeforeTheKey", "2,1", 5, "éa\nzb\n", "xa\nàc\n"},
                      MergeCase{"OnlyOneInputHasMultibyte", "2,1", 4, "ya\nzb\n", "éa\nàc\n"},
                      MergeCase{"ThreeAndFourByte", "2,2", 2, "€ab\n😀bc\n", "xab\n𝄞bd\n"},
                      MergeCase{"EqualFirstCharacters", "1,1", 3, "àap\nécru\n", "àb\nzon\n"},
                      MergeCase{"OrderErrorCountedInCharacters", "2,1", 5, "éb\nza\n", "ab\n"},
                      MergeCase{"ByteOrderMarks", "1,1", 5,
                                "\xEF\xBB\xBF"
                                "b\nd\n",
                                "\xEF\xBB\xBF"
                                "a\nc\n"},
                      // The whole line as the key compares a byte-order mark as the sort does, as bytes.
                      MergeCase{"ByteOrderMarkWholeRecord", "", 5,
                                "\xEF\xBB\xBF"
                                "zon\n",
                                "appel\nzee\n", EncodingChoice::kAuto, false},
                      MergeCase{"ByteOrderMarkNotWritten", "", 1,
                                "b\nc\n\xEF\xBB\xBF"
                                "b\n",
                                "\xEF\xBB\xBF"
                                "b\n",
                                EncodingChoice::kAuto, false},
                      MergeCase{"ByteOrderMarkWholeRecordInUtf8", "", 5,
                                "\xEF\xBB\xBF"
                                "zon\n",
                                "appel\nzee\n", EncodingChoice::kUtf8},
                      MergeCase{"CrLf", "2,1", 5, "éa\r\nzb\r\n", "xa\nàc\n"},
                      MergeCase{"OneInvalidByteRunsInBytes", "2,1", 5, "éa\nzb\n", "x\xA9\nàc\n", EncodingChoice::kAuto,
                                false},
                      MergeCase{"BytesAskedFor", "2,1", 5, "éa\nzb\n", "xa\nàc\n", EncodingChoice::kBytes, false},
                      MergeCase{"AsciiRunsInBytes", "2,1", 5, "ya\nzb\n", "xa\nxc\n", EncodingChoice::kAuto, false}));

TEST(Utf8Merge, Utf8AskedForRefusesInvalidInput) {
    test::TempDir dir;
    MergeOptions options;
    options.m_strFileA = dir.File("a");
    options.m_strFileB = dir.File("b");
    options.m_strFileC = dir.File("c");
    options.encoding = EncodingChoice::kUtf8;
    test::WriteBytes(options.m_strFileA, "a\n");
    test::WriteBytes(options.m_strFileB, "\xE9\n");
    RecordingOperations rec;
    FileMerger merger(rec.ops, options);
    const CommandResult result = merger.RunMerge();
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(result.status, "Samenvoegen afgebroken");
    ASSERT_TRUE(result.warning.has_value());
    EXPECT_EQ(result.warning->text, "Bestand " + options.m_strFileB + " is geen geldige UTF-8");
    EXPECT_FALSE(test::Exists(options.m_strFileC));
    EXPECT_EQ(dir.TemporaryFiles(), 0);
}

}  // namespace
}  // namespace ft
