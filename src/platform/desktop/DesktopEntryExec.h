#pragma once
#include <string>
#include <vector>

// The command line of a desktop entry, read by the desktop-entry rules. Texts are 8-bit.

// What the field codes of an Exec stand for, besides the address.
struct ExecFields {
    std::string address;   // %u %U %f %F
    std::string icon;      // %i: "--icon" and the icon, nothing when empty
    std::string name;      // %c
    std::string location;  // %k: the desktop entry's file, empty when not known
};

// A string value of a desktop entry with its escapes \s \n \t \r and \\ resolved; a backslash before any
// other character stays, for the Exec quoting rules to read.
std::string desktopEntryString(const std::string& value);

// The program and its arguments of an Exec value (its string escapes already resolved): arguments split at
// blanks, double quotes holding one argument with \" \` \$ \\ inside them, the address in place of its field
// code as one whole argument (appended when there is none), the deprecated codes dropped and %% a percent
// sign. Empty when the value is no valid command line: an open quote, an unknown field code, or a field code
// inside quotes.
std::vector<std::string> execArguments(const std::string& exec, const ExecFields& fields);
