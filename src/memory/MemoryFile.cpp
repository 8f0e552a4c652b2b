/*
 * Loads and stores small text files of lines kept in the program's configuration folder.
 * memoryFilePath gives the path the other two functions take. Reading checks the opened
 * descriptor, not the name, takes a bounded number of bytes and then splits them; trouble on the
 * way gives fewer lines or none, not an error. Writing readies the folder, clears a link out of
 * the file's place and hands the lines to FileReplacer.
 */
#include "memory/MemoryFile.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/Cp1251.h"
#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/UserFolders.h"

namespace {

[[noreturn]] void cannotCreate(const std::string& path) { throw Error("Cannot create file " + path); }

// The folder of the file, made for the user alone when missing; a link in its place could lead the writes
// anywhere, so it is refused.
void prepareFolderOf(const std::string& path)
{
    const std::string folder = folderPrefixOf(path);
    if (folder.empty())
        return;
    // The last character, the slash, is cut off: with it, lstat below would follow a link and
    // report the folder behind it.
    const std::string name = fileSystemName(folder.substr(0, folder.size() - 1));
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(name).parent_path(), ignored);
    // EEXIST tells only that something has the name already, so lstat then checks that it is a
    // real folder. Parents that could not be made show here too, as mkdir fails without them.
    if (::mkdir(name.c_str(), 0700) != 0 && errno != EEXIST)
        cannotCreate(path);
    struct stat info{};
    if (::lstat(name.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        cannotCreate(path);
}

}  // namespace

std::string memoryFilePath(std::string_view name)
{
    const QString path = programConfigurationFolder() + '/' +
                         QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    if (!isAnsiRepresentable(path))
        throw Error("Cannot create file " + path.toStdString());
    return toAnsi(path);
}

std::vector<std::string> readMemoryLines(const std::string& path)
{
    std::vector<std::string> lines;
    // O_NONBLOCK keeps the open from waiting on a pipe that has no writer; fstat then turns away
    // what is not a regular file.
    const int fd = ::open(fileSystemName(path).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return lines;
    struct stat info{};
    std::string bytes;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.resize(kMemoryFileBytes);
        size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got);
    }
    ::close(fd);
    // A last line without its end may have been cut short: it is kept only when the file is whole.
    size_t at = 0;
    while (at < bytes.size()) {
        size_t end = bytes.find('\n', at);
        if (end == std::string::npos) {
            // A full buffer means that more may follow, so the unended tail is dropped. A shorter
            // file was read to its end, or to a read error, and gives its tail as a line.
            if (bytes.size() == kMemoryFileBytes)
                break;
            end = bytes.size();
        }
        std::string_view line(bytes.data() + at, end - at);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        if (line.size() <= kMemoryLineBytes)
            lines.emplace_back(line);
        at = end + 1;
    }
    return lines;
}

void writeMemoryLines(const std::string& path, const std::vector<std::string>& lines, FileReplacer::Sync sync)
{
    prepareFolderOf(path);
    const std::string name = fileSystemName(path);
    struct stat info{};
    // unlink takes away the link itself and leaves its target alone.
    if (::lstat(name.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && ::unlink(name.c_str()) != 0)
        cannotCreate(path);
    FileReplacer file(path, sync);
    for (const std::string& line : lines)
        file.writeLine(line);
    file.commit();
}
