// The option `-k, --keys TEXT` of sort and merge. Given more than once, the key texts add their
// fields in the order given: `-k 1,3 -k 10,2` is the key text "1,3,10,2" (sortmerge/keysetjoin.h).
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace ft {

// Adds `-k, --keys` to `command`, storing the key text in `keys`, which must outlive parsing.
CLI::Option* AddKeysOption(CLI::App& command, std::string& keys, const std::string& description);

}  // namespace ft
