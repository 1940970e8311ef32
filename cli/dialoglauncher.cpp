// Opens the dialog: loads the dialog module that lies beside the executable (build tree) or in
// the install's library folder (FILETOOLS_INSTALLED_DIALOG_FOLDER, relative to the executable's
// folder: ../lib/filetools for most prefixes), and runs it. Commands never load it, so they start without Qt.
// Where the module is missing (a build without the dialog) the usage is printed.
#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/commandline.h"

namespace ft {

namespace {

constexpr const char* kModuleName = "libfiletools-dialog.so";

std::string ExecutableFolder() {
    char path[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return ".";
    const std::string exe(path, static_cast<size_t>(length));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : exe.substr(0, slash);
}

void* LoadDialogModule() {
    const std::string folder = ExecutableFolder();
    for (const std::string& candidate :
         {folder + "/" + kModuleName, folder + "/" FILETOOLS_INSTALLED_DIALOG_FOLDER "/" + kModuleName}) {
        if (::access(candidate.c_str(), R_OK) != 0) continue;
        if (void* module = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL)) return module;
        std::fprintf(stderr, "filetools: %s\n", ::dlerror());
    }
    return nullptr;
}

bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// A window needs an X or Wayland display, unless a window system was chosen by name (the
// offscreen one of the tests, a framebuffer, …); whether that one can start, the module finds out.
bool HasDesktop() { return IsSet("QT_QPA_PLATFORM") || IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY"); }

}  // namespace

int RunDialog(int argc, char** argv) {
    using Entry = int (*)(int, char**);
    if (!HasDesktop()) {
        std::fputs(kNoDesktopText, stderr);
        return kExitUsage;
    }
    void* module = LoadDialogModule();
    auto entry = module ? reinterpret_cast<Entry>(::dlsym(module, "FileToolsRunDialog")) : nullptr;
    if (entry != nullptr) return entry(argc, argv);
    std::fputs("filetools: het dialoogvenster is niet beschikbaar in deze uitgave\n\n", stderr);
    char help[] = "--help";
    char* args[] = {argv[0], help, nullptr};
    RunFileTools(2, args);
    return kExitUsage;
}

}  // namespace ft
