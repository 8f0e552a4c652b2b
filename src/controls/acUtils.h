#pragma once
#include <cstdint>
#include <string>

#include "platform/desktop/Shell.h"

// Hexadecimal and binary digit text of 32-bit values, most significant digit first.
// Formatters take the two's-complement bit pattern; parsers wrap around in 32 bits and never fail.

std::string ByteToHex(uint8_t value);
std::string WordToHex(uint16_t value);
// Leading zeros removed; 0 gives "0".
std::string DWordToHex(int32_t value);
// Only the last eight characters count; characters outside the digit alphabet still count by their code.
int32_t HexToInt(const std::string& text);

std::string ByteToBin(uint8_t value);
std::string WordToBin(uint16_t value);
// Leading zeros removed; 0 gives "0".
std::string DWordToBin(int32_t value);
// Only the last 32 characters count; every character but "1" is a clear bit.
int32_t BinToInt(const std::string& text);

// Launching the desktop's browser and mail program. Nothing is reported when the desktop refuses.

struct CommandLine {
    std::string program, parameters;
};
struct SplitText {
    std::string left, right;
};

// An address without "://" gets "http://" in front. A new window starts the program registered for
// ".html" by the desktop-entry rules of its command, with the address as one argument in place of the
// command's field code; without one, when it does not start, or without a new window, the desktop's opener
// gets the address.
void OpenWebAddress(const std::string& address, bool newWindow);
// What the program of a file type's "open" command was taken from, for starting it by the desktop-entry
// rules of its whole command.
struct RegisteredCommand {
    std::string classPath;  // the class's key
    std::string command;    // the whole registered command line
};
// The program of the "open" command (or the verb that stands in for it) of the file type's class, without
// the command's parameters; empty when there is none. Only reads. With registered, also what it was taken
// from, when there is a class.
std::string GetShellOpenCommand(const std::string& fileType, const ClassesRoot& root = classesRoot(),
                                RegisteredCommand* registered = nullptr);
// A registered command line as program and parameters, with the desktop's quoting and option rules.
CommandLine SplitCommandLine(const std::string& command);
// The text before and after the first separator; without one, the whole text and nothing.
SplitText SplitAtSeparator(const std::string& separator, const std::string& text, bool keepSeparator);
// Opens a new message in the default mail program: "mailto:" with the recipient ("Name <address>" when a
// name is given) and the four fields, always all four, in this order, nothing escaped.
void OpenMailMessage(const std::string& address, const std::string& name, const std::string& subject,
                     const std::string& body, const std::string& copy, const std::string& blindCopy);
