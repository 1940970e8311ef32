// `filetools split`: one file per line length, up to a maximum whose file takes the longer lines.
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consoleoperations.h"
#include "cli/decimalnumber.h"
#include "cli/encodingoption.h"
#include "cli/usagemessage.h"
#include "textio/standardstream.h"
#include "texttools/split.h"

namespace ft {

namespace {

// Defaults stand for the options left out; input has none because INPUT is required.
struct SplitArguments {
    std::string input;
    int maxLength = kSplitDefaultLength;
    EncodingChoice encoding = EncodingChoice::kAuto;
};

int RunSplitCommand(const SplitArguments& args) {
    // The output files are named after the input.
    if (IsStandardStream(args.input)) {
        // Refused before the console or the splitter exists. The command name makes the hint point
        // to `filetools split --help` instead of `filetools --help`.
        return ComplainOfUsage("split leest geen standaardinvoer (-): de uitvoer heet naar de invoer", "split");
    }
    ConsoleOperations console;
    console.ReportIsStatus();
    // The splitter works through console.ops, so the console must be declared first and outlive
    // it.
    LengthSplitter splitter(console.ops);
    return console.Finish(splitter.RunSplit(args.input, args.maxLength, args.encoding));
}

}  // namespace

CommandRunner AddSplitCommand(CLI::App& app) {
    // The options below are bound to these members and filled in after this function has returned,
    // so the values live on the heap rather than in a local variable.
    auto args = std::make_shared<SplitArguments>();
    CLI::App* split = app.add_subcommand("split", "Splits een tekstbestand in een bestand per regellengte");
    split
        ->add_option("-m,--max", args->maxLength,
                     "In lengtes 00 t/m MAX; het bestand van MAX krijgt ook alle langere regels")
        ->type_name("2..99")
        ->transform(DecimalNumber(kSplitMinLength, kSplitMaxLength))
        ->default_val(kSplitDefaultLength);
    split
        ->add_option("INPUT", args->input,
                     "Te splitsen bestand; de uitvoer heet als de invoer, met de lengte en .doc in plaats van "
                     "de extensie")
        ->required();
    AddEncodingOption(*split, args->encoding);
    // Captures the pointer by value: the runner's share keeps the bound members alive until the
    // command has run.
    return [args] { return RunSplitCommand(*args); };
}

}  // namespace ft
