#include "cli/commandline.h"

#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/command.h"
#include "cli/consoleoperations.h"
#include "cli/usagemessage.h"
#include "framework/version.h"
#include "textio/standardstream.h"

namespace ft {

namespace {

// What `filetools --version` prints, in the manner of the tools it stands beside.
std::string VersionText() {
    return std::string("filetools ") + kVersion +
           "\nCopyright (C) 2026 het team van filetools. Er is GEEN GARANTIE, voor zover de wet dat toestaat.";
}

// Every command of the command line; adding a command means adding its factory here.
constexpr CommandFactory kCommands[] = {
    AddSortCommand, AddMergeCommand,     AddPreviewCommand,    AddSplitCommand,   AddFreqCommand,
    AddFoldCommand, AddFirstWordCommand, AddLetterSortCommand, AddAnagramCommand, AddCombineCommand,
};

void UseDutchLabels(CLI::App& app) {
    auto formatter = app.get_formatter();
    formatter->label("Usage", "Gebruik");
    formatter->label("OPTIONS", "OPTIES");
    formatter->label("Positionals", "Argumenten");
    formatter->label("SUBCOMMAND", "OPDRACHT");
    formatter->label("SUBCOMMANDS", "OPDRACHTEN");
    formatter->label("REQUIRED", "VERPLICHT");
    formatter->label("TEXT", "TEKST");
    formatter->label("INT", "GETAL");
}

// The command whose options were being read when the parser complained, or "".
std::string CommandBeingParsed(CLI::App& app) {
    for (CLI::App* sub : app.get_subcommands({})) {
        if (sub->parsed()) return sub->get_name();
    }
    return {};
}

// `filetools FILE`: a single argument that is a file's name opens the dialog on that file (the
// desktop's "Open with" starts the program so). A command's name stays a command, also where a
// file of that name exists, and so does an option. A name that exists, or that has a '/' or a
// '.' (which no command has), is a file's; any other word is taken for a mistyped command.
bool OpensDialogOnFile(CLI::App& app, int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-' || argv[1][0] == '\0') return false;
    const std::string_view name = argv[1];
    for (CLI::App* sub : app.get_subcommands({})) {
        if (sub->check_name(argv[1])) return false;
    }
    return name.find_first_of("/.") != std::string_view::npos || ::access(argv[1], F_OK) == 0;
}

int ComplainOfParse(CLI::App& app, const CLI::ParseError& error, int argc, char** argv) {
    std::string text = DutchUsageMessage(error);
    const std::string command = CommandBeingParsed(app);
    // A first word that is no option and no command: the parser only says a command is missing.
    if (command.empty() && argc > 1) {
        text = std::string(argv[1][0] == '-' ? "onbekende optie: " : "onbekende opdracht: ") + argv[1];
    }
    return ComplainOfUsage(text, command);
}

}  // namespace

int RunFileTools(int argc, char** argv) {
    if (argc <= 1) return RunDialog(argc, argv);

    CLI::App app(
        "filetools: tekstbestanden sorteren, samenvoegen en splitsen, en woordlijsten bewerken.\n"
        "Zonder opdracht opent het dialoogvenster.",
        "filetools");
    app.option_defaults()->group("Opties");
    app.set_help_flag("-h,--help", "Toon deze hulp en stop");
    app.set_version_flag("--version", VersionText(), "Toon het versienummer en stop");
    app.require_subcommand(1);
    UseDutchLabels(app);

    std::vector<CommandRunner> runners;
    for (CommandFactory factory : kCommands) runners.push_back(factory(app));
    bool quiet = false;
    for (CLI::App* sub : app.get_subcommands({})) {
        sub->add_flag("-q,--quiet", quiet, "Geen statustekst bij succes (fouten blijven op de standaardfoutuitvoer)");
        sub->group("Opdrachten");
        sub->set_help_flag("-h,--help", "Toon deze hulp en stop");
        UseDutchLabels(*sub);
    }

    if (OpensDialogOnFile(app, argc, argv)) return RunDialog(argc, argv);
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        return ComplainOfParse(app, e, argc, argv);
    }

    UseDashForStandardStreams();
    SetQuiet(quiet);
    const auto subcommands = app.get_subcommands({});
    for (size_t i = 0; i < subcommands.size(); ++i) {
        if (subcommands[i]->parsed()) return runners[i]();
    }
    return kExitUsage;
}

}  // namespace ft
