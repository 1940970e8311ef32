// The tooltips of the ten command buttons: a short Dutch explanation shown whole, on one line,
// while the mouse rests on the button. No other control has one.
#pragma once

#include <span>

namespace ft {

struct ToolTipText {
    int id;            // a ControlId
    const char* text;  // UTF-8
};

std::span<const ToolTipText> CommandToolTips();

}  // namespace ft
