#include "fulltext/IndexFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "fulltext/IndexRuns.h"
#include "fulltext/TextIndex.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/Fnv1a.h"

namespace {

constexpr mode_t kOthersWrite = S_IWGRP | S_IWOTH;

// A folder may be entered by whoever may read its files.
mode_t folderModeOf(mode_t fileMode) { return fileMode | S_IRWXU | ((fileMode & (S_IRGRP | S_IROTH)) >> 2); }

bool ownedByUser(const struct stat& info) { return info.st_uid == ::geteuid(); }

// The user's own folder name in dirFd, made when missing, with its permissions brought down to mode; -1
// when it is not a folder of the user's own (a file, a link, another's folder) or cannot be made. Whether
// others could write it until then goes to othersCouldWrite: what it holds may then be theirs.
int openOwnFolder(int dirFd, const char* name, mode_t mode, bool& othersCouldWrite)
{
    if (::mkdirat(dirFd, name, mode) != 0 && errno != EEXIST)
        return -1;
    const int fd = ::openat(dirFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info{};
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !ownedByUser(info) ||
        ((info.st_mode & ~mode & 07777) != 0 && ::fchmod(fd, info.st_mode & mode & 07777) != 0)) {
        ::close(fd);
        return -1;
    }
    othersCouldWrite = (info.st_mode & kOthersWrite) != 0;
    return fd;
}

template <typename Visit>
bool eachEntry(int dirFd, Visit visit)
{
    const int listed = ::dup(dirFd);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return false;
    }
    bool good = true;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != ".." && !visit(entry->d_name))
            good = false;
    }
    ::closedir(dir);
    return good;
}

// Whether every file of a part is a regular file of the user's own, linked once; their permissions are
// brought down to fileMode. A file gone meanwhile (another of the user's updates renamed it) is no stranger.
bool partIsOwn(int partFd, mode_t fileMode)
{
    return eachEntry(partFd, [&](const char* name) {
        struct stat info{};
        if (::fstatat(partFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        if (!S_ISREG(info.st_mode) || !ownedByUser(info) || info.st_nlink != 1)
            return false;
        return (info.st_mode & ~fileMode & 07777) == 0 ||
               ::fchmodat(partFd, name, info.st_mode & fileMode & 07777, 0) == 0;
    });
}

// Removes what the index folder holds that is not the user's own, never through a link, and everything
// when others could write it (trusted: false): a removed part is made again at the next update. False
// when something of that stays.
bool removeStrangers(int indexFd, const std::string& folder, mode_t fileMode, bool trusted, bool& removed)
{
    return eachEntry(indexFd, [&](const char* name) {
        struct stat info{};
        if (::fstatat(indexFd, name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            return errno == ENOENT;
        if (std::string_view(name) == kIndexLockFileName && S_ISREG(info.st_mode) && ownedByUser(info) &&
            info.st_nlink == 1)
            return true;
        if (trusted && isPartFolderName(name)) {
            bool othersCouldWrite = false;
            const int part = openOwnFolder(indexFd, name, folderModeOf(fileMode), othersCouldWrite);
            const bool own = part >= 0 && !othersCouldWrite && partIsOwn(part, fileMode);
            if (part >= 0)
                ::close(part);
            if (own)
                return true;
        }
        removed = true;
        std::error_code failed;
        std::filesystem::remove_all(folder + "/" + name, failed);
        return !failed;
    });
}

// The archive folder is shared when others may write it: then only the user may read the index.
mode_t fileModeFor(const std::string& indexFolder, const std::string& listPagePath)
{
    struct stat page{}, archive{};
    const std::string archiveFolder = folderPrefixOf(indexFolder);
    if (listPagePath.empty() || ::stat(fileSystemName(listPagePath).c_str(), &page) != 0 ||
        ::stat(archiveFolder.empty() ? "." : archiveFolder.c_str(), &archive) != 0 ||
        (archive.st_mode & (kOthersWrite | S_ISVTX)) != 0)
        return 0600;
    return (page.st_mode & 0644) | 0600;
}

// Whether the index folder, made when it is missing, is the user's own, once strangers are removed.
bool ownIndexFolder(const std::string& name, mode_t fileMode, bool& setAside)
{
    bool othersCouldWrite = false;
    const int fd = openOwnFolder(AT_FDCWD, name.c_str(), folderModeOf(fileMode), othersCouldWrite);
    if (fd < 0)
        return false;
    const bool own = removeStrangers(fd, name, fileMode, !othersCouldWrite, setAside);
    ::close(fd);
    return own;
}

// Whether the folder's file system keeps the record locks the library takes: a network mount without its
// lock service refuses them, and the index is then kept in the user's cache folder.
bool keepsLocks(const std::string& folder)
{
    const int fd = ::open((folder + "/" + kIndexLockFileName).c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    struct flock probe{};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    const bool kept = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 || !locksUnsupported(errno);
    ::close(fd);
    return kept;
}

// A folder of the user's cache folder for the archive's index, named by where that index would lie.
std::string cacheIndexFolder(const std::string& name)
{
    const char* cache = std::getenv("XDG_CACHE_HOME");
    const char* home = std::getenv("HOME");
    std::string folder;
    if (cache && cache[0] == '/')
        folder = cache;
    else if (home && home[0] == '/')
        folder = std::string(home) + "/.cache";
    else
        return {};
    std::error_code ignored;
    const std::filesystem::path absolute = std::filesystem::absolute(name, ignored);
    folder += "/pelora-reader";
    std::filesystem::create_directories(folder, ignored);
    return folder + "/plrindex-" + fnv1a64Hex(absolute.string());
}

}  // namespace

IndexPlace indexPlace(const std::string& indexFolder, const std::string& listPagePath)
{
    const std::string name = fileSystemName(indexFolder);
    IndexPlace place;
    place.fileMode = fileModeFor(name, listPagePath);
    if (ownIndexFolder(name, place.fileMode, place.setAside) && keepsLocks(name)) {
        place.folder = indexFolder;
        return place;
    }
    const int failure = errno;
    const std::string cached = cacheIndexFolder(name);
    place.fileMode = 0600;
    if (cached.empty() || !ownIndexFolder(cached, place.fileMode, place.setAside))
        throw IndexFailure(failure == ENOSPC || failure == EDQUOT ? ioErrorText(failure)
                                                                  : "Cannot create file " + indexFolder);
    place.folder = pathFromFileSystemName(cached);
    return place;
}

void limitFileModes(const std::string& partFolder, mode_t fileMode)
{
    const int fd = ::open(partFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) {
        partIsOwn(fd, fileMode);
        ::close(fd);
    }
}

void makePartFolder(const std::string& partFolder, mode_t fileMode)
{
    ::mkdir(partFolder.c_str(), folderModeOf(fileMode));
}

IndexLock::IndexLock(const std::string& indexFolder, Kind kind)
    : fd_(::open((fileSystemName(indexFolder) + "/" + kIndexLockFileName).c_str(),
                 O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600))
{
    if (fd_ < 0 || !lockFile(fd_, kind == Kind::shared ? LOCK_SH : LOCK_EX)) {
        const int failure = errno;
        if (fd_ >= 0)
            ::close(fd_);
        throw IndexFailure(ioErrorText(failure));
    }
}

IndexLock::~IndexLock() { ::close(fd_); }

void IndexLock::makeExclusive()
{
    if (!lockFile(fd_, LOCK_EX))
        throw IndexFailure(ioErrorText(errno));
}
