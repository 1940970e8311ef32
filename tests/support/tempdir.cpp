/*
 * Gives each test a folder of its own, reads and writes whole files as bytes, and runs shell
 * commands. RunCommand builds on the rest: it sends a command's output to files in its own TempDir
 * and reads them back before that folder is removed.
 */
#include "support/tempdir.h"

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace ft::test {

TempDir::TempDir() {
    // mkdtemp replaces the X's in place, so it needs a writable buffer, which afterwards holds the
    // real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "filetools-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // Restore write permission that a test may have taken away, then remove everything.
    for (auto& entry : std::filesystem::recursive_directory_iterator(m_path, ignored)) {
        ::chmod(entry.path().c_str(), 0700);
    }
    ::chmod(m_path.c_str(), 0700);
    // With an error_code, a failed removal does not throw out of the destructor.
    std::filesystem::remove_all(m_path, ignored);
}

int TempDir::TemporaryFiles() const {
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_path)) {
        count += entry.path().filename().string().starts_with(".filetools-");
    }
    return count;
}

void WriteBytes(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream content;
    // An empty file sets the fail bit on `content`, but the result is still an empty string.
    content << in.rdbuf();
    return content.str();
}

bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

std::string ShellQuote(std::string_view word) {
    std::string quoted = "'";
    for (char c : word) {
        // A single quote cannot stand inside single quotes: close, add an escaped one, reopen, so
        // it's becomes 'it'\''s'.
        if (c == '\'') quoted += "'\\''";
        else quoted += c;
    }
    return quoted + "'";
}

CommandResult RunCommand(const std::string& command) {
    TempDir dir;
    const std::string out = dir.File("out");
    const std::string err = dir.File("err");
    // The parentheses make the redirections cover every part of a command such as "a; b";
    // /dev/null gives a command that reads input an immediate end.
    const std::string full = "(" + command + ") >" + ShellQuote(out) + " 2>" + ShellQuote(err) + " </dev/null";
    const int raw = std::system(full.c_str());
    CommandResult result;
    // -1 when the shell did not exit normally, for instance when a signal ended it.
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.out = ReadBytes(out);
    result.err = ReadBytes(err);
    return result;
}

}  // namespace ft::test
