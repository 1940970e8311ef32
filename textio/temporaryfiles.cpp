#include "textio/temporaryfiles.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>

namespace ft {

namespace {

// Far more files than any command makes: a sort in runs keeps one file per part of its input
// until it merges them, which with a tiny budget (-S 1K) may be thousands. 512 KB of pointers.
constexpr int kMaxTemporaries = 1 << 16;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGXFSZ, SIGPIPE};

static_assert(std::atomic<const char*>::is_always_lock_free, "the signal handler reads the table");
std::atomic<const char*> g_temporaries[kMaxTemporaries];

extern "C" void RemoveTemporariesAndEnd(int signal) {
    for (std::atomic<const char*>& slot : g_temporaries) {
        const char* path = slot.load();
        if (path != nullptr) ::unlink(path);
    }
    // SA_RESETHAND has put the default action back. The signal is blocked while its handler
    // runs, so it is delivered again, with that action, as soon as the handler returns.
    ::raise(signal);
}

void InstallHandler() {
    for (const int signal : kCleanupSignals) {
        struct sigaction old {};
        if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporariesAndEnd;
        sigemptyset(&action.sa_mask);
        for (const int other : kCleanupSignals) sigaddset(&action.sa_mask, other);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace

bool RegisterTemporary(const char* path) {
    static std::once_flag installed;
    std::call_once(installed, InstallHandler);
    for (std::atomic<const char*>& slot : g_temporaries) {
        const char* expected = nullptr;
        if (slot.compare_exchange_strong(expected, path)) return true;
    }
    return false;
}

void ForgetTemporary(const char* path) {
    for (std::atomic<const char*>& slot : g_temporaries) {
        const char* expected = path;
        if (slot.compare_exchange_strong(expected, nullptr)) return;
    }
}

std::string TemporaryFolder(const std::string& given) {
    if (!given.empty()) return given;
    const char* tmpdir = std::getenv("TMPDIR");
    return tmpdir != nullptr && *tmpdir != '\0' ? std::string(tmpdir) : std::string("/tmp");
}

int TemporaryFile::Create(const std::string& folder, std::string_view prefix) {
    Remove();
    m_path = (folder.empty() ? std::string(".") : folder) + "/";
    m_path.append(prefix).append("XXXXXX");
    // A file that a signal could not remove is not made at all.
    if (!RegisterTemporary(m_path.c_str())) {
        m_path.clear();
        errno = EMFILE;
        return -1;
    }
    const int fd = ::mkostemp(m_path.data(), O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        ForgetTemporary(m_path.c_str());
        m_path.clear();
        errno = error;
    }
    return fd;
}

void TemporaryFile::Remove() {
    if (m_path.empty()) return;
    ::unlink(m_path.c_str());
    ForgetTemporary(m_path.c_str());
    m_path.clear();
}

}  // namespace ft
