// The listing commands (first-word groups, letter sort, anagrams): an input that cannot be
// opened fails the command with the file and the system's reason, and leaves the report as it was;
// one that cannot be read fails the same way after the report was emptied.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/commandreport.h"
#include "texttools/anagrams.h"
#include "texttools/firstwordgroups.h"
#include "texttools/lettersort.h"

namespace ft {
namespace {

TEST(ListingCommandFailureTest, UnreadableInputLeavesTheReportAlone) {
    test::TempDir dir;
    const struct {
        const char* command;
        test::TextTool tool;
    } commands[] = {{"firstword", ListFirstWordGroups}, {"lettersort", SortLettersPerLine}, {"anagram", FindAnagrams}};
    const struct {
        std::string name;
        int error;
    } inputs[] = {{dir.File("weg.txt"), ENOENT}, {dir.Path(), EISDIR}, {"", ENOENT}};
    for (const auto& command : commands) {
        for (const auto& input : inputs) {
            const std::string what = std::string(command.command) + " of '" + input.name + "'";
            RecordingOperations recording;
            recording.report.lines = {"vorige"};
            const CommandResult result = command.tool(input.name, recording.ops);
            EXPECT_TRUE(result.Failed()) << what;
            EXPECT_FALSE(result.warning.has_value()) << what;
            ASSERT_TRUE(result.fileProblem.has_value()) << what;
            EXPECT_EQ(result.fileProblem->name, input.name) << what;
            EXPECT_EQ(result.fileProblem->error, input.error) << what;
            EXPECT_EQ(result.fileProblem->role, FileRole::kInput) << what;
            EXPECT_EQ(recording.report.lines, std::vector<std::string>{"vorige"}) << what;
            EXPECT_EQ(recording.report.resets, 0) << what;
        }
    }
}

// /proc/self/mem opens as a regular file, and reading its start fails with EIO, as a failing disk
// does. The letter sort has listed its first line by then.
TEST(ListingCommandFailureTest, ReadErrorFailsWithTheFile) {
    const struct {
        const char* command;
        test::TextTool tool;
        std::vector<std::string> report;
    } commands[] = {{"firstword", ListFirstWordGroups, {}},
                    {"lettersort", SortLettersPerLine, {"Start lettercobineren"}},
                    {"anagram", FindAnagrams, {}}};
    for (const auto& command : commands) {
        RecordingOperations recording;
        recording.report.lines = {"vorige"};
        const CommandResult result = command.tool("/proc/self/mem", recording.ops);
        EXPECT_TRUE(result.Failed()) << command.command;
        ASSERT_TRUE(result.fileProblem.has_value()) << command.command;
        EXPECT_EQ(result.fileProblem->name, "/proc/self/mem") << command.command;
        EXPECT_EQ(result.fileProblem->error, EIO) << command.command;
        EXPECT_EQ(result.fileProblem->role, FileRole::kInput) << command.command;
        EXPECT_EQ(recording.report.lines, command.report) << command.command;
    }
}

}  // namespace
}  // namespace ft
