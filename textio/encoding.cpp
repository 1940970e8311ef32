#include "textio/encoding.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "framework/format.h"
#include "textio/standardstream.h"

namespace ft {

namespace {

// Large enough that reading costs few system calls, small enough to stay in the cache.
constexpr size_t kScanBlockBytes = 1 << 18;

}  // namespace

CommandResult NotUtf8Refusal(const std::string& name) {
    return CommandResult::Refused(Format("Bestand %s is geen geldige UTF-8", name.c_str()),
                                  std::string(kNotUtf8Caption));
}

EncodingScan EncodingScan::Of(std::string_view bytes) {
    Utf8Scanner scanner;
    scanner.Feed(bytes);
    const bool valid = scanner.Finish();
    return EncodingScan{valid, scanner.HasMultibyte()};
}

std::optional<EncodingScan> ScanFileEncoding(const std::string& name) {
    // A pipe is looked at without opening it: opening would wait for its writer.
    struct stat info {};
    if (name.empty() || IsStandardStream(name) || ::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::vector<char> block(kScanBlockBytes);
    Utf8Scanner scanner;
    bool readFailed = false;
    while (scanner.ValidSoFar()) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            readFailed = got < 0;
            break;
        }
        scanner.Feed(std::string_view(block.data(), static_cast<size_t>(got)));
    }
    ::close(fd);
    if (readFailed) return std::nullopt;
    const bool valid = scanner.Finish();
    return EncodingScan{valid, scanner.HasMultibyte()};
}

EncodingDecision DecideEncoding(const std::string& name, EncodingChoice choice) {
    EncodingDecision decision;
    if (choice == EncodingChoice::kBytes) return decision;
    const std::optional<EncodingScan> scan = ScanFileEncoding(name);
    if (!scan) {
        decision.mode = choice == EncodingChoice::kUtf8 ? TextEncoding::kUtf8 : TextEncoding::kBytes;
        return decision;
    }
    if (RefusesEncoding(choice, *scan)) decision.refusal = NotUtf8Refusal(name);
    decision.mode = ModeFor(choice, *scan);
    return decision;
}

}  // namespace ft
