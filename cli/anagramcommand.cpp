// `filetools anagram`: the groups of lines that are anagrams of each other ("Anagram").
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/consoleoperations.h"
#include "texttools/anagrams.h"

namespace ft {

CommandRunner AddAnagramCommand(CLI::App& app) {
    auto input = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand("anagram", "Toon de groepen regels die anagrammen van elkaar zijn");
    command->add_option("INPUT", *input, "Te lezen bestand")->required();
    return [input] {
        ConsoleOperations console;
        return console.Finish(FindAnagrams(*input, console.ops));
    };
}

}  // namespace ft
