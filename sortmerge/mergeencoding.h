// The text encoding of a merge, settled before its first record is compared: the merge streams
// and its read-ahead compares records as it reads them, so both inputs are read once beforehand,
// side by side on two threads, and checked for valid UTF-8. A file is read again by an opening
// of its own. An input that cannot be read twice (standard input, a pipe) is copied to a
// temporary file as it is checked, and the merge then reads the copy.
#pragma once

#include <string>

#include "textio/encoding.h"
#include "textio/inputcopy.h"
#include "textio/temporaryfiles.h"

namespace ft {

// A temporary copy of an input: removed when it goes (and by the signals that end the program),
// which is as soon as the merge has opened it.
class InputCopy {
public:
    InputCopy() = default;
    InputCopy(const InputCopy&) = delete;
    InputCopy& operator=(const InputCopy&) = delete;
    ~InputCopy() { Remove(); }

    // Makes an empty copy in the folder for temporary files; -1 with errno set when it cannot be made.
    int Create() { return m_file.Create(TemporaryFolder(), ".filetools-input-"); }
    void Remove() { m_file.Remove(); }
    const std::string& Path() const { return m_file.Path(); }
    bool Exists() const { return !m_file.Path().empty(); }

private:
    TemporaryFile m_file;
};

// Checks inputs `a` and `b` on two threads (a regular file until it or, under kAuto, the other
// is found not to be UTF-8), copying each that is not a regular file named by its own name into
// its InputCopy. Under `wholeRecordKey` with kAuto the two encodings compare the same bytes, so
// regular files are not read at all. Throws std::bad_alloc when the buffers cannot be had.
void ScanMergeInputs(const std::string& a, const std::string& b, EncodingChoice choice, bool wholeRecordKey,
                     InputScan (&scans)[2], InputCopy (&copies)[2]);

}  // namespace ft
