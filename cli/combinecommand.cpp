// `filetools combine`: the letter combination. Each combination is printed as soon as it is
// found; --max stops after that many. The input is read once, so standard input (-), a pipe or
// a FIFO serves as well as a file. Ctrl-C, while the input is read or during the search, stops
// it: the combinations found so far stand, followed by "Klaar, %d regels", and the exit status
// is that of an interrupted program. A write to standard output that fails stops the search too.
#include <signal.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "cli/command.h"
#include "cli/commandline.h"
#include "cli/consoleoperations.h"
#include "cli/decimalnumber.h"
#include "cli/encodingoption.h"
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
    EncodingChoice encoding = EncodingChoice::kAuto;
};

// The stop request that Ctrl-C sets while the command runs.
StopToken* g_interruptStops = nullptr;

// The first Ctrl-C asks the search to stop; a second one, should the program not have ended
// by then, ends it as Ctrl-C ends any program.
void StopSearch(int signal) {
    if (g_interruptStops != nullptr && !g_interruptStops->StopRequested()) {
        g_interruptStops->RequestStop();
        return;
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// Ctrl-C asks the search to stop while this lives; the handler before it comes back afterwards.
// While the input is read, Ctrl-C breaks off a read that waits for a pipe (the call is not
// restarted); once the search runs, the calls it interrupts are restarted, so that no line being
// printed is cut off.
class InterruptStopsSearch {
public:
    explicit InterruptStopsSearch(StopToken& stop) {
        g_interruptStops = &stop;
        Install(0, &m_previous);
    }
    ~InterruptStopsSearch() {
        sigaction(SIGINT, &m_previous, nullptr);
        g_interruptStops = nullptr;
    }
    InterruptStopsSearch(const InterruptStopsSearch&) = delete;
    InterruptStopsSearch& operator=(const InterruptStopsSearch&) = delete;

    void RestartInterruptedCalls() { Install(SA_RESTART, nullptr); }

private:
    static void Install(int flags, struct sigaction* previous) {
        struct sigaction action {};
        action.sa_handler = StopSearch;
        action.sa_flags = flags;
        sigemptyset(&action.sa_mask);
        sigaction(SIGINT, &action, previous);
    }

    struct sigaction m_previous {};
};

int RunCombine(const CombineArguments& args) {
    ConsoleOperations console;
    CharFrequency frequency(console.ops);
    LetterCombination combination(console.ops, frequency);
    combination.SetEncoding(args.encoding);
    InterruptStopsSearch interrupt(console.stop);
    bool searching = false;
    bool writeFailed = false;
    auto lastFlush = std::chrono::steady_clock::now();
    // The search's pump: the first call means the input has been read. A failed write of a
    // combination shows in the stream's error flag at once; the flush now and then finds a
    // failure while nothing more is printed.
    const auto pump = [&] {
        if (!searching) {
            searching = true;
            interrupt.RestartInterruptedCalls();
        }
        const auto now = std::chrono::steady_clock::now();
        const bool flushDue = now - lastFlush >= kFlushInterval;
        if (flushDue) lastFlush = now;
        if (std::ferror(stdout) != 0 || (flushDue && !FlushStandardOutput())) {
            writeFailed = true;
            console.stop.RequestStop();
        }
    };
    CommandResult result = combination.RunLetterCombination(args.input, args.max, pump);
    // The failed write is the failure; CloseStandardStreams names its reason.
    if (writeFailed) result.outcome = Outcome::kFailed;
    return console.Finish(result);
}

}  // namespace

CommandRunner AddCombineCommand(CLI::App& app) {
    auto args = std::make_shared<CombineArguments>();
    CLI::App* combine = app.add_subcommand(
        "combine", "Combineer regels zodat elk teken uit het bestand precies één keer in de combinatie voorkomt");
    combine->add_option("--max", args->max, "Stop na zoveel combinaties (0 = alle)")->transform(DecimalNumber(0));
    AddEncodingOption(*combine, args->encoding);
    combine->add_option("INPUT", args->input, "Bestand met de regels (- = standaardinvoer)")->required();
    return [args] { return RunCombine(*args); };
}

}  // namespace ft
