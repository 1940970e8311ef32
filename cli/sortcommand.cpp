// `filetools sort`: the file sort with the dialog's options.
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consoleoperations.h"
#include "cli/encodingoption.h"
#include "cli/keysoption.h"
#include "cli/sortmemoryoptions.h"
#include "sortmerge/filesort.h"
#include "sortmerge/sortbudget.h"
#include "textio/standardstream.h"

namespace ft {

namespace {

// What the command line gave, before it is translated to SortOptions. The buffer size stays text
// until RunSort, and an empty string means that the option was not given.
struct SortArguments {
    std::string input;
    std::string output;
    std::string keys;
    bool descending = false;
    bool keepEqual = false;
    bool skipEqualKeys = false;
    bool showEqual = false;
    EncodingChoice encoding = EncodingChoice::kAuto;
    bool stable = false;
    std::string bufferSize;
    std::string temporaryFolder;
};

int RunSort(const SortArguments& args) {
    // Where the sorted lines go to standard output (no output named, or "-"), the report goes to standard error.
    ConsoleOperations console(args.output.empty() ? kStandardStreamName : args.output);
    // Fields not set below keep the defaults of SortOptions.
    SortOptions options;
    options.m_nSortOrder = args.descending ? kDescending : kAscending;
    // The flag is the reverse of the option: without --keep-equal this is true and equal records
    // are left out. It is independent of the next one, so --keep-equal together with -u gives
    // false here and true for the keys.
    options.m_bSkipEqualRecords = !args.keepEqual;
    options.m_bSkipEqualKeys = args.skipEqualKeys;
    options.m_bShowEqual = args.showEqual;
    options.encoding = args.encoding;
    // The left-out records are printed as they are written, not kept until the end.
    options.m_bStreamShown = args.showEqual;
    // The check on -S has already put this text through ParseBufferSize and refused what it cannot
    // read, so the 0 is only a fallback. Without -S the default of SortOptions stands.
    if (!args.bufferSize.empty()) options.m_nBufferSize = ParseBufferSize(args.bufferSize).value_or(0);
    options.m_strTempFolder = args.temporaryFolder;
    options.m_bStable = args.stable;
    // All options must be filled in by now, because the sorter receives them here.
    FileSorter sorter(console.ops, options);
    // Without -o the sorted lines go to standard output; sorting in place takes -o naming the input.
    const std::string output = args.output.empty() ? std::string(kStandardStreamName) : args.output;
    return console.Finish(sorter.RunSort(args.input, output, args.keys));
}

}  // namespace

CommandRunner AddSortCommand(CLI::App& app) {
    auto args = std::make_shared<SortArguments>();
    CLI::App* sort = app.add_subcommand("sort", "Sorteer een tekstbestand regel voor regel in het geheugen");
    // Not required, unlike the output of a fold from standard input: RunSort replaces an empty
    // name by "-", both for choosing the report's stream and for the sort itself.
    sort->add_option("-o,--output", args->output,
                     "Gesorteerd bestand (geen of - = standaarduitvoer; de invoer zelf = ter plekke sorteren)");
    AddKeysOption(*sort, args->keys,
                  "Sorteerposities: vanaf, aantal, vanaf, aantal ... (leeg = van begin tot eind); "
                  "meer keren -k voegt de velden toe in de gegeven volgorde");
    sort->add_flag("-r,--descending", args->descending, "Aflopend sorteren");
    sort->add_flag("--keep-equal", args->keepEqual, "Gelijke records niet weglaten");
    sort->add_flag("-u,--skip-equal-keys", args->skipEqualKeys, "Gelijke sleutel weglaten");
    sort->add_flag("--show-equal", args->showEqual, "Toon gelijke: weggelaten records op standaarduitvoer");
    AddEncodingOption(*sort, args->encoding);
    sort->add_flag("-s,--stable", args->stable, "Regels met gelijke sleutels houden de volgorde van de invoer");
    // A check, not a transform: the text is judged but kept as typed, and RunSort parses it a
    // second time to get the number.
    sort->add_option("-S,--buffer-size", args->bufferSize,
                     "Geheugen voor het sorteren, bv. 512M, 2G of 50% (standaard driekwart van het vrije geheugen); "
                     "een groter bestand wordt in stukken via tijdelijke bestanden gesorteerd")
        ->check(BufferSize());
    // Checked during parsing, so an unusable folder is reported before any input is read.
    sort->add_option("-T,--temporary-directory", args->temporaryFolder,
                     "Map voor de tijdelijke bestanden (standaard TMPDIR, anders /tmp)")
        ->check(TemporaryFolder());
    sort->add_option("INPUT", args->input, "Te sorteren bestand (- = standaardinvoer)")->required();
    return [args] { return RunSort(*args); };
}

}  // namespace ft
