// The report box: the list of text lines a command fills. Lines are bytes, passed through
// unchanged. No command reads its report back; the dialog's box keeps its lines for "Kopieer"
// (app/qtreportbox.h).
#pragma once

#include <span>
#include <string_view>

namespace ft {

class ReportBox {
public:
    virtual ~ReportBox() = default;
    virtual void ResetContent() = 0;
    virtual void AddString(std::string_view text) = 0;
    // Adds the texts in order, as AddString one after the other would. A front end with a
    // cheaper way to take many lines at once overrides it (framework/reportlines.h).
    virtual void AddStrings(std::span<const std::string_view> texts) {
        for (std::string_view text : texts) AddString(text);
    }
    // The same, for texts that lie back to back in `joined`, each followed by a newline: a
    // front end that prints the lines prints `joined` as it is.
    virtual void AddJoinedStrings(std::string_view joined, std::span<const std::string_view> texts) {
        static_cast<void>(joined);
        AddStrings(texts);
    }
};

}  // namespace ft
