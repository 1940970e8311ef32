#include "sortmerge/keyseterror.h"

#include "framework/format.h"
#include "sortmerge/keyset.h"

namespace ft {

namespace {

// A piece of a key text is shown up to this many bytes, then "...": a message stays one line
// even for a text of any length.
constexpr size_t kShownPieceBytes = 24;

// The piece as shown: cut after kShownPieceBytes, never inside a UTF-8 character.
std::string Shown(std::string_view piece) {
    if (piece.size() <= kShownPieceBytes) return std::string(piece);
    size_t cut = kShownPieceBytes;
    while (cut > 0 && (static_cast<unsigned char>(piece[cut]) & 0xC0) == 0x80) --cut;
    return std::string(piece.substr(0, cut)) + "...";
}

}  // namespace

std::string KeyTextReason(KeyTextFault fault, int field, std::string_view piece) {
    const std::string shown = Shown(piece);
    switch (fault) {
    case KeyTextFault::kTooManyFields: return Format("meer dan %d velden", KeySet::kMaxKeys);
    case KeyTextFault::kHalfField:
        return Format("een veld heeft een vanaf en een aantal: %s alleen is half", shown.c_str());
    case KeyTextFault::kFromMissing: return Format("veld %d: vanaf ontbreekt", field);
    case KeyTextFault::kNotANumber: return Format("veld %d: '%s' is geen getal", field, shown.c_str());
    case KeyTextFault::kFromBelowOne: return Format("veld %d: vanaf %s is kleiner dan 1", field, shown.c_str());
    case KeyTextFault::kFromTooLarge:
        return Format("veld %d: vanaf %s is te groot (hoogstens %d)", field, shown.c_str(), KeySet::kMaxPosition);
    case KeyTextFault::kCountTooLarge:
        return Format("veld %d: aantal %s is te groot (hoogstens %d)", field, shown.c_str(), KeySet::kMaxPosition);
    case KeyTextFault::kCountTooSmall:
        return Format("veld %d: aantal %s is te klein (minstens -%d)", field, shown.c_str(), KeySet::kMaxPosition);
    }
    return {};
}

}  // namespace ft
