/*
 * Checks the folding of accented letters at three levels: the byte map, the in-place FoldBytes,
 * and whole runs of DiacriticsFolder from an input file to an output file. Small cases spell out
 * the expected bytes, record count and change count. Large generated inputs are compared with
 * FoldedLineByLine, a plain reference that uses the same kFoldMap, which is why the map itself is
 * held against a list written out here. The other tests cover the default output name and the
 * refusals, where the input and an earlier output must survive.
 */
#include "texttools/diacritics.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "framework/recording.h"
#include "support/childprocess.h"
#include "support/tempdir.h"
#include "texttools/foldtable.h"

namespace ft {
namespace {

using namespace std::string_literals;

// The folding as the table groups it, by the letter each byte folds to.
std::map<unsigned char, char> ExpectedFolds() {
    // Kept apart from kFoldMap so that the two can disagree. The groups hold 11 + 2 + 8 + 8 + 2 +
    // 12 + 7 + 3 = 53 bytes. 0xC3 and 0xFA are in no group and so must map to themselves; the case
    // NotInTheTableStays relies on the same choice.
    const std::vector<std::pair<char, std::string>> groups{
        {'a', "\xC0\xC1\xC2\xC4\xC5\xE0\xE1\xE2\xE3\xE4\xE5"},
        {'c', "\xC7\xE7"},
        {'e', "\xC8\xC9\xCA\xCB\xE8\xE9\xEA\xEB"},
        {'i', "\xCC\xCD\xCE\xCF\xEC\xED\xEE\xEF"},
        {'n', "\xD1\xF1"},
        {'o', "\xD2\xD3\xD4\xD5\xD6\xD8\xF2\xF3\xF4\xF5\xF6\xF8"},
        {'u', "\xD9\xDA\xDB\xDC\xF9\xFB\xFC"},
        {'y', "\xDD\xFD\xFF"},
    };
    std::map<unsigned char, char> folds;
    for (const auto& [letter, accented] : groups) {
        for (char c : accented) folds[static_cast<unsigned char>(c)] = letter;
    }
    return folds;
}

TEST(FoldTableTest, FoldsExactlyTheFiftyThreeLetters) {
    const auto folds = ExpectedFolds();
    // A byte listed twice would collapse into one key, so a size of 53 also shows that the groups
    // do not overlap.
    ASSERT_EQ(folds.size(), 53u);
    for (int b = 0; b < 256; ++b) {
        const auto found = folds.find(static_cast<unsigned char>(b));
        const unsigned char expected = found == folds.end() ? static_cast<unsigned char>(b) : found->second;
        EXPECT_EQ(kFoldMap[b], expected) << "byte " << b;
    }
}

// Every byte value, many times at every alignment, so the sixteen-byte skip meets every mix.
TEST(FoldTableTest, FoldBytesChangesAndCountsEachAccentedByte) {
    std::string bytes;
    // Round r writes each byte value r % 5 times and then r letters x. The changing run lengths
    // shift the accented bytes against the sixteen-byte steps, and a round such as 35 adds only
    // x's, a stretch with nothing to fold.
    for (int round = 0; round < 37; ++round) {
        for (int b = 0; b < 256; ++b) bytes.append(static_cast<size_t>(round % 5), static_cast<char>(b));
        bytes.append(static_cast<size_t>(round), 'x');
    }
    for (size_t start : {size_t{0}, size_t{1}, size_t{7}, size_t{15}}) {
        std::string expected = bytes.substr(start);
        std::int64_t changes = 0;
        for (char& c : expected) {
            // Where char is signed, 0xE9 would be a negative index; the cast keeps it within 0 to
            // 255.
            const unsigned char folded = kFoldMap[static_cast<unsigned char>(c)];
            changes += folded != static_cast<unsigned char>(c);
            c = static_cast<char>(folded);
        }
        std::string piece = bytes.substr(start);
        EXPECT_EQ(FoldBytes(piece.data(), piece.size()), changes);
        EXPECT_EQ(piece, expected);
    }
}

// A last line without a newline counts as a record too. The changed count covers folded characters
// only, so a line end rewritten from LF to CR LF adds nothing to it.
struct FoldCase {
    std::string name;
    std::string input;
    std::string output;
    long records;
    long changed;
};

void PrintTo(const FoldCase& c, std::ostream* out) { *out << c.name; }

class DiacriticsFoldTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(DiacriticsFoldTest, CopiesFoldedAndCounts) {
    const FoldCase& c = GetParam();
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("out.txt");
    test::WriteBytes(in, c.input);
    RecordingOperations rec;
    DiacriticsFolder folder(rec.ops);

