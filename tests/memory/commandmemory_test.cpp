// Every command when memory runs out: whichever allocation of a run fails, the command ends with
// "Onvoldoende geheugen" (the sort in its status text, the others under "Oei"), never aborts,
// leaves no temporary file in the folder and every existing output as it was. Each row is first
// run whole to count its allocations; then each of them is made to fail in turn, with memory to
// be had again afterwards, as after a large block that could not be had.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "cover/lettercombination.h"
#include "framework/commandresult.h"
#include "framework/recording.h"
#include "sortmerge/filesort.h"
#include "sortmerge/merge.h"
#include "support/failingallocation.h"
#include "support/tempdir.h"
#include "texttools/anagrams.h"
#include "texttools/charfrequency.h"
#include "texttools/diacritics.h"
#include "texttools/firstwordgroups.h"
#include "texttools/lettersort.h"
#include "texttools/preview.h"
#include "texttools/split.h"

namespace ft {
namespace {

// The files of one row, named before any allocation is made to fail.
struct Files {
    std::string in;  // the input of every command but the merge
    std::string a;   // the merge's inputs
    std::string b;
    std::string out;  // the output of the sort and the folding, the merge's C
};

// What a command's result says when memory ran out.
enum class Says {
    kStatus,   // the sort: its status text
    kWarning,  // every other command: the warning "Onvoldoende geheugen" under "Oei"
};

// A command made ready to run: its object built and its settings copied, before any allocation
// is made to fail (a constructor that cannot get its memory throws, as any constructor does; the
// front ends catch that). Only the run itself must end as out of memory.
using ReadyCommand = std::function<CommandResult()>;

struct MemoryCase {
    std::string name;
    Says says;
    std::vector<std::string> outputs;  // files the command writes, each there before it runs
    std::function<ReadyCommand(const Files&, Operations)> make;
};

void PrintTo(const MemoryCase& c, std::ostream* out) { *out << c.name; }

constexpr char kInput[] = "regen\nneger\nappel boom\nappel taart\nabc\ncab\nd\xE9 kat\n";
constexpr char kOldOutput[] = "oud\n";

bool SaysOutOfMemory(const CommandResult& result, Says says) {
    if (!result.Failed() || result.fileProblem) return false;
    if (says == Says::kStatus) return result.status == std::string(kOutOfMemoryText);
    return result.warning && result.warning->text == kOutOfMemoryText && result.warning->caption == kOutOfMemoryCaption;
}

// Every file of the folder with its bytes.
std::map<std::string, std::string> FolderContents(const test::TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        files[entry.path().filename()] = test::ReadBytes(entry.path());
    }
    return files;
}

void PrepareFolder(const test::TempDir& dir, const Files& files, const std::vector<std::string>& outputs) {
    test::WriteBytes(files.in, kInput);
    test::WriteBytes(files.a, "abc\nappel\nregen\n");
    test::WriteBytes(files.b, "abc\nneger\nregen\n");
    for (const std::string& output : outputs) test::WriteBytes(dir.File(output), kOldOutput);
}

class CommandMemoryTest : public ::testing::TestWithParam<MemoryCase> {};

// What a run left: its result, its report and the folder.
struct RunEnd {
    CommandResult result;
    bool escaped = false;  // std::bad_alloc came out of the command
    std::vector<std::string> report;
    std::map<std::string, std::string> folder;
};

// Runs the row with allocations `first` up to `first + count - 1` made to fail.
RunEnd RunRow(const MemoryCase& c, const test::TempDir& dir, const Files& files, std::int64_t first, std::int64_t count,
              std::int64_t* allocations = nullptr) {
    PrepareFolder(dir, files, c.outputs);
    RunEnd end;
    RecordingOperations rec;
    const ReadyCommand run = c.make(files, rec.ops);
    {
        test::FailingAllocations failing(first, count);
        try {
            end.result = run();
        } catch (const std::bad_alloc&) {
            end.escaped = true;
        }
        if (allocations != nullptr) *allocations = test::AllocationsSinceArmed();
    }
    end.report = rec.report.lines;
    end.folder = FolderContents(dir);
    return end;
}

TEST_P(CommandMemoryTest, AnyFailedAllocationEndsAsOutOfMemoryAndLeavesTheOutputs) {
    const MemoryCase& c = GetParam();
    test::TempDir dir;
    const Files files{dir.File("in.txt"), dir.File("a.txt"), dir.File("b.txt"), dir.File("uit.txt")};
    PrepareFolder(dir, files, c.outputs);
    const std::map<std::string, std::string> before = FolderContents(dir);

    std::int64_t allocations = 0;
    const RunEnd whole = RunRow(c, dir, files, INT64_MAX, 1, &allocations);
    ASSERT_FALSE(whole.escaped);
    ASSERT_FALSE(whole.result.Failed());
    // The row names every output its command writes, and the command writes each of them.
    ASSERT_EQ(whole.folder.size(), before.size());
    for (const std::string& output : c.outputs) EXPECT_NE(whole.folder.at(output), kOldOutput) << output;
    ASSERT_GT(allocations, 0);

    // A failed allocation that the command can do without (a sort's scratch buffer) leaves the
    // whole run's end; every other one ends as out of memory with the folder as it was.
    int outOfMemory = 0;
    int failures = 0;
    for (std::int64_t failing = 1; failing <= allocations && failures < 5; ++failing) {
        const RunEnd end = RunRow(c, dir, files, failing, 1);
        const std::string what = "allocation " + std::to_string(failing) + " of " + std::to_string(allocations);
        bool ok = false;
        if (end.escaped) {
            ADD_FAILURE() << what << ": std::bad_alloc came out of the command";
        } else if (SaysOutOfMemory(end.result, c.says)) {
            ++outOfMemory;
            ok = end.folder == before;
            EXPECT_TRUE(ok) << what << ": out of memory, but the outputs changed or a file was left";
        } else {
            ok = !end.result.Failed() && end.report == whole.report && end.folder == whole.folder;
            EXPECT_TRUE(ok) << what << ": neither out of memory nor the whole run's end ("
                            << (end.result.warning ? end.result.warning->text : end.result.status.value_or(""))
                            << (end.result.fileProblem ? ", file problem " + end.result.fileProblem->name : "") << ")";
        }
        failures += ok ? 0 : 1;
    }
    EXPECT_GT(outOfMemory, 0);
}

ReadyCommand Sort(const Files& files, Operations ops) {
    auto sorter = std::make_shared<FileSorter>(ops, SortOptions{});
    return [sorter, files] { return sorter->RunSort(files.in, files.out, ""); };
}

ReadyCommand Merge(const Files& files, Operations ops) {
    MergeOptions options;
    options.m_strFileA = files.a;
    options.m_strFileB = files.b;
    options.m_strFileC = files.out;
    options.m_nMergeCode = kMergeEverything;
    auto merger = std::make_shared<FileMerger>(ops, options);
    return [merger] { return merger->RunMerge(); };
}

ReadyCommand Split(const Files& files, Operations ops) {
    auto splitter = std::make_shared<LengthSplitter>(ops);
    return [splitter, files] { return splitter->RunSplit(files.in, kSplitDefaultLength); };
}

ReadyCommand Frequency(const Files& files, Operations ops) {
    auto frequency = std::make_shared<CharFrequency>(ops);
    return [frequency, files] { return frequency->RunCharFrequency(files.in); };
}

ReadyCommand Fold(const Files& files, Operations ops) {
    auto folder = std::make_shared<DiacriticsFolder>(ops);
    return [folder, files] { return folder->RunDiacritics(files.in, files.out); };
}

ReadyCommand Combine(const Files& files, Operations ops) {
    auto frequency = std::make_shared<CharFrequency>(ops);
    auto combination = std::make_shared<LetterCombination>(ops, *frequency);
    return [frequency, combination, files] { return combination->RunLetterCombination(files.in, 0, [] {}); };
}

// A command that is one function of the input's name.
template <CommandResult (*kCommand)(const std::string&, Operations)>
ReadyCommand OnInput(const Files& files, Operations ops) {
    return [files, ops] { return kCommand(files.in, ops); };
}

ReadyCommand Preview(const Files& files, Operations ops) {
    return [files, ops] { return ShowFilePreview(files.in, ops.report); };
}

INSTANTIATE_TEST_SUITE_P(
    Commands, CommandMemoryTest,
    ::testing::Values(
        MemoryCase{"sort", Says::kStatus, {"uit.txt"}, Sort}, MemoryCase{"merge", Says::kWarning, {"uit.txt"}, Merge},
        MemoryCase{"split", Says::kWarning, {"in03.doc", "in05.doc", "in06.doc", "in10.doc", "in11.doc"}, Split},
        MemoryCase{"freq", Says::kWarning, {}, Frequency}, MemoryCase{"fold", Says::kWarning, {"uit.txt"}, Fold},
        MemoryCase{"firstword", Says::kWarning, {}, OnInput<ListFirstWordGroups>},
        MemoryCase{"lettersort", Says::kWarning, {}, OnInput<SortLettersPerLine>},
        MemoryCase{"anagram", Says::kWarning, {}, OnInput<FindAnagrams>},
        MemoryCase{"combine", Says::kWarning, {}, Combine}, MemoryCase{"preview", Says::kWarning, {}, Preview}),
    [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace ft
