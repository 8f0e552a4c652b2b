#pragma once
#include <cstdint>
#include <string>

// Decimal conversions of the platform.
std::string IntToStr(int64_t value);
// Accepts optional spaces around, a sign, then decimal digits or a "$" hexadecimal form; the signed
// value must lie within 32 bits, hexadecimal ones too. Anything else raises
// Error("'<text>' is not a valid integer value").
int32_t StrToInt(const std::string& text);
// The same rules without raising.
bool TryStrToInt(const std::string& text, int32_t& value);