    const CommandResult result = folder.RunDiacritics(in, out);
    EXPECT_FALSE(result.Failed());
    EXPECT_FALSE(result.warning.has_value());
    EXPECT_EQ(test::ReadBytes(out), c.output);
    EXPECT_EQ(rec.report.lines, (std::vector<std::string>{
                                    "Invoer: " + in, "Uitvoer: " + out, "Aantal records: " + std::to_string(c.records),
                                    "Aantal gewijzigde diakritische tekens: " + std::to_string(c.changed)}));
    EXPECT_TRUE(rec.progress.positions.empty());
}

const std::string kLong = std::string(3000, 'a') + "\xE9" + std::string(3000, 'b');
const std::string kLongFolded = std::string(3000, 'a') + "e" + std::string(3000, 'b');

// The first line end sets all later ones. A CR belongs to a line end only when an LF follows, so
// the unfinished last line \xD6\r becomes o\r and keeps its CR. In Utf8FoldedByCharacters the
// bytes C3 A9 become a single e and count as 1 change, while the C3 in NotInTheTableStays remains,
// as the bytes there are not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiacriticsFoldTest,
    ::testing::Values(
        FoldCase{"CapitalsAndSmallToPlain", "\xC8t\xE9 \xC7\xE7\n\xC9\xE9\xCA\xEA\n", "ete cc\neeee\n", 2, 8},
        FoldCase{"NotInTheTableStays",
                 "\xC3\xFA\xDF\xE6\xFE\xC6\xD0\xF0\xDE\xD7\xF7\x8A\x9A\x8C\x9C\x8E\x9E\x9F\xA0\xBF\n",
                 "\xC3\xFA\xDF\xE6\xFE\xC6\xD0\xF0\xDE\xD7\xF7\x8A\x9A\x8C\x9C\x8E\x9E\x9F\xA0\xBF\n", 1, 0},
        FoldCase{"EmptyFile", "", "", 0, 0},
        FoldCase{"LongLineIsOneRecord", kLong + "\n\xFF\n", kLongFolded + "\ny\n", 2, 2},
        FoldCase{"ZeroByteIsData",
                 "a\0\xE9"
                 "b\n\0\n"s,
                 "a\0eb\n\0\n"s, 2, 1},
        FoldCase{"LastLineWithoutNewline", "\xE0\n\xF1", "a\nn", 2, 2},
        FoldCase{"CrLfStaysCrLf", "\xE9\r\n\r\nb\r\n", "e\r\n\r\nb\r\n", 3, 1},
        FoldCase{"FirstLineEndDecidesLf", "a\nb\r\nc\r\n", "a\nb\nc\n", 3, 0},
        FoldCase{"FirstLineEndDecidesCrLf", "a\r\nb\nc\n\nd", "a\r\nb\r\nc\r\n\r\nd", 5, 0},
        FoldCase{"LoneCrIsAByte", "a\rb\r\n\xD6\r", "a\rb\r\no\r", 2, 1},
        // A UTF-8 file is folded by characters (tests/texttools/utf8modes_test.cpp).
        FoldCase{"Utf8FoldedByCharacters", "caf\xC3\xA9\n", "cafe\n", 1, 1}));

// What folding line by line gives: each line without its CR LF or LF, folded, and ended as
// the first line was.
std::string FoldedLineByLine(const std::string& input, const std::string& firstEnd, long& records,
                             std::int64_t& changed) {
    std::string expected;
    records = 0;
    changed = 0;
    size_t start = 0;
    while (start < input.size()) {
        const size_t newline = input.find('\n', start);
        std::string line = input.substr(start, newline - start);
        // Without an LF a final CR is data, so it is removed only from a line that ended in CR LF.
        // Only one CR goes: a\r\r\n keeps its first.
        if (newline != std::string::npos && !line.empty() && line.back() == '\r') line.pop_back();
        for (char& c : line) {
            const unsigned char folded = kFoldMap[static_cast<unsigned char>(c)];
            changed += folded != static_cast<unsigned char>(c);
            c = static_cast<char>(folded);
        }
        expected += newline == std::string::npos ? line : line + firstEnd;
        ++records;
        start = newline == std::string::npos ? input.size() : newline + 1;
    }
    return expected;
}

// The caller must pass the end that the first line of the input really has, as it is not checked
// here. Accented input must not be valid UTF-8, because such a file is folded by characters and
// the byte-wise reference would differ.
void ExpectFoldedLineByLine(const std::string& input, const std::string& firstEnd, const std::string& what) {
    long records = 0;
    std::int64_t changed = 0;
    const std::string expected = FoldedLineByLine(input, firstEnd, records, changed);
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    test::WriteBytes(in, input);
    RecordingOperations rec;
    DiacriticsFolder folder(rec.ops);
    ASSERT_FALSE(folder.RunDiacritics(in, "").Failed()) << what;
    // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files in full; the what
    // text identifies the input instead.
    EXPECT_TRUE(test::ReadBytes(in + "d") == expected) << what;
    EXPECT_EQ(folder.m_nRecords, records) << what;
    EXPECT_EQ(folder.m_nChanged, changed) << what;
}

// Lines across many read blocks, with both line ends after the first and lone CRs inside
// lines: the block copy that cuts only where a line end differs gives the same bytes as the
// plain line-by-line folding.
TEST(DiacriticsFoldLargeTest, MatchesLineByLineFolding) {
    for (const std::string firstEnd : {"\n", "\r\n"}) {
        std::string input = "eerste" + firstEnd;
        std::uint32_t state = 7;
        for (int i = 0; i < 60000; ++i) {
            state = state * 1103515245u + 12345u;
            const size_t length = (state >> 16) % (i % 1000 == 0 ? 5000 : 14);
            for (size_t k = 0; k < length; ++k) {
                state = state * 1103515245u + 12345u;
                const unsigned kind = (state >> 24) % 31;
                // Of 31 kinds, one gives a CR, ten a byte from 0xC0 to 0xFF and twenty a small
                // letter. No byte from 0x80 to 0xBF occurs, so the accented bytes never form valid
                // UTF-8 and the byte-wise reference applies.
                input.push_back(kind == 0       ? '\r'
                                : kind % 3 == 0 ? static_cast<char>(0xC0 + (state >> 8) % 64)
                                                : static_cast<char>('a' + (state >> 8) % 26));
            }
            input += (state >> 20) % 3 == 0 ? "\r\n" : "\n";
        }
        ExpectFoldedLineByLine(input, firstEnd, "first line end " + std::to_string(firstEnd.size()));
    }
}

// A CR at the last byte of a read block, and just before and after it: with its LF in the
// next block, or followed by another byte, or at the end of the file.
TEST(DiacriticsFoldLargeTest, CrAtTheEdgeOfAReadBlock) {
    const size_t block = DiacriticsFolder::kReadBlockBytes;
    for (const std::string firstEnd : {"\n", "\r\n"}) {
        for (const size_t crAt : {block - 2, block - 1, block}) {
            for (const std::string after : {"\n\xE9\n", "z\n", ""}) {
                std::string input = "a" + firstEnd;
                // Fills the input to exactly crAt bytes, so the CR added next lands at offset
                // crAt: block - 1 is the last byte of the first block, block the first of the
                // second. The block must be larger than the few bytes already there, or the
                // subtraction would wrap.
                input.append(crAt - input.size(), '\xE0');
                input += "\r" + after;
                ExpectFoldedLineByLine(
                    input, firstEnd,
                    "CR at " + std::to_string(crAt) + ", then " + std::to_string(after.size()) + " bytes");
            }
        }
    }
}

TEST(DiacriticsFoldNamesTest, DefaultOutputIsInputWithD) {
    test::TempDir dir;
    // The d goes after the whole name, extension included: woorden.txt gives woorden.txtd.
    for (const std::string name : {"woorden.txt", "woorden"}) {
        const std::string in = dir.File(name);
        test::WriteBytes(in, "\xEF\n");
        RecordingOperations rec;
        DiacriticsFolder folder(rec.ops);
        ASSERT_FALSE(folder.RunDiacritics(in, "").Failed());
        EXPECT_EQ(rec.report.lines.at(1), "Uitvoer: " + in + "d");
        EXPECT_EQ(test::ReadBytes(in + "d"), "i\n");
    }
}

TEST(DiacriticsFoldNamesTest, EmptyInputNameDoesNothing) {
    RecordingOperations rec;
    rec.report.lines = {"vorige"};
    DiacriticsFolder folder(rec.ops);
    const CommandResult result = folder.RunDiacritics("", "uit.txt");
    EXPECT_FALSE(result.warning.has_value());
    EXPECT_EQ(rec.report.lines, std::vector<std::string>{"vorige"});
    EXPECT_FALSE(test::Exists("uit.txt"));
}

// Every refusal: the report names both files, the warning the file at fault, and the input
// and any earlier output stay as they were.
TEST(DiacriticsFoldRefusalTest, WarnsAndLosesNothing) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string link = dir.File("link.txt");
    const std::string old = dir.File("old.txt");
    test::WriteBytes(in, "\xE9\xE9n\n");
    test::WriteBytes(old, "vorige\n");
    ASSERT_EQ(::symlink(in.c_str(), link.c_str()), 0);
    // The same file under a different text, which a comparison of the two names as strings would
    // miss.
    const std::string otherSpelling = dir.Path() + "/./in.txt";
    const std::string inFolder = dir.File("geen/uit.txt");

