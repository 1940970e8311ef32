#include "textio/safefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>

#include "textio/standardstream.h"
#include "textio/temporaryfiles.h"
#include "textio/writefully.h"
#include "textio/writequeue.h"

namespace ft {

namespace {

// A name that stands for something other than a regular file or a folder, links followed.
bool NamesSpecialFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Links followed before a chain of them counts as a loop: the system's own limit for a path.
constexpr int kMaxLinkHops = 40;

// The path that the rename must replace: a link is followed, also to a file that does not exist
// yet (the rename then creates it), so that the link stays a link. Nothing for a loop of links.
std::optional<std::string> ResolveTarget(std::string path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::string link(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length <= 0) return path;
        link.resize(static_cast<size_t>(length));
        // A relative link names a path from the folder that holds the link.
        if (link.front() == '/') {
            path = link;
        } else {
            path = FolderOf(path);
            path += '/';
            path += link;
        }
    }
    return std::nullopt;
}

// The replacement keeps the target's owner and group where the system allows. Where it cannot
// (a writer who is neither root nor the owner), it loses the set-user-ID and set-group-ID bits
// that it would otherwise carry, so the writer's content never runs with another's rights.
void TakeOverOwnerAndMode(int fd, const struct stat& target) {
    mode_t mode = target.st_mode & 07777;
    if (::fchown(fd, target.st_uid, target.st_gid) != 0) {
        ::fchown(fd, static_cast<uid_t>(-1), target.st_gid);  // the group alone, if the writer is in it
        struct stat now {};
        const bool known = ::fstat(fd, &now) == 0;
        if (!known || now.st_uid != target.st_uid) mode &= ~S_ISUID;
        if (!known || now.st_gid != target.st_gid) mode &= ~S_ISGID;
    }
    ::fchmod(fd, mode);
}

mode_t DefaultMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

}  // namespace

SafeOutputFile::SafeOutputFile(LineEnd lineEnd, size_t bufferSize)
    : m_lineEnd(lineEnd), m_bufferSize(std::max<size_t>(bufferSize, 1)) {}

SafeOutputFile::~SafeOutputFile() { Abandon(); }

bool SafeOutputFile::Open(const std::string& target, SpecialFileUse use) {
    Abandon();
    m_failed = false;
    m_error = 0;
    m_used = 0;
    if (target.empty()) return Fail(ENOENT);
    if (IsStandardStream(target)) return OpenDirect(DuplicateStandardOutput());
    // What the name stands for is asked of the system first: /dev/stdout and /proc/self/fd/N
    // are links whose text ("pipe:[…]") names nothing, yet the system opens them.
    if (NamesSpecialFile(target)) return OpenSpecial(target, use);
    std::optional<std::string> resolved = ResolveTarget(target);
    if (!resolved) return Fail(ELOOP);
    m_target = std::move(*resolved);
    struct stat info {};
    const bool exists = ::stat(m_target.c_str(), &info) == 0;
    if (exists && S_ISDIR(info.st_mode)) return Fail(EISDIR);
    if (exists && ::access(m_target.c_str(), W_OK) != 0) return Fail(errno);
    if (exists && !S_ISREG(info.st_mode)) return OpenSpecial(m_target, use);
    // The name is on the table of temporaries before the file exists, so that a signal never
    // leaves it behind; mkstemp fills in the name where it stands.
    m_tempPath = FolderOf(m_target) + "/.filetools-XXXXXX";
    RegisterTemporary(m_tempPath.c_str());
    const int fd = ::mkstemp(m_tempPath.data());
    if (fd < 0) {
        const int error = errno;
        ForgetTemporary(m_tempPath.c_str());
        m_tempPath.clear();
        return Fail(error);
    }
    if (exists) {
        TakeOverOwnerAndMode(fd, info);
    } else {
        ::fchmod(fd, DefaultMode());
    }
    return StartWriting(fd);
}

bool SafeOutputFile::WritesDirectly(const std::string& target) {
    return IsStandardStream(target) || NamesSpecialFile(target);
}

