// Runs one command of the dialog at a time on a thread of its own, so that the window repaints,
// moves and answers while it works. The command gets Operations of its own: a report box that
// gathers its lines (ReportRelay), a progress bar that keeps only the last position, the stop
// request, and kNeverWait for names that are not regular files. A timer on the window's thread
// moves lines and position into the window's report box and progress bar. When the command has
// ended and every line of it has reached the window, `finished` is called on the window's thread
// with the command's result.
#pragma once

#include <QObject>
#include <QTimer>
#include <atomic>
#include <functional>
#include <optional>
#include <thread>

#include "app/reportrelay.h"
#include "framework/commandresult.h"
#include "framework/operations.h"
#include "framework/stoptoken.h"

namespace ft {

class CommandRunner : public QObject {
public:
    using Command = std::function<CommandResult(const Operations& ops)>;
    using Finished = std::function<void(const CommandResult& result)>;

    // How often the window takes the lines and the position, and how many lines at most each
    // time, so that a long report never holds up the window for long.
    static constexpr int kRelayIntervalMs = 50;
    static constexpr size_t kLinesPerRelay = 1 << 16;

    // `report` and `progress`: the window's own, used on the window's thread only.
    CommandRunner(ReportBox& report, ProgressBar& progress);
    ~CommandRunner() override;  // stops a command that still runs and waits for it

    // The operations every command of this runner is given, for objects that keep them.
    const Operations& Ops() const { return m_ops; }

    // From Start until just before `finished` is called.
    bool IsRunning() const { return m_running; }

    // Starts `command` on a new thread: the stop request cleared, the progress bar at 0.
    // Only while no command runs.
    void Start(Command command, Finished finished);

    // Asks the running command to stop at its next progress step; nothing when none runs.
    void Stop() { m_stop.RequestStop(); }
    // Stops the running command and waits for its thread; its result is dropped.
    void StopAndWait();

private:
    class RelayedProgress : public ProgressBar {
    public:
        void SetPos(int pos) override { m_pos.store(pos, std::memory_order_relaxed); }
        int Take() { return m_pos.exchange(-1, std::memory_order_relaxed); }

    private:
        std::atomic<int> m_pos{-1};
    };

    void Relay();
    void Join();

    ReportBox& m_windowReport;
    ProgressBar& m_windowProgress;
    ReportRelay m_report;
    RelayedProgress m_progress;
    StopToken m_stop;
    Operations m_ops{m_report, m_progress, m_stop, SpecialFileUse::kNeverWait};

    QTimer m_timer;
    std::thread m_thread;
    std::atomic<bool> m_ended{false};
    std::optional<CommandResult> m_result;  // written by the command's thread before m_ended
    Finished m_finished;
    bool m_running = false;
};

}  // namespace ft
