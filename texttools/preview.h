// The preview of an input file that the dialog shows when a file-name field is left: the name,
// the first lines of the file and "...". A long line is shown in pieces, each of which counts
// as a line, so a preview of a huge file reads no more than a few kilobytes.
#pragma once

#include <string>
#include <vector>

#include "framework/commandresult.h"
#include "framework/reportbox.h"
#include "textio/utf8.h"

namespace ft {

constexpr int kPreviewLines = 8;
constexpr size_t kPreviewPieceBytes = 299;

// The report entries of the preview: the name, at most kPreviewLines pieces of at most
// kPreviewPieceBytes bytes read in text mode, each without its trailing bytes 1..32
// (WithoutTrailingControlsAndBlanks), then "...". Failed, with `entries` empty, when the name
// is empty, names no regular file (it never waits for a pipe's writer) or the file cannot be
// read (the file problem says why), or when memory runs out ("Onvoldoende geheugen"). On the
// command line "-" is standard input, read as it comes.
//
// In UTF-8 mode, which the start of the file read settles (valid UTF-8 as far as it goes, with a
// multibyte character, under kAuto), a piece never ends inside a character, so it may be shorter
// than kPreviewPieceBytes; under kUtf8 a start that is not UTF-8 is refused ("Bestand %s is geen
// geldige UTF-8").
CommandResult FilePreview(const std::string& name, std::vector<std::string>& entries,
                          EncodingChoice encoding = EncodingChoice::kAuto);

// Replaces the report with the preview. Failed as FilePreview, with the report unchanged.
CommandResult ShowFilePreview(const std::string& name, ReportBox& report,
                              EncodingChoice encoding = EncodingChoice::kAuto);

}  // namespace ft
