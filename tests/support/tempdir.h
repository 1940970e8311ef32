// A temporary folder per test, removed afterwards, with helpers to write and read files as bytes.
#pragma once

#include <string>
#include <string_view>

namespace ft::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    std::string File(std::string_view name) const { return m_path + "/" + std::string(name); }

    // Temporary output files (".filetools-XXXXXX") left in the folder.
    int TemporaryFiles() const;

private:
    std::string m_path;
};

void WriteBytes(const std::string& path, std::string_view bytes);
std::string ReadBytes(const std::string& path);
bool Exists(const std::string& path);

// Runs a shell command; returns its exit status, with its standard output and error.
struct CommandResult {
    int status = -1;
    std::string out;
    std::string err;
};
CommandResult RunCommand(const std::string& command);

// Quotes a word for the shell.
std::string ShellQuote(std::string_view word);

}  // namespace ft::test
