// `filetools fold`: a copy of a file with its accented letters folded to plain lower-case letters.
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consoleoperations.h"
#include "cli/encodingoption.h"
#include "cli/usagemessage.h"
#include "textio/standardstream.h"
#include "texttools/diacritics.h"

namespace ft {

namespace {

struct FoldArguments {
    std::string input;
    std::string output;
    EncodingChoice encoding = EncodingChoice::kAuto;
};

// An empty output is passed on to RunDiacritics as it stands. A name cannot be derived from "-",
// so standard input without -o ends here as a usage error, before any file is touched.
int RunFoldCommand(const FoldArguments& args) {
    // The default output is named after the input.
    if (IsStandardStream(args.input) && args.output.empty()) {
        return ComplainOfUsage("fold van de standaardinvoer (-) heeft een uitvoerbestand (-o) nodig", "fold");
    }
    // With "-" as output the report moves to standard error and the folded text has standard
    // output to itself.
    ConsoleOperations console(args.output);
    // Must come before the run: lines already printed cannot be held back any more.
    console.ReportIsStatus();
    DiacriticsFolder folder(console.ops);
    return console.Finish(folder.RunDiacritics(args.input, args.output, args.encoding));
}

}  // namespace

CommandRunner AddFoldCommand(CLI::App& app) {
    // The options write into this object while the command line is parsed, after this function has
    // returned. The runner's copy of the pointer keeps it alive until then.
    auto args = std::make_shared<FoldArguments>();
    CLI::App* fold = app.add_subcommand(
        "fold", "Kopieer een tekstbestand met letters met accenten (Latin-1) als kleine letters zonder accent");
    fold->add_option(
        "-o,--output", args->output,
        "Uitvoerbestand, een ander bestand dan de invoer (leeg = invoernaam met \"d\" erachter; - = standaarduitvoer)");
    fold->add_option("INPUT", args->input, "Te bewerken bestand (- = standaardinvoer, dan met -o)")->required();
    AddEncodingOption(*fold, args->encoding);
    return [args] { return RunFoldCommand(*args); };
}

}  // namespace ft
