#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Helpers the fuzz targets share: the input as 8-bit text, a scratch file for the readers that take a
// path, and the platform's line rules written out plainly as the model the readers are held to.

inline std::string inputText(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A file of this process's own in the temporary folder, rewritten for every input.
std::string scratchFile(const std::string& name);
void writeScratch(const std::string& path, std::string_view bytes);

// The file a reader is given: the input after its first two bytes, which may put a long line of filler
// before it so that its lines also meet the reader's block boundaries and buffer growth. Byte 0 from
// 0xF0 on picks 0, 128, 256 or 384 KiB of filler, less byte 1 bytes, and whether a line end closes it.
std::string readerFile(std::string_view input);

// A line ends at CR LF or a lone LF, a CR not followed by LF is dropped; text after the last line end is
// one more line, unless nothing but dropped CRs is left of it.
std::vector<std::string> modelLines(std::string_view text);

// Aborts the run with the input's case shown, so that a mismatch is a finding like a crash.
[[noreturn]] void reportMismatch(const char* what, std::string_view expected, std::string_view actual);
