// The option `--encoding auto|utf-8|bytes` that every command takes: how the input's text is
// read. auto (the default) reads a file that is valid UTF-8 with a multibyte character as UTF-8
// and everything else as bytes; utf-8 insists (an input that is not UTF-8 is refused); bytes
// reads every file as bytes, exactly as before UTF-8 was known.
#pragma once

#include <CLI/CLI.hpp>

#include "textio/utf8.h"

namespace ft {

// Adds `--encoding` to `command`, storing the choice in `choice`, which must outlive parsing.
CLI::Option* AddEncodingOption(CLI::App& command, EncodingChoice& choice);

}  // namespace ft
