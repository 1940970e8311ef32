// The sort of a file larger than its memory budget: sorted in runs kept in temporary files and
// merged. Under the whole-record key its output is byte for byte that of the sort in memory;
// under a key text it is the stable order (records equal on the keys in input order). Tiny
// budgets make the inputs cross one run, two runs and more than one merge pass.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "framework/recording.h"
#include "sortmerge/filesort.h"
#include "support/childprocess.h"
#include "support/tempdir.h"
#include "textio/lineend.h"

namespace ft {
namespace {

// The files the sort left in `folder`.
int FilesIn(const std::string& folder) {
    int count = 0;
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            if (std::string_view(entry->d_name) != "." && std::string_view(entry->d_name) != "..") ++count;
        }
        ::closedir(dir);
    }
    return count;
}

enum class Shape { Mixed, AllEqual, SharedPrefix, NoFinalNewline, CrLf, HugeRecord };

std::string MakeInput(Shape shape, int lines, unsigned seed) {
    std::mt19937 random(seed);
    std::string text;
    const std::string prefix(40, 'p');
    for (int i = 0; i < lines; ++i) {
        std::string line;
        const int length = static_cast<int>(random() % 12);
        for (int k = 0; k < length; ++k) line += "aab \x01\xE9z"[random() % 7];
        switch (shape) {
        case Shape::AllEqual: line = "zelfde regel"; break;
        case Shape::SharedPrefix: line.insert(0, prefix); break;
        case Shape::HugeRecord:
            if (i == lines / 2) line.insert(0, 20000, 'h');
            break;
        default: break;
        }
        text += line + (shape == Shape::CrLf ? "\r\n" : "\n");
    }
    if (shape == Shape::NoFinalNewline) text.pop_back();
    return text;
}

// The records of `text` as the sort reads them: text mode, each ending in one newline.
std::vector<std::string> Records(const std::string& text) {
    std::vector<std::string> records;
    const std::string plain = TextModeText(text);
    for (size_t at = 0; at < plain.size();) {
        size_t end = plain.find('\n', at);
        end = end == std::string::npos ? plain.size() : end + 1;
        records.push_back(plain.substr(at, end - at));
        if (records.back().back() != '\n') records.back() += '\n';
        at = end;
    }
    return records;
}

// The plain reference of a spilled sort: a stable sort on the keys, then the records left out
// that equal their predecessor as the options say. Returns the output (with `lineEnd`) and the
// left-out records, trimmed, in output order.
std::pair<std::string, std::vector<std::string>> StableReference(const std::string& text, const std::string& keyText,
                                                                 const SortOptions& options, const char* lineEnd) {
    KeySet keys;
    keys.ParseKeyPositions(keyText);
    keys.m_nSortOrder = options.m_nSortOrder;
    std::vector<std::string> records = Records(text);
    std::stable_sort(records.begin(), records.end(),
                     [&](const std::string& a, const std::string& b) { return keys.CompareRecords(a, b) < 0; });
    std::string output;
    std::vector<std::string> shown;
    for (size_t k = 0; k < records.size(); ++k) {
        const bool left =
            k > 0 && ((options.m_bSkipEqualKeys && keys.CompareRecords(records[k], records[k - 1]) == 0) ||
                      (options.m_bSkipEqualRecords && records[k] == records[k - 1]));
        if (left) {
            if (options.m_bShowEqual) {
                std::string trimmed = records[k];
                while (!trimmed.empty() && static_cast<unsigned char>(trimmed.back()) <= ' ') trimmed.pop_back();
                shown.push_back(trimmed);
            }
            continue;
        }
        output += records[k].substr(0, records[k].size() - 1) + lineEnd;
    }
    return {output, shown};
}

struct Sorted {
    CommandResult result;
    std::string output;
    std::vector<std::string> report;
    int runs = 0;
    int passes = 0;
};

Sorted Sort(const test::TempDir& dir, const std::string& input, const std::string& keys, SortOptions options,
            std::uint64_t budget) {
    test::WriteBytes(dir.File("in.txt"), input);
    options.m_nBufferSize = budget;
    options.m_strTempFolder = dir.File("tmp");
    ::mkdir(options.m_strTempFolder.c_str(), 0700);
    RecordingOperations rec;
    FileSorter sorter(rec.ops, options);
    Sorted sorted;
    sorted.result = sorter.RunSort(dir.File("in.txt"), dir.File("out.txt"), keys);
    sorted.output = test::Exists(dir.File("out.txt")) ? test::ReadBytes(dir.File("out.txt")) : "";
    sorted.report = rec.report.lines;
    sorted.runs = sorter.RunsWritten();
    sorted.passes = sorter.MergePasses();
    EXPECT_EQ(FilesIn(options.m_strTempFolder), 0) << "temporary files left behind";
    return sorted;
}

