#include "sortmerge/merge.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "framework/recording.h"
#include "support/childprocess.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using namespace std::string_literals;

// One merge in a fresh folder: A and B written from bytes, C named c.txt beside them.
struct MergeRun {
    test::TempDir dir;
    RecordingOperations rec;
    MergeOptions options;
    CommandResult result;
    std::unique_ptr<FileMerger> merger;

    MergeRun(std::string_view a, std::string_view b, int code, std::string keys = "", int order = kAscending) {
        options.m_strFileA = dir.File("a.txt");
        options.m_strFileB = dir.File("b.txt");
        options.m_strFileC = dir.File("c.txt");
        options.m_strKeyPositions = std::move(keys);
        options.m_nMergeCode = code;
        options.m_nSortOrder = order;
        test::WriteBytes(options.m_strFileA, a);
        test::WriteBytes(options.m_strFileB, b);
    }

    const FileMerger& Run() {
        merger = std::make_unique<FileMerger>(rec.ops, options);
        result = merger->RunMerge();
        return *merger;
    }

    std::string C() const { return test::ReadBytes(options.m_strFileC); }
};

struct CodeCase {
    std::string name;
    std::string keys;
    int order;
    int code;
    std::string a;
    std::string b;
    std::string c;
};

void PrintTo(const CodeCase& c, std::ostream* out) { *out << c.name; }

class MergeCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(MergeCodeTest, WritesByCodeAndCountsAddUp) {
    const CodeCase& c = GetParam();
    MergeRun run(c.a, c.b, c.code, c.keys, c.order);
    const FileMerger& m = run.Run();
    ASSERT_EQ(run.result.status, kMergeDone);
    EXPECT_FALSE(run.result.Failed());
    EXPECT_FALSE(run.result.warning);
    EXPECT_EQ(run.C(), c.c);
    EXPECT_EQ(run.rec.progress.positions, (std::vector<int>{0, 100}));

    // Every record read is consumed alone or as half of an equal pair.
    EXPECT_EQ(m.m_nReadA, m.m_nTakenA + m.m_nEqualPairs);
    EXPECT_EQ(m.m_nReadB, m.m_nTakenB + m.m_nEqualPairs);
    const std::int64_t written[] = {0,
                                    m.m_nTakenA,
                                    m.m_nTakenA + m.m_nTakenB,
                                    m.m_nEqualPairs,
                                    m.m_nTakenA + m.m_nTakenB + m.m_nEqualPairs,
                                    m.m_nReadA + m.m_nReadB};
    EXPECT_EQ(m.m_nWrittenC, written[c.code]);
    ASSERT_EQ(run.rec.report.lines.size(), 6u);
    EXPECT_EQ(run.rec.report.lines[2], "Aantal records C: " + std::to_string(m.m_nWrittenC));
}