    // The text member is the path the warning must carry. /dev/full can be opened but refuses each
    // write for lack of space, so that case expects the write caption and not the output one.
    const struct {
        std::string name;
        std::string input;
        std::string output;
        std::string text;
        std::string_view caption;
    } cases[] = {
        {"MissingInput", dir.File("weg.txt"), old, dir.File("weg.txt"), kFoldInputCaption},
        {"InputIsFolder", dir.Path(), old, dir.Path(), kFoldInputCaption},
        {"OutputIsInput", in, in, in, kFoldOutputCaption},
        {"OutputLinksToInput", in, link, link, kFoldOutputCaption},
        {"OutputSpellsInputOtherwise", in, otherSpelling, otherSpelling, kFoldOutputCaption},
        {"InputLinkWithDefaultOutputOfTarget", link, "", link + "d", kFoldOutputCaption},
        {"OutputFolderMissing", in, inFolder, inFolder, kFoldOutputCaption},
        {"OutputIsFolder", in, dir.Path(), dir.Path(), kFoldOutputCaption},
        {"OutputCannotBeWritten", in, "/dev/full", "/dev/full", kFoldWriteCaption},
    };
    for (const auto& c : cases) {
        if (c.name == "InputLinkWithDefaultOutputOfTarget") {
            // The default output of the link is a link to the input too.
            ASSERT_EQ(::symlink(in.c_str(), (link + "d").c_str()), 0);
        }
        RecordingOperations rec;
        DiacriticsFolder folder(rec.ops);
        const CommandResult result = folder.RunDiacritics(c.input, c.output);
        const std::string shownOutput = c.output.empty() ? c.input + "d" : c.output;
        EXPECT_TRUE(result.Failed()) << c.name;
        ASSERT_TRUE(result.warning.has_value()) << c.name;
        EXPECT_EQ(result.warning->text, c.text) << c.name;
        EXPECT_EQ(result.warning->caption, c.caption) << c.name;
        // A refusal need not carry a fileProblem, but if it does, its role must agree with the
        // caption.
        if (result.fileProblem) {
            const bool input = c.caption == kFoldInputCaption || c.caption == kFoldReadCaption;
            EXPECT_EQ(result.fileProblem->role, input ? FileRole::kInput : FileRole::kOutput) << c.name;
        }
        EXPECT_EQ(rec.report.lines, (std::vector<std::string>{"Invoer: " + c.input, "Uitvoer: " + shownOutput}))
            << c.name;
        // Where both names lead to in.txt, opening the output for writing would already have
        // emptied it, so the refusal has to come before that.
        EXPECT_EQ(test::ReadBytes(in), "\xE9\xE9n\n") << c.name;
        EXPECT_EQ(test::ReadBytes(old), "vorige\n") << c.name;
        EXPECT_FALSE(test::Exists(inFolder)) << c.name;
    }
}

