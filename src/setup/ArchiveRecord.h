#pragma once
#include <string>

// The setup program's note of the folder it last made the archive folder, for the desktop menu's launcher
// (packaging/pelora-reader), which starts the reader there: pelora-reader/archive in the user's
// configuration folder ($XDG_CONFIG_HOME when it is an absolute path, otherwise ~/.config).
namespace setup {

// Replaces the record with the folder (8-bit text, as the folder list gives it) in the file system's
// encoding, as one line ended by LF. A record that cannot be written raises "Cannot create file" with
// its path.
void recordArchiveFolder(const std::string& folder);

}  // namespace setup
