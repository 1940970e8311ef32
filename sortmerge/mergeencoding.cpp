#include "sortmerge/mergeencoding.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "framework/parallel.h"
#include "textio/inputfile.h"

namespace ft {

namespace {

// Reads input `name` to its end, checking it, and copying it into `copy`. A file that can be
// read again is only checked, and no further than its first byte that is not UTF-8, or than
// the moment `settled` is set; one that cannot be read there is left for the merge's own
// reading to report.
InputScan ScanInput(const std::string& name, InputCopy& copy, const std::atomic<bool>& settled) {
    InputScan result;
    if (CanReadTwice(name)) {
        result.scan = ScanFileEncoding(name, &settled).value_or(EncodingScan{});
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
    // By default one input that is not UTF-8 makes the merge compare bytes, whatever the other
    // holds: the other's check then ends (a copy is still made to its end).
    std::atomic<bool> settled{false};
    RunParts(2, [&](int i) {
        scans[i] = ScanInput(*names[i], copies[i], settled);
        if (choice == EncodingChoice::kAuto && !scans[i].scan.valid) settled.store(true, std::memory_order_relaxed);
    });
}

}  // namespace ft
