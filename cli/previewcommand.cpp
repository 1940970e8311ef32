// `filetools preview`: the first lines of a file, as the dialog shows them when a file-name
// field is left.
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consoleoperations.h"
#include "cli/encodingoption.h"
#include "framework/format.h"
#include "texttools/preview.h"

namespace ft {

namespace {

// Uses a bare report box instead of ConsoleOperations, so there is no progress bar and no status
// text, and the exit status is worked out here rather than by Finish.
int RunPreview(const std::string& input, EncodingChoice encoding) {
    ConsoleReportBox report;
    const CommandResult result = ShowFilePreview(input, report, encoding);
    // Tested first and ends the command, so a file problem gives this one message and a warning in
    // the same result is not shown.
    if (result.fileProblem) {
        WriteToConsole(stderr, Format("Bestand %s is niet te lezen\n", input.c_str()));
        return kExitFailed;
    }
    // A warning does not decide the exit status: when the result has not failed, the command still
    // ends with kExitOk.
    if (result.warning) ConsoleWarningBox().Show(result.warning->text, result.warning->caption);
    return result.Failed() ? kExitFailed : kExitOk;
}

}  // namespace

CommandRunner AddPreviewCommand(CLI::App& app) {
    auto input = std::make_shared<std::string>();
    auto encoding = std::make_shared<EncodingChoice>(EncodingChoice::kAuto);
    CLI::App* preview = app.add_subcommand("preview", "Toon de naam en de eerste regels van een bestand");
    preview->add_option("INPUT", *input, "Te tonen bestand (- = standaardinvoer)")->required();
    AddEncodingOption(*preview, *encoding);
    return [input, encoding] { return RunPreview(*input, *encoding); };
}

}  // namespace ft
