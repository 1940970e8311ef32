/*
 * Settles the encoding of an opened input before its first line is handled, even when its bytes
 * can be read only once. Regular files are scanned by name; other input is checked while it is
 * stored in a temporary file, and the caller's InputFile then moves to that copy. Errors travel
 * back as numbers in the results.
 */
#include "textio/inputcopy.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "textio/standardstream.h"
#include "textio/temporaryfiles.h"
#include "textio/writefully.h"

namespace ft {

namespace {
// Large enough that reading and writing cost few system calls, small enough to stay in the cache.
constexpr size_t kCopyBlock = 1 << 20;
}  // namespace

bool CanReadTwice(const std::string& name) {
    struct stat info {};
    return !IsStandardStream(name) && ::stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

InputScan CopyCheckingEncoding(InputFile& from, int copyFd) {
    InputScan result;
    const std::unique_ptr<char[]> block(new char[kCopyBlock]);
    Utf8Scanner scanner;
    for (;;) {
        const std::int64_t got = from.Read(block.get(), kCopyBlock);
        if (got < 0) {
            result.error = from.Error();
            break;
        }
        if (got == 0) break;
        scanner.Feed(std::string_view(block.get(), static_cast<size_t>(got)));
        if (!WriteFully(copyFd, block.get(), static_cast<size_t>(got))) {
            result.error = errno;
            break;
        }
    }
    // Finish also catches a character cut off at the very end. After an error the scan covers only
    // part of the input, so callers look at `error` first.
    result.scan.valid = scanner.Finish();
    result.scan.multibyte = scanner.HasMultibyte();
    return result;
}

InputScan ReadThroughCopy(InputFile& in) {
    TemporaryFile copy;
    const int copyFd = copy.Create(TemporaryFolder(), ".filetools-input-");
    if (copyFd < 0) return InputScan{{}, errno};
    InputScan result = CopyCheckingEncoding(in, copyFd);
    ::close(copyFd);
    // Open closes the original input and starts the copy at byte 0, although copyFd had reached
    // its end.
    if (result.error == 0 && !in.Open(copy.Path())) result.error = in.Error();
    return result;
}

EncodingDecision DecideOpenedEncoding(const std::string& name, InputFile& in, EncodingChoice choice) {
    // Under kBytes nothing is scanned, so even a pipe is read directly, without a copy.
    if (choice == EncodingChoice::kBytes || CanReadTwice(name)) return DecideEncoding(name, choice);
    const InputScan copied = ReadThroughCopy(in);
    if (copied.error != 0) {
        EncodingDecision failed;
        failed.readError = copied.error;
        return failed;
    }
    return DecideEncoding(name, choice, copied.scan);
}

}  // namespace ft
