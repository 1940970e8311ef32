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

std::optional<EncodingScan> ScanFileEncoding(const std::string& name, const std::atomic<bool>* enough) {
    // A pipe is looked at without opening it: opening would wait for its writer.
    struct stat info {};
    if (name.empty() || IsStandardStream(name) || ::stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::vector<char> block(kScanBlockBytes);
    Utf8Scanner scanner;
    bool unfinished = false;  // a read failed, or another scan settled it first
    while (scanner.ValidSoFar()) {
        unfinished = enough != nullptr && enough->load(std::memory_order_relaxed);
        if (unfinished) break;
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            unfinished = got < 0;
            break;
        }
        scanner.Feed(std::string_view(block.data(), static_cast<size_t>(got)));
    }
    ::close(fd);
    if (unfinished) return std::nullopt;
    const bool valid = scanner.Finish();
    return EncodingScan{valid, scanner.HasMultibyte()};
}

EncodingDecision DecideEncoding(const std::string& name, EncodingChoice choice) {
    if (choice == EncodingChoice::kBytes) return EncodingDecision{};
    const std::optional<EncodingScan> scan = ScanFileEncoding(name);
    if (!scan) {
        EncodingDecision decision;
        decision.mode = choice == EncodingChoice::kUtf8 ? TextEncoding::kUtf8 : TextEncoding::kBytes;
        return decision;
    }
    return DecideEncoding(name, choice, *scan);
}

EncodingDecision DecideEncoding(const std::string& name, EncodingChoice choice, const EncodingScan& scan) {
    EncodingDecision decision;
    if (RefusesEncoding(choice, scan)) decision.refusal = NotUtf8Refusal(name);
    decision.mode = ModeFor(choice, scan);
    return decision;
}

TextEncoding EncodingWatch::Check(std::string_view block) {
    if (m_mode == TextEncoding::kBytes) return m_mode;
    const bool multibyteBefore = m_scanner.HasMultibyte();
    m_scanner.Feed(block);
    if (m_scanner.ValidSoFar()) return TextEncoding::kUtf8;
    m_mode = TextEncoding::kBytes;
    m_startOver = multibyteBefore;
    return m_mode;
}

// A character cut off at the end makes the text invalid only now; its lead byte counted as a
// multibyte character, so the blocks before were handled as UTF-8.
bool EncodingWatch::MustStartOver() {
    if (m_mode == TextEncoding::kUtf8) {
        const bool multibyte = m_scanner.HasMultibyte();
        if (!m_scanner.Finish()) {
            m_mode = TextEncoding::kBytes;
            m_startOver = multibyte;
        } else if (!multibyte) {
            m_mode = TextEncoding::kBytes;  // plain ASCII: the same either way, and byte mode by its rule
        }
    }
    return m_startOver;
}

}  // namespace ft
