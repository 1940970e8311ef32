// How a command settles the encoding of its input: the user's choice (EncodingChoice), what a
// scan of the input found, and the one refusal for an input that is not UTF-8 where UTF-8 was
// asked for.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "framework/commandresult.h"
#include "textio/utf8.h"

namespace ft {

inline constexpr std::string_view kNotUtf8Caption = "Oei";

// The refusal of input `name`, "Bestand NAME is geen geldige UTF-8", under `--encoding utf-8` when it is not valid
// UTF-8.
CommandResult NotUtf8Refusal(const std::string& name);

// What a scan of an input found.
struct EncodingScan {
    bool valid = true;
    bool multibyte = false;

    static EncodingScan Of(std::string_view bytes);
};

// The choice refuses this input: UTF-8 was asked for and the input is not valid UTF-8.
inline bool RefusesEncoding(EncodingChoice choice, const EncodingScan& scan) {
    return choice == EncodingChoice::kUtf8 && !scan.valid;
}

inline TextEncoding ModeFor(EncodingChoice choice, const EncodingScan& scan) {
    return ModeFor(choice, scan.valid, scan.multibyte);
}

// Reads the regular file `name` once through the validator, and no further than its first byte
// that is not UTF-8. Nothing for standard input, a pipe or a device, which cannot be read twice,
// and for a file that cannot be read (the command's own open then says why). Nothing either
// when `enough` is set while the file is read: another scan settled what this one would.
std::optional<EncodingScan> ScanFileEncoding(const std::string& name, const std::atomic<bool>* enough = nullptr);

// The mode a command reads `name` in, for a command that must know it before its first output:
// the file is scanned first unless `choice` is kBytes. `refusal` is set under kUtf8 for a file
// that is not valid UTF-8. An input that cannot be scanned (see above) is read as bytes under
// kAuto and as UTF-8 under kUtf8.
struct EncodingDecision {
    TextEncoding mode = TextEncoding::kBytes;
    std::optional<CommandResult> refusal;
    int readError = 0;  // the input (or its copy, textio/inputcopy.h) could not be read or written
};
EncodingDecision DecideEncoding(const std::string& name, EncodingChoice choice);

// The same decision from a scan made already (of a copy of input `name`, textio/inputcopy.h).
EncodingDecision DecideEncoding(const std::string& name, EncodingChoice choice, const EncodingScan& scan);

// The mode of an input under kAuto, settled while a command reads it once, for a command whose
// output is kept until the input was read to its end (temporary files committed only then).
// Each block is checked before the command handles it. While the text is valid UTF-8 the blocks
// are handled as UTF-8, which for plain ASCII is the same as bytes. A block that shows the text
// not to be UTF-8 is handled as bytes, and so is the rest; when a block handled as UTF-8 held a
// multibyte character before that, the command must read the input again, as bytes
// (MustStartOver), so that its output is exactly the one of the whole input read as bytes.
class EncodingWatch {
public:
    // The mode to handle `block` in, the next bytes of the input (a character may be cut off at its end).
    TextEncoding Check(std::string_view block);
    // True once a block showed that the input must be read again as bytes: the rest need not be handled.
    bool StartingOver() const { return m_startOver; }
    // After the last block: true when the input must be read again as bytes.
    bool MustStartOver();
    // The input's mode, once MustStartOver said false.
    TextEncoding Mode() const { return m_mode; }

private:
    Utf8Scanner m_scanner;
    TextEncoding m_mode = TextEncoding::kUtf8;
    bool m_startOver = false;
};

}  // namespace ft
