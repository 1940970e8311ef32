/*
 * Drives LengthSplitter over files in a temporary directory and checks the files it writes and the
 * report it gives. A line goes to the output file of its length, and a line longer than the
 * maximum goes to the file of the maximum. The report opens with "Splitsen" and the input name,
 * gives one count per length that occurs, and closes with "Klaar". Lengths are handled in passes
 * of ten, in the order in which they first occur, and sorted within a pass, so the order of the
 * counts depends on the input. The later tests cover output names, files that already exist,
 * failures on either side and a large input.
 */
#include "texttools/split.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "framework/format.h"
#include "framework/recording.h"
#include "support/childprocess.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using namespace std::string_literals;

// Pads the length to two places and the count to six, so the expected text must match the blanks
// too: CountLine(3, 2) has two blanks before the 3 and six before the 2.
std::string CountLine(int length, long count) { return Format("Aantal records lengte %2d: %6ld", length, count); }

struct SplitCase {
    std::string name;
    std::string input;
    int maxLength;
    std::map<int, std::string> files;  // length -> the bytes of its file
    std::vector<std::string> counts;   // the report between "Splitsen " and "Klaar"
};

void PrintTo(const SplitCase& c, std::ostream* out) { *out << c.name; }

class LengthSplitTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(LengthSplitTest, WritesOneFilePerLengthAndReportsThePasses) {
    const SplitCase& c = GetParam();
    test::TempDir dir;
    const std::string in = dir.File("woorden.txt");
    test::WriteBytes(in, c.input);
    RecordingOperations rec;
    LengthSplitter splitter(rec.ops);

    const CommandResult result = splitter.RunSplit(in, c.maxLength);
    EXPECT_FALSE(result.Failed());
    std::vector<std::string> expected{"Splitsen " + in};
    expected.insert(expected.end(), c.counts.begin(), c.counts.end());
    expected.push_back("Klaar");
    EXPECT_EQ(rec.report.lines, expected);
    // Looks at every possible length, not just those in c.files, so that a file for a length that
    // does not occur, or one above maxLength, fails the test as well.
    for (int length = 0; length <= kSplitMaxLength; ++length) {
        const std::string out = dir.File(Format("woorden%02d.doc", length));
        const auto file = c.files.find(length);
        if (file == c.files.end()) {
            EXPECT_FALSE(test::Exists(out)) << out;
        } else {
            EXPECT_EQ(test::ReadBytes(out), file->second) << out;
        }
    }
    // Stops here when nothing was recorded, since front() and back() of an empty vector are
    // undefined. Even an empty input must run from 0 to 100.
    ASSERT_FALSE(rec.progress.positions.empty());
    EXPECT_EQ(rec.progress.positions.front(), 0);
    EXPECT_EQ(rec.progress.positions.back(), 100);
    EXPECT_TRUE(std::is_sorted(rec.progress.positions.begin(), rec.progress.positions.end()));
}

// Ten lines of lengths 1, 3, ... 19 (each once), then an empty line and lines of lengths
// 21, 23, ..., so that the first ten lengths fill the first pass.
std::string OddLengths(int from, int count) {
    // Line i has from + 2 * i bytes, so OddLengths(21, 14) gives the lengths 21 to 47.
    std::string text;
    for (int i = 0; i < count; ++i) text += std::string(static_cast<size_t>(from + 2 * i), 'x') + "\n";
    return text;
}

// There are 25 different lengths, which makes three passes: 1 to 19, then 0 with 21 to 37, then 39
// to 47. The empty line first occurs after the ten lengths of the first pass, so its count comes
// eleventh in the report and not first. Its second occurrence, at the very end, belongs to the
// same count of 2.
SplitCase PassOrder() {
    SplitCase c{"CountsComePassByPass", OddLengths(1, 10) + "\n" + OddLengths(21, 14) + "\n", 99, {}, {}};
    for (int i = 0; i < 10; ++i) c.counts.push_back(CountLine(1 + 2 * i, 1));
    c.counts.push_back(CountLine(0, 2));
    for (int i = 0; i < 9; ++i) c.counts.push_back(CountLine(21 + 2 * i, 1));
    for (int i = 9; i < 14; ++i) c.counts.push_back(CountLine(21 + 2 * i, 1));
    for (int i = 0; i < 10; ++i) c.files[1 + 2 * i] = std::string(static_cast<size_t>(1 + 2 * i), 'x') + "\n";
    for (int i = 0; i < 14; ++i) c.files[21 + 2 * i] = std::string(static_cast<size_t>(21 + 2 * i), 'x') + "\n";
    c.files[0] = "\n\n";
    return c;
}

