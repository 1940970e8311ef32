// The dialog's template: every control with its id, kind, caption, position and size in dialog
// units, in template order, which is also the tab order.
#pragma once

#include <cstddef>
#include <span>

namespace ft {

enum class ControlKind {
    DefaultButton,  // the push button that Enter presses
    Button,
    Edit,        // single line, border, scrolls horizontally
    NumberEdit,  // as Edit, typing takes digits only
    StatusEdit,  // read-only, no border, not a tab stop
    HiddenEdit,  // never shown
    Radio,
    CheckBox,
    ListBox,
    ProgressBar,
    Label,  // static text, left aligned, wrapping
    GroupBox,
};

// Style flags of a template row.
enum ControlStyle : unsigned {
    kNoStyle = 0,
    kTabStop = 1,  // reached with Tab
    kGroup = 2,    // starts a new group: radio buttons up to the next group start belong together
};

struct ControlTemplate {
    int id;  // a ControlId
    ControlKind kind;
    const char* caption;  // UTF-8
    int x, y, cx, cy;     // dialog units
    unsigned style;
};

// The control ids, one per control that has one, in id order. The dialog, its message map and
// the tests name a control only through these.
enum ControlId : int {
    kNoId = -1,  // static texts and group boxes
    IDC_INPUT_FILE = 1000,
    IDC_BROWSE_INPUT_FILE = 1001,
    IDC_OUTPUT_FILE = 1002,
    IDC_BROWSE_OUTPUT_FILE = 1003,
    IDC_KEY_POSITIONS = 1004,
    IDC_SORT = 1005,
    IDC_STATUS = 1006,
    IDC_PROGRESS = 1007,
    IDC_ASCENDING = 1008,
    IDC_DESCENDING = 1009,
    IDC_FILE_A = 1010,
    IDC_FILE_B = 1011,
    IDC_BROWSE_FILE_A = 1012,
    IDC_BROWSE_FILE_B = 1013,
    IDC_FILE_C = 1014,
    IDC_BROWSE_FILE_C = 1015,
    IDC_MERGE_CODE1 = 1016,  // the five merge code radio buttons, codes 1..5
    IDC_MERGE_CODE2 = 1017,
    IDC_MERGE_CODE3 = 1018,
    IDC_MERGE_CODE4 = 1019,
    IDC_MERGE_CODE5 = 1020,
    IDC_MERGE = 1021,
    IDC_REPORT = 1022,
    IDC_SKIP_EQUAL_RECORDS = 1024,
    IDC_SHOW_EQUAL = 1025,
    IDC_COPY_REPORT = 1026,
    IDC_CLIPBOARD = 1027,  // hidden: hands the report to the clipboard
    IDC_SKIP_EQUAL_KEYS = 1028,
    IDC_SPLIT = 1029,
    IDC_SPLIT_MAX_LENGTH = 1030,
    IDC_CHAR_FREQUENCY = 1031,
    IDC_DIACRITICS = 1032,
    IDC_FIRST_PART = 1033,
    IDC_LETTER_SORT = 1034,
    IDC_ANAGRAM = 1035,
    IDC_LETTER_COMBINATION = 1036,
};

// Rows without an id that are read by their place in the template (0-based).
enum TemplateRow : size_t {
    kKeyPositionsLabelRow = 32,  // "Sorteer- en samenvoegposities ..."
    kVersionLabelRow = 48,       // "Versie 1.0i ..."
};

// The dialog's client size in dialog units.
constexpr int kDialogWidth = 446;
constexpr int kDialogHeight = 310;

std::span<const ControlTemplate> DialogTemplate();

}  // namespace ft
