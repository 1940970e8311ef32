// `filetools merge`: the merge of two sorted files with the dialog's settings.
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consoleoperations.h"
#include "cli/decimalnumber.h"
#include "cli/encodingoption.h"
#include "cli/keysoption.h"
#include "cli/usagemessage.h"
#include "sortmerge/merge.h"
#include "textio/standardstream.h"

namespace ft {

namespace {

// The flag needs a bool to write to, while the merge options take kAscending or kDescending.
// RunMergeCommand turns the one into the other, which is why it takes its arguments by non-const
// reference.
struct MergeArguments {
    MergeOptions options;
    bool descending = false;
};

int RunMergeCommand(MergeArguments& args) {
    // Standard input is a single stream and cannot supply two separate sorted files.
    if (IsStandardStream(args.options.m_strFileA) && IsStandardStream(args.options.m_strFileB)) {
        return ComplainOfUsage("A en B kunnen niet allebei de standaardinvoer (-) zijn", "merge");
    }
    ConsoleOperations console(args.options.m_strFileC);
    console.ReportIsStatus();
    // Set before the merger is constructed, since that is where the options are handed over.
    args.options.m_nSortOrder = args.descending ? kDescending : kAscending;
    FileMerger merger(console.ops, args.options);
    return console.Finish(merger.RunMerge());
}

}  // namespace

CommandRunner AddMergeCommand(CLI::App& app) {
    auto args = std::make_shared<MergeArguments>();
    CLI::App* merge = app.add_subcommand("merge", "Voeg twee gesorteerde bestanden A en B samen tot bestand C");
    AddKeysOption(*merge, args->options.m_strKeyPositions,
                  "Sorteer- en samenvoegposities: vanaf, aantal, vanaf, aantal ... (leeg = van begin tot eind); "
                  "meer keren -k voegt de velden toe in de gegeven volgorde");
    merge->add_flag("-r,--descending", args->descending, "A en B zijn aflopend gesorteerd");
    // The transform rewrites the text before it is converted to an integer: "03" becomes "3",
    // while "6" and "0x3" are usage errors. The default of 3 is stored in the field as well, so a
    // merge without -c runs with code 3.
    merge
        ->add_option("-c,--code", args->options.m_nMergeCode,
                     "Wat naar C gaat: 1 in A en niet in B; 2 in A en niet in B én in B en niet in A; "
                     "3 in A en B; 4 in A of B, gelijke één keer; 5 alles uit A en B")
        ->type_name("1..5")
        ->transform(DecimalNumber(1, 5))
        ->default_val(3);
    AddEncodingOption(*merge, args->options.encoding);
    // Positional arguments are filled in the order they are added, so A, B and C must keep this
    // order.
    merge->add_option("A", args->options.m_strFileA, "Eerste gesorteerde bestand (- = standaardinvoer)")->required();
    merge->add_option("B", args->options.m_strFileB, "Tweede gesorteerde bestand (- = standaardinvoer)")->required();
    merge
        ->add_option("C", args->options.m_strFileC,
                     "Samengevoegd bestand (een ander bestand dan A en B; - = standaarduitvoer)")
        ->required();
    return [args] { return RunMergeCommand(*args); };
}

}  // namespace ft