// Ten lengths fill one pass and leave nothing for a second, the boundary case of the grouping. The
// longest line equals the maximum of 19, so std::min changes nothing here.
SplitCase ExactlyTenLengths() {
    SplitCase c{"ExactlyTenLengths", OddLengths(1, 10), 19, {}, {}};
    for (int i = 0; i < 10; ++i) {
        c.counts.push_back(CountLine(1 + 2 * i, 1));
        c.files[std::min(1 + 2 * i, 19)] = std::string(static_cast<size_t>(1 + 2 * i), 'x') + "\n";
    }
    return c;
}

const std::string k5000 = std::string(5000, 'w');

// With maximum 2, "abc" and "abcdef" join "ab" in file 2, in input order, and count as 3. The
// first line end settles what a newline is: after a first LF, "cd" with CR LF still measures 2 and
// is written with a bare LF. A CR inside a line is an ordinary byte, so "a\rb" measures 3. A last
// line without a newline is written without one. The s suffix keeps the zero bytes, at which a
// plain literal would end.
INSTANTIATE_TEST_SUITE_P(
    Cases, LengthSplitTest,
    ::testing::Values(
        SplitCase{"ByLength",
                  "abc\nde\nfgh\n\n",
                  19,
                  {{0, "\n"}, {2, "de\n"}, {3, "abc\nfgh\n"}},
                  {CountLine(0, 1), CountLine(2, 1), CountLine(3, 2)}},
        SplitCase{"EmptyFile", "", 19, {}, {}},
        SplitCase{"MaximumTwoTakesLongerLines",
                  "\nabc\na\nab\nabcdef\n",
                  2,
                  {{0, "\n"}, {1, "a\n"}, {2, "abc\nab\nabcdef\n"}},
                  {CountLine(0, 1), CountLine(1, 1), CountLine(2, 3)}},
        PassOrder(), ExactlyTenLengths(),
        SplitCase{"LastLineWithoutNewlineMeasuredWhole", "ab\ncd", 19, {{2, "ab\ncd"}}, {CountLine(2, 2)}},
        SplitCase{"CrLfIsTheNewline",
                  "ab\r\ncde\r\nfg\r\n",
                  19,
                  {{2, "ab\r\nfg\r\n"}, {3, "cde\r\n"}},
                  {CountLine(2, 2), CountLine(3, 1)}},
        SplitCase{"FirstLineEndDecides", "ab\ncd\r\n", 19, {{2, "ab\ncd\n"}}, {CountLine(2, 2)}},
        SplitCase{"LoneCrCounts", "a\rb\n", 19, {{3, "a\rb\n"}}, {CountLine(3, 1)}},
        SplitCase{
            "ZeroByteIsData", "a\0b\n\0\n"s, 19, {{1, "\0\n"s}, {3, "a\0b\n"s}}, {CountLine(1, 1), CountLine(3, 1)}},
        SplitCase{"LongLineIsOneRecord",
                  k5000 + "\nab\n",
                  99,
                  {{2, "ab\n"}, {99, k5000 + "\n"}},
                  {CountLine(2, 1), CountLine(99, 1)}}));

// The extension starts at the last dot of the file name proper: a dot in a directory name such as
// "map.d" does not count, and "woorden." loses just its dot. The length is always written with at
// least two digits, so 0 gives "a00.doc".
TEST(LengthSplitNamesTest, ReplacesTheLastExtension) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/woorden.txt", "/data/woorden05.doc"},
        {"woorden", "woorden05.doc"},
        {"my.words.txt", "my.words05.doc"},
        {"map.d/woorden", "map.d/woorden05.doc"},
        {"woorden.", "woorden05.doc"},
        // A leading dot hides the file and starts no extension.
        {"map/.verborgen", "map/.verborgen05.doc"},
        {".woorden", ".woorden05.doc"},
        {".woorden.txt", ".woorden05.doc"},
        {"map.d/.woorden", "map.d/.woorden05.doc"},
    };
    for (const auto& [input, output] : cases) EXPECT_EQ(LengthSplitter::OutputName(input, 5), output) << input;
    EXPECT_EQ(LengthSplitter::OutputName("a.txt", 19), "a19.doc");
    EXPECT_EQ(LengthSplitter::OutputName("a.txt", 0), "a00.doc");
}

// The input has lines of length 2 alone. The old file for 7 stays although 7 lies below the
// maximum, so after a run the directory can hold outputs of an earlier one.
TEST(LengthSplitFilesTest, ReplacesFilesOfLengthsThatOccurAndKeepsTheOthers) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    test::WriteBytes(dir.File("w02.doc"), "oud\n");
    test::WriteBytes(dir.File("w07.doc"), "oud\n");
    test::WriteBytes(in, "ab\n");
    RecordingOperations rec;
    LengthSplitter splitter(rec.ops);
    ASSERT_FALSE(splitter.RunSplit(in, 19).Failed());
    EXPECT_EQ(test::ReadBytes(dir.File("w02.doc")), "ab\n");
    EXPECT_EQ(test::ReadBytes(dir.File("w07.doc")), "oud\n");
}

