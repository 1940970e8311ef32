// `filetools anagram`: the groups of lines that are anagrams of each other ("Anagram").
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/consoleoperations.h"
#include "cli/encodingoption.h"
#include "texttools/anagrams.h"

namespace ft {

CommandRunner AddAnagramCommand(CLI::App& app) {
    auto input = std::make_shared<std::string>();
    auto encoding = std::make_shared<EncodingChoice>(EncodingChoice::kAuto);
    CLI::App* command = app.add_subcommand("anagram", "Toon de groepen regels die anagrammen van elkaar zijn");
    command->add_option("INPUT", *input, "Te lezen bestand")->required();
    AddEncodingOption(*command, *encoding);
    return [input, encoding] {
        ConsoleOperations console;
        return console.Finish(FindAnagrams(*input, console.ops, *encoding));
    };
}

}  // namespace ft
