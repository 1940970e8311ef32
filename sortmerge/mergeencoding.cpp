#include "sortmerge/mergeencoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "framework/parallel.h"
#include "textio/inputfile.h"
#include "textio/standardstream.h"
#include "textio/temporaryfiles.h"
#include "textio/writefully.h"

namespace ft {

namespace {

constexpr size_t kScanBlock = 1 << 20;

// A file that a second opening reads from its start, leaving the merge's own opening untouched:
// a regular file named by its own name ("-" shares its read position with standard input).
bool CanReadAgain(const std::string& name) {
    struct stat info {};
    return !IsStandardStream(name) && ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool BeginsWithBom(const std::string& name) {
    InputFile file;
    char start[3] = {};
    if (!file.Open(name)) return false;
    size_t have = 0;
    while (have < sizeof start) {
        const std::int64_t got = file.Read(start + have, sizeof start - have);
        if (got <= 0) break;
        have += static_cast<size_t>(got);
    }
    return std::string_view(start, have) == kUtf8Bom;
}

// Reads input `name` to its end, checking it, and copying it into `copy`. A file that can be
// read again is only checked, and no further than its first byte that is not UTF-8; one that
// cannot be read there is left for the merge's own reading to report.
InputScan ScanInput(const std::string& name, InputCopy& copy) {
    InputScan result;
    if (CanReadAgain(name)) {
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
    const std::unique_ptr<char[]> block(new char[kScanBlock]);
    Utf8Scanner scanner;
    for (;;) {
        const std::int64_t got = file.Read(block.get(), kScanBlock);
        if (got < 0) {
            result.error = file.Error();
            break;
        }
        if (got == 0) break;
        scanner.Feed(std::string_view(block.get(), static_cast<size_t>(got)));
        if (!WriteFully(copyFd, block.get(), static_cast<size_t>(got))) {
            result.error = errno;
            break;
        }
    }
    ::close(copyFd);
    result.scan.valid = scanner.Finish();
    result.scan.multibyte = scanner.HasMultibyte();
    return result;
}

}  // namespace

void ScanMergeInputs(const std::string& a, const std::string& b, EncodingChoice choice, bool wholeRecordKey,
                     InputScan (&scans)[2], InputCopy (&copies)[2]) {
    const std::string* names[2] = {&a, &b};
    if (choice == EncodingChoice::kAuto && wholeRecordKey && CanReadAgain(a) && CanReadAgain(b) && !BeginsWithBom(a) &&
        !BeginsWithBom(b)) {
        return;
    }
    RunParts(2, [&](int i) { scans[i] = ScanInput(*names[i], copies[i]); });
}

}  // namespace ft
