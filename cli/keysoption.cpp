#include "cli/keysoption.h"

#include <vector>

#include "sortmerge/keysetjoin.h"

namespace ft {

CLI::Option* AddKeysOption(CLI::App& command, std::string& keys, const std::string& description) {
    return command
        .add_option_function<std::vector<std::string>>(
            "-k,--keys", [&keys](const std::vector<std::string>& texts) { keys = JoinKeyTexts(texts); }, description)
        ->type_name("TEXT")
        // One text after each -k: the words after it are the command's files.
        ->allow_extra_args(false);
}

}  // namespace ft
