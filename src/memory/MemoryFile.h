#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FileReplacer.h"

// The reader's own files, under pelora-reader/ in the user's configuration folder: the bookmarks page, the
// history, the places kept, the night reading and the encodings chosen. Anyone may have edited, cut short
// or planted one, so a file is read only as far as it is valid and within bounds; it is written whole
// (a kill leaves the old file or the new), never through a link, with the user's own permissions.

// Nothing more is read of a file, nor of a line.
inline constexpr size_t kMemoryFileBytes = 4 << 20;
inline constexpr size_t kMemoryLineBytes = 8 << 10;

// The 8-bit path of the file called name in the program's configuration folder. A folder the code page
// cannot name raises "Cannot create file <path>".
std::string memoryFilePath(std::string_view name);

// The lines of the file at path (8-bit), without their ends, up to kMemoryFileBytes; a line longer than
// kMemoryLineBytes is left out. A file that is missing, unreadable or not a regular file has none; a link
// is not followed.
std::vector<std::string> readMemoryLines(const std::string& path);

// Replaces the file at path with lines, each ended by CR LF, making its folder (for the user alone) when
// it is missing. A link at path is replaced, not written through; a folder that is a link is refused.
// Failures raise the platform's errors.
void writeMemoryLines(const std::string& path, const std::vector<std::string>& lines,
                      FileReplacer::Sync sync = FileReplacer::Sync::unsynced);