const std::string kA = "a\nb\nb\nd\nf\n";
const std::string kB = "b\nc\nd\nd\ng\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeCodeTest,
    ::testing::Values(
        // b and d pair once each; the second b of A and the second d of B are taken alone.
        CodeCase{"OnlyInA", "", kAscending, 1, kA, kB, "a\nb\nf\n"},
        CodeCase{"InOneOnly", "", kAscending, 2, kA, kB, "a\nb\nc\nd\nf\ng\n"},
        CodeCase{"InBoth", "", kAscending, 3, kA, kB, "b\nd\n"},
        CodeCase{"UnionOnce", "", kAscending, 4, kA, kB, "a\nb\nb\nc\nd\nd\nf\ng\n"},
        CodeCase{"Everything", "", kAscending, 5, kA, kB, "a\nb\nb\nb\nc\nd\nd\nd\nf\ng\n"},
        // A holds key x twice, B once: the pair takes A's first record.
        CodeCase{"PairTakesFirstOfA_Code1", "1,1", kAscending, 1, "x1\nx2\n", "x9\n", "x2\n"},
        CodeCase{"PairTakesFirstOfA_Code3", "1,1", kAscending, 3, "x1\nx2\n", "x9\n", "x1\n"},
        // Equal on the keys, different elsewhere.
        CodeCase{"EqualKeysCode3WritesA", "1,1", kAscending, 3, "k-A\n", "k-B\n", "k-A\n"},
        CodeCase{"EqualKeysCode4WritesB", "1,1", kAscending, 4, "k-A\n", "k-B\n", "k-B\n"},
        CodeCase{"EqualKeysCode5WritesBothAFirst", "1,1", kAscending, 5, "k-A\n", "k-B\n", "k-A\nk-B\n"},
        // A last line without a newline is a whole record that ends in one: it is written with
        // one, in C's line end, and equals the same line elsewhere.
        CodeCase{"LastLineWithoutNewline", "", kAscending, 5, "a\nc", "b\n", "a\nb\nc\n"},
        CodeCase{"NoNewlineNotGluedToNextRecord", "", kAscending, 5, "a\nb", "c\n", "a\nb\nc\n"},
        CodeCase{"NoNewlineEqualsSameLineWithOne", "", kAscending, 3, "apple\nbanana", "banana\ncherry\n", "banana\n"},
        CodeCase{"NeitherEndsInNewline", "", kAscending, 5, "b", "a", "a\nb\n"},
        CodeCase{"NoNewlineWrittenInCrLf", "", kAscending, 5, "a\r\nc", "b", "a\r\nb\r\nc\r\n"},
        CodeCase{"LastCrWithoutLfIsData", "", kAscending, 5, "a\nb\r", "", "a\nb\r\n"},
        CodeCase{"Descending", "", kDescending, 5, "c\nb\na\n", "d\nb\n", "d\nc\nb\nb\na\n"},
        CodeCase{"BothEmpty", "", kAscending, 5, "", "", ""},
        CodeCase{"AEmptyCode1", "", kAscending, 1, "", "a\nb\n", ""},
        CodeCase{"AEmptyCode2CopiesB", "", kAscending, 2, "", "a\nb\n", "a\nb\n"},
        CodeCase{"AEmptyCode3", "", kAscending, 3, "", "a\nb\n", ""},
        CodeCase{"BEmptyCode4CopiesA", "", kAscending, 4, "a\nb\n", "", "a\nb\n"},
        CodeCase{"ZeroBytesAndLongLinesAreWholeRecords", "", kAscending, 5, "\0a\n"s + std::string(3000, 'y') + "\n",
                 "\0b\n"s, "\0a\n\0b\n"s + std::string(3000, 'y') + "\n"},
        // C's line end is A's first line end, or B's where A has none.
        CodeCase{"CrLfInAWritesCrLf", "", kAscending, 5, "a\r\nc\r\n", "b\nd\n", "a\r\nb\r\nc\r\nd\r\n"},
        CodeCase{"CrLfAndLfAreTheSameRecord", "", kAscending, 3, "a\r\nc\r\n", "a\nc\n", "a\r\nc\r\n"},
        CodeCase{"LfInAWinsOverCrLfInB", "", kAscending, 5, "a\n", "b\r\n", "a\nb\n"},
        CodeCase{"ANoLineEndTakesBs", "", kAscending, 5, "x", "a\r\nb\r\n", "a\r\nb\r\nx\r\n"}),
    [](const auto& row) { return row.param.name; });

TEST(MergeReportTest, ListsSixCountLinesWithDuplicates) {
    MergeRun run(kA, kB, 5);
    run.rec.report.AddString("earlier");
    run.Run();
    EXPECT_EQ(run.rec.report.lines, (std::vector<std::string>{
                                        "Aantal records A: 5, waarvan gelijk: 1",
                                        "Aantal records B: 5, waarvan gelijk: 1",
                                        "Aantal records C: 10",
                                        "     3 uit bestand A",
                                        "     3 uit bestand B",
                                        "     2 gelijken uit bestand A en bestand B",
                                    }));
}

