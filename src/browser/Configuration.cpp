/*
 * Reads the two configuration lines in order, storing each before the next is read.
 */
#include "browser/Configuration.h"

#include "platform/files/TextFile.h"

void readConfiguration(const std::string& path, Configuration& values)
{
    TextReader file(path);
    std::string line;
    file.readLine(line);
    values.startPage = line;
    file.readLine(line);
    values.archiveFolder = line;
}
