#pragma once
#include <cstdint>
#include <string>
#include <string_view>

// windows-1251 text to and from UTF-8 without Qt, for the file system's names in programs that load no Qt.

std::string utf8FromAnsi(std::string_view ansi);

// False when the bytes are no well-formed UTF-8 or hold a character that windows-1251 cannot hold.
bool ansiFromUtf8(std::string_view utf8, std::string& ansi);

// Appends the character as UTF-8; one that UTF-8 cannot hold (NUL, a surrogate, beyond U+10FFFF) as U+FFFD.
void appendUtf8(std::string& out, uint32_t code);