// Under a field that starts after every record, all records are equal; the first record
// still has no predecessor and is not counted as equal.
TEST(MergeReportTest, FirstRecordIsNeverCountedAsEqual) {
    MergeRun run("ab\nab\nzz\n", "q\n", 5, "5,2");
    const FileMerger& m = run.Run();
    ASSERT_EQ(run.result.status, kMergeDone);
    EXPECT_EQ(m.m_nDupA, 2);
    EXPECT_EQ(m.m_nDupB, 0);
}

struct OrderCase {
    std::string name;
    int order;
    std::string a;
    std::string b;
    std::string warning;  // the file's name follows
    bool inA;
};

void PrintTo(const OrderCase& c, std::ostream* out) { *out << c.name; }

class MergeOrderTest : public ::testing::TestWithParam<OrderCase> {};

// The merge stops there and C stays as it was: the records merged before the error are not
// written over a good C.
TEST_P(MergeOrderTest, StopsAtFirstRecordBelowItsPredecessor) {
    const OrderCase& c = GetParam();
    MergeRun run(c.a, c.b, 5, "", c.order);
    test::WriteBytes(run.options.m_strFileC, "old C\n");
    run.rec.report.AddString("earlier");
    run.Run();
    EXPECT_EQ(run.result.status, kMergeAborted);
    EXPECT_TRUE(run.result.Failed());
    const std::string& name = c.inA ? run.options.m_strFileA : run.options.m_strFileB;
    ASSERT_TRUE(run.result.warning);
    EXPECT_EQ(run.result.warning->text, c.warning + name);
    EXPECT_EQ(run.result.warning->caption, "Oei");
    EXPECT_EQ(run.C(), "old C\n");
    EXPECT_EQ(run.dir.TemporaryFiles(), 0);
    EXPECT_EQ(run.rec.report.lines, std::vector<std::string>{"earlier"});
    EXPECT_EQ(run.rec.progress.positions, (std::vector<int>{0, 0}));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeOrderTest,
    ::testing::Values(
        OrderCase{"InA", kAscending, "a\nc\nb\n", "d\n", "Volgordefout record 3\nc\nb\n\n", true},
        OrderCase{"InBWithZeroBytes", kAscending, "z\n", "\0c\n\0b\n"s, "Volgordefout record 2\n\0c\n\0b\n\n"s, false},
        // The first record of each input is accepted whatever the order: z first in B is fine.
        OrderCase{"AscendingInputUnderDescending", kDescending, "a\na\nb\n", "z\n", "Volgordefout record 3\na\nb\n\n",
                  true},
        // The last line is shown with its newline, like every other record.
        OrderCase{"LastLineWithoutNewline", kAscending, "b\na", "", "Volgordefout record 2\nb\na\n\n", true},
        // A record of more than 200 bytes before its newline is shown as its first 200, "..." and
        // its newline; one of exactly 200 is shown whole. A CR LF is one newline, not counted.
        OrderCase{"LongRecordsAreCut", kAscending, std::string(201, 'z') + "\r\n" + std::string(200, 'y') + "\r\n", "",
                  "Volgordefout record 2\n" + std::string(200, 'z') + "...\n" + std::string(200, 'y') + "\n\n", true},
        OrderCase{"HugeRecordIsCut", kAscending, "b\n" + std::string(3 << 20, 'a') + "\n", "",
                  "Volgordefout record 2\nb\n" + std::string(200, 'a') + "...\n\n", true}),
    [](const auto& row) { return row.param.name; });

