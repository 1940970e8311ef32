#include "sortmerge/mergeencoding.h"

#include <unistd.h>

#include <cerrno>

#include "framework/parallel.h"
#include "textio/inputfile.h"

namespace ft {

namespace {

// Reads input `name` to its end, checking it, and copying it into `copy`. A file that can be
// read again is only checked, and no further than its first byte that is not UTF-8; one that
// cannot be read there is left for the merge's own reading to report.
InputScan ScanInput(const std::string& name, InputCopy& copy) {
    InputScan result;
    if (CanReadTwice(name)) {
        result.scan = ScanFileEncoding(name).value_or(EncodingScan{});
        return result;
    }
    InputFile file;
    if (!file.Open(name)) {
        result.error = file.Error();
        return result;
    }
    const int copyFd = copy.Create();
    if (copyFd < 0) {
        result.error = errno;
        return result;
    }
    result = CopyCheckingEncoding(file, copyFd);
    ::close(copyFd);
    return result;
}

}  // namespace

void ScanMergeInputs(const std::string& a, const std::string& b, EncodingChoice choice, bool wholeRecordKey,
                     InputScan (&scans)[2], InputCopy (&copies)[2]) {
    const std::string* names[2] = {&a, &b};
    if (choice == EncodingChoice::kAuto && wholeRecordKey && CanReadTwice(a) && CanReadTwice(b)) return;
    RunParts(2, [&](int i) { scans[i] = ScanInput(*names[i], copies[i]); });
}

}  // namespace ft
