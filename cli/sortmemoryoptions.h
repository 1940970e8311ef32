// The values of the sort's `-S, --buffer-size SIZE` (the memory it may use) and
// `-T, --temporary-directory DIR` (where the runs of a larger file go), checked while the options
// are read: a value that cannot be used is a usage error that names the value and says what is
// accepted, before any file is read.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace ft {

// A size as sortmerge/sortbudget.h reads it: a whole number with K, M, G, T or b after it, or a
// percentage of the memory.
CLI::Validator BufferSize();

// A folder that exists and can be written in.
CLI::Validator TemporaryFolder();

}  // namespace ft