TEST(LengthSplitFilesTest, UnreadableInputLeavesTheReport) {
    test::TempDir dir;
    // A missing file, a directory and an empty name must all fail in the same way, each with a
    // fresh recorder.
    for (const std::string& input : {dir.File("weg.txt"), dir.Path(), std::string()}) {
        RecordingOperations rec;
        rec.report.lines = {"vorige"};
        LengthSplitter splitter(rec.ops);
        const CommandResult result = splitter.RunSplit(input, 19);
        EXPECT_TRUE(result.Failed());
        ASSERT_TRUE(result.fileProblem.has_value());
        EXPECT_EQ(result.fileProblem->name, input);
        EXPECT_NE(result.fileProblem->error, 0);
        // An input that cannot be read comes back as a file problem with its name and error
        // number, not as a warning text.
        EXPECT_FALSE(result.warning.has_value());
        EXPECT_EQ(rec.report.lines, std::vector<std::string>{"vorige"});
        // No progress may be shown either: the failure has to come before the first position.
        EXPECT_TRUE(rec.progress.positions.empty());
    }
}

// A file that cannot be created is reported in its count's place and its lines are left
// out; the other lengths are written.
TEST(LengthSplitFilesTest, FileThatCannotBeCreatedIsReported) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    const std::string blocked = dir.File("w03.doc");
    // A directory in the place of the output stops the writing even for root, whom permission bits
    // would not hold back.
    ASSERT_EQ(::mkdir(blocked.c_str(), 0755), 0);
    test::WriteBytes(in, "abc\nde\nfgh\n");
    RecordingOperations rec;
    LengthSplitter splitter(rec.ops);
    const CommandResult result = splitter.RunSplit(in, 19);
    EXPECT_TRUE(result.Failed());
    ASSERT_TRUE(result.fileProblem.has_value());
    EXPECT_EQ(result.fileProblem->name, blocked);
    // The role tells the caller that the problem lies with an output, since the result has one
    // fileProblem for both sides.
    EXPECT_EQ(result.fileProblem->role, FileRole::kOutput);
    EXPECT_FALSE(result.warning.has_value());
    // Lengths 3 and 2 fall in one pass, so 2 comes first although "abc" is read first. The message
    // stands where the count of length 3 would be.
    EXPECT_EQ(rec.report.lines, (std::vector<std::string>{"Splitsen " + in, CountLine(2, 1),
                                                          "Bestand " + blocked + " niet te schrijven", "Klaar"}));
    EXPECT_EQ(test::ReadBytes(dir.File("w02.doc")), "de\n");
}

// An output name that leads to the input (a link, relative or absolute, or a second name of
// the same file) is refused as the folding refuses it: writing it would replace the input with
// the lines of one length. The other lengths are written, and the command fails at the end.
TEST(LengthSplitFilesTest, OutputThatIsTheInputIsRefused) {
    const std::string text = "abc\nde\nfgh\n";
    const struct {
        const char* name;
        bool hard;
        bool relative;
    } cases[] = {{"SymbolicLink", false, false}, {"RelativeLink", false, true}, {"HardLink", true, false}};
    for (const auto& c : cases) {
        test::TempDir dir;
        const std::string in = dir.File("w.txt");
        const std::string trap = dir.File("w03.doc");
        test::WriteBytes(in, text);
        if (c.hard) {
            ASSERT_EQ(::link(in.c_str(), trap.c_str()), 0);
        } else {
            // A relative target is resolved from the directory of the link itself, so "w.txt"
            // reaches the input whatever the working directory is.
            ASSERT_EQ(::symlink(c.relative ? "w.txt" : in.c_str(), trap.c_str()), 0);
        }
        RecordingOperations rec;
        LengthSplitter splitter(rec.ops);
        const CommandResult result = splitter.RunSplit(in, 19);
        EXPECT_TRUE(result.Failed()) << c.name;
        // Unlike the blocked output above, this refusal comes as a warning, with the output name
        // as its text.
        ASSERT_TRUE(result.warning.has_value()) << c.name;
        EXPECT_EQ(result.warning->caption, "Fout bij openen uitvoerbestand") << c.name;
        EXPECT_EQ(result.warning->text, trap) << c.name;
        EXPECT_EQ(rec.report.lines, (std::vector<std::string>{"Splitsen " + in, CountLine(2, 1),
                                                              "Bestand " + trap + " niet te schrijven", "Klaar"}))
            << c.name;
        // Had w03.doc been written through the link, the input would now hold "abc" and "fgh"
        // without "de".
        EXPECT_EQ(test::ReadBytes(in), text) << c.name;
        EXPECT_EQ(test::ReadBytes(dir.File("w02.doc")), "de\n") << c.name;
        EXPECT_EQ(dir.TemporaryFiles(), 0) << c.name;
    }
}

