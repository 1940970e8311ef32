// The manual page and the bash completion against the command line itself: every command that
// `filetools --help` lists has an entry in both, and for every command the options that
// `filetools COMMAND --help` lists are exactly those that the page documents and the completion
// offers, so that a new or renamed option cannot be left out of either.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/filetoolsexe.h"
#include "support/tempdir.h"

namespace ft {
namespace {

using test::Exe;
using test::RunCommand;
using test::ShellQuote;

using Words = std::set<std::string>;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The first word of each line of the block that follows `heading` in a help text, up to the
// empty line that ends it: "-c,--code 1..5=3  Wat naar C gaat" gives "-c,--code".
std::vector<std::string> HelpBlock(const std::string& help, const std::string& heading) {
    std::vector<std::string> words;
    bool inBlock = false;
    for (const std::string& line : Lines(help)) {
        if (line == heading) {
            inBlock = true;
        } else if (inBlock && line.empty()) {
            break;
        } else if (inBlock && !line.starts_with("   ")) {  // deeper: a description's own line
            std::istringstream in(line);
            std::string word;
            in >> word;
            words.push_back(word);
        }
    }
    return words;
}

std::string Help(const std::string& command) {
    const auto result = RunCommand(Exe() + (command.empty() ? "" : " " + command) + " --help");
    EXPECT_EQ(result.status, 0) << result.err;
    return result.out;
}

// The options that `filetools [COMMAND] --help` lists, each name on its own ("-o", "--output").
Words HelpOptions(const std::string& command) {
    Words options;
    for (const std::string& names : HelpBlock(Help(command), "Opties:")) {
        std::istringstream in(names);
        for (std::string name; std::getline(in, name, ',');) options.insert(name);
    }
    return options;
}

Words HelpCommands() {
    const std::vector<std::string> commands = HelpBlock(Help(""), "Opdrachten:");
    return {commands.begin(), commands.end()};
}

// The options that a piece of the manual page names: "\-k, \-\-keys", "[\fP-r\fR]". A dash
// inside a word (Ctrl-C) or alone (the "-" of standard input) is no option.
Words OptionsIn(std::string roff) {
    roff = std::regex_replace(roff, std::regex(R"(\\-)"), "-");
    roff = std::regex_replace(roff, std::regex(R"(\\f[RBIP])"), " ");
    static const std::regex kOption(R"((^|[\s"\[(])(--?[A-Za-z][a-z-]*))");
    Words options;
    for (std::sregex_iterator it(roff.begin(), roff.end(), kOption), end; it != end; ++it) options.insert((*it)[2]);
    return options;
}

// The options that the section OPTIES documents for use after any command.
const Words kAfterAnyCommand = {"-h", "--help", "-q", "--quiet"};

// The manual page as the build makes it, read per command: an entry of OPDRACHTEN starts with a
// ".TP" and a ".BI" that begins with the command's name, outside the option lists (".RS" to
// ".RE") inside the entries, and runs up to the next entry.
struct ManualPage {
    std::vector<std::string> commands;
    std::vector<std::string> entries;  // the roff text of each command's entry
    std::string generalOptions;        // the section OPTIES

    ManualPage() {
        const std::vector<std::string> lines = Lines(test::ReadBytes(FILETOOLS_MANUAL_PAGE));
        std::string section;
        int depth = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            if (line.starts_with(".SH ")) section = line.substr(4);
            if (section == "OPTIES") generalOptions += line + "\n";
            if (section != "OPDRACHTEN") continue;
            if (line == ".RS") ++depth;
            if (line == ".RE") --depth;
            if (depth == 0 && line == ".TP" && i + 1 < lines.size() && lines[i + 1].starts_with(".BI \"")) {
                const std::string heading = lines[i + 1].substr(5);
                commands.push_back(heading.substr(0, heading.find_first_of(" \"")));
                entries.emplace_back();
            } else if (!entries.empty()) {
                entries.back() += line + "\n";
            }
        }
    }

    // The options of a command: those of its entry, and the help that the section OPTIES
    // documents for use after any command.
    Words Options(const std::string& command) const {
        for (size_t i = 0; i < commands.size(); ++i) {
            if (commands[i] != command) continue;
            Words options = OptionsIn(entries[i]);
            options.insert(kAfterAnyCommand.begin(), kAfterAnyCommand.end());
            return options;
        }
        ADD_FAILURE() << "the manual page has no entry for " << command;
        return {};
    }
};

// What the bash completion offers for `words`, the last of them being completed.
Words Completions(const std::string& words) {
    const std::string script =
        ". " + ShellQuote(FILETOOLS_COMPLETION) + "; COMP_WORDS=(filetools " + words +
        "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _filetools; printf '%s\\n' \"${COMPREPLY[@]}\"";
    const auto result = RunCommand("bash -c " + ShellQuote(script));
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> lines = Lines(result.out);
    return {lines.begin(), lines.end()};
}

Words Split(const Words& words, bool options) {
    Words part;
    for (const std::string& word : words) {
        if (word.starts_with("-") == options) part.insert(word);
    }
    return part;
}

TEST(DocumentedOptionsTest, TheProgramsCommandsAndOptionsAreInTheManualPageAndTheCompletion) {
    const Words commands = HelpCommands();
    ASSERT_EQ(commands.size(), 10u);
    const ManualPage page;
    EXPECT_EQ(Words(page.commands.begin(), page.commands.end()), commands);
    EXPECT_EQ(page.commands.size(), commands.size()) << "a command with two entries";

    const Words offered = Completions("''");
    EXPECT_EQ(Split(offered, false), commands);
    const Words options = HelpOptions("");
    Words general = OptionsIn(page.generalOptions);
    general.erase("-q");  // only after a command
    general.erase("--quiet");
    EXPECT_EQ(general, options);
    EXPECT_EQ(Split(offered, true), options);
}

TEST(DocumentedOptionsTest, EachCommandsOptionsAreThoseOfTheManualPageAndTheCompletion) {
    const ManualPage page;
    for (const std::string& command : HelpCommands()) {
        SCOPED_TRACE(command);
        const Words options = HelpOptions(command);
        EXPECT_TRUE(options.contains("--help"));
        EXPECT_EQ(page.Options(command), options);
        EXPECT_EQ(Completions(command + " -"), options);
    }
}

}  // namespace
}  // namespace ft
