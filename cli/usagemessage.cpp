#include "cli/usagemessage.h"

#include <cstdio>
#include <regex>

#include "cli/commandline.h"

namespace ft {

namespace {

struct Translation {
    const char* english;  // a regular expression over the parser's whole text
    const char* dutch;    // the Dutch text, $1, $2 … standing for the parts the expression caught
};

// The texts that the parser raises for the options this program declares.
constexpr Translation kTranslations[] = {
    {"A subcommand is required", "geen opdracht gegeven"},
    {"(.+) is required", "$1 ontbreekt"},
    {"The following argument was not expected: (-.*)", "onbekende optie: $1"},
    {"The following argument was not expected: (.*)", "een argument te veel: $1"},
    {"The following arguments were not expected: (.*)", "argumenten te veel: $1"},
    // The options' own checks (cli/decimalnumber.h, cli/sortmemoryoptions.h) already speak Dutch.
    {"(.+): (de (?:waarde moet|map) [\\s\\S]*)", "$1: $2"},
    {"(.+): [0-9]+ required .* missing", "$1 verwacht een waarde"},
    {"(.+): At Most .*", "$1 mag maar één keer gegeven worden"},
    {"Could not convert: (.+) = (.*)", "$1: '$2' is geen geldige waarde"},
    {"The value (.*) is not an allowed value for (.+)", "$2: '$1' is geen geldige waarde"},
    {"(.+): too many inputs for a flag", "$1 neemt geen waarde"},
};

}  // namespace

std::string DutchUsageMessage(const CLI::ParseError& error) {
    const std::string english = error.what();
    for (const Translation& t : kTranslations) {
        const std::regex pattern(t.english);
        std::smatch match;
        if (std::regex_match(english, match, pattern)) return match.format(t.dutch);
    }
    return "ongeldige opdrachtregel";
}

std::string UsageComplaint(const std::string& text, const std::string& command) {
    const std::string help = command.empty() ? "filetools --help" : "filetools " + command + " --help";
    return "filetools: " + text + "\nZie '" + help + "' voor meer informatie.\n";
}

int ComplainOfUsage(const std::string& text, const std::string& command) {
    const std::string complaint = UsageComplaint(text, command);
    std::fwrite(complaint.data(), 1, complaint.size(), stderr);
    return kExitUsage;
}

}  // namespace ft
