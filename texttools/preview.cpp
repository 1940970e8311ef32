#include "texttools/preview.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <optional>
#include <string_view>

#include "textio/encoding.h"
#include "textio/inputfile.h"
#include "textio/lineend.h"
#include "textio/linetrim.h"
#include "textio/standardstream.h"

namespace ft {

namespace {

// Text mode turns each CR LF into one newline, so a piece of kPreviewPieceBytes may take twice
// as many bytes of the file; one more byte tells whether a CR at the end is followed by LF.
constexpr size_t kPreviewReadBytes = 2 * kPreviewPieceBytes * kPreviewLines + 1;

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

bool IsContinuationByte(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length of `text` without a last character that is cut off.
size_t WithoutCutCharacter(std::string_view text) {
    size_t lead = text.size();
    while (lead > 0 && text.size() - lead < 3 && IsContinuationByte(text[lead - 1])) --lead;
    if (lead == 0) return text.size();
    const size_t start = lead - 1;
    const size_t need = static_cast<size_t>(Utf8SequenceLength(static_cast<unsigned char>(text[start])));
    return text.size() - start < need ? start : text.size();
}

// NextPiece in UTF-8 mode: a piece that the length cuts ends before the character it would cut,
// and a character that the read cut off at the end of the text is left out.
std::string_view NextUtf8Piece(std::string_view& text) {
    const size_t newline = text.substr(0, kPreviewPieceBytes).find('\n');
    if (newline != std::string_view::npos) return NextPiece(text);
    if (text.size() <= kPreviewPieceBytes) {
        const std::string_view piece = text.substr(0, WithoutCutCharacter(text));
        text = {};
        return piece;
    }
    size_t length = kPreviewPieceBytes;
    while (length > 0 && IsContinuationByte(text[length])) --length;
    if (length == 0) length = kPreviewPieceBytes;  // no character boundary near: not UTF-8 after all
    const std::string_view piece = text.substr(0, length);
    text.remove_prefix(length);
    return piece;
}

}  // namespace

CommandResult FilePreview(const std::string& name, std::vector<std::string>& entries, EncodingChoice encoding) {
    entries.clear();
    if (name.empty()) return CommandResult::FileFailed(name, ENOENT);
    try {
        // Only a regular file has a preview: a pipe or a device would make the window wait.
        // Standard input ("-" on the command line) is read as it comes.
        InputFile file;
        if (!file.Open(name, IsStandardStream(name) ? SpecialFileUse::kWait : SpecialFileUse::kNeverWait)) {
            return CommandResult::FileFailed(name, file.Error());
        }
        const std::optional<std::string> start = ReadStart(file);
        if (!start) return CommandResult::FileFailed(name, file.Error());

        // The mode is the start's: a preview reads no more of a large file than it shows.
        Utf8Scanner scanner;
        if (encoding != EncodingChoice::kBytes) scanner.Feed(*start);
        if (encoding == EncodingChoice::kUtf8 && !scanner.ValidSoFar()) return NotUtf8Refusal(name);
        const bool utf8 = ModeFor(encoding, scanner.ValidSoFar(), scanner.HasMultibyte()) == TextEncoding::kUtf8;
        const std::string text = TextModeText(*start);
        std::string_view rest = text;
        entries.emplace_back(name);
        for (int line = 0; line < kPreviewLines && !rest.empty(); ++line) {
            entries.emplace_back(WithoutTrailingControlsAndBlanks(utf8 ? NextUtf8Piece(rest) : NextPiece(rest)));
        }
        entries.emplace_back("...");
        return CommandResult::Done();
    } catch (const std::bad_alloc&) {
        entries.clear();
        return CommandResult::OutOfMemory();
    }
}

CommandResult ShowFilePreview(const std::string& name, ReportBox& report, EncodingChoice encoding) {
    std::vector<std::string> entries;
    if (CommandResult result = FilePreview(name, entries, encoding); result.Failed()) return result;
    try {
        report.ResetContent();
        for (const std::string& entry : entries) report.AddString(entry);
    } catch (const std::bad_alloc&) {
        return CommandResult::OutOfMemory();
    }
    return CommandResult::Done();
}

}  // namespace ft