struct RefusalCase {
    std::string name;
    std::string keys;
    std::string a;  // names relative to the folder; "" for an empty name
    std::string b;
    std::string c;
    std::string warning;  // "%s" stands for the name of the file in `named`
    std::string named;
    int error = 0;  // the system's reason given with the file in `named`, if any
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class MergeRefusalTest : public ::testing::TestWithParam<RefusalCase> {};

// Every refusal shows one box, leaves the report box and an existing C as they were, and ends
// with the bar at 0.
TEST_P(MergeRefusalTest, ShowsOneBoxAndTouchesNothing) {
    const RefusalCase& c = GetParam();
    test::TempDir dir;
    test::WriteBytes(dir.File("a.txt"), "a\n");
    test::WriteBytes(dir.File("b.txt"), "b\n");
    test::WriteBytes(dir.File("c.txt"), "old C\n");
    ASSERT_EQ(::symlink(dir.File("a.txt").c_str(), dir.File("link-to-a").c_str()), 0);
    ::mkdir(dir.File("sub").c_str(), 0700);
    auto path = [&](const std::string& name) { return name.empty() || name[0] == '/' ? name : dir.File(name); };
    MergeOptions options;
    options.m_strFileA = path(c.a);
    options.m_strFileB = path(c.b);
    options.m_strFileC = path(c.c);
    options.m_strKeyPositions = c.keys;
    options.m_nMergeCode = 5;
    RecordingOperations rec;
    rec.report.AddString("earlier");
    FileMerger merger(rec.ops, options);

    const CommandResult result = merger.RunMerge();
    EXPECT_EQ(result.status, kMergeAborted);
    EXPECT_TRUE(result.Failed());
    std::string expected = c.warning;
    if (const size_t at = expected.find("%s"); at != std::string::npos) expected.replace(at, 2, path(c.named));
    ASSERT_TRUE(result.warning);
    EXPECT_EQ(result.warning->text, expected);
    EXPECT_EQ(result.warning->caption, "Oei");
    if (c.error != 0) {
        ASSERT_TRUE(result.fileProblem);
        EXPECT_EQ(result.fileProblem->name, path(c.named));
        EXPECT_EQ(result.fileProblem->error, c.error);
    } else {
        EXPECT_FALSE(result.fileProblem);
    }
    EXPECT_EQ(rec.report.lines, std::vector<std::string>{"earlier"});
    EXPECT_EQ(rec.progress.positions, (std::vector<int>{0, 0}));
    EXPECT_EQ(test::ReadBytes(dir.File("a.txt")), "a\n");
    EXPECT_EQ(test::ReadBytes(dir.File("c.txt")), "old C\n");
    EXPECT_EQ(dir.TemporaryFiles(), 0);
}

const std::string kCIsAB = "Bestand C moet een ander bestand zijn dan A en B";

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeRefusalTest,
    ::testing::Values(
        // The checks come in order: the key text before the names, the names before the files.
        // A key text in error says under the refusal what is wrong with it.
        RefusalCase{"BadKeysFirst", "7", "", "missing", "a.txt",
                    "Sorteersleutel fout\neen veld heeft een vanaf en een aantal: 7 alleen is half", ""},
        RefusalCase{"EmptyName", "", "a.txt", "", "c.txt", "Wel alle bestandsnamen invullen", ""},
        RefusalCase{"EmptyNameBeforeMissingFile", "", "missing", "b.txt", "", "Wel alle bestandsnamen invullen", ""},
        RefusalCase{"CIsA", "", "a.txt", "b.txt", "a.txt", kCIsAB, ""},
        RefusalCase{"CIsBSpelledOtherwise", "", "a.txt", "b.txt", "sub/../b.txt", kCIsAB, ""},
        RefusalCase{"CIsALink", "", "a.txt", "b.txt", "link-to-a", kCIsAB, ""},
        RefusalCase{"CIsAMissingA", "", "missing", "b.txt", "c.txt", "Bestand %s is er niet\n", "missing", ENOENT},
        RefusalCase{"MissingB", "", "a.txt", "missing", "c.txt", "Bestand %s is er niet\n", "missing", ENOENT},
        RefusalCase{"MissingFolderOfB", "", "a.txt", "a.txt/b", "c.txt", "Bestand %s is er niet\n", "a.txt/b", ENOTDIR},
        // "is er niet" only for a file that is not there; one that is there but cannot be
        // read says so. Reading a process's memory at address 0 fails with EIO.
        RefusalCase{"AIsAFolder", "", "sub", "b.txt", "c.txt", "Bestand %s niet te lezen\n", "sub", EISDIR},
        RefusalCase{"ReadOfBFails", "", "a.txt", "/proc/self/mem", "c.txt", "Bestand %s niet te lezen\n",
                    "/proc/self/mem", EIO},
        RefusalCase{"CInMissingFolder", "", "a.txt", "b.txt", "no/c.txt", "Bestand %s niet te schrijven\n", "no/c.txt",
                    ENOENT},
        RefusalCase{"CIsAFolder", "", "a.txt", "b.txt", "sub", "Bestand %s niet te schrijven\n", "sub", EISDIR}),
    [](const auto& row) { return row.param.name; });

