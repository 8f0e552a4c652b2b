#include "fulltext/ArticleFile.h"

#include <algorithm>

#include "platform/files/Error.h"
#include "platform/files/FileAccess.h"
#include "platform/files/ReadableFile.h"

bool readArticleFile(const std::string& path, std::string& bytes)
{
    bytes.clear();
    // A file inside a disc image reads as any other; a damaged image's file is one that cannot be read.
    ReadableFile file;
    try {
        file = ReadableFile(path);
    } catch (const Error&) {
        return false;
    }
    // Read as far as the file's size when it was opened, so that a file that never ends (one of /proc,
    // or one being written) takes no longer than its size.
    const size_t limit = static_cast<size_t>(std::min<uint64_t>(kMaxArticleBytes, file.size()));
    bool good = true;
    while (bytes.size() < limit) {
        const size_t had = bytes.size();
        const size_t wanted = std::min(kTextBlockSize, limit - had);
        bytes.resize(had + wanted);
        const ssize_t got = file.read(bytes.data() + had, wanted);
        bytes.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
        if (got <= 0) {
            good = got == 0;
            break;
        }
    }
    return good;
}
