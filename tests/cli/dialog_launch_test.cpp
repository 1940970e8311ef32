// `filetools` without arguments loads the dialog module and opens the window; with a command it
// does not load Qt at all.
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

TEST(DialogLaunchTest, CommandsDoNotLoadQt) {
    const auto result = RunCommand("LD_DEBUG=libs " + Exe() + " --version");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err.find("libQt6"), std::string::npos);
}

}  // namespace
}  // namespace ft
