// The text tools in UTF-8 mode: every command on a table of small UTF-8 files, each against a
// reference that decodes the text to code points first (support/utf8reference.h), and the same
// files read as bytes under `--encoding bytes` and when one byte is not UTF-8.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "framework/format.h"
#include "framework/recording.h"
#include "support/tempdir.h"
#include "support/utf8reference.h"
#include "textio/utf8.h"
#include "texttools/anagrams.h"
#include "texttools/charfrequency.h"
#include "texttools/diacritics.h"
#include "texttools/foldtable.h"
#include "texttools/lettersort.h"
#include "texttools/preview.h"
#include "texttools/split.h"

namespace ft {
namespace {

using test::Decoded;
using test::Encoded;

const std::string kBom = "\xEF\xBB\xBF";

struct Utf8File {
    const char* name;
    std::string bytes;
};

// 2-, 3- and 4-byte characters mixed, the folded letters and their neighbours outside the table
// (Ã, ß, Æ, Ÿ, ł), a BOM, CR LF, blanks at line ends, lines of one character, anagram pairs.
const std::vector<Utf8File> kUtf8Files = {
    {"Mixed",
     "caf\xC3\xA9\n\xC3\x80\xC3\xA7\xC3\xA3\xC3\x9F\xC3\x86\xC5\xB8\n\xE2\x82\xAC 5 \n\xF0\x9F\x98\x80z\xC5\x82\n"},
    {"Anagrams",
     "\xC3\xA9t\xC3\xA9\n\xC3\xA9\xC3\xA9t\nt\xC3\xA9\xC3\xA9\n\xC3\xA8\xC3\xA9t\n\xC3\xA9\n\xC3\xA9\nab\xF0\x9F\x98"
     "\x80\n"
     "\xF0\x9F\x98\x80"
     "ba\n"},
    {"Bom", kBom + "\xC3\xA9\xC3\xA9n\nze\xC3\xAB\n"},
    {"CrLf",
     "A\xC3\xAF"
     "da\r\nna\xC3\xAF"
     "ef \r\n\xC3\xBF"
     "b\r\n"},
    {"NoLastNewline",
     "\xC3\xB1"
     "and\xC3\xBA\n\xE2\x80\x99s\xE2\x80\x93x"},
};

// Lines as binary mode reads them: split at LF, the LF dropped.
std::vector<std::string> BinaryLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        // A last line without LF is kept, while a text that ends in LF gives no empty line after
        // it: "a\n\nb\n" gives "a", "" and "b". The CR of a CR LF stays on the line for the
        // callers to deal with.
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::u32string TrimmedCodes(std::u32string codes) {
    while (!codes.empty() && codes.back() >= 1 && codes.back() <= 32) codes.pop_back();
    // The trim takes codes 1 to 32, which includes the CR that BinaryLines leaves. A zero is no
    // blank and stops it.
    return codes;
}

std::u32string WithoutBomCodes(std::u32string codes) {
    // U+FEFF is a mark at the start of the text alone, so callers that work line by line apply
    // this to the first line and no other.
    if (!codes.empty() && codes.front() == 0xFEFF) codes.erase(0, 1);
    return codes;
}

// googletest makes a new fixture object for each test, so every test and row starts with an empty
// directory.
class Utf8ModeTest : public ::testing::TestWithParam<Utf8File> {
protected:
    std::string Input(const std::string& bytes) {
        // The name is fixed, so a second call within one test overwrites the first input, and the
        // split's outputs are called woorden00.doc and so on.
        std::string path = m_dir.File("woorden.txt");
        test::WriteBytes(path, bytes);
        return path;
    }

