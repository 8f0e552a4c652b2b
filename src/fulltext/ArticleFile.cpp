#include "fulltext/ArticleFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"

bool readArticleFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    int fd = -1;
    try {
        fd = openFile(path, O_RDONLY);
    } catch (const Error&) {
        return false;
    }
    // Read as far as the file's size when it was opened, so that a file that never ends (one of /proc,
    // or one being written) takes no longer than its size.
    struct stat status {};
    const size_t limit =
        ::fstat(fd, &status) == 0 ? std::min<size_t>(kMaxArticleBytes, static_cast<size_t>(status.st_size)) : 0;
    bool good = true;
    while (bytes.size() < limit) {
        const size_t had = bytes.size();
        const size_t wanted = std::min(kTextBlockSize, limit - had);
        bytes.resize(had + wanted);
        const ssize_t got = ::read(fd, bytes.data() + had, wanted);
        bytes.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
        if (got <= 0) {
            good = got == 0;
            break;
        }
    }
    ::close(fd);
    return good;
}
