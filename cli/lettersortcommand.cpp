// `filetools lettersort`: every line with its letters in order ("LetterSorteren").
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/consoleoperations.h"
#include "cli/encodingoption.h"
#include "texttools/lettersort.h"

namespace ft {

CommandRunner AddLetterSortCommand(CLI::App& app) {
    auto input = std::make_shared<std::string>();
    auto encoding = std::make_shared<EncodingChoice>(EncodingChoice::kAuto);
    CLI::App* command = app.add_subcommand("lettersort", "Toon elke regel met zijn letters op volgorde");
    command->add_option("INPUT", *input, "Te lezen bestand")->required();
    AddEncodingOption(*command, *encoding);
    // The console is made inside the runner, so registering the command sets up no progress bar or
    // report. Input and encoding are read through their pointers at that time too, when parsing
    // has filled them in.
    return [input, encoding] {
        ConsoleOperations console;
        return console.Finish(SortLettersPerLine(*input, console.ops, *encoding));
    };
}

}  // namespace ft
