/*
 * Mounts a tmpfs of the given size on a fresh folder and detaches it when the object goes. Filling
 * it writes one file until only the wanted space is left, so that later writes on it run out of
 * room.
 */
#include "faults/FullDisk.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <vector>

namespace {

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string mountTmpfs(size_t bytes)
{
    char folder[] = "/tmp/pelora-full-disk-XXXXXX";
    if (!::mkdtemp(folder))
        throw std::runtime_error(systemError("mkdtemp"));
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", folder, "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
        // The text is taken before rmdir, which may set errno anew.
        const std::string error = systemError("mount tmpfs");
        ::rmdir(folder);
        throw std::runtime_error(error);
    }
    char* real = ::realpath(folder, nullptr);
    const std::string path = real ? real : folder;
    std::free(real);
    return path;
}

}  // namespace

std::string FullDisk::whyNot()
{
    if (::geteuid() != 0)
        return "a full disk is made by mounting a small tmpfs, which needs root";
    // Root may still be refused the mount, so a small disk is really mounted; it is gone again
    // when the try block ends.
    try {
        FullDisk probe(64 * 1024);
    } catch (const std::exception& error) {
        return std::string("this machine lets no tmpfs be mounted (") + error.what() + ")";
    }
    return {};
}

FullDisk::FullDisk(size_t bytes) : path_(mountTmpfs(bytes)) {}

FullDisk::~FullDisk()
{
    ::umount2(path_.c_str(), MNT_DETACH);
    ::rmdir(path_.c_str());
}

void FullDisk::fill(size_t freeBytes)
{
    const int fd = ::open(file(kFiller).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw std::runtime_error(systemError("filler"));
    struct statvfs disk{};
    ::fstatvfs(fd, &disk);
    // Counted after the open has emptied any former filler. With 2097152 bytes available and
    // 327680 to leave free, 1769472 are written; with fewer available than that, none.
    const size_t available = disk.f_bavail * disk.f_frsize;
    // With nothing to be left free, write until the file system refuses.
    size_t toWrite = freeBytes == 0 ? SIZE_MAX : available > freeBytes ? available - freeBytes : 0;
    const std::vector<char> block(64 * 1024, 'f');
    while (toWrite > 0) {
        // A write may take less than it was given, so only what it took is subtracted; a refusal
        // ends the loop.
        const ssize_t written = ::write(fd, block.data(), std::min(toWrite, block.size()));
        if (written <= 0)
            break;
        toWrite -= static_cast<size_t>(written);
    }
    ::close(fd);
}
