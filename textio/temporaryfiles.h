// The temporary output files that exist right now, so that a signal that ends the program
// (SIGINT, SIGTERM, SIGHUP, SIGXFSZ, and SIGPIPE when the reader of the report goes away)
// removes them before it ends. The handler only reads a fixed
// table of atomic pointers and calls unlink(), both safe inside a signal handler, and then ends
// the program as the signal would have done without it. A signal that was ignored or handled
// already when the first temporary file was made is left as it was (nohup, a shell's trap);
// filetools itself ignores SIGXFSZ from its start, so that there a write beyond the file-size
// limit fails (EFBIG) like a write to a full disk.
#pragma once

#include <string>
#include <string_view>

namespace ft {

// Adds `path` to the files removed on those signals; the first call installs the handler.
// `path` must stay valid, at the same address, until ForgetTemporary. False when the table is
// full: the file is then left behind by a signal, as it would be by SIGKILL.
bool RegisterTemporary(const char* path);

// Takes `path` off the table (a no-op for a path that is not on it).
void ForgetTemporary(const char* path);

// The folder for temporary files: `given` where it is not empty, else TMPDIR, else /tmp.
std::string TemporaryFolder(const std::string& given = {});

// A temporary file that a command keeps for itself while it runs (the sort's runs), in a folder
// of its choice. Its name is on the table above from before the file exists until it is
// removed, and it is removed when the object goes, on every path out of the command.
class TemporaryFile {
public:
    TemporaryFile() = default;
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() { Remove(); }

    // Creates a new empty file in `folder`, its name starting with `prefix`, and returns a
    // descriptor open for writing, which the caller closes; -1 with errno set when it cannot be
    // made, EMFILE when the table of files removed on a signal is full.
    int Create(const std::string& folder, std::string_view prefix = "filetools-sort-");

    const std::string& Path() const { return m_path; }

    void Remove();

private:
    std::string m_path;  // registered by its address, so the object never moves
};

}  // namespace ft