SortOptions Options(bool skipRecords, bool skipKeys, bool show, int order = kAscending) {
    SortOptions options;
    options.m_bSkipEqualRecords = skipRecords;
    options.m_bSkipEqualKeys = skipKeys;
    options.m_bShowEqual = show;
    options.m_nSortOrder = order;
    return options;
}

struct ShapeCase {
    const char* name;
    Shape shape;
};

class SpilledSortTest : public ::testing::TestWithParam<ShapeCase> {};

// Budgets for about 1,500 lines of up to 12 bytes (some 60 KB with their entries): all in
// memory, two runs, and many runs merged in more than one pass.
constexpr std::uint64_t kBudgets[] = {1 << 20, 40 << 10, 3 << 10};

TEST_P(SpilledSortTest, WholeRecordKeyGivesTheInMemoryOutput) {
    const std::string input = MakeInput(GetParam().shape, 1500, 7);
    test::TempDir dir;
    for (const int order : {kAscending, kDescending}) {
        for (const bool skip : {true, false}) {
            const SortOptions options = Options(skip, false, false, order);
            const Sorted inMemory = Sort(dir, input, "", options, kBudgets[0]);
            ASSERT_EQ(inMemory.runs, 0);
            for (const std::uint64_t budget : {kBudgets[1], kBudgets[2]}) {
                const Sorted spilled = Sort(dir, input, "", options, budget);
                EXPECT_GE(spilled.runs, 2) << budget;
                EXPECT_EQ(spilled.result.status, inMemory.result.status) << budget;
                EXPECT_TRUE(spilled.output == inMemory.output) << "budget " << budget << " order " << order;
            }
        }
    }
}

