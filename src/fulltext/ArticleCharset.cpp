#include "fulltext/ArticleCharset.h"

#include <QStringDecoder>
#include <algorithm>
#include <vector>

#include "platform/files/Cp1251.h"

namespace {

constexpr size_t kDeclarationReach = 64 * 1024;

char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string asciiLowered(std::string_view text)
{
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), asciiLower);
    return lowered;
}

bool isCharsetNameByte(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.' || c == ':';
}

// The charset named after "charset=" in a <meta> tag of the lower-cased head.
std::string metaCharset(const std::string& head)
{
    for (size_t meta = head.find("<meta"); meta != std::string::npos; meta = head.find("<meta", meta + 1)) {
        const size_t end = std::min(head.find('>', meta), head.size());
        const size_t name = head.find("charset", meta);
        if (name == std::string::npos || name > end)
            continue;
        size_t at = name + 7;
        while (at < end && (head[at] == ' ' || head[at] == '=' || head[at] == '"' || head[at] == '\''))
            ++at;
        size_t stop = at;
        while (stop < end && isCharsetNameByte(head[stop]))
            ++stop;
        if (stop > at)
            return head.substr(at, stop - at);
    }
    return {};
}

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool isWindows1251(const std::string& charset)
{
    return charset.empty() || charset == "windows-1251" || charset == "cp1251" || charset == "x-cp1251";
}

}  // namespace

std::string declaredCharset(std::string_view page)
{
    if (startsWith(page, "\xEF\xBB\xBF"))
        return "utf-8";
    if (startsWith(page, "\xFF\xFE"))
        return "utf-16le";
    if (startsWith(page, "\xFE\xFF"))
        return "utf-16be";
    std::string head = asciiLowered(page.substr(0, kDeclarationReach));
    const size_t body = std::min(head.find("<body"), head.find("</head"));
    if (body != std::string::npos)
        head.resize(std::max<size_t>(body, 1024));
    return metaCharset(head);
}

std::string cp1251ToUtf8(std::string_view text) { return fromAnsi(text).toUtf8().toStdString(); }

std::string pageAsUtf8(std::string_view page)
{
    const std::string charset = declaredCharset(page);
    if (charset == "utf-8" || charset == "utf8") {
        if (startsWith(page, "\xEF\xBB\xBF"))
            page.remove_prefix(3);
        // Checked and mended: a byte that is no UTF-8 must not reach the index as it is.
        return QString::fromUtf8(page.data(), static_cast<qsizetype>(page.size())).toUtf8().toStdString();
    }
    if (!isWindows1251(charset)) {
        QStringDecoder decoder(charset.c_str(), QStringDecoder::Flag::Default);
        if (decoder.isValid()) {
            const QString text = decoder.decode(QByteArrayView(page.data(), static_cast<qsizetype>(page.size())));
            return text.toUtf8().toStdString();
        }
    }
    return cp1251ToUtf8(page);
}

std::string utf8ToCp1251Html(std::string_view text)
{
    // The code page's byte of each UTF-16 code, 0 where it has none (and for NUL itself).
    static const std::vector<unsigned char> bytes = [] {
        std::vector<unsigned char> table(0x10000, 0);
        for (int b = 1; b < 256; ++b) {
            const char byte = static_cast<char>(b);
            table[fromAnsi(std::string_view(&byte, 1)).front().unicode()] = static_cast<unsigned char>(b);
        }
        return table;
    }();
    const QString unicode = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    std::string out;
    out.reserve(static_cast<size_t>(unicode.size()));
    for (qsizetype i = 0; i < unicode.size(); ++i) {
        const QChar c = unicode[i];
        if (const unsigned char byte = bytes[c.unicode()]) {
            out += static_cast<char>(byte);
            continue;
        }
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < unicode.size() && unicode[i + 1].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, unicode[++i]);
        out += "&#" + std::to_string(static_cast<uint32_t>(code)) + ";";
    }
    return out;
}
