// The report box: the list of text lines a command fills and "Kopieer" reads.
// Lines are bytes, passed through unchanged.
#pragma once

#include <span>
#include <string>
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
    virtual long GetCount() const = 0;
    virtual std::string GetText(long index) const = 0;
};

}  // namespace ft