bool SafeOutputFile::OpenStream(int fd) {
    Abandon();
    m_failed = false;
    m_error = 0;
    m_used = 0;
    return OpenDirect(fd);
}

// Marks the file failed with the system's error number, keeping the first one; always false.
bool SafeOutputFile::Fail(int error) {
    m_failed = true;
    if (m_error == 0) m_error = error != 0 ? error : EIO;
    return false;
}

// A device, a pipe or a socket cannot be replaced; it is written as it is, with no temporary
// file beside it. Where nothing may wait, a pipe without a reader is refused (ENXIO) instead of
// waited for.
bool SafeOutputFile::OpenSpecial(const std::string& path, SpecialFileUse use) {
    const bool neverWait = use == SpecialFileUse::kNeverWait;
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | (neverWait ? O_NONBLOCK : 0));
    if (fd >= 0 && neverWait) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return OpenDirect(fd);
}

// A stream that is written as it is, with no temporary file: a device, a pipe, standard output.
bool SafeOutputFile::OpenDirect(int fd) {
    if (fd < 0) return Fail(errno);
    return StartWriting(fd);
}

// Writes go to the open `fd` from now on, through the buffer and the queue if there is one.
bool SafeOutputFile::StartWriting(int fd) {
    m_fd = fd;
    if (m_buffer.size() != m_bufferSize) m_buffer.resize(m_bufferSize);
    if (m_queue != nullptr) m_queue->Start(m_fd);
    return true;
}

bool SafeOutputFile::Flush() {
    if (m_failed || m_fd < 0) return false;
    if (m_used > 0) {
        const bool ok =
            m_queue != nullptr ? m_queue->Hand(m_buffer, m_used) : WriteFully(m_fd, m_buffer.data(), m_used);
        if (!ok) Fail(m_queue != nullptr ? m_queue->Error() : errno);
    }
    m_used = 0;
    return !m_failed;
}

// Flushes and, with a queue, waits until everything handed to it is written, so that no
// other thread writes to the file any more, even after a failure.
bool SafeOutputFile::FlushAll() {
    bool ok = Flush();
    if (m_queue != nullptr && !m_queue->Drain()) ok = Fail(m_queue->Error());
    return ok;
}

bool SafeOutputFile::WriteThroughFlush(std::string_view bytes) {
    if (m_failed || m_fd < 0) return false;
    if (bytes.size() >= m_buffer.size()) {
        // Too large for the buffer: written straight from the caller's bytes, after the rest.
        if (!FlushAll()) return false;
        if (!WriteFully(m_fd, bytes.data(), bytes.size())) return Fail(errno);
        return true;
    }
    if (!Flush()) return false;
    std::memcpy(m_buffer.data(), bytes.data(), bytes.size());
    m_used = bytes.size();
    return true;
}

bool SafeOutputFile::FinishWriting() {
    if (m_fd < 0) return m_finished && !m_failed;
    bool ok = FlushAll();
    if (::close(m_fd) != 0 && ok) ok = Fail(errno);
    m_fd = -1;
    m_finished = true;
    return ok;
}

bool SafeOutputFile::Commit() {
    if (m_fd < 0 && !m_finished) return false;
    bool ok = FinishWriting();
    m_finished = false;
    if (m_tempPath.empty()) return ok;
    if (ok && std::rename(m_tempPath.c_str(), m_target.c_str()) != 0) ok = Fail(errno);
    if (!ok) ::unlink(m_tempPath.c_str());
    ForgetTemporary(m_tempPath.c_str());
    m_tempPath.clear();
    return ok;
}

void SafeOutputFile::Abandon() {
    if (m_queue != nullptr) m_queue->Discard();
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    m_finished = false;
    if (!m_tempPath.empty()) {
        ::unlink(m_tempPath.c_str());
        ForgetTemporary(m_tempPath.c_str());
    }
    m_tempPath.clear();
}

}  // namespace ft
