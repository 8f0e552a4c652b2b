#pragma once
#include <string>
#include <string_view>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/types.h>

// What the text-file units share: the file system's names of 8-bit paths, the checks before a file is
// used, whole writes and the platform's error texts. Failures raise Error with the platform's texts:
// "File not found", "Invalid filename", "Too many open files", "File access denied", "Disk full",
// "I/O error N".
std::string ioErrorText(int errnoValue);

// Files are read and written in blocks of this size.
inline constexpr size_t kTextBlockSize = 256 * 1024;

// The file system's name of an 8-bit path; "Invalid filename" for a path holding a NUL byte.
std::string fileSystemName(const std::string& path);

// The 8-bit path of a name as the file system gives it (a program's argument, say): fileSystemName the
// other way round. A name that the system code page cannot hold is refused with "Invalid filename".
std::string pathFromFileSystemName(const std::string& name);

// The folder part of a name with its trailing separator; empty for a bare name.
std::string folderPrefixOf(const std::string& name);

// Opens a regular file only, without ever blocking; -1 with errno set when it cannot be opened or is not
// a regular file (then EACCES).
int openRegularFile(const std::string& name, int flags);

// The platform's error text of a failed open of the file system's name.
std::string openErrorText(int errnoValue, const std::string& name);

// Opens the regular file at path or raises the platform's error text.
int openFile(const std::string& path, int flags);

// Whether two looks at files saw the same file.
bool sameFile(const struct stat& a, const struct stat& b);

// Whether a lock failed because the file system keeps no locks, rather than because another holds one.
bool locksUnsupported(int errnoValue);

// Takes an advisory lock of the file (LOCK_EX or LOCK_SH), waiting while another holds one, for
// lockWaitLimit() at most. A file system that keeps no locks counts as granting it: the write then goes on as
// a single writer. False with errno set when it cannot be had: EWOULDBLOCK when another still holds it.
bool lockFile(int fd, int operation);
// Takes the lock only when no one else holds it; false with errno set otherwise, also where the file system
// keeps no locks.
bool tryLockFile(int fd, int operation);

// Syncs the folder that holds file; false when the sync failed.
bool syncFolderOf(const std::string& file);

// The call that writes bytes to a file.
using WriteCall = ssize_t (*)(int fd, const void* data, size_t size);

// False with errno set when the data could not all be written.
bool writeAll(int fd, const char* data, size_t size, WriteCall write);

// The line and CR LF.
void appendLineTo(std::string& buffer, std::string_view line);

// The permissions of a newly created file under the process's mask.
mode_t newFileMode();
