#include "texttools/anagrams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "support/commandreport.h"
#include "texttools/anagramgroups.h"

namespace ft {
namespace {

using namespace std::string_literals;

struct AnagramCase {
    std::string name;
    std::string bytes;
    std::vector<std::string> report;
};

void PrintTo(const AnagramCase& c, std::ostream* out) { *out << c.name; }

class FindAnagramsTest : public ::testing::TestWithParam<AnagramCase> {};

TEST_P(FindAnagramsTest, ListsOneSortedEntryPerGroup) {
    EXPECT_EQ(test::ReportOf(FindAnagrams, GetParam().bytes), GetParam().report);
}

std::string Times(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

const std::string kLong = [] {
    std::string line;
    for (int i = 0; i < 3000; ++i) line.push_back(static_cast<char>('a' + i * 7 % 26));
    return line;
}();
const std::string kLongReversed(kLong.rbegin(), kLong.rend());

INSTANTIATE_TEST_SUITE_P(
    Cases, FindAnagramsTest,
    ::testing::Values(
        AnagramCase{"Example", "regen\nneger\nabc\nx\ngenre\ncab\n", {" 2: abc cab ", " 3: genre neger regen "}},
        AnagramCase{"EqualLinesFormAGroup", "regen\nregen\n", {" 2: regen regen "}},
        AnagramCase{"TrailingBlanksTabsAndLineEndsDoNotCount", "regen  \t\r\nregen", {" 2: regen regen "}},
        AnagramCase{"CaseCounts", "Regen\nneger\n", {}},
        AnagramCase{"ShortLinesTakeNoPart", "a\na\n\n \nab\nba\n", {" 2: ab ba "}}, AnagramCase{"EmptyFile", "", {}},
        AnagramCase{"NoAnagrams", "een\ntwee\ndrie\n", {}},
        // Equal sizes in the order of their first lines; a size of 100 sorts before 10.
        AnagramCase{"EntryOrder",
                    "zy\nyz\nba\nab\n" + Times(10, "regen\n") + Times(100, "tac\n") + "opq\nqpo\npoq\n",
                    {" 2: ab ba ", " 2: yz zy ", " 3: opq poq qpo ", "100: " + Times(100, "tac "),
                     "10: " + Times(10, "regen ")}},
        // Lines with blanks group on all their bytes, blanks included, and are listed as themselves.
        AnagramCase{"LinesWithBlanks", "de kat\ntaked\nkat de\nde  kat\nab c\n", {" 2: de kat kat de "}},
        AnagramCase{"HighBytesAndZeroBytes",
                    "caf\xE9\nf\xE9"
                    "ac\na\0b\nb\0a\n"s,
                    {" 2: a\0b b\0a "s,
                     " 2: caf\xE9 f\xE9"
                     "ac "}},
        AnagramCase{"LongLinesStayWhole",
                    kLong + "\n" + kLongReversed + "\n",
                    {" 2: " + std::min(kLong, kLongReversed) + " " + std::max(kLong, kLongReversed) + " "}}),
    [](const auto& row) { return row.param.name; });

// The plain way, written apart from the finder: each line trimmed of its trailing bytes 1..32,
// keyed by its bytes in ascending order; the keyed lines sorted; each run of two or more equal
// keys one entry of its size and its lines; the entries sorted.
std::vector<std::string> PlainAnagramReport(const std::string& bytes) {
    const auto below = [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); };
    std::vector<std::pair<std::string, std::string>> keyed;  // the sorted bytes, the line
    for (size_t start = 0; start < bytes.size();) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        while (!line.empty() && line.back() >= '\x01' && line.back() <= ' ') line.pop_back();
        if (line.size() < 2) continue;
        std::string key = line;
        std::sort(key.begin(), key.end(), below);
        keyed.emplace_back(key, line);
    }
    std::sort(keyed.begin(), keyed.end());
    std::vector<std::string> entries;
    for (size_t first = 0, i = 1; i <= keyed.size(); ++i) {
        if (i < keyed.size() && keyed[i].first == keyed[first].first) continue;
        if (i - first >= 2) {
            const std::string size = std::to_string(i - first);
            std::string entry = (size.size() < 2 ? " " : "") + size + ": ";
            for (size_t k = first; k < i; ++k) entry += keyed[k].second + " ";
            entries.push_back(entry);
        }
        first = i;
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Lines of two to seven bytes over a small alphabet (so groups are many, of every size, with
// blanks, zero bytes and high bytes inside), with hostile shapes mixed in.
std::string RandomWordList(std::mt19937& random, int lines) {
    static const std::string kAlphabet = "aben A\xE9\0\t"s;
    std::string bytes;
    for (int i = 0; i < lines; ++i) {
        const int shape = static_cast<int>(random() % 10);
        if (shape == 0 && !bytes.empty()) {
            bytes += "regen\n";  // one line repeated
            continue;
        }
        const size_t size = random() % 7 + (shape == 1 ? 0 : 1);
        for (size_t k = 0; k < size; ++k) bytes.push_back(kAlphabet[random() % kAlphabet.size()]);
        if (shape == 2) bytes += "    \t\r";
        bytes.push_back('\n');
    }
    if (random() % 2 == 0 && !bytes.empty()) bytes.pop_back();  // no final newline
    return bytes;
}

TEST(AnagramGroupEntriesTest, MatchesThePlainWayWhateverTheWeights) {
    LetterWeights none{};    // every line of a file in one run
    LetterWeights coarse{};  // many runs that mix different keys
    for (size_t b = 0; b < coarse.size(); ++b) coarse[b] = b % 3;
    std::mt19937 random(20261215);
    for (int lines : {0, 1, 2, 50, 3000}) {
        const std::string bytes = RandomWordList(random, lines);
        const std::vector<std::string> expected = PlainAnagramReport(bytes);
        for (const LetterWeights* weights :
             std::vector<const LetterWeights*>{&DefaultLetterWeights(), &none, &coarse}) {
            std::vector<std::string> entries = AnagramGroupEntries(bytes, *weights);
            std::sort(entries.begin(), entries.end());
            EXPECT_EQ(entries, expected) << lines << " lines";
        }
        EXPECT_EQ(test::ReportOf(FindAnagrams, bytes), expected);
    }
}

}  // namespace
}  // namespace ft
