#pragma once
#include <QString>
#include <string>
#include <string_view>

// 8-bit text is windows-1251; these are the only crossings to and from Qt strings.
QString fromAnsi(std::string_view text);
// Characters that windows-1251 cannot hold become "?".
std::string toAnsi(const QString& text);
// True when toAnsi keeps every character of the text.
bool isAnsiRepresentable(const QString& text);
