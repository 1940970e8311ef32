#include "app/commandrunner.h"

#include <new>
#include <utility>

namespace ft {

CommandRunner::CommandRunner(ReportBox& report, ProgressBar& progress)
    : m_windowReport(report), m_windowProgress(progress) {
    m_timer.setInterval(kRelayIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { Relay(); });
}

CommandRunner::~CommandRunner() { StopAndWait(); }

void CommandRunner::StopAndWait() {
    Stop();
    // A command waiting for the window to take its lines would wait for ever.
    m_report.Abandon();
    Join();
    m_timer.stop();
    m_running = false;
    m_finished = nullptr;
}

void CommandRunner::Start(Command command, Finished finished) {
    if (m_running) return;
    Join();
    m_running = true;
    m_finished = std::move(finished);
    m_result.reset();
    m_ended = false;
    m_stop.Reset();
    m_report.Clear();
    m_progress.Take();
    m_windowProgress.SetPos(0);
    m_timer.start();
    // Memory that runs out where a command did not turn it into its own result ends as the
    // out-of-memory box, as on the window's thread.
    m_thread = std::thread([this, command = std::move(command)] {
        CommandResult result;
        try {
            result = command(m_ops);
        } catch (const std::bad_alloc&) {
            result = CommandResult::OutOfMemory();
        }
        m_result = std::move(result);
        m_ended.store(true, std::memory_order_release);
        // The end is taken up at once rather than at the next tick.
        QMetaObject::invokeMethod(
            this, [this] { Relay(); }, Qt::QueuedConnection);
    });
}

// On the window's thread: the position and a share of the waiting lines; once the command has
// ended and no line waits, its result.
void CommandRunner::Relay() {
    if (!m_running) return;
    const bool ended = m_ended.load(std::memory_order_acquire);
    if (const int pos = m_progress.Take(); pos >= 0) m_windowProgress.SetPos(pos);
    if (m_report.DrainInto(m_windowReport, kLinesPerRelay)) {
        // More are waiting: the next share as soon as the window has handled its other events.
        QMetaObject::invokeMethod(
            this, [this] { Relay(); }, Qt::QueuedConnection);
        return;
    }
    if (!ended) return;
    m_timer.stop();
    Join();
    m_running = false;
    const CommandResult result = std::move(*m_result);
    m_result.reset();
    if (m_finished) std::exchange(m_finished, nullptr)(result);
}

void CommandRunner::Join() {
    if (m_thread.joinable()) m_thread.join();
}

}  // namespace ft
