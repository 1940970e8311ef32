#include "sortmerge/keysetjoin.h"

#include <cstdint>

#include "framework/format.h"
#include "sortmerge/keyset.h"

namespace ft {

namespace {

// The fields of a parsed text written out again as "vanaf,aantal" pairs, which read back as the
// same fields.
std::string FieldsAsText(const KeySet& keys) {
    std::string text;
    for (int i = 0; i < keys.m_nKeyCount; ++i) {
        const std::int64_t start = keys.m_nKeyStart[i];
        if (!text.empty()) text += ',';
        text += Format("%ld,%ld", static_cast<long>(start + 1), static_cast<long>(keys.m_nKeyEnd[i] - start));
    }
    return text;
}

}  // namespace

std::string JoinKeyTexts(std::span<const std::string> texts) {
    if (texts.size() == 1) return texts.front();
    std::string joined;
    for (const std::string& text : texts) {
        if (text.empty()) continue;
        KeySet keys;
        const bool inError = keys.ParseKeyPositions(text) != 0;
        if (!joined.empty()) joined += ',';
        if (inError) return joined + text;
        joined += FieldsAsText(keys);
    }
    return joined;
}

}  // namespace ft
