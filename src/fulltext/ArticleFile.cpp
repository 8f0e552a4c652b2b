#include "fulltext/ArticleFile.h"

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
    bool good = true;
    while (bytes.size() < kMaxArticleBytes) {
        const size_t had = bytes.size();
        bytes.resize(had + kTextBlockSize);
        const ssize_t got = file.read(bytes.data() + had, kTextBlockSize);
        bytes.resize(had + (got > 0 ? static_cast<size_t>(got) : 0));
        if (got <= 0) {
            good = got == 0;
            break;
        }
    }
    if (bytes.size() > kMaxArticleBytes)
        bytes.resize(kMaxArticleBytes);
    return good;
}
