#include "platform/files/FileReplacer.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <mutex>
#include <unordered_set>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/AppendJournal.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

namespace {

constexpr std::string_view kTemporaryEnd = "XXXXXX";

// A name as mkostemp makes it from prefix: six letters or digits after it.
bool isTemporaryName(std::string_view name, std::string_view prefix)
{
    if (name.size() != prefix.size() + kTemporaryEnd.size() || !name.starts_with(prefix))
        return false;
    for (const char c : name.substr(prefix.size()))
        if (!(c >= '0' && c <= '9') && !(c >= 'A' && c <= 'Z') && !(c >= 'a' && c <= 'z'))
            return false;
    return true;
}

// A writer holds its temporary file locked from its creation until it has been renamed or removed, so one
// that can be locked was left by a writer that died. Only the user's own files are taken for stale: in a
// shared folder a file of that name may be anyone's. Where the file system keeps no locks none is stale.
void removeStaleTemporariesIn(const std::string& folder, const std::string& prefix)
{
    DIR* entries = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = ::readdir(entries)) {
        if (!isTemporaryName(entry->d_name, prefix))
            continue;
        const std::string file = folder + entry->d_name;
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat held{}, atName{};
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
            tryLockFile(fd, LOCK_EX) && ::lstat(file.c_str(), &atName) == 0 && sameFile(held, atName))
            ::unlink(file.c_str());
        ::close(fd);
    }
    ::closedir(entries);
}

// Whether this process replaces the file at target for the first time. Its stale temporaries are cleared
// away then only: they are left by writers that died, mostly before this process began, and listing a
// folder of a thousand issues at every search would take a good part of the search's time.
bool firstReplacementOf(const std::string& target)
{
    static std::mutex mutex;
    static std::unordered_set<std::string> replaced;
    std::lock_guard lock(mutex);
    return replaced.insert(target).second;
}

// How often a temporary that another writer took for stale before it was locked is made again.
constexpr int kTemporaryAttempts = 16;

// Creates and locks a temporary file named prefix and six more characters; one that another writer took
// for stale before it was locked is made again, a few times. -1 with errno set when none can be created;
// nothing is left behind then.
int createTemporary(const std::string& prefix, std::string& name)
{
    for (int attempt = 0; attempt < kTemporaryAttempts; ++attempt) {
        name = prefix + std::string(kTemporaryEnd);
        const int fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (fd < 0)
            return -1;
        struct stat info{};
        if (!lockFile(fd, LOCK_EX)) {
            const int failure = errno;
            ::unlink(name.c_str());
            ::close(fd);
            errno = failure;
            return -1;
        }
        if (::fstat(fd, &info) == 0 && info.st_nlink > 0)
            return fd;
        ::close(fd);
    }
    errno = EEXIST;
    return -1;
}

// The start of the names of the temporary files of target, in its folder, within the file system's limit on
// a name's length.
std::string temporaryPrefixOf(const std::string& target)
{
    const std::string folder = folderPrefixOf(target);
    return "." + target.substr(folder.size(), 200) + ".";
}

}  // namespace

struct FileReplacer::Impl {
    std::string path;       // as given, for the error text
    std::string target;     // the file system's name of the file that gets replaced
    std::string temporary;  // the file being written
    int fd = -1;
    bool synced = true;
    bool committed = false;
    std::string pending;

    // The temporary file goes while it is still locked, so that no other writer looks at it meanwhile.
    ~Impl()
    {
        if (!committed && !temporary.empty())
            ::unlink(temporary.c_str());
        if (fd >= 0)
            ::close(fd);
    }

    [[noreturn]] void cannotCreate() const { throw Error("Cannot create file " + path); }

    // A page made anew trades names with the old one, which then goes: a file system may write out at once
    // a file renamed over another (ext4 does), which would cost a search more than making its page.
    bool takeTargetsName() const
    {
        if (!synced && ::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
            ::unlink(temporary.c_str());
            return true;
        }
        return ::rename(temporary.c_str(), target.c_str()) == 0;
    }

    void writePending()
    {
        if (fd < 0 || !writeAll(fd, pending.data(), pending.size(), ::write)) {
            pending.clear();
            throw Error("Stream write error");
        }
        pending.clear();
    }
};

