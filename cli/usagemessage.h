// The option parser's complaints in Dutch, in the voice of `--help`. The parser raises them in
// English; each kind is recognised by its exception type and the parts of its text it names
// (option, value, range), and said again in Dutch.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace ft {

// The Dutch text of a usage error, without the program name and without the hint.
std::string DutchUsageMessage(const CLI::ParseError& error);

// The whole complaint as printed on standard error: "filetools: TEXT" and the hint to
// `filetools --help`, or `filetools COMMAND --help` when `command` is not empty.
std::string UsageComplaint(const std::string& text, const std::string& command);

// For a usage error that a command finds itself once its options are read: prints the complaint
// and returns the exit status of a usage error.
int ComplainOfUsage(const std::string& text, const std::string& command);

}  // namespace ft
