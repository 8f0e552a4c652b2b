// The windows-1251 crossings: every byte comes back from a round trip through Qt text; text comes back
// whole exactly when it is representable, else with "?" for each character the code page lacks; the
// lower-casing keeps the length, maps only letters and agrees with Qt's own for the code page's letters.
#include <QHash>
#include <QString>

#include "FuzzInput.h"
#include "platform/files/AnsiCase.h"
#include "platform/files/Cp1251.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes = inputText(data, size);
    const QString text = fromAnsi(bytes);
    if (static_cast<size_t>(text.size()) != bytes.size())
        reportMismatch("one character a byte", bytes, text.toStdString());
    if (!isAnsiRepresentable(text))
        reportMismatch("the text of bytes is representable", bytes, "not representable");
    if (toAnsi(text) != bytes)
        reportMismatch("bytes round trip", bytes, toAnsi(text));

    const std::string lower = ansiLower(bytes);
    if (lower.size() != bytes.size())
        reportMismatch("lower-casing keeps the length", bytes, lower);
    const QString lowerText = fromAnsi(lower);
    for (qsizetype i = 0; i < text.size(); ++i) {
        // U+0098 stands for the byte without a character; it has no case.
        const QChar expected = text[i].unicode() == 0x98 ? text[i] : text[i].toLower();
        if (lowerText[i] != expected)
            reportMismatch("lower-casing as Qt does", bytes.substr(static_cast<size_t>(i), 1),
                           lower.substr(static_cast<size_t>(i), 1));
    }

    // The input as UTF-16 text of any characters, unpaired surrogates too, against the code page's table
    // read backwards: a surrogate pair is one character, which the code page lacks.
    static const QHash<char16_t, char> byteOfCharacter = [] {
        QHash<char16_t, char> table;
        for (int byte = 0; byte < 256; ++byte)
            table.insert(fromAnsi(std::string(1, static_cast<char>(byte)))[0].unicode(), static_cast<char>(byte));
        return table;
    }();
    QString wide(static_cast<qsizetype>(size / 2), Qt::Uninitialized);
    for (size_t i = 0; i + 1 < size; i += 2)
        wide[static_cast<qsizetype>(i / 2)] = QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    std::string expected;
    bool representable = true;
    for (qsizetype i = 0; i < wide.size(); ++i) {
        const bool pair = wide[i].isHighSurrogate() && i + 1 < wide.size() && wide[i + 1].isLowSurrogate();
        const auto byte = byteOfCharacter.constFind(wide[i].unicode());
        expected += pair || byte == byteOfCharacter.constEnd() ? '?' : *byte;
        representable = representable && !pair && byte != byteOfCharacter.constEnd();
        i += pair ? 1 : 0;
    }
    if (toAnsi(wide) != expected)
        reportMismatch("text to bytes by the table", expected, toAnsi(wide));
    if (isAnsiRepresentable(wide) != representable)
        reportMismatch("representable", representable ? "yes" : "no", representable ? "no" : "yes");
    if (representable && fromAnsi(expected) != wide)
        reportMismatch("representable text round trip", wide.toStdString(), fromAnsi(expected).toStdString());
    return 0;
}
