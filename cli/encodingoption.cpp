#include "cli/encodingoption.h"

#include <map>
#include <string>

namespace ft {

CLI::Option* AddEncodingOption(CLI::App& command, EncodingChoice& choice) {
    static const std::map<std::string, EncodingChoice> kChoices = {
        {"auto", EncodingChoice::kAuto},
        {"utf-8", EncodingChoice::kUtf8},
        {"bytes", EncodingChoice::kBytes},
    };
    // The transformer's own description (its table) stays out of the help: the text says it.
    return command
        .add_option("--encoding", choice,
                    "auto, utf-8 of bytes: lees de tekst als UTF-8-tekens of als losse bytes (auto: in tekens als "
                    "het bestand geldige UTF-8 met een teken van meer bytes is)")
        ->type_name("CODERING")
        ->transform(CLI::CheckedTransformer(kChoices).description(""))
        ->default_str("auto");
}

}  // namespace ft
