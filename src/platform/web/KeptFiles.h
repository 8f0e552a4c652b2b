#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/files/FileReplacer.h"

class QUrl;

// The view's memory files under pelora-reader/ in the configuration folder, as the view reads and keeps
// them. The first file that cannot be written is reported once, in the program's words; from then on the
// run keeps nothing more, and the reader goes on with what it remembers.

// Where the file lies; empty when the configuration folder cannot be named.
std::string keptFilePath(std::string_view name);
// The file's lines, as far as they are valid; none when it cannot be read.
std::vector<std::string> readKeptFile(std::string_view name);
// Writes the file whole, unless keeping has failed before in this run. Only what the reader made by hand
// waits for the disk; the rest is made again as the reader reads.
void keepFile(std::string_view name, const std::vector<std::string>& lines,
              FileReplacer::Sync sync = FileReplacer::Sync::unsynced);
// Whether keeping has failed in this run; a new run, or a test, starts again with forgetKeepingFailure.
bool keepingFailed();
void forgetKeepingFailure();

// The address a page is kept under: its file address without the fragment, %-encoded.
std::string pageAddress(const QUrl& url);