FileReplacer::FileReplacer(const std::string& path, Sync sync) : impl_(std::make_unique<Impl>())
{
    Impl& out = *impl_;
    out.path = path;
    out.synced = sync == Sync::synced;
    out.target = fileSystemName(path);

    struct stat info{};
    bool replacing = false;
    bool likeOld = false;
    if (out.synced) {
        // A link is written through, as opening the file for writing would.
        if (::lstat(out.target.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
            if (char* resolved = ::realpath(out.target.c_str(), nullptr)) {
                out.target = resolved;
                std::free(resolved);
            }
        }
        replacing = ::stat(out.target.c_str(), &info) == 0;
        likeOld = replacing;
    } else {
        // The name itself is replaced: a link there is only a name, whatever it points to.
        replacing = ::lstat(out.target.c_str(), &info) == 0 && !S_ISLNK(info.st_mode);
        // In a shared folder the file at the name may be anyone's: the new page is this user's own.
        likeOld = replacing && info.st_uid == ::geteuid();
    }
    // Only a file is replaced: never a folder, nor a device that writing would merely have fed.
    if (replacing && (!S_ISREG(info.st_mode) || ::access(out.target.c_str(), W_OK) != 0))
        out.cannotCreate();

    if (firstReplacementOf(out.target))
        removeStaleTemporaries(out.target);
    out.pending.reserve(kTextBlockSize + 1024);
    out.fd = createTemporary(folderPrefixOf(out.target) + temporaryPrefixOf(out.target), out.temporary);
    if (out.fd < 0) {
        const int error = errno;
        out.temporary.clear();
        // A writable file in a folder that takes no new file is rewritten in place, as it would be without
        // the rename; it then has no protection against a failure part way.
        if (out.synced && replacing && (error == EACCES || error == EPERM)) {
            out.fd = openRegularFile(out.target, O_WRONLY | O_TRUNC);
            if (out.fd < 0)
                out.cannotCreate();
            return;
        }
        out.cannotCreate();
    }
    // The new file looks like the one it replaces, or like any newly created file.
    if (::fchmod(out.fd, likeOld ? info.st_mode & 0777 : newFileMode()) != 0)
        out.cannotCreate();
    if (likeOld) {
        // Only the super-user may give a file away; anyone else keeps it as their own.
        [[maybe_unused]] const int owned = ::fchown(out.fd, info.st_uid, info.st_gid);
    }
}

// Without commit the temporary file goes away with Impl.
FileReplacer::~FileReplacer() = default;

void FileReplacer::writeLine(std::string_view line)
{
    appendLineTo(impl_->pending, line);
    if (impl_->pending.size() >= kTextBlockSize)
        impl_->writePending();
}

void FileReplacer::write(std::string_view bytes)
{
    impl_->pending.append(bytes);
    if (impl_->pending.size() >= kTextBlockSize)
        impl_->writePending();
}

void FileReplacer::commit()
{
    Impl& out = *impl_;
    if (out.committed)
        return;
    out.writePending();
    // A synced file is on the disk before it takes the old file's name, so that a crash cannot leave an
    // empty page.
    if (out.synced && ::fsync(out.fd) != 0 && errno != EINVAL)
        throw Error("Stream write error");
    // Closed, and so unlocked, only once it has the old file's name.
    if (!out.temporary.empty() && !out.takeTargetsName())
        out.cannotCreate();
    out.committed = true;
    const int result = ::close(out.fd);
    const int closeError = errno;
    out.fd = -1;
    if (result != 0 && closeError != EINTR)
        throw Error("Stream write error");
    if (out.synced && !out.temporary.empty() && !syncFolderOf(out.target))
        throw Error("Stream write error");
}

void removeStaleTemporaries(const std::string& target)
{
    removeStaleTemporariesIn(folderPrefixOf(target), temporaryPrefixOf(target));
}

void saveLines(const std::string& path, const std::vector<std::string>& lines)
{
    FileReplacer file(path);
    for (const std::string& line : lines)
        file.writeLine(line);
    file.commit();
}

void replaceAppendedFile(const std::string& path, const std::vector<std::string>& lines)
{
    const std::string name = fileSystemName(path);
    // Without a file to lock there is no appender to wait for; a file that cannot be opened is the
    // replacement's to report.
    int fd = openRegularFile(name, O_RDWR);
    if (fd >= 0) {
        AppendJournal journal(name, {});
        struct stat held{};
        if (lockFileAt(name, fd, O_RDWR, LOCK_EX, held)) {
            journal.settle(fd, held);
        } else if (errno == EWOULDBLOCK) {
            ::close(fd);
            throw Error(heldByAnotherText(path));
        }
    }
    try {
        saveLines(path, lines);
    } catch (...) {
        if (fd >= 0)
            ::close(fd);
        throw;
    }
    if (fd >= 0)
        ::close(fd);
}