    test::TempDir m_dir;
};

TEST_P(Utf8ModeTest, FoldsTheTableLettersAsCharacters) {
    const std::string input = Input(GetParam().bytes);
    std::u32string folded = Decoded(GetParam().bytes);
    long changed = 0;
    for (char32_t& code : folded) {
        // kFoldMap is looked up by codes of one byte. The range test comes first, so that a
        // character such as U+20AC is never used as an index.
        if (code >= 0xC0 && code <= 0xFF && kFoldMap[code] != code) {
            code = kFoldMap[code];
            ++changed;
        }
    }
    RecordingOperations rec;
    DiacriticsFolder folder(rec.ops);
    ASSERT_FALSE(folder.RunDiacritics(input, m_dir.File("uit.txt")).Failed());
    // The BOM is not taken off here, unlike in the other tests: the folded file must still begin
    // with it.
    EXPECT_EQ(test::ReadBytes(m_dir.File("uit.txt")), Encoded(folded));
    EXPECT_EQ(rec.report.lines.back(), Format("Aantal gewijzigde diakritische tekens: %ld", changed));
}

TEST_P(Utf8ModeTest, SortsTheCharactersOfEachLine) {
    const std::string input = Input(GetParam().bytes);
    std::vector<std::string> expected{"Start lettercobineren"};
    bool first = true;
    for (const std::string& line : BinaryLines(GetParam().bytes)) {
        // Trimming has to come before sorting, which would move the blanks to the front. "€ 5 "
        // loses its last blank and then sorts to " 5€", with the inner blank first.
        std::u32string codes = TrimmedCodes(Decoded(line));
        if (first) codes = WithoutBomCodes(codes);
        first = false;
        std::sort(codes.begin(), codes.end());
        expected.push_back(Encoded(codes));
    }
    RecordingOperations rec;
    ASSERT_FALSE(SortLettersPerLine(input, rec.ops, EncodingChoice::kAuto).Failed());
    EXPECT_EQ(rec.report.lines, expected);
}

TEST_P(Utf8ModeTest, GroupsLinesWithTheSameCharacters) {
    const std::string input = Input(GetParam().bytes);
    std::map<std::u32string, std::vector<std::string>> groups;
    bool first = true;
    for (const std::string& line : BinaryLines(GetParam().bytes)) {
        std::u32string codes = TrimmedCodes(Decoded(line));
        if (first) codes = WithoutBomCodes(codes);
        first = false;
        // The size is in characters: "é" has two bytes but is one character, so the two equal
        // lines "é" of the Anagrams row form no group.
        if (codes.size() < 2) continue;
        const std::string text = Encoded(codes);
        // The text is encoded before this sort, because the sorted codes serve only as the key.
        // "été", "éét" and "téé" share one key, while "èét" has a key of its own and drops out
        // below as a group of one.
        std::sort(codes.begin(), codes.end());
        groups[codes].push_back(text);
    }
    std::vector<std::string> expected;
    for (auto& [key, lines] : groups) {
        if (lines.size() < 2) continue;
        std::sort(lines.begin(), lines.end());
        // The count takes two places, so sorting the entries as text puts " 9" before "10". Every
        // line, the last one too, is followed by a blank.
        std::string entry = Format("%2zu: ", lines.size());
        for (const std::string& line : lines) entry += line + " ";
        expected.push_back(entry);
    }
    std::sort(expected.begin(), expected.end());
    RecordingOperations rec;
    ASSERT_FALSE(FindAnagrams(input, rec.ops, EncodingChoice::kAuto).Failed());
    EXPECT_EQ(rec.report.lines, expected);
}

TEST_P(Utf8ModeTest, SplitsByCharacters) {
    const std::string input = Input(GetParam().bytes);
    const bool crLf = GetParam().bytes.find("\r\n") != std::string::npos;
    std::map<int, std::string> files;
    bool first = true;
    const std::vector<std::string> lines = BinaryLines(GetParam().bytes);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::u32string codes = Decoded(lines[i]);
        // Takes off just the CR of the line end. Blanks are not trimmed here, so "naïef " counts
        // six characters.
        if (!codes.empty() && codes.back() == U'\r') codes.pop_back();
        // The BOM does not count for the length but is still written: the first line of the Bom
        // row measures 3 and goes to file 3 with its BOM, since codes itself is left alone.
        const size_t length = (first ? WithoutBomCodes(codes) : codes).size();
        first = false;
        // Only the last line can lack a newline, and then the output must lack it too.
        const bool hasNewline = i + 1 < lines.size() || GetParam().bytes.back() == '\n';
        files[static_cast<int>(std::min<size_t>(length, 3))] +=
            Encoded(codes) + (hasNewline ? crLf ? "\r\n" : "\n" : "");
    }
    RecordingOperations rec;
    LengthSplitter splitter(rec.ops);
    ASSERT_FALSE(splitter.RunSplit(input, 3).Failed());
    for (int length = 0; length <= 3; ++length) {
        const std::string name = LengthSplitter::OutputName(input, length);
        if (files.count(length) == 0) {
            EXPECT_FALSE(test::Exists(name)) << length;
        } else {
            EXPECT_EQ(test::ReadBytes(name), files[length]) << length;
        }
    }
}

TEST_P(Utf8ModeTest, CountsCharactersWithTheirLabels) {
    const std::string input = Input(GetParam().bytes);
    std::map<char32_t, long> counts;
    long total = 0;
    // Goes over the whole text and not line by line, so CR and LF are counted like other
    // characters.
    for (const char32_t code : WithoutBomCodes(Decoded(GetParam().bytes))) {
        ++counts[code];
        ++total;
    }
    std::vector<std::string> expected{"Frequentie tekens bestand " + input, ""};
    for (const auto& [code, count] : counts) {
        std::string label;
        // Control characters, the blank and the codes 127 to 159 get a hexadecimal label, so LF
        // shows as " 0a". Other characters are shown as themselves after two blanks.
        if (code <= 32 || (code >= 127 && code < 160)) {
            label = Format(" %02x", static_cast<unsigned>(code));
        } else {
            label = "  " + Encoded(std::u32string(1, code));
        }
        // The division is done in whole numbers before the conversion to double, so 2 of 3 prints
        // as 66.0 and not 66.7.
        const long percent = count * 100 / total;  // whole percent, truncated
        expected.push_back(Format("%s: %8ld %5.1f", label.c_str(), count, static_cast<double>(percent)));
    }
    expected.push_back("");
    expected.push_back(Format("All: %8ld %5.1f", total, 100.0));
    RecordingOperations rec;
    CharFrequency frequency(rec.ops);
    ASSERT_FALSE(frequency.RunCharFrequency(input).Failed());
    EXPECT_EQ(rec.report.lines, expected);
    // The columns: the distinct characters above the blank, in code-point order.
    int column = 0;
    for (const CharFreqEntry& entry : frequency.m_characters) {
        // Characters up to the blank carry column 0, the same number as the first character that
        // does have a column, so nColumn alone does not tell them apart. The macro evaluates its
        // arguments once, so column goes up by one per character.
        EXPECT_EQ(entry.nColumn, entry.nCode > 32 ? column++ : 0) << entry.nCode;
    }
    EXPECT_EQ(frequency.ColumnCount(), column);
    // CountColumns works from the text it is given and must arrive at the same number as the
    // finished run.
    EXPECT_EQ(frequency.CountColumns(GetParam().bytes, TextEncoding::kUtf8), column);
}

// Under `--encoding bytes`, and when one byte of the file is not UTF-8, every command gives what
// it gives on bytes: the same as the byte reference of each command on the same bytes.
TEST_P(Utf8ModeTest, BytesModeKeepsEveryByte) {
    // The added E9 announces a three-byte character that never follows, so the second text is not
    // UTF-8. That one runs under kAuto, which must then choose bytes by itself; the first is valid
    // UTF-8 and needs kBytes to be read that way.
    for (const std::string& bytes : {GetParam().bytes, GetParam().bytes + "\xE9"}) {
        const bool forced = bytes == GetParam().bytes;
        const EncodingChoice choice = forced ? EncodingChoice::kBytes : EncodingChoice::kAuto;
        const std::string input = Input(bytes);

        std::string folded = bytes;
        long changed = 0;
        for (char& byte : folded) {
            // A plain char can be signed, in which case bytes from 80 up would give a negative
            // index.
            const unsigned char b = static_cast<unsigned char>(byte);
            // Each byte is looked up on its own, so the two bytes of "é" count as two separate
            // letters here.
            if (kFoldMap[b] != b) ++changed;
            byte = static_cast<char>(kFoldMap[b]);
        }
        RecordingOperations rec;
        DiacriticsFolder folder(rec.ops);
        ASSERT_FALSE(folder.RunDiacritics(input, m_dir.File("uit.txt"), choice).Failed());
        EXPECT_EQ(test::ReadBytes(m_dir.File("uit.txt")), folded) << forced;
        EXPECT_EQ(folder.m_nChanged, changed);

        std::vector<std::string> sorted{"Start lettercobineren"};
        for (const std::string& line : BinaryLines(bytes)) {
            // No BOM is removed on this path: its three bytes are data and are sorted along with
            // the rest of the first line.
            std::string trimmed = line;
            while (!trimmed.empty() && trimmed.back() >= 1 && trimmed.back() <= 32) trimmed.pop_back();
            std::sort(trimmed.begin(), trimmed.end(),
                      [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
            sorted.push_back(trimmed);
        }
        RecordingOperations letters;
        ASSERT_FALSE(SortLettersPerLine(input, letters.ops, choice).Failed());
        EXPECT_EQ(letters.report.lines, sorted) << forced;

        RecordingOperations freq;
        CharFrequency frequency(freq.ops);
        ASSERT_FALSE(frequency.RunCharFrequency(input, choice).Failed());
        EXPECT_EQ(frequency.m_textMode, TextEncoding::kBytes);
        // The total is the size of the file in bytes, BOM and line ends included.
        EXPECT_EQ(freq.report.lines.back(), Format("All: %8ld %5.1f", static_cast<long>(bytes.size()), 100.0));
    }
}

// Under `--encoding utf-8` a file that is not UTF-8 is refused by every command, nothing written.
TEST_P(Utf8ModeTest, Utf8ChoiceRefusesAFileThatIsNotUtf8) {
    // C3 is the first byte of a two-byte character whose second byte is absent, which makes the
    // end of the file invalid.
    const std::string input = Input(GetParam().bytes + "\xC3");
    const std::string refusal = "Bestand " + input + " is geen geldige UTF-8";
    std::vector<CommandResult> results;
    RecordingOperations rec;
    rec.report.lines = {"vorige"};
    DiacriticsFolder folder(rec.ops);
    results.push_back(folder.RunDiacritics(input, m_dir.File("uit.txt"), EncodingChoice::kUtf8));
    EXPECT_FALSE(test::Exists(m_dir.File("uit.txt")));
    // Filled again after the folding, so the check below speaks for the four commands that follow:
    // none of them may touch the report.
    rec.report.lines = {"vorige"};
    results.push_back(SortLettersPerLine(input, rec.ops, EncodingChoice::kUtf8));
    results.push_back(FindAnagrams(input, rec.ops, EncodingChoice::kUtf8));
    LengthSplitter splitter(rec.ops);
    results.push_back(splitter.RunSplit(input, 3, EncodingChoice::kUtf8));
    EXPECT_FALSE(test::Exists(LengthSplitter::OutputName(input, 0)));
    CharFrequency frequency(rec.ops);
    results.push_back(frequency.RunCharFrequency(input, EncodingChoice::kUtf8));
    EXPECT_EQ(rec.report.lines, std::vector<std::string>{"vorige"});
    for (const CommandResult& result : results) {
        EXPECT_TRUE(result.Failed());
        // The refusal must arrive as a warning with this exact text, the same for all five
        // commands.
        ASSERT_TRUE(result.warning);
        EXPECT_EQ(result.warning->text, refusal);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, Utf8ModeTest, ::testing::ValuesIn(kUtf8Files),
                         [](const auto& row) { return std::string(row.param.name); });

// The split and the folding settle the mode while they read: a file whose byte that is not UTF-8
// comes blocks after its first multibyte characters is read again as bytes, one whose first such
// byte comes before any multibyte character goes on as bytes, and a UTF-8 file goes by characters
// to its end. Every output and the report are those of the file read as a whole in its mode.
TEST(Utf8SettlingTest, SplitAndFoldSettleTheModeWhileReading) {
    const std::string ascii = [] {
        std::string lines;
        // Gives at least 600 KiB of lines of 1 to 7 letters, so that what stands before and after
        // this text falls in different read blocks.
        for (int i = 0; lines.size() < size_t{600} * 1024; ++i) {
            lines += std::string(static_cast<size_t>(1 + i % 7), static_cast<char>('a' + i % 26)) + "\n";
        }
        return lines;
    }();
    struct Row {
        const char* name;
        std::string bytes;
        EncodingChoice sameAs;  // the mode whose outputs it must give
    };
    // The row that is cut off ends in E2 82, two of the three bytes of "€", so it shows itself to
    // be invalid only at the end of the file, when the rest has been read as UTF-8.
    for (const Row& row : {
             Row{"not utf-8 far after utf-8", "\xC3\xA9\xC3\xA9n\n" + ascii + "caf\xE9\n", EncodingChoice::kBytes},
             Row{"not utf-8 after ascii", ascii + "caf\xE9\n\xC3\xA9\xC3\xA9n\n", EncodingChoice::kBytes},
             Row{"cut off at the end", "\xC3\xA9\xC3\xA9n\n" + ascii + "\xE2\x82", EncodingChoice::kBytes},
             Row{"utf-8 after ascii", ascii + "\xC3\xA9\xC3\xA9n\n\xE2\x82\xAC\n", EncodingChoice::kUtf8},
         }) {
        test::TempDir dir;
        std::map<EncodingChoice, std::vector<std::string>> outputs;
        for (const EncodingChoice choice : {EncodingChoice::kAuto, row.sameAs}) {
            // The two runs need different input names, because the output names derive from them
            // and one run would overwrite the files of the other.
            const std::string input = dir.File(choice == EncodingChoice::kAuto ? "auto.txt" : "same.txt");
            test::WriteBytes(input, row.bytes);
            std::vector<std::string>& seen = outputs[choice];
            RecordingOperations split;
            LengthSplitter splitter(split.ops);
            ASSERT_FALSE(splitter.RunSplit(input, 4, choice).Failed()) << row.name;
            RecordingOperations fold;
            DiacriticsFolder folder(fold.ops);
            ASSERT_FALSE(folder.RunDiacritics(input, input + ".fold", choice).Failed()) << row.name;
            for (const RecordingOperations* rec : {&split, &fold}) {
                // Cuts each report line before the input path, which differs between the runs. A
                // line without the path stays whole, as find then returns npos.
                for (const std::string& line : rec->report.lines) seen.push_back(line.substr(0, line.find(input)));
            }
            seen.push_back(test::ReadBytes(input + ".fold"));
            for (int length = 0; length <= 4; ++length) {
                const std::string name = LengthSplitter::OutputName(input, length);
                // The word "none" keeps a file that was not made apart from one that is empty.
                seen.push_back(test::Exists(name) ? test::ReadBytes(name) : "none");
            }
        }
        EXPECT_EQ(outputs[EncodingChoice::kAuto], outputs[row.sameAs]) << row.name;
        // Reading a file again as bytes must not leave the temporary files of the first attempt
        // behind.
        EXPECT_EQ(dir.TemporaryFiles(), 0) << row.name;
    }
}

// A long line of two-byte characters: in UTF-8 mode every piece of the preview ends between
// characters, and the pieces together are the line; read as bytes, the first piece cuts one.
TEST(Utf8PreviewTest, NeverCutsACharacter) {
    test::TempDir dir;
    const std::string path = dir.File("lang.txt");
    std::u32string line;
    // Three characters take 4 + 2 + 2 = 8 bytes, and 299 is no multiple of 8: after 37 such
    // groups, 296 bytes, the next four-byte character no longer fits, so the piece has to end
    // early.
    for (int i = 0; i < 400; ++i) line += i % 3 == 0 ? U'\U0001F600' : U'\u00E9';
    test::WriteBytes(path, Encoded(line) + "\nkort\n");
    std::vector<std::string> entries;
    ASSERT_FALSE(FilePreview(path, entries).Failed());
    std::string joined;
    // Entry 0 is the file name. The loop stops as soon as the pieces have the length of the line,
    // which leaves piece at the entry of the next line.
    size_t piece = 1;
    for (; piece < entries.size() && joined.size() < Encoded(line).size(); ++piece) {
        EXPECT_TRUE(test::DecodeReference(entries[piece]).has_value()) << piece;
        EXPECT_LE(entries[piece].size(), kPreviewPieceBytes);
        joined += entries[piece];
    }
    EXPECT_EQ(joined, Encoded(line));
    EXPECT_EQ(entries[piece], "kort");
    // The same vector is used again, so the call must replace its contents: with the new entries
    // added at the end, entry 1 would still be the shorter piece from before.
    ASSERT_FALSE(FilePreview(path, entries, EncodingChoice::kBytes).Failed());
    EXPECT_EQ(entries[1].size(), kPreviewPieceBytes);
}

}  // namespace
}  // namespace ft
