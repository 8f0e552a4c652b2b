/*
 * Converts by the UTF-8 bit layout, with the upper half of the code page taken from a table shared
 * by both directions. One direction always succeeds; the other checks its input strictly and stops
 * at the first fault. A separate helper encodes single code points and replaces those it will not
 * write.
 */
#include "platform/files/Cp1251Utf8.h"

#include "platform/files/Cp1251Table.h"

std::string utf8FromAnsi(std::string_view ansi)
{
    std::string utf8;
    utf8.reserve(ansi.size() * 2);
    for (const char c : ansi) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            utf8 += c;
            continue;
        }
        // Table codes from U+0800 up take three bytes, the rest two. Byte 0xC0 is U+0410: 0xC0 |
        // 0x10 gives D0 and 0x80 | 0x10 gives 90.
        const char16_t code = kAnsiHighHalf[byte - 0x80];
        if (code < 0x800) {
            utf8 += static_cast<char>(0xC0 | (code >> 6));
        } else {
            utf8 += static_cast<char>(0xE0 | (code >> 12));
            utf8 += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        }
        utf8 += static_cast<char>(0x80 | (code & 0x3F));
    }
    return utf8;
}

// Every character of the code page is below U+10000, so a four-byte sequence never names one; overlong
// forms and surrogates are not well-formed.
bool ansiFromUtf8(std::string_view utf8, std::string& ansi)
{
    // The output is emptied before the input is read, so utf8 must not view ansi's own bytes.
    // After a false return ansi holds the characters converted before the fault.
    ansi.clear();
    ansi.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = 1;
        char32_t code = lead;
        // C0 and C1 could only begin overlong pairs, so they fall through to the refusal below
        // with stray continuation bytes and leads from F0 up.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0x80) {
            return false;
        }
        if (length > utf8.size() - i)
            return false;
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // E0 80 80, for one, decodes to 0 and is refused as overlong.
        if ((length == 3 && code < 0x800) || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        char byte = 0;
        if (!ansiByteOf(code, byte))
            return false;
        ansi += byte;
        i += length;
    }
    return true;
}

void appendUtf8(std::string& out, uint32_t code)
{
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        code = 0xFFFD;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
