// Where the dialog's texts meet the core's bytes. The core never re-encodes: a report line is
// shown as UTF-8 when it is valid UTF-8 and as Windows-1252 otherwise, so old Windows word lists
// and today's UTF-8 files both read correctly. A typed file name becomes the system's file-name
// bytes here, once.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace ft {

QString DisplayText(std::string_view bytes);

std::string FileNameBytes(const QString& name);

// Texts that are not file names (the key positions) as UTF-8.
std::string TextBytes(const QString& text);

}  // namespace ft
