/*
 * Judges the memory size and the temporary folder given to a command while its command line is
 * parsed, and words each refusal in Dutch. A validator returns an empty string to accept a value;
 * any other text becomes the parser's usage error. Sizes are left to ParseBufferSize, whose fault
 * selects the message, and folders are tested against the file system itself. Neither validator
 * changes the value.
 */
#include "cli/sortmemoryoptions.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sortmerge/sortbudget.h"

namespace ft {

namespace {

// The switch has no default; kNotASize leaves it for the general explanation at the end. A value
// of "150%" with kPercentOver100 gives the text about 1 to 100, ending in "niet '150%'".
std::string BufferSizeComplaint(const std::string& value, BufferSizeFault fault) {
    const std::string given = ", niet '" + value + "'";
    switch (fault) {
    case BufferSizeFault::kZero: return "de waarde moet groter dan 0 zijn" + given;
    case BufferSizeFault::kPercentOver100: return "de waarde moet een percentage van 1 tot en met 100 zijn" + given;
    case BufferSizeFault::kTooLarge: return "de waarde moet een grootte onder 2^64 bytes zijn" + given;
    case BufferSizeFault::kNotASize: break;
    }
    return "de waarde moet een grootte zijn: een geheel getal met K, M, G of T erachter (zonder letter K, "
           "b = bytes) of een percentage van het geheugen, zoals 512M, 2G of 50%" +
           given;
}

std::string FolderComplaint(const std::string& folder) {
    struct stat status {};
    if (::stat(folder.c_str(), &status) != 0) {
        if (errno == ENOENT) return "de map '" + folder + "' bestaat niet";
        // ENOTDIR means that an earlier part of the path is a file, as in "list.txt/tmp" where
        // list.txt is a file.
        if (errno == ENOTDIR) return "de waarde moet een map zijn, niet '" + folder + "'";
        return "de map '" + folder + "' is niet te gebruiken: " + std::strerror(errno);
    }
    // stat follows symbolic links, so a link to a folder passes.
    if (!S_ISDIR(status.st_mode)) return "de waarde moet een map zijn, niet '" + folder + "'";
    // Writing a file in a folder takes the right to write in it and to pass through it.
    if (::access(folder.c_str(), W_OK | X_OK) != 0) return "de map '" + folder + "' is niet schrijfbaar";
    return {};
}

}  // namespace

CLI::Validator BufferSize() {
    return CLI::Validator(
        [](std::string& value) -> std::string {
            // Read only after ParseBufferSize has returned nothing.
            BufferSizeFault fault{};
            if (ParseBufferSize(value, fault)) return {};
            return BufferSizeComplaint(value, fault);
        },
        "SIZE", "SIZE");
}

CLI::Validator TemporaryFolder() {
    return CLI::Validator([](std::string& value) { return FolderComplaint(value); }, "DIR", "DIR");
}

}  // namespace ft
