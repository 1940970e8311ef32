#include "app/controltemplate.h"

#include "app/version.h"

namespace ft {

namespace {

using K = ControlKind;

constexpr ControlTemplate kTemplate[] = {
    {1005, K::DefaultButton, "Sorteer", 147, 152, 68, 12, kTabStop},
    {1036, K::Button, "LetterCombinatie", 134, 42, 68, 12, kTabStop},
    {1012, K::Button, "...", 421, 19, 16, 14, kTabStop},
    {1013, K::Button, "...", 421, 45, 16, 14, kTabStop},
    {1015, K::Button, "...", 421, 73, 16, 14, kTabStop},
    {1021, K::Button, "Voeg samen", 387, 152, 50, 14, kTabStop},
    {1001, K::Button, "...", 197, 25, 16, 14, kTabStop},
    {1003, K::Button, "...", 197, 79, 16, 14, kTabStop},
    {1026, K::Button, "Kopieer", 388, 292, 50, 14, kTabStop},
    {1031, K::Button, "TekenFreq", 72, 42, 55, 12, kTabStop},
    {1032, K::Button, "Diakritsch", 8, 55, 55, 12, kTabStop},
    {1033, K::Button, "Eerste deel =", 8, 42, 55, 12, kTabStop},
    {1034, K::Button, "LetterSorteren", 72, 55, 55, 12, kTabStop},
    {1035, K::Button, "Anagram", 134, 55, 68, 12, kTabStop},
    {1029, K::Button, "Splits", 147, 100, 68, 12, kTabStop},
    {1000, K::Edit, "", 7, 25, 179, 14, kTabStop},
    {1002, K::Edit, "", 7, 79, 179, 14, kTabStop},
    {1004, K::Edit, "", 233, 210, 205, 14, kTabStop},
    {1008, K::Radio, "Oplopend sorteren", 16, 106, 112, 10, kGroup | kTabStop},
    {1009, K::Radio, "Aflopend sorteren", 16, 117, 112, 10, kTabStop},
    {1024, K::CheckBox, "Gelijke records weglaten", 16, 132, 112, 10, kTabStop},
    {1010, K::Edit, "", 232, 19, 179, 14, kTabStop},
    {1011, K::Edit, "", 232, 45, 179, 14, kTabStop},
    {1014, K::Edit, "", 232, 73, 179, 14, kTabStop},
    {1016, K::Radio, "In A en niet in B", 237, 107, 130, 10, kGroup | kTabStop},
    {1017, K::Radio, "in A en niet in B én in B en niet in A", 237, 118, 130, 10, kTabStop},
    {1018, K::Radio, "In A en B (complement vorige)", 237, 129, 130, 10, kTabStop},
    {1019, K::Radio, "In A of B, gelijke één keer naar C", 237, 140, 130, 10, kTabStop},
    {1020, K::Radio, "In A of B (complete samenvoeging)", 237, 151, 130, 10, kTabStop},
    {1022, K::ListBox, "", 3, 235, 376, 71, kTabStop},
    {kNoId, K::Label, "Naam te sorteren, splitsen enz. bestand:", 7, 16, 175, 8, kGroup},
    {kNoId, K::Label, "Naam gesorteerd bestand (leeg = invoer):", 7, 69, 138, 8, kGroup},
    {kNoId, K::Label, "Sorteer- en samenvoegposities (vanaf, aantal, vanaf, aantal ....)\tLeeg = van begin tot eind",
     233, 190, 205, 16, kGroup},
    {1006, K::StatusEdit, "", 7, 212, 208, 12, kNoStyle},
    {1007, K::ProgressBar, "Progress1", 8, 193, 208, 14, kNoStyle},
    {kNoId, K::GroupBox, "Sorteeropties", 8, 97, 128, 69, kNoStyle},
    {kNoId, K::GroupBox, "Sorteren, splitsen enz.", 2, 7, 219, 174, kNoStyle},
    {kNoId, K::GroupBox, "Gesorteerde bestanden samenvoegen", 226, 0, 219, 174, kNoStyle},
    {kNoId, K::GroupBox, "Samenvoegopties", 232, 97, 138, 69, kNoStyle},
    {kNoId, K::Label, "Bestand A (invoer)", 233, 10, 175, 8, kGroup},
    {kNoId, K::Label, "Bestand B (invoer, ook verplicht)", 233, 35, 175, 8, kGroup},
    {kNoId, K::Label, "Bestand C (resultaat, ongelijk A en B)", 233, 63, 175, 8, kGroup},
    {1025, K::CheckBox, "Toon gelijke", 16, 154, 112, 10, kTabStop},
    {1027, K::HiddenEdit, "", 389, 100, 40, 14, kNoStyle},
    {1028, K::CheckBox, "Gelijke sleutel weglaten", 16, 143, 112, 10, kTabStop},
    {kNoId, K::GroupBox, "Sleutelgegevens (voor sorteren en samenvoegen)", 226, 179, 219, 52, kNoStyle},
    {kNoId, K::GroupBox, "Voortgang en resultaat", 3, 184, 219, 47, kNoStyle},
    {kNoId, K::Label, "In lengtes 02 t/m", 147, 117, 61, 10, kGroup},
    {kNoId, K::Label, kVersionLabel, 388, 236, 47, 47, kGroup},
    {1030, K::NumberEdit, "", 147, 129, 30, 11, kTabStop},
};

}  // namespace

std::span<const ControlTemplate> DialogTemplate() { return kTemplate; }

}  // namespace ft
