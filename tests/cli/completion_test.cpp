// The bash completion, sourced into bash as a user's shell does: file names with blanks, quotes,
// stars and other odd characters come back whole, however the start of the name was typed.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "support/tempdir.h"

namespace ft {
namespace {

using test::RunCommand;
using test::ShellQuote;

using Words = std::set<std::string>;

// COMPREPLY after completing the last of `words` in `folder`, each entry as one element.
Words Completions(const std::string& folder, const std::string& words) {
    const std::string script =
        "cd " + ShellQuote(folder) + " && . " + ShellQuote(FILETOOLS_COMPLETION) + "; COMP_WORDS=(filetools " + words +
        "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); _filetools; printf '%s\\0' \"${COMPREPLY[@]}\"";
    const auto result = RunCommand("bash -c " + ShellQuote(script));
    EXPECT_EQ(result.status, 0) << result.err;
    Words found;
    std::istringstream in(result.out);
    for (std::string word; std::getline(in, word, '\0');) {
        if (!word.empty()) found.insert(word);
    }
    return found;
}

TEST(CompletionTest, FileNamesComeBackWhole) {
    test::TempDir dir;
    for (const char* name : {"mijn woorden.txt", "a*b.txt", "ab.txt", "it's.txt", "x$y.txt", "tab\tnaam.txt"}) {
        test::WriteBytes(dir.File(name), "");
    }
    const struct {
        const char* typed;  // as bash hands the word to the completion
        Words expected;
    } cases[] = {
        {"sort mijn", {"mijn woorden.txt"}},
        {"sort \"'mijn w\"", {"mijn woorden.txt"}},
        {"sort 'mijn\\ w'", {"mijn woorden.txt"}},
        {"sort -o mijn", {"mijn woorden.txt"}},
        {"combine a", {"a*b.txt", "ab.txt"}},
        {"combine 'a*'", {"a*b.txt"}},
        {"freq it", {"it's.txt"}},
        {"freq 'x$'", {"x$y.txt"}},
        {"freq tab", {"tab\tnaam.txt"}},
        {"combine --encoding ''", {"auto", "utf-8", "bytes"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Completions(dir.Path(), c.typed), c.expected);
    }
}

}  // namespace
}  // namespace ft
