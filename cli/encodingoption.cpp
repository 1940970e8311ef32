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
    return command
        .add_option("--encoding", choice,
                    "Lees de tekst als UTF-8-tekens of als losse bytes (auto: UTF-8 als het bestand geldige UTF-8 "
                    "met een teken van meer bytes is)")
        ->type_name("auto|utf-8|bytes")
        ->transform(CLI::CheckedTransformer(kChoices))
        ->default_str("auto");
}

}  // namespace ft
