// The configuration read against the line rules: line 1 the start page, line 2 the archive folder,
// missing lines empty, later lines unread.
#include "FuzzInput.h"
#include "browser/Configuration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::string path = scratchFile("plrbrows.ini");
    const std::string bytes = readerFile(inputText(data, size));
    writeScratch(path, bytes);

    const std::vector<std::string> lines = modelLines(bytes);
    Configuration values{"old start page", "old folder"};
    readConfiguration(path, values);
    const std::string startPage = lines.size() > 0 ? lines[0] : "";
    const std::string folder = lines.size() > 1 ? lines[1] : "";
    if (values.startPage != startPage)
        reportMismatch("start page", startPage, values.startPage);
    if (values.archiveFolder != folder)
        reportMismatch("archive folder", folder, values.archiveFolder);
    return 0;
}
