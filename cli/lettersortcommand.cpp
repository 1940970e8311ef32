// `filetools lettersort`: every line with its letters in order ("LetterSorteren").
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/consoleoperations.h"
#include "texttools/lettersort.h"

namespace ft {

CommandRunner AddLetterSortCommand(CLI::App& app) {
    auto input = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand("lettersort", "Toon elke regel met zijn letters op volgorde");
    command->add_option("INPUT", *input, "Te lezen bestand")->required();
    return [input] {
        ConsoleOperations console;
        return console.Finish(SortLettersPerLine(*input, console.ops));
    };
}

}  // namespace ft