// A merge that stops part-way creates no C where there was none, and leaves no temporary file:
// an order error after thousands of records were merged, and an input that cannot be read.
TEST(MergeStoppedTest, CreatesNoC) {
    std::string many;
    for (int i = 0; i < 5000; ++i) many += "regel " + std::to_string(100000 + i) + "\n";
    struct Case {
        std::string name;
        std::string a;
        std::string b;  // a name of B in place of b.txt, or empty
        std::string warningStart;
    } cases[] = {
        {"OrderErrorInA", many + "a\n", "", "Volgordefout record 5001\n"},
        {"ReadOfBFails", many, "/proc/self/mem", "Bestand /proc/self/mem niet te lezen\n"},
    };
    for (const Case& c : cases) {
        MergeRun run(c.a, "", 5);
        if (!c.b.empty()) run.options.m_strFileB = c.b;
        run.Run();
        EXPECT_EQ(run.result.status, kMergeAborted) << c.name;
        ASSERT_TRUE(run.result.warning) << c.name;
        EXPECT_EQ(run.result.warning->text.substr(0, c.warningStart.size()), c.warningStart) << c.name;
        EXPECT_FALSE(test::Exists(run.options.m_strFileC)) << c.name;
        EXPECT_EQ(run.dir.TemporaryFiles(), 0) << c.name;
    }
}

// A write that fails part-way (a file-size limit stands in for a full disk) aborts the merge
// with C's box, and the old C stays exactly as it was.
TEST(MergeWriteFailureTest, LeavesOldCIntact) {
    std::string a;
    for (int i = 0; i < 5000; ++i) a += "regel " + std::to_string(100000 + i) + "\n";
    MergeRun run(a, a, 5);
    test::WriteBytes(run.options.m_strFileC, "old C\n");
    const test::ChildEnd end = test::RunWithFileSizeLimit(16384, [&] {
        run.Run();
        const std::string box = "Bestand " + run.options.m_strFileC + " niet te schrijven\n";
        const bool ok = run.result.status == kMergeAborted && run.result.warning && run.result.warning->text == box &&
                        run.rec.report.lines.empty();
        return ok ? 0 : 1;
    });
    EXPECT_EQ(end.exitStatus, 0) << "aborted with one box naming C, no counts";
    EXPECT_EQ(run.C(), "old C\n");
}

// The bar starts at 0, never goes back, ends at 100 and shows the merge moving on the way.
TEST(MergeProgressTest, MovesForwardToHundredDuringALongMerge) {
    std::string a;
    std::string b;
    for (int i = 0; i < 100000; ++i) (i % 3 == 0 ? b : a) += "regel " + std::to_string(100000 + i) + "\n";
    MergeRun run(a, b, 5);
    run.Run();
    ASSERT_EQ(run.result.status, kMergeDone);
    const std::vector<int>& positions = run.rec.progress.positions;
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), 0);
    EXPECT_EQ(positions.back(), 100);
    EXPECT_TRUE(std::is_sorted(positions.begin(), positions.end()));
    EXPECT_TRUE(std::any_of(positions.begin(), positions.end(), [](int pos) { return pos > 0 && pos < 100; }));
}

}  // namespace
}  // namespace ft
