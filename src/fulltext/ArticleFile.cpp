/*
 * Reads a file block by block into the caller's string until its end, an error or the size limit.
 */
#include "fulltext/ArticleFile.h"

#include <fcntl.h>
#include <unistd.h>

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
    bool good = true;
    while (bytes.size() < kMaxArticleBytes) {
        const size_t had = bytes.size();
        bytes.resize(had + kTextBlockSize);
        const ssize_t got = ::read(fd, bytes.data() + had, kTextBlockSize);
        // Cuts the block back to what arrived, which is nothing at the end or on an error.
        bytes.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
        if (got <= 0) {
            good = got == 0;
            break;
        }
    }
    ::close(fd);
    // Short reads can shift the block boundaries, so the last block may pass the limit.
    if (bytes.size() > kMaxArticleBytes)
        bytes.resize(kMaxArticleBytes);
    return good;
}
