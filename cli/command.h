// One command of the command line: it declares its options on its own subcommand and runs
// when that subcommand was given. Each command lives in a file of its own.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <vector>

namespace ft {

// Adds a subcommand to `app` and returns the function that runs it once parsing succeeded.
using CommandRunner = std::function<int()>;
using CommandFactory = CommandRunner (*)(CLI::App& app);

CommandRunner AddSortCommand(CLI::App& app);
CommandRunner AddMergeCommand(CLI::App& app);
CommandRunner AddPreviewCommand(CLI::App& app);
CommandRunner AddSplitCommand(CLI::App& app);
CommandRunner AddFreqCommand(CLI::App& app);
CommandRunner AddFoldCommand(CLI::App& app);
CommandRunner AddFirstWordCommand(CLI::App& app);
CommandRunner AddLetterSortCommand(CLI::App& app);
CommandRunner AddAnagramCommand(CLI::App& app);
CommandRunner AddCombineCommand(CLI::App& app);

}  // namespace ft