// A full disk part-way: the file that did not fit keeps its earlier version, the others are written.
TEST(LengthSplitFilesTest, FullDiskKeepsTheEarlierFile) {
    test::TempDir dir;
    const std::string in = dir.File("w.txt");
    std::string text = "kort\n";
    // Each line has 11 characters and a newline, so file 11 would need 30000 * 12 = 360000 bytes,
    // well over the limit of 200000, while file 4 needs 5. The input itself is larger than the
    // limit too and is therefore written before the limit applies.
    for (int i = 0; i < 30000; ++i) text += "lange regel\n";
    test::WriteBytes(in, text);
    test::WriteBytes(dir.File("w11.doc"), "vorige\n");
    const std::string failed = "Bestand " + dir.File("w11.doc") + " niet te schrijven";
    // The report can be compared just inside the lambda, so its outcome travels as the exit
    // status; the files are checked afterwards from outside.
    const test::ChildEnd end = test::RunWithFileSizeLimit(200000, [&] {
        RecordingOperations rec;
        LengthSplitter splitter(rec.ops);
        const CommandResult result = splitter.RunSplit(in, 19);
        const std::vector<std::string> expected{"Splitsen " + in, CountLine(4, 1), failed, "Klaar"};
        return result.Failed() && rec.report.lines == expected ? 0 : 1;
    });
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(test::ReadBytes(dir.File("w11.doc")), "vorige\n");
    EXPECT_EQ(test::ReadBytes(dir.File("w04.doc")), "kort\n");
}

// Many lines over many read blocks, every length up to past the maximum, both line ends.
TEST(LengthSplitFilesTest, MatchesAPlainSplitOnLargeInput) {
    for (const std::string lineEnd : {"\n", "\r\n"}) {
        test::TempDir dir;
        const std::string in = dir.File("groot.txt");
        std::string input;
        std::map<int, std::string> expected;
        std::vector<int> firstSeen;
        std::uint32_t state = 99;
        for (int i = 0; i < 50000; ++i) {
            // A fixed start value gives the same lines on every run. The upper bits are used
            // because the low bits of such a generator repeat after short periods.
            state = state * 1103515245u + 12345u;
            const int length = static_cast<int>((state >> 16) % 60);
            const std::string line =
                std::string(static_cast<size_t>(length), static_cast<char>('a' + i % 26)) + lineEnd;
            input += line;
            // Lengths run from 0 to 59, and 40 to 59 share the file of the maximum, so at most 41
            // files arise.
            const int file = std::min(length, 40);
            // Keeps the order in which the files first occur, from which the passes are worked out
            // below.
            if (expected.find(file) == expected.end()) firstSeen.push_back(file);
            expected[file] += line;
        }
        test::WriteBytes(in, input);
        RecordingOperations rec;
        LengthSplitter splitter(rec.ops);
        ASSERT_FALSE(splitter.RunSplit(in, 40).Failed());
        for (const auto& [length, bytes] : expected) {
            // Comparing inside EXPECT_TRUE makes a failure print the length and not the contents
            // of two large files.
            EXPECT_TRUE(test::ReadBytes(dir.File(Format("groot%02d.doc", length))) == bytes) << length;
        }
        // The two extra lines are "Splitsen" and "Klaar". The check must stop the test on failure,
        // because the loop below indexes the report.
        ASSERT_EQ(rec.report.lines.size(), expected.size() + 2);
        for (size_t pass = 0; pass < firstSeen.size(); pass += 10) {
            std::vector<int> group(firstSeen.begin() + static_cast<long>(pass),
                                   firstSeen.begin() + static_cast<long>(std::min(firstSeen.size(), pass + 10)));
            std::sort(group.begin(), group.end());
            for (size_t k = 0; k < group.size(); ++k) {
                // Every line holds exactly one LF with either line end, so counting LFs counts
                // lines.
                const long count =
                    static_cast<long>(std::count(expected[group[k]].begin(), expected[group[k]].end(), '\n'));
                EXPECT_EQ(rec.report.lines[1 + pass + k], CountLine(group[k], count));
            }
        }
    }
}

}  // namespace
}  // namespace ft
