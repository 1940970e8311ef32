/*
 * Holds a fixed table that pairs control ids with Dutch texts and hands it out as a read-only
 * view, leaving the caller to walk the rows.
 */
#include "app/tooltips.h"

#include "app/controltemplate.h"

namespace ft {

namespace {

constexpr ToolTipText kToolTips[] = {
    {IDC_SORT, "Start het sorteerproces"},
    {IDC_MERGE, "Start het samenvoegen"},
    {IDC_COPY_REPORT, "Kopieer het complete verslag naar klembord"},
    {IDC_SPLIT, "Splits invoer in bestanden xxx02.doc, xxx03.doc enz"},
    {IDC_CHAR_FREQUENCY, "Geeft frequentie van alle tekens"},
    {IDC_DIACRITICS,
     "Wijzigt alle diakritische tekens (\u00E8 => e enz.), => bestand met een 'd' na extensie (bij lege uitvoernaam)"},
    {IDC_FIRST_PART, "Opeenvolgende records met eerste woord gelijk tonen in verslagbox"},
    {IDC_LETTER_SORT, "Sorteer per record oplopend op teken"},
    {IDC_ANAGRAM, "Start het zoeken naar anagrammen van complete regel"},
    {IDC_LETTER_COMBINATION,
     "Combineer records zodat elk teken uit bestand \u00E9\u00E9n keer in de combinatie voorkomt"},
};

}  // namespace

// The span points into static storage, so it stays valid for the whole run, and its length follows
// the table.
std::span<const ToolTipText> CommandToolTips() { return kToolTips; }

}  // namespace ft
