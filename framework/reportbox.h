// The report box: the list of text lines a command fills and "Kopieer" reads.
// Lines are bytes, passed through unchanged.
#pragma once

#include <string>
#include <string_view>

namespace ft {

class ReportBox {
public:
    virtual ~ReportBox() = default;
    virtual void ResetContent() = 0;
    virtual void AddString(std::string_view text) = 0;
    virtual long GetCount() const = 0;
    virtual std::string GetText(long index) const = 0;
};

}  // namespace ft
