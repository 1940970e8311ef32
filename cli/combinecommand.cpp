// `filetools combine`: the letter combination. Each combination is printed as soon as it is
// found; --max stops after that many; Ctrl-C stops the search, and the combinations found so far
// stand, followed by "Klaar, %d regels".
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consoleoperations.h"
#include "cover/lettercombination.h"
#include "texttools/charfrequency.h"

namespace ft {

namespace {

// How long found combinations may wait in the output buffer when standard output is not a
// terminal (a terminal gets each line at once).
constexpr auto kFlushInterval = std::chrono::milliseconds(250);

struct CombineArguments {
    std::string input;
    std::int64_t max = 0;
};

void StopSearch(int) { g_bStopSearch = 1; }

// Ctrl-C asks the search to stop while this lives; the handler before it comes back afterwards.
class InterruptStopsSearch {
public:
    InterruptStopsSearch() {
        struct sigaction action {};
        action.sa_handler = StopSearch;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, &m_previous);
    }
    ~InterruptStopsSearch() { sigaction(SIGINT, &m_previous, nullptr); }
    InterruptStopsSearch(const InterruptStopsSearch&) = delete;
    InterruptStopsSearch& operator=(const InterruptStopsSearch&) = delete;

private:
    struct sigaction m_previous {};
};

int RunCombine(const CombineArguments& args) {
    ConsoleOperations console;
    CharFrequency frequency(console.ops);
    LetterCombination combination(console.ops, frequency);
    auto lastFlush = std::chrono::steady_clock::now();
    const auto flushNowAndThen = [&lastFlush] {
        const auto now = std::chrono::steady_clock::now();
        if (now - lastFlush < kFlushInterval) return;
        std::fflush(stdout);
        lastFlush = now;
    };
    CommandResult result;
    {
        InterruptStopsSearch interrupt;
        result = combination.RunLetterCombination(args.input, args.max, flushNowAndThen);
    }
    return console.Finish(result);
}

}  // namespace

CommandRunner AddCombineCommand(CLI::App& app) {
    auto args = std::make_shared<CombineArguments>();
    CLI::App* combine = app.add_subcommand(
        "combine", "Combineer regels zodat elk teken uit het bestand precies één keer in de combinatie voorkomt");
    combine->add_option("--max", args->max, "Stop na zoveel combinaties (0 = alle)")->check(CLI::NonNegativeNumber);
    combine->add_option("INPUT", args->input, "Bestand met de regels")->required();
    return [args] { return RunCombine(*args); };
}

}  // namespace ft
