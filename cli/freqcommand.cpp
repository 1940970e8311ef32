// `filetools freq`: how often each byte value occurs in a file, with its whole percentage.
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consoleoperations.h"
#include "cli/encodingoption.h"
#include "texttools/charfrequency.h"

namespace ft {

namespace {

// The counts are themselves the result, so there is no ReportIsStatus here and --quiet leaves them
// visible. No data output is named either, which puts the report on standard output.
int RunFreq(const std::string& input, EncodingChoice encoding) {
    ConsoleOperations console;
    CharFrequency frequency(console.ops);
    return console.Finish(frequency.RunCharFrequency(input, encoding));
}

}  // namespace

CommandRunner AddFreqCommand(CLI::App& app) {
    auto input = std::make_shared<std::string>();
    auto encoding = std::make_shared<EncodingChoice>(EncodingChoice::kAuto);
    CLI::App* freq =
        app.add_subcommand("freq", "Tel hoe vaak elke bytewaarde in een bestand voorkomt, met het percentage");
    freq->add_option("INPUT", *input, "Te tellen bestand (binair gelezen, ook CR telt mee)")->required();
    AddEncodingOption(*freq, *encoding);
    // The pointers are captured, not the values: at this moment nothing has been parsed and *input
    // is still empty.
    return [input, encoding] { return RunFreq(*input, *encoding); };
}

}  // namespace ft
