/*
 * Converts between windows-1251 bytes and UTF-16 through one shared table, so both directions
 * agree.
 */
#include "platform/files/Cp1251.h"

#include <array>
#include <cstdint>
#include <utility>

#include "platform/files/Cp1251Table.h"

namespace {

char byteOf(char16_t code)
{
    // Stays "?" when ansiByteOf finds no match, since it then leaves byte untouched.
    char byte = '?';
    ansiByteOf(code, byte);
    return byte;
}

}  // namespace

QString fromAnsi(std::string_view text)
{
    // Each byte gives exactly one UTF-16 unit, so the loop fills every uninitialized place.
    QString result(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
    QChar* out = result.data();
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        out[i] = byte < 0x80 ? QChar(byte) : QChar(kAnsiHighHalf[byte - 0x80]);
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
        // A lone surrogate falls through to byteOf and also gives one "?".
        if (c.isHighSurrogate() && i + 1 < size && text[i + 1].isLowSurrogate()) {
            result += '?';  // one character outside the code page, written as two UTF-16 units
            ++i;
            continue;
        }
        result += byteOf(c.unicode());
    }
    return result;
}

// A lost character returns as "?" and differs; a real "?" survives.
bool isAnsiRepresentable(const QString& text) { return fromAnsi(toAnsi(text)) == text; }
