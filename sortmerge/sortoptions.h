// The dialog settings that the file sort reads.
#pragma once

#include "sortmerge/keyset.h"
#include "textio/utf8.h"

namespace ft {

struct SortOptions {
    bool m_bSkipEqualRecords = true;  // "Gelijke records weglaten"
    bool m_bShowEqual = false;        // "Toon gelijke"
    bool m_bSkipEqualKeys = false;    // "Gelijke sleutel weglaten"
    int m_nSortOrder = kAscending;
    EncodingChoice encoding = EncodingChoice::kAuto;  // the dialog always decides by itself
};

}  // namespace ft
