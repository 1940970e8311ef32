// A modal warning box with one OK button: a text under a caption.
#pragma once

#include <string_view>

namespace ft {

class WarningBox {
public:
    virtual ~WarningBox() = default;
    virtual void Show(std::string_view text, std::string_view caption) = 0;
};

}  // namespace ft
