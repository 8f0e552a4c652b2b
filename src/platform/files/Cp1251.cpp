#include "platform/files/Cp1251.h"

#include <array>
#include <cstdint>
#include <utility>

namespace {

// UTF-16 code of each byte 0x80..0xFF. 0x98 has no character in the code page; it maps to U+0098 so that
// every byte survives a round trip.
constexpr std::array<char16_t, 128> kHighHalf = {
    u'\u0402', u'\u0403', u'\u201A', u'\u0453', u'\u201E', u'\u2026', u'\u2020', u'\u2021',  // 80
    u'\u20AC', u'\u2030', u'\u0409', u'\u2039', u'\u040A', u'\u040C', u'\u040B', u'\u040F',  // 88
    u'\u0452', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',  // 90
    u'\u0098', u'\u2122', u'\u0459', u'\u203A', u'\u045A', u'\u045C', u'\u045B', u'\u045F',  // 98
    u'\u00A0', u'\u040E', u'\u045E', u'\u0408', u'\u00A4', u'\u0490', u'\u00A6', u'\u00A7',  // A0
    u'\u0401', u'\u00A9', u'\u0404', u'\u00AB', u'\u00AC', u'\u00AD', u'\u00AE', u'\u0407',  // A8
    u'\u00B0', u'\u00B1', u'\u0406', u'\u0456', u'\u0491', u'\u00B5', u'\u00B6', u'\u00B7',  // B0
    u'\u0451', u'\u2116', u'\u0454', u'\u00BB', u'\u0458', u'\u0405', u'\u0455', u'\u0457',  // B8
    u'\u0410', u'\u0411', u'\u0412', u'\u0413', u'\u0414', u'\u0415', u'\u0416', u'\u0417',  // C0
    u'\u0418', u'\u0419', u'\u041A', u'\u041B', u'\u041C', u'\u041D', u'\u041E', u'\u041F',  // C8
    u'\u0420', u'\u0421', u'\u0422', u'\u0423', u'\u0424', u'\u0425', u'\u0426', u'\u0427',  // D0
    u'\u0428', u'\u0429', u'\u042A', u'\u042B', u'\u042C', u'\u042D', u'\u042E', u'\u042F',  // D8
    u'\u0430', u'\u0431', u'\u0432', u'\u0433', u'\u0434', u'\u0435', u'\u0436', u'\u0437',  // E0
    u'\u0438', u'\u0439', u'\u043A', u'\u043B', u'\u043C', u'\u043D', u'\u043E', u'\u043F',  // E8
    u'\u0440', u'\u0441', u'\u0442', u'\u0443', u'\u0444', u'\u0445', u'\u0446', u'\u0447',  // F0
    u'\u0448', u'\u0449', u'\u044A', u'\u044B', u'\u044C', u'\u044D', u'\u044E', u'\u044F',  // F8
};

char byteOf(char16_t code)
{
    if (code < 0x80)
        return static_cast<char>(code);
    if (code >= u'\u0410' && code <= u'\u044F')
        return static_cast<char>(0xC0 + (code - u'\u0410'));
    for (size_t i = 0; i < kHighHalf.size(); ++i)
        if (kHighHalf[i] == code)
            return static_cast<char>(0x80 + i);
    return '?';
}

// Capital letter -> small letter; every other byte maps to itself.
constexpr std::array<unsigned char, 256> makeLowerTable()
{
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 256; ++b)
        table[b] = static_cast<unsigned char>(b);
    for (int b = 'A'; b <= 'Z'; ++b)
        table[b] = static_cast<unsigned char>(b + 0x20);
    for (int b = 0xC0; b <= 0xDF; ++b)
        table[b] = static_cast<unsigned char>(b + 0x20);
    constexpr std::array<std::pair<unsigned char, unsigned char>, 15> kOtherCapitals = {{
        {0x80, 0x90}, {0x81, 0x83}, {0x8A, 0x9A}, {0x8C, 0x9C}, {0x8D, 0x9D}, {0x8E, 0x9E}, {0x8F, 0x9F},
        {0xA1, 0xA2}, {0xA3, 0xBC}, {0xA5, 0xB4}, {0xA8, 0xB8}, {0xAA, 0xBA}, {0xAF, 0xBF}, {0xB2, 0xB3},
        {0xBD, 0xBE},
    }};
    for (const auto& [capital, small] : kOtherCapitals)
        table[capital] = small;
    return table;
}

constexpr std::array<unsigned char, 256> kLower = makeLowerTable();

}  // namespace

QString fromAnsi(std::string_view text)
{
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        out[i] = byte < 0x80 ? QChar(byte) : QChar(kHighHalf[byte - 0x80]);
    }
    return result;
}

std::string toAnsi(const QString& text)
{
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            result += '?';  // one character outside the code page, written as two UTF-16 units
            ++i;
            continue;
        }
        result += byteOf(c.unicode());
    }
    return result;
}

bool isAnsiRepresentable(const QString& text) { return fromAnsi(toAnsi(text)) == text; }

void ansiLowerInPlace(char* text, size_t length)
{
    auto* bytes = reinterpret_cast<unsigned char*>(text);
    for (size_t i = 0; i < length; ++i)
        bytes[i] = kLower[bytes[i]];
}

std::string ansiLower(std::string_view text)
{
    std::string result(text);
    ansiLowerInPlace(result.data(), result.size());
    return result;
}
