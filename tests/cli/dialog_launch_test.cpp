// `filetools` without arguments loads the dialog module and opens the window, and so does
// `filetools FILE`; with a command it does not load Qt at all.
#include <gtest/gtest.h>

#include <string>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

TEST(DialogLaunchTest, NoArgumentsOpensTheWindowUntilItIsClosed) {
    test::TempDir runtime;
    // The window stays open until it is closed; `timeout` ends it after a while (status 124).
    const auto result =
        RunCommand("QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + ShellQuote(runtime.Path()) + " timeout 3 " + Exe());
    EXPECT_EQ(result.status, 124) << result.err;
}

TEST(DialogLaunchTest, AFileNameOpensTheWindowOnIt) {
    test::TempDir dir;
    test::WriteBytes(dir.File("lijst.txt"), "een\ntwee\n");
    test::WriteBytes(dir.File("woorden"), "een\n");
    for (const std::string& name : {dir.File("lijst.txt"), std::string("lijst.txt"), std::string("woorden")}) {
        const auto result = RunCommand("cd " + ShellQuote(dir.Path()) +
                                       " && QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + ShellQuote(dir.Path()) +
                                       " timeout 3 " + ShellQuote(FILETOOLS_EXE) + " " + ShellQuote(name));
        EXPECT_EQ(result.status, 124) << name << ": " << result.err;
    }
}

// A command's name stays a command, also where a file of that name lies in the folder; an option
// stays an option, and any other word is a mistyped command. None of them opens the window
// (which, without a display, would say it needs one).
TEST(DialogLaunchTest, CommandsAndOtherWordsOpenNoWindow) {
    test::TempDir dir;
    test::WriteBytes(dir.File("sort"), "een\n");
    const std::pair<std::string, std::string> cases[] = {
        {"sort", "filetools sort --help"},
        {"sotr", "onbekende opdracht: sotr"},
        {"--bestaat-niet", "onbekende optie: --bestaat-niet"},
    };
    for (const auto& [word, said] : cases) {
        const auto result = RunCommand("cd " + ShellQuote(dir.Path()) + " && env -u DISPLAY -u WAYLAND_DISPLAY -u " +
                                       "QT_QPA_PLATFORM " + ShellQuote(FILETOOLS_EXE) + " " + ShellQuote(word));
        EXPECT_EQ(result.status, 2) << word;
        EXPECT_NE(result.err.find(said), std::string::npos) << word << ": " << result.err;
    }
}

TEST(DialogLaunchTest, CommandsDoNotLoadQt) {
    const auto result = RunCommand("LD_DEBUG=libs " + Exe() + " --version");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err.find("libQt6"), std::string::npos);
}

}  // namespace
}  // namespace ft
