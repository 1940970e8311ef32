/*
 * Holds the dialog's layout as a constant table, which DialogTemplate hands out as a read-only
 * view. BuildDialogControls walks it from top to bottom, so the place of a row decides its turn in
 * the Tab order and which radio group it falls in. Two labels without an id are found by row
 * number alone, and compile-time checks tie those numbers to the table.
 */
#include "app/controltemplate.h"

#include "app/version.h"

namespace ft {

namespace {

using K = ControlKind;

// A named array rather than a literal in the row, so that the check below the table can compare
// addresses. Its row is 16 units high, against 8 for the one-line labels, to leave room for
// wrapping.
constexpr char kKeyPositionsLabel[] =
    "Sorteer- en samenvoegposities (vanaf, aantal, vanaf, aantal ....)\tLeeg = van begin tot eind";

// Moving a row changes more than its looks. Tab visits the kTabStop rows in this order: after
// IDC_REPORT come IDC_SHOW_EQUAL, IDC_SKIP_EQUAL_KEYS and IDC_SPLIT_MAX_LENGTH, wherever they
// stand on the page. A radio button without kGroup joins the group opened above it, so
// IDC_MERGE_CODE1 must keep its kGroup, or the merge codes would join the sort order's group.
constexpr ControlTemplate kTemplate[] = {
    {IDC_SORT, K::DefaultButton, "Sorteer", 147, 152, 68, 12, kTabStop},
    {IDC_LETTER_COMBINATION, K::Button, "LetterCombinatie", 134, 42, 68, 12, kTabStop},
    {IDC_BROWSE_FILE_A, K::Button, "...", 421, 19, 16, 14, kTabStop},
    {IDC_BROWSE_FILE_B, K::Button, "...", 421, 45, 16, 14, kTabStop},
    {IDC_BROWSE_FILE_C, K::Button, "...", 421, 73, 16, 14, kTabStop},
    {IDC_MERGE, K::Button, "Voeg samen", 387, 152, 50, 14, kTabStop},
    {IDC_BROWSE_INPUT_FILE, K::Button, "...", 197, 25, 16, 14, kTabStop},
    {IDC_BROWSE_OUTPUT_FILE, K::Button, "...", 197, 79, 16, 14, kTabStop},
    {IDC_COPY_REPORT, K::Button, "Kopieer", 388, 292, 50, 14, kTabStop},
    {IDC_CHAR_FREQUENCY, K::Button, "TekenFreq", 72, 42, 55, 12, kTabStop},
    {IDC_DIACRITICS, K::Button, "Diakritsch", 8, 55, 55, 12, kTabStop},
    {IDC_FIRST_PART, K::Button, "Eerste deel =", 8, 42, 55, 12, kTabStop},
    {IDC_LETTER_SORT, K::Button, "LetterSorteren", 72, 55, 55, 12, kTabStop},
    {IDC_ANAGRAM, K::Button, "Anagram", 134, 55, 68, 12, kTabStop},
    {IDC_SPLIT, K::Button, "Splits", 147, 100, 68, 12, kTabStop},
    {IDC_INPUT_FILE, K::Edit, "", 7, 25, 179, 14, kTabStop},
    {IDC_OUTPUT_FILE, K::Edit, "", 7, 79, 179, 14, kTabStop},
    {IDC_KEY_POSITIONS, K::Edit, "", 233, 210, 205, 14, kTabStop},
    {IDC_ASCENDING, K::Radio, "Oplopend sorteren", 16, 106, 112, 10, kGroup | kTabStop},
    {IDC_DESCENDING, K::Radio, "Aflopend sorteren", 16, 117, 112, 10, kTabStop},
    {IDC_SKIP_EQUAL_RECORDS, K::CheckBox, "Gelijke records weglaten", 16, 132, 112, 10, kTabStop},
    {IDC_FILE_A, K::Edit, "", 232, 19, 179, 14, kTabStop},
    {IDC_FILE_B, K::Edit, "", 232, 45, 179, 14, kTabStop},
    {IDC_FILE_C, K::Edit, "", 232, 73, 179, 14, kTabStop},
    {IDC_MERGE_CODE1, K::Radio, "In A en niet in B", 237, 107, 130, 10, kGroup | kTabStop},
    {IDC_MERGE_CODE2, K::Radio, "in A en niet in B én in B en niet in A", 237, 118, 130, 10, kTabStop},
    {IDC_MERGE_CODE3, K::Radio, "In A en B (complement vorige)", 237, 129, 130, 10, kTabStop},
    {IDC_MERGE_CODE4, K::Radio, "In A of B, gelijke één keer naar C", 237, 140, 130, 10, kTabStop},
    {IDC_MERGE_CODE5, K::Radio, "In A of B (complete samenvoeging)", 237, 151, 130, 10, kTabStop},
    {IDC_REPORT, K::ListBox, "", 3, 235, 376, 71, kTabStop},
    {kNoId, K::Label, "Naam te sorteren, splitsen enz. bestand:", 7, 16, 175, 8, kGroup},
    {kNoId, K::Label, "Naam gesorteerd bestand (leeg = invoer):", 7, 69, 138, 8, kGroup},
    {kNoId, K::Label, kKeyPositionsLabel, 233, 190, 205, 16, kGroup},
    {IDC_STATUS, K::StatusEdit, "", 7, 212, 208, 12, kNoStyle},
    {IDC_PROGRESS, K::ProgressBar, "Progress1", 8, 193, 208, 14, kNoStyle},
    {kNoId, K::GroupBox, "Sorteeropties", 8, 97, 128, 69, kNoStyle},
    {kNoId, K::GroupBox, "Sorteren, splitsen enz.", 2, 7, 219, 174, kNoStyle},
    {kNoId, K::GroupBox, "Gesorteerde bestanden samenvoegen", 226, 0, 219, 174, kNoStyle},
    {kNoId, K::GroupBox, "Samenvoegopties", 232, 97, 138, 69, kNoStyle},
    {kNoId, K::Label, "Bestand A (invoer)", 233, 10, 175, 8, kGroup},
    {kNoId, K::Label, "Bestand B (invoer, ook verplicht)", 233, 35, 175, 8, kGroup},
    {kNoId, K::Label, "Bestand C (resultaat, ongelijk A en B)", 233, 63, 175, 8, kGroup},
    {IDC_SHOW_EQUAL, K::CheckBox, "Toon gelijke", 16, 154, 112, 10, kTabStop},
    {IDC_CLIPBOARD, K::HiddenEdit, "", 389, 100, 40, 14, kNoStyle},
    {IDC_SKIP_EQUAL_KEYS, K::CheckBox, "Gelijke sleutel weglaten", 16, 143, 112, 10, kTabStop},
    {kNoId, K::GroupBox, "Sleutelgegevens (voor sorteren en samenvoegen)", 226, 179, 219, 52, kNoStyle},
    {kNoId, K::GroupBox, "Voortgang en resultaat", 3, 184, 219, 47, kNoStyle},
    {kNoId, K::Label, "In lengtes 02 t/m", 147, 117, 61, 10, kGroup},
    {kNoId, K::Label, kVersionLabel, 388, 236, 47, 47, kGroup},
    {IDC_SPLIT_MAX_LENGTH, K::NumberEdit, "", 147, 129, 30, 11, kTabStop},
};

// These compare pointers, not text: the row must use this very array as its caption. A row
// inserted or removed higher up shifts the numbers and stops the build until the TemplateRow
// values follow.
static_assert(kTemplate[kKeyPositionsLabelRow].caption == kKeyPositionsLabel);
static_assert(kTemplate[kVersionLabelRow].caption == kVersionLabel);

}  // namespace

// The table has static storage, so the span stays valid for as long as the program runs.
std::span<const ControlTemplate> DialogTemplate() { return kTemplate; }

}  // namespace ft
