#include "textio/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "textio/standardstream.h"
#include "textio/writefully.h"
#include "textio/writequeue.h"

namespace ft {

namespace {

constexpr size_t kBufferSize = 1 << 20;

// The file that a rename must replace: a link is followed, so that the link stays a link.
std::string ResolveTarget(const std::string& target) {
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(target.c_str(), resolved) != nullptr) return resolved;
    }
    return target;
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

mode_t DefaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

SafeOutputFile::SafeOutputFile(LineEnd lineEnd) : m_lineEnd(lineEnd) {}

SafeOutputFile::~SafeOutputFile() { Abandon(); }

bool SafeOutputFile::Open(const std::string& target) {
    Abandon();
    m_failed = false;
    m_used = 0;
    if (target.empty()) return false;
    if (IsStandardStream(target)) return OpenDirect(DuplicateStandardOutput());
    m_target = ResolveTarget(target);
    struct stat info {};
    const bool exists = ::stat(m_target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return false;
    if (exists && ::access(m_target.c_str(), W_OK) != 0) return false;

    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe cannot be replaced; it is written as it is.
        return OpenDirect(::open(m_target.c_str(), O_WRONLY | O_CLOEXEC));
    }
    std::string pattern = FolderOf(m_target) + "/.filetools-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::fchmod(fd, exists ? (info.st_mode & 07777) : DefaultMode());
    m_fd = fd;
    m_tempPath = pattern;
    if (m_buffer.size() != kBufferSize) m_buffer.resize(kBufferSize);
    if (m_queue != nullptr) m_queue->Start(m_fd);
    return true;
}

// A stream that is written as it is, with no temporary file: a device, a pipe, standard output.
bool SafeOutputFile::OpenDirect(int fd) {
    if (fd < 0) return false;
    m_fd = fd;
    if (m_buffer.size() != kBufferSize) m_buffer.resize(kBufferSize);
    if (m_queue != nullptr) m_queue->Start(m_fd);
    return true;
}

bool SafeOutputFile::Flush() {
    if (m_failed || m_fd < 0) return false;
    if (m_used > 0) {
        const bool ok = m_queue != nullptr ? m_queue->Hand(m_buffer, m_used)
                                           : WriteFully(m_fd, m_buffer.data(), m_used);
        if (!ok) m_failed = true;
    }
    m_used = 0;
    return !m_failed;
}

// Flushes and, with a queue, waits until everything handed to it is written, so that no
// other thread writes to the file any more, even after a failure.
bool SafeOutputFile::FlushAll() {
    bool ok = Flush();
    if (m_queue != nullptr && !m_queue->Drain()) {
        m_failed = true;
        ok = false;
    }
    return ok;
}

bool SafeOutputFile::WriteThroughFlush(std::string_view bytes) {
    if (m_failed || m_fd < 0) return false;
    if (bytes.size() >= m_buffer.size()) {
        // Too large for the buffer: written straight from the caller's bytes, after the rest.
        if (!FlushAll()) return false;
        if (!WriteFully(m_fd, bytes.data(), bytes.size())) m_failed = true;
        return !m_failed;
    }
    if (!Flush()) return false;
    std::memcpy(m_buffer.data(), bytes.data(), bytes.size());
    m_used = bytes.size();
    return true;
}

bool SafeOutputFile::Commit() {
    if (m_fd < 0) return false;
    bool ok = FlushAll();
    if (::close(m_fd) != 0) ok = false;
    m_fd = -1;
    if (m_tempPath.empty()) return ok;
    if (ok && std::rename(m_tempPath.c_str(), m_target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    return ok;
}

void SafeOutputFile::Abandon() {
    if (m_queue != nullptr) m_queue->Discard();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

}  // namespace ft
