#include "textio/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

bool WriteFully(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += done;
        size -= static_cast<size_t>(done);
    }
    return true;
}

}  // namespace

SafeOutputFile::SafeOutputFile(LineEnd lineEnd) : m_lineEnd(lineEnd) {}

SafeOutputFile::~SafeOutputFile() { Abandon(); }

bool SafeOutputFile::Open(const std::string& target) {
    Abandon();
    m_failed = false;
    m_used = 0;
    if (target.empty()) return false;
    m_target = ResolveTarget(target);
    struct stat info {};
    const bool exists = ::stat(m_target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return false;
    if (exists && ::access(m_target.c_str(), W_OK) != 0) return false;

    if (exists && !S_ISREG(info.st_mode)) {
        // A device or a pipe cannot be replaced; it is written as it is.
        m_fd = ::open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0) return false;
        if (m_buffer.size() != kBufferSize) m_buffer.resize(kBufferSize);
        return true;
    }
    std::string pattern = FolderOf(m_target) + "/.filetools-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) return false;
    ::fchmod(fd, exists ? (info.st_mode & 07777) : DefaultMode());
    m_fd = fd;
    m_tempPath = pattern;
    if (m_buffer.size() != kBufferSize) m_buffer.resize(kBufferSize);
    return true;
}

bool SafeOutputFile::Flush() {
    if (m_failed || m_fd < 0) return false;
    if (m_used > 0 && !WriteFully(m_fd, m_buffer.data(), m_used)) m_failed = true;
    m_used = 0;
    return !m_failed;
}

bool SafeOutputFile::WriteThroughFlush(std::string_view bytes) {
    if (m_failed || m_fd < 0) return false;
    if (bytes.size() >= m_buffer.size()) {
        // Too large for the buffer: written straight from the caller's bytes, after the rest.
        if (!Flush()) return false;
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
    bool ok = Flush();
    if (::close(m_fd) != 0) ok = false;
    m_fd = -1;
    if (m_tempPath.empty()) return ok;
    if (ok && std::rename(m_tempPath.c_str(), m_target.c_str()) != 0) ok = false;
    if (!ok) ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
    return ok;
}

void SafeOutputFile::Abandon() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_tempPath.empty()) ::unlink(m_tempPath.c_str());
    m_tempPath.clear();
}

}  // namespace ft
