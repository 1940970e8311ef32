#include "texttools/preview.h"

#include <algorithm>
#include <string_view>

#include "textio/inputfile.h"
#include "textio/lineend.h"
#include "textio/linetrim.h"
#include "textio/standardstream.h"

namespace ft {

namespace {

// Text mode turns each CR LF into one newline, so a piece of kPreviewPieceBytes may take twice
// as many bytes of the file; one more byte tells whether a CR at the end is followed by LF.
constexpr size_t kPreviewReadBytes = 2 * kPreviewLines * kPreviewPieceBytes + 1;

// The start of the file, at most kPreviewReadBytes bytes, and no more once it holds the lines
// shown: a pipe's writer or a typing user is not waited for beyond them. Nothing on a read error.
std::optional<std::string> ReadStart(InputFile& file) {
    std::string bytes(kPreviewReadBytes, '\0');
    size_t size = 0;
    while (size < bytes.size() && std::count(bytes.data(), bytes.data() + size, '\n') < kPreviewLines) {
        const std::int64_t got = file.Read(bytes.data() + size, bytes.size() - size);
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        size += static_cast<size_t>(got);
    }
    bytes.resize(size);
    return bytes;
}

// The next piece of a line: up to and including its newline, or kPreviewPieceBytes bytes of
// a longer line, whose rest is the next piece.
std::string_view NextPiece(std::string_view& text) {
    const size_t newline = text.substr(0, kPreviewPieceBytes).find('\n');
    const size_t length = newline == std::string_view::npos ? std::min(text.size(), kPreviewPieceBytes) : newline + 1;
    const std::string_view piece = text.substr(0, length);
    text.remove_prefix(length);
    return piece;
}

}  // namespace

std::optional<std::vector<std::string>> FilePreview(const std::string& name) {
    if (name.empty()) return std::nullopt;
    // Only a regular file has a preview: a pipe or a device would make the window wait. Standard
    // input ("-" on the command line) is read as it comes.
    InputFile file;
    if (!file.Open(name, IsStandardStream(name) ? SpecialFileUse::kWait : SpecialFileUse::kNeverWait)) {
        return std::nullopt;
    }
    const std::optional<std::string> start = ReadStart(file);
    if (!start) return std::nullopt;

    const std::string text = TextModeText(*start);
    std::string_view rest = text;
    std::vector<std::string> entries{name};
    for (int line = 0; line < kPreviewLines && !rest.empty(); ++line) {
        entries.emplace_back(WithoutTrailingControlsAndBlanks(NextPiece(rest)));
    }
    entries.emplace_back("...");
    return entries;
}

bool ShowFilePreview(const std::string& name, ReportBox& report) {
    const std::optional<std::vector<std::string>> entries = FilePreview(name);
    if (!entries) return false;
    report.ResetContent();
    for (const std::string& entry : *entries) report.AddString(entry);
    return true;
}

}  // namespace ft
