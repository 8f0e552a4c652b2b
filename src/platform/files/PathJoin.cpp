/*
 * Joins a folder and a name, adding a slash only where needed.
 */
#include "platform/files/PathJoin.h"

std::string joinPath(const std::string& folder, const std::string& fileName)
{
    if (folder.empty())
        return fileName;
    if (folder.back() == '/')
        return folder + fileName;
    return folder + "/" + fileName;
}
