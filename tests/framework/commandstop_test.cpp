// Every command under a stop request: it ends as stopped at its next progress step, replaces no
// output, creates none and leaves no temporary file. The sort and the merge say so in their
// status text. A stop requested before the command starts is seen at its first step; the sort,
// the merge and the split also stop when it comes in while they run.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cover/lettercombination.h"
#include "framework/commandresult.h"
#include "framework/recording.h"
#include "sortmerge/filesort.h"
#include "sortmerge/merge.h"
#include "support/tempdir.h"
#include "texttools/anagrams.h"
#include "texttools/charfrequency.h"
#include "texttools/diacritics.h"
#include "texttools/firstwordgroups.h"
#include "texttools/lettersort.h"
#include "texttools/split.h"

namespace ft {
namespace {

struct Files {
    std::string in;  // the input of every command but the merge
    std::string a;   // the merge's inputs
    std::string b;
    std::string out;  // the output of the sort and the folding, the merge's C
};

using Command = std::function<CommandResult(const Files&, const Operations&)>;

struct StopCase {
    std::string name;
    std::optional<std::string> status;  // the status text of a stopped run, where the command has one
    Command run;
};

void PrintTo(const StopCase& c, std::ostream* out) { *out << c.name; }

// Enough lines for several of every command's progress steps, with a few of each length.
std::string ManyLines() {
    std::string lines;
    for (int i = 0; i < 20000; ++i) lines += std::string(1 + (i * 7919) % 12, static_cast<char>('a' + i % 26)) + "\n";
    return lines;
}

// The merge's inputs: many lines in order, the even numbers or the odd ones.
std::string SortedLines(int first) {
    std::string lines;
    for (int i = first; i < 40000; i += 2) lines += std::to_string(100000 + i) + "\n";
    return lines;
}

std::map<std::string, std::string> FolderContents(const test::TempDir& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        files[entry.path().filename()] = test::ReadBytes(entry.path());
    }
    return files;
}

// A progress bar that requests the stop at the first position the command shows.
class StopAtFirstStep : public ProgressBar {
public:
    explicit StopAtFirstStep(StopToken& stop) : m_stop(stop) {}
    void SetPos(int) override { m_stop.RequestStop(); }

private:
    StopToken& m_stop;
};

class CommandStopTest : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override {
        test::WriteBytes(m_files.in, ManyLines());
        test::WriteBytes(m_files.a, SortedLines(0));
        test::WriteBytes(m_files.b, SortedLines(1));
        test::WriteBytes(m_files.out, "oud\n");
    }

    // Runs the row's command and checks that it stopped and left the folder as it was.
    void ExpectStopped(const Operations& ops) {
        const std::map<std::string, std::string> before = FolderContents(m_dir);
        const CommandResult result = GetParam().run(m_files, ops);
        EXPECT_EQ(result.outcome, Outcome::kStopped);
        EXPECT_EQ(result.status, GetParam().status);
        EXPECT_FALSE(result.warning);
        EXPECT_EQ(FolderContents(m_dir), before);
    }

    test::TempDir m_dir;
    Files m_files{m_dir.File("in.txt"), m_dir.File("a.txt"), m_dir.File("b.txt"), m_dir.File("uit.txt")};
};

TEST_P(CommandStopTest, AStopRequestedBeforeTheStartEndsTheCommandAtItsFirstStep) {
    RecordingOperations rec;
    rec.stop.RequestStop();
    ExpectStopped(rec.ops);
}

CommandResult Sort(const Files& files, const Operations& ops) {
    return FileSorter(ops, SortOptions{}).RunSort(files.in, files.out, "");
}

CommandResult SortOnKeys(const Files& files, const Operations& ops) {
    return FileSorter(ops, SortOptions{}).RunSort(files.in, files.out, "2,3");
}

CommandResult Merge(const Files& files, const Operations& ops) {
    MergeOptions options;
    options.m_strFileA = files.a;
    options.m_strFileB = files.b;
    options.m_strFileC = files.out;
    options.m_nMergeCode = kMergeEverything;
    return FileMerger(ops, options).RunMerge();
}

CommandResult Split(const Files& files, const Operations& ops) {
    return LengthSplitter(ops).RunSplit(files.in, kSplitDefaultLength);
}

CommandResult Frequency(const Files& files, const Operations& ops) {
    return CharFrequency(ops).RunCharFrequency(files.in);
}

CommandResult Fold(const Files& files, const Operations& ops) {
    return DiacriticsFolder(ops).RunDiacritics(files.in, files.out);
}

CommandResult Combine(const Files& files, const Operations& ops) {
    CharFrequency frequency(ops);
    return LetterCombination(ops, frequency).RunLetterCombination(files.in, 0, [] {});
}

template <CommandResult (*kTool)(const std::string&, Operations)>
CommandResult OnInput(const Files& files, const Operations& ops) {
    return kTool(files.in, ops);
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandStopTest,
                         ::testing::Values(StopCase{"sort", "Sorteren gestopt", Sort},
                                           StopCase{"sortOnKeys", "Sorteren gestopt", SortOnKeys},
                                           StopCase{"merge", "Samenvoegen gestopt", Merge},
                                           StopCase{"split", std::nullopt, Split},
                                           StopCase{"freq", std::nullopt, Frequency},
                                           StopCase{"fold", std::nullopt, Fold},
                                           StopCase{"firstword", std::nullopt, OnInput<ListFirstWordGroups>},
                                           StopCase{"lettersort", std::nullopt, OnInput<SortLettersPerLine>},
                                           StopCase{"anagram", std::nullopt, OnInput<FindAnagrams>},
                                           StopCase{"combine", std::nullopt, Combine}),
                         [](const auto& row) { return row.param.name; });

// The commands with a progress bar see a stop that comes in while they run.
class CommandStopWhileRunningTest : public CommandStopTest {};

TEST_P(CommandStopWhileRunningTest, AStopRequestedAtAProgressStepEndsTheCommand) {
    RecordingOperations rec;
    StopAtFirstStep progress(rec.stop);
    ExpectStopped(Operations{rec.report, progress, rec.stop});
}

INSTANTIATE_TEST_SUITE_P(Commands, CommandStopWhileRunningTest,
                         ::testing::Values(StopCase{"sort", "Sorteren gestopt", Sort},
                                           StopCase{"sortOnKeys", "Sorteren gestopt", SortOnKeys},
                                           StopCase{"merge", "Samenvoegen gestopt", Merge},
                                           StopCase{"split", std::nullopt, Split}),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace ft
