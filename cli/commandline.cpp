#include "cli/commandline.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli/command.h"

namespace ft {

namespace {

// Every command of the command line; adding a command means adding its factory here.
constexpr CommandFactory kCommands[] = {
    AddSortCommand,
    AddMergeCommand,
    AddPreviewCommand,
    AddFirstWordCommand,
    AddLetterSortCommand,
    AddAnagramCommand,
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

}  // namespace

int RunFileTools(int argc, char** argv) {
    if (argc <= 1) return RunDialog(argc, argv);

    CLI::App app("filetools: tekstbestanden sorteren, samenvoegen en splitsen, en woordlijsten bewerken.\n"
                 "Zonder opdracht opent het dialoogvenster.",
                 "filetools");
    app.option_defaults()->group("Opties");
    app.set_help_flag("-h,--help", "Toon deze hulp en stop");
    app.set_version_flag("--version", FILETOOLS_VERSION, "Toon het versienummer en stop");
    app.require_subcommand(1);
    UseDutchLabels(app);

    std::vector<CommandRunner> runners;
    for (CommandFactory factory : kCommands) runners.push_back(factory(app));
    for (CLI::App* sub : app.get_subcommands({})) {
        sub->group("Opdrachten");
        sub->set_help_flag("-h,--help", "Toon deze hulp en stop");
        UseDutchLabels(*sub);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return kExitUsage;
    }

    const auto subcommands = app.get_subcommands({});
    for (size_t i = 0; i < subcommands.size(); ++i) {
        if (subcommands[i]->parsed()) return runners[i]();
    }
    return kExitUsage;
}

}  // namespace ft
