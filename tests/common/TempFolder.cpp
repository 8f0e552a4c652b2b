/*
 * Gives a test its own current folder and small helpers for whole files, which are read and
 * written as bytes without newline conversion.
 */
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

TempFolder::TempFolder()
{
    char buffer[4096];
    // Taken before chdir, as it is where the destructor returns to.
    previous_ = getcwd(buffer, sizeof buffer) ? buffer : "/";
    if (chdir(dir_.path().toLocal8Bit().constData()) != 0)
        throw std::runtime_error("cannot enter the temporary folder");
}

// A test left in the removed folder would read and write files relative to nowhere.
TempFolder::~TempFolder()
{
    // Runs before dir_ is destroyed, so the process has left the folder by then.
    if (chdir(previous_.c_str()) != 0)
        ADD_FAILURE() << "cannot return to the folder " << previous_;
}

std::string TempFolder::path() const { return dir_.path().toStdString(); }

void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

// A file that cannot be opened reads as empty text; fileExists tells a missing one apart.
std::string readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool fileExists(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}