// A full disk part-way: the warning names the output, and the earlier output is kept whole.
TEST(DiacriticsFoldRefusalTest, FullDiskKeepsTheEarlierOutput) {
    test::TempDir dir;
    const std::string in = dir.File("in.txt");
    const std::string out = dir.File("out.txt");
    std::string text;
    // 200000 lines of 5 bytes make 1000000 bytes, ten times the limit set below. The literal is
    // split because the e after \xE9 would be read as a hex digit.
    for (int i = 0; i < 200000; ++i)
        text +=
            "r\xE9"
            "el\n";
    test::WriteBytes(in, text);
    test::WriteBytes(out, "vorige\n");
    // The limit holds for a child process and comes after both files are written, as the input
    // alone exceeds it. A failed expectation in the child would not reach this process, so the
    // checks are folded into the exit status: 0 if they all hold, otherwise 1.
    const test::ChildEnd end = test::RunWithFileSizeLimit(100000, [&] {
        RecordingOperations rec;
        DiacriticsFolder folder(rec.ops);
        const CommandResult result = folder.RunDiacritics(in, out);
        const bool warned =
            result.warning && result.warning->caption == kFoldWriteCaption && result.warning->text == out;
        return result.Failed() && warned && rec.report.lines.size() == 2 ? 0 : 1;
    });
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(test::ReadBytes(out), "vorige\n");
}

}  // namespace
}  // namespace ft