TEST_P(SpilledSortTest, KeyTextKeepsInputOrderOfEqualKeys) {
    const std::string input = MakeInput(GetParam().shape, 1500, 11);
    const char* lineEnd = GetParam().shape == Shape::CrLf ? "\r\n" : "\n";
    test::TempDir dir;
    for (const char* keys : {"1,1", "2,2,1,1"}) {
        for (const int order : {kAscending, kDescending}) {
            const SortOptions options = Options(false, false, false, order);
            const Sorted spilled = Sort(dir, input, keys, options, kBudgets[2]);
            EXPECT_GT(spilled.passes, 1);
            EXPECT_TRUE(spilled.output == StableReference(input, keys, options, lineEnd).first)
                << "keys " << keys << " order " << order;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SpilledSortTest,
                         ::testing::Values(ShapeCase{"Mixed", Shape::Mixed}, ShapeCase{"AllEqual", Shape::AllEqual},
                                           ShapeCase{"SharedPrefix", Shape::SharedPrefix},
                                           ShapeCase{"NoFinalNewline", Shape::NoFinalNewline},
                                           ShapeCase{"CrLf", Shape::CrLf}, ShapeCase{"HugeRecord", Shape::HugeRecord}),
                         [](const auto& row) { return std::string(row.param.name); });

// Random inputs of every shape, sizes and budgets: a run or more, and merges of as few runs as
// leave as many as the last merge reads, which the smallest group of consecutive runs makes.
// Against the in-memory sort under the whole-record key, against the stable reference under key
// texts.
TEST(SpilledSortTest, RandomInputsAgainstTheReferences) {
    std::mt19937 random(29);
    const Shape shapes[] = {Shape::Mixed,          Shape::AllEqual, Shape::SharedPrefix,
                            Shape::NoFinalNewline, Shape::CrLf,     Shape::HugeRecord};
    test::TempDir dir;
    for (int round = 0; round < 12; ++round) {
        const Shape shape = shapes[random() % std::size(shapes)];
        const std::string input =
            MakeInput(shape, 1 + static_cast<int>(random() % 2500), static_cast<unsigned>(random()));
        const int order = random() % 2 == 0 ? kAscending : kDescending;
        const SortOptions options = Options(random() % 2 == 0, false, false, order);
        const std::uint64_t budget = (2 + random() % 40) << 10;
        const Sorted inMemory = Sort(dir, input, "", options, 1 << 20);
        const Sorted spilled = Sort(dir, input, "", options, budget);
        EXPECT_TRUE(spilled.output == inMemory.output) << "round " << round << " budget " << budget;
        EXPECT_EQ(spilled.result.status, inMemory.result.status) << "round " << round;
        const char* lineEnd = shape == Shape::CrLf ? "\r\n" : "\n";
        const Sorted keyed = Sort(dir, input, "2,3", options, budget);
        EXPECT_TRUE(keyed.output == StableReference(input, "2,3", options, lineEnd).first) << "round " << round;
    }
}

// A UTF-8 file that begins with a byte-order mark keeps it in a sort in runs, with its record,
// which the whole record as the key orders as it is written, in memory and in runs alike.
TEST(SpilledSortTest, ByteOrderMarkStaysWithItsRecord) {
    const std::string first =
        "\xEF\xBB\xBF"
        "b\xC3\xA9 eerste\n";
    std::string input = first;
    std::mt19937 random(3);
    for (int i = 0; i < 2000; ++i) input += "w\xC3\xB3rd" + std::to_string(random() % 100000) + "\n";
    test::TempDir dir;
    for (const int order : {kAscending, kDescending}) {
        const SortOptions options = Options(true, false, false, order);
        const Sorted inMemory = Sort(dir, input, "", options, 1 << 20);
        const Sorted spilled = Sort(dir, input, "", options, 8 << 10);
        EXPECT_GE(spilled.runs, 2);
        EXPECT_TRUE(order == kAscending ? inMemory.output.ends_with(first) : inMemory.output.starts_with(first));
        EXPECT_TRUE(spilled.output == inMemory.output) << order;
    }
}

// Under a key text in UTF-8 the byte-order mark is no character of the first record's keys in
// runs either: the sort in runs gives the stable sort in memory, the mark before the first
// record wherever it goes, also where the same line (without a mark) and lines with the same
// keys come again later, and where equal keys or records are left out.
TEST(SpilledSortTest, ByteOrderMarkIsNoCharacterOfTheKeysInRuns) {
    const std::string firstLine = "m\xC3\xA9 1\n";
    std::string input = "\xEF\xBB\xBF" + firstLine;
    std::mt19937 random(5);
    for (int i = 0; i < 3000; ++i) {
        input += std::string(1, "amz"[random() % 3]) + "\xC3\xA9 " + std::to_string(random() % 50) + "\n";
        if (i % 700 == 0) input += firstLine;
    }
    test::TempDir dir;
    for (const int order : {kAscending, kDescending}) {
        for (const bool skipKeys : {false, true}) {
            SortOptions options = Options(true, skipKeys, false, order);
            options.m_bStable = true;
            const Sorted inMemory = Sort(dir, input, "1,2", options, 1 << 20);
            const Sorted spilled = Sort(dir, input, "1,2", options, 8 << 10);
            EXPECT_GE(spilled.runs, 2);
            EXPECT_NE(inMemory.output.find("\xEF\xBB\xBF" + firstLine), std::string::npos);
            EXPECT_TRUE(spilled.output == inMemory.output) << order << " " << skipKeys;
            EXPECT_EQ(spilled.report, inMemory.report);
        }
    }
}

// --stable: the sort in memory gives the same stable order as a sort in runs.
TEST(StableSortTest, InMemoryKeepsInputOrderOfEqualKeys) {
    const std::string input = MakeInput(Shape::Mixed, 3000, 13);
    test::TempDir dir;
    for (const char* keys : {"1,1", "2,2,1,1", "3,1"}) {
        for (const int order : {kAscending, kDescending}) {
            SortOptions options = Options(false, false, false, order);
            options.m_bStable = true;
            const Sorted sorted = Sort(dir, input, keys, options, 1 << 20);
            EXPECT_EQ(sorted.runs, 0);
            EXPECT_TRUE(sorted.output == StableReference(input, keys, options, "\n").first) << keys << " " << order;
        }
    }
}

// "Gelijke records weglaten", "Gelijke sleutel weglaten" and "Toon gelijke" across runs: the
// records left out are those equal to their predecessor in the output, listed in output order.
TEST(SpilledSortTest, LeavesOutAndListsAcrossRuns) {
    std::string input;
    for (int i = 0; i < 600; ++i) input += std::string(1, "abc"[i % 3]) + std::to_string(i % 7) + " \n";
    test::TempDir dir;
    for (const bool skipRecords : {true, false}) {
        for (const bool skipKeys : {true, false}) {
            for (const bool show : {true, false}) {
                const SortOptions options = Options(skipRecords, skipKeys, show);
                const Sorted spilled = Sort(dir, input, "1,1", options, 2 << 10);
                const auto [output, shown] = StableReference(input, "1,1", options, "\n");
                EXPECT_GE(spilled.runs, 2);
                EXPECT_TRUE(spilled.output == output) << skipRecords << skipKeys << show;
                EXPECT_EQ(spilled.report, shown) << skipRecords << skipKeys << show;
                const long written = static_cast<long>(std::count(output.begin(), output.end(), '\n'));
                EXPECT_EQ(spilled.result.status, "Sorteren klaar, aantal records: 600 -> " + std::to_string(written));
            }
        }
    }
}

// A temporary folder that cannot take the runs: the sort fails naming the folder, the target
// stays as it was, and no temporary file is left anywhere.
TEST(SpilledSortTest, RunsThatCannotBeWrittenFailAndLeaveNothing) {
    test::TempDir dir;
    const std::string input = MakeInput(Shape::Mixed, 3000, 5);
    test::WriteBytes(dir.File("in.txt"), input);
    test::WriteBytes(dir.File("out.txt"), "oud\n");
    const std::string folder = dir.File("tmp");
    ::mkdir(folder.c_str(), 0700);
    // Every file limited to 8 KB: the runs' writes fail as on a full disk.
    const test::ChildEnd end = test::RunWithFileSizeLimit(8 << 10, [&] {
        SortOptions options;
        options.m_nBufferSize = 16 << 10;
        options.m_strTempFolder = folder;
        RecordingOperations rec;
        FileSorter sorter(rec.ops, options);
        const CommandResult result = sorter.RunSort(dir.File("in.txt"), dir.File("out.txt"), "");
        const bool named = result.fileProblem && result.fileProblem->name == folder &&
                           result.fileProblem->error == EFBIG && result.fileProblem->role == FileRole::kOutput;
        return result.Failed() && result.status == "Uitvoerbestand kan niet geschreven worden" && named ? 0 : 1;
    });
    EXPECT_EQ(end.exitStatus, 0);
    EXPECT_EQ(test::ReadBytes(dir.File("out.txt")), "oud\n");
    EXPECT_EQ(FilesIn(folder), 0);
    EXPECT_EQ(dir.TemporaryFiles(), 0);

    // A folder that is not there.
    SortOptions options;
    options.m_nBufferSize = 16 << 10;
    options.m_strTempFolder = dir.File("geen-map");
    RecordingOperations rec;
    FileSorter sorter(rec.ops, options);
    const CommandResult result = sorter.RunSort(dir.File("in.txt"), dir.File("out.txt"), "");
    ASSERT_TRUE(result.fileProblem);
    EXPECT_EQ(result.fileProblem->name, options.m_strTempFolder);
    EXPECT_EQ(result.fileProblem->error, ENOENT);
    EXPECT_EQ(test::ReadBytes(dir.File("out.txt")), "oud\n");
}

// A signal that ends the program while runs exist removes them.
TEST(SpilledSortTest, SignalRemovesTheRuns) {
    test::TempDir dir;
    std::string input;
    for (long i = 0; i < 100000; ++i) input += std::to_string((i * 7919) % 100003) + " regel\n";
    test::WriteBytes(dir.File("in.txt"), input);
    const std::string folder = dir.File("tmp");
    ::mkdir(folder.c_str(), 0700);
    const pid_t child = test::StartChild([&] {
        SortOptions options;
        options.m_nBufferSize = 64 << 10;
        options.m_strTempFolder = folder;
        RecordingOperations rec;
        FileSorter sorter(rec.ops, options);
        // Sorted again and again until the signal comes.
        for (;;) sorter.RunSort(dir.File("in.txt"), dir.File("out.txt"), "1,3");
        return 0;
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (FilesIn(folder) < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_GE(FilesIn(folder), 2) << "no runs were written";
    ::kill(child, SIGTERM);
    const test::ChildEnd end = test::WaitForChild(child);
    EXPECT_EQ(end.signal, SIGTERM);
    EXPECT_EQ(FilesIn(folder), 0);
}

}  // namespace
}  // namespace ft
