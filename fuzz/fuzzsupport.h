// What the fuzz targets share: a scratch folder for their files (on tmpfs where there is one),
// the check that stops a run with a message, the header line that carries the options, and
// plain renderings of how text mode reads a file into records and how a listing trims a line.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/commandresult.h"
#include "framework/operations.h"
#include "framework/recording.h"
#include "support/tempdir.h"
#include "support/utf8reference.h"
#include "textio/lineend.h"

namespace ft::fuzz {

// Whether a command reads `file` in UTF-8 mode by itself: valid UTF-8 with a character of two or
// more bytes, by the tests' own decoder. Then the plain versions work on its code points.
inline bool ReadsAsUtf8(std::string_view file) {
    const std::optional<std::u32string> codes = test::DecodeReference(std::string(file));
    return codes && std::any_of(codes->begin(), codes->end(), [](char32_t code) { return code >= 0x80; });
}

// The code points of a line of valid text, without a byte-order mark when it is the file's first.
inline std::u32string CodesOf(std::string_view line, bool firstLine) {
    std::u32string codes = test::Decoded(std::string(line));
    if (firstLine && !codes.empty() && codes.front() == 0xFEFF) codes.erase(0, 1);
    return codes;
}

// A folder for the run's files, made once and removed when the process ends.
inline const std::string& ScratchFolder() {
    static const std::string folder = [] {
        std::error_code error;
        const bool shm = std::filesystem::is_directory("/dev/shm", error);
        std::string pattern = ((shm ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path()) /
                               "filetools-fuzz-XXXXXX")
                                  .string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern;
    }();
    static const struct Remover {
        ~Remover() {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    } remover;
    return folder;
}

inline std::string ScratchFile(std::string_view name) { return ScratchFolder() + "/" + std::string(name); }

// The names of the files in the scratch folder, sorted.
inline std::vector<std::string> ScratchFileNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Empties the scratch folder, so that a run sees only the files it made itself.
inline void ClearScratchFolder() {
    for (const auto& entry : std::filesystem::directory_iterator(ScratchFolder())) {
        std::filesystem::remove_all(entry.path());
    }
}

// Stops the run when a property does not hold, so that the fuzzer keeps the input.
inline void Check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

// The report of a listing command (letter sort, anagrams, first-word groups) run on `file`
// written to the scratch folder; the run itself must succeed.
inline std::vector<std::string> ListingOf(CommandResult (*command)(const std::string&, Operations),
                                          std::string_view file) {
    const std::string in = ScratchFile("woorden.txt");
    test::WriteBytes(in, file);
    RecordingOperations rec;
    const CommandResult result = command(in, rec.ops);
    Check(!result.Failed() && !result.warning, "the listing command succeeds");
    return rec.report.lines;
}

// The first line of an input: a flag byte and a key text; the rest is the file.
struct Header {
    unsigned flags = 0;
    std::string keys;
    std::string_view body;
};

inline Header ReadHeader(std::string_view input) {
    Header header;
    if (input.empty()) return header;
    header.flags = static_cast<unsigned char>(input[0]);
    const size_t newline = input.find('\n', 1);
    const size_t keyEnd = newline == std::string_view::npos ? input.size() : newline;
    header.keys = std::string(input.substr(1, keyEnd - 1));
    header.body = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
    return header;
}

// The lines of `bytes`, each with its newline; in text mode a CR right before a newline goes.
// A last line without a newline stays without one.
inline std::vector<std::string> SplitLines(std::string_view bytes, bool textMode) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        const size_t newline = bytes.find('\n', start);
        if (newline == std::string_view::npos) {
            lines.emplace_back(bytes.substr(start));
            break;
        }
        std::string line(bytes.substr(start, newline + 1 - start));
        if (textMode && line.size() >= 2 && line[line.size() - 2] == '\r') line.erase(line.size() - 2, 1);
        lines.push_back(std::move(line));
        start = newline + 1;
    }
    return lines;
}

// A line as the listing commands trim it: its trailing bytes 1..32 go (a zero byte stays).
inline std::string_view ListingTrimmed(std::string_view line) {
    while (!line.empty() && line.back() != '\0' && static_cast<unsigned char>(line.back()) <= ' ') {
        line.remove_suffix(1);
    }
    return line;
}

// The records of a file read in text mode: its lines, a last one without a newline given one.
inline std::vector<std::string> TextRecords(std::string_view bytes) {
    std::vector<std::string> records = SplitLines(bytes, true);
    if (!records.empty() && records.back().back() != '\n') records.back() += '\n';
    return records;
}

// The line end of the file's first line that has one; LF when none has.
inline LineEnd FirstLineEndOf(std::string_view bytes) {
    const size_t newline = bytes.find('\n');
    return newline != std::string_view::npos && newline > 0 && bytes[newline - 1] == '\r' ? LineEnd::CRLF : LineEnd::LF;
}

// Records as text mode writes them: each newline as the line end.
template <typename Record>
std::string Written(const std::vector<Record>& records, LineEnd lineEnd) {
    std::string text;
    for (const std::string_view record : records) {
        if (lineEnd == LineEnd::CRLF && !record.empty() && record.back() == '\n') {
            text.append(record.substr(0, record.size() - 1)).append("\r\n");
        } else {
            text += record;
        }
    }
    return text;
}

}  // namespace ft::fuzz
