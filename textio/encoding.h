// How a command settles the encoding of its input: the user's choice (EncodingChoice), what a
// scan of the input found, and the one refusal for an input that is not UTF-8 where UTF-8 was
// asked for.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "framework/commandresult.h"
#include "textio/utf8.h"

namespace ft {

inline constexpr std::string_view kNotUtf8Caption = "Oei";

// The refusal of input `name`, "Bestand NAME is geen geldige UTF-8", under `--encoding utf-8` when it is not valid UTF-8.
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
// and for a file that cannot be read (the command's own open then says why).
std::optional<EncodingScan> ScanFileEncoding(const std::string& name);

// The mode a command reads `name` in, for a command that must know it before its first output:
// the file is scanned first unless `choice` is kBytes. `refusal` is set under kUtf8 for a file
// that is not valid UTF-8. An input that cannot be scanned (see above) is read as bytes under
// kAuto and as UTF-8 under kUtf8.
struct EncodingDecision {
    TextEncoding mode = TextEncoding::kBytes;
    std::optional<CommandResult> refusal;
};
EncodingDecision DecideEncoding(const std::string& name, EncodingChoice choice);

}  // namespace ft
