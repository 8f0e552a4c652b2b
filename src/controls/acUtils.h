#pragma once
#include <cstdint>
#include <string>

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
