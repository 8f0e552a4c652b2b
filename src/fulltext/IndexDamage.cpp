#include "fulltext/IndexDamage.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "fulltext/IndexParts.h"
#include "fulltext/IndexRuns.h"

// As newer releases of the library give it, the reason may be in the message only.
int systemErrorOf(const Xapian::Error& e)
{
    const char* reason = e.get_error_string();
    const std::string message = e.get_msg();
    for (const int known : {ENOSPC, EDQUOT, EROFS, EACCES, EPERM, EMFILE, ENFILE, ENOMEM, EIO})
        if ((reason && std::string_view(reason) == std::strerror(known)) ||
            message.find(std::strerror(known)) != std::string::npos)
            return known;
    return 0;
}

bool isIndexDamage(const Xapian::Error& e)
{
    // The library's errors are told apart by their type's name: the class has no virtual member.
    if (std::string_view(e.get_type()) == "DatabaseLockError")
        return false;
    const int reason = systemErrorOf(e);
    return reason == 0 || reason == EIO;
}

void discardIndexParts(const std::string& indexFolder)
{
    for (unsigned part = 0; part < kIndexPartCount; ++part) {
        const std::string folder = indexPartFolder(indexFolder, part);
        removeRuns(folder);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}
