// `filetools firstword`: the runs of lines that begin with the same word ("Eerste deel =").
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/consoleoperations.h"
#include "texttools/firstwordgroups.h"

namespace ft {

CommandRunner AddFirstWordCommand(CLI::App& app) {
    auto input = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand(
        "firstword", "Toon de groepen opeenvolgende regels die met hetzelfde woord beginnen, met hun aantal");
    command->add_option("INPUT", *input, "Te lezen bestand")->required();
    return [input] {
        ConsoleOperations console;
        return console.Finish(ListFirstWordGroups(*input, console.ops));
    };
}

}  // namespace ft
