#pragma once
#include <cstdint>
#include <string>

// Decimal conversions of the platform.
std::string IntToStr(int64_t value);
// Accepts optional blanks around, a sign, decimal digits or a "$"/"0x" hexadecimal form, within 32 bits;
// anything else raises Error("'<text>' is not a valid integer value").
int32_t StrToInt(const std::string& text);
// The same rules without raising.
bool TryStrToInt(const std::string& text, int32_t& value);
