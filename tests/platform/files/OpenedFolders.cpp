#include "platform/files/OpenedFolders.h"

#include <atomic>
#include <dirent.h>
#include <dlfcn.h>

namespace {
std::atomic<size_t> opened{0};
}  // namespace

size_t foldersOpened() { return opened; }

// Takes the place of the C library's opendir in this program and hands each call on to it.
extern "C" DIR* opendir(const char* name)
{
    using Opendir = DIR* (*)(const char*);
    static const auto real = reinterpret_cast<Opendir>(::dlsym(RTLD_NEXT, "opendir"));
    DIR* folder = real(name);
    if (folder)
        ++opened;
    return folder;
}
