#include "platform/files/Strings.h"

#include "platform/files/FileReplacer.h"

void TStrings::SaveToFile(const std::string& path) const { saveLines(path, lines_); }
