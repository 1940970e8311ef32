#include "texttools/anagrams.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "textio/filelisting.h"
#include "textio/inputfile.h"
#include "texttools/anagramgroups.h"

namespace ft {

CommandResult FindAnagrams(const std::string& name, Operations ops) {
    InputFile input;
    return ListFromFile(name, input, ops.report, [&](ReportLines& lines) {
        std::vector<std::string> entries;
        {
            // The file's bytes go once the groups are made, before their entries are sorted.
            FileBytes file;
            if (!input.ReadAll(file, 0)) return false;
            input.Close();
            entries = AnagramGroupEntries(std::string_view(file.data.get(), file.size));
        }
        // Equal entries are the same bytes, so every sort gives the one ascending byte order.
        std::sort(entries.begin(), entries.end());
        for (const std::string& entry : entries) lines.Add(entry);
        return true;
    });
}

}  // namespace ft
