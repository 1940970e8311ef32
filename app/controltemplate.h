// The dialog's template: every control with its id, kind, caption, position and size in dialog
// units, in template order, which is also the tab order.
#pragma once

#include <span>

namespace ft {

enum class ControlKind {
    DefaultButton,  // the push button that Enter presses
    Button,
    Edit,           // single line, border, scrolls horizontally
    NumberEdit,     // as Edit, typing takes digits only
    StatusEdit,     // read-only, no border, not a tab stop
    HiddenEdit,     // never shown
    Radio,
    CheckBox,
    ListBox,
    ProgressBar,
    Label,          // static text, left aligned, wrapping
    GroupBox,
};

// Style flags of a template row.
enum ControlStyle : unsigned {
    kNoStyle = 0,
    kTabStop = 1,  // reached with Tab
    kGroup = 2,    // starts a new group: radio buttons up to the next group start belong together
};

struct ControlTemplate {
    int id;  // kNoId for static texts and group boxes
    ControlKind kind;
    const char* caption;  // UTF-8
    int x, y, cx, cy;     // dialog units
    unsigned style;
};

constexpr int kNoId = -1;

// The dialog's client size in dialog units.
constexpr int kDialogWidth = 446;
constexpr int kDialogHeight = 310;

std::span<const ControlTemplate> DialogTemplate();

}  // namespace ft
