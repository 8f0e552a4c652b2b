#include "fulltext/ArticleCharset.h"

#include <QStringDecoder>
#include <algorithm>
#include <vector>

#include "platform/files/Cp1251.h"
#include "platform/files/Cp1251Utf8.h"
#include "platform/files/PageCharset.h"

namespace {

bool isWindows1251(const std::string& charset)
{
    return charset.empty() || charset == "windows-1251" || charset == "cp1251" || charset == "x-cp1251";
}

}  // namespace

std::string pageAsUtf8(std::string_view page)
{
    const std::string charset = declaredCharset(page.substr(0, kCharsetDeclarationReach));
    if (charset == "utf-8" || charset == "utf8") {
        if (page.starts_with("\xEF\xBB\xBF"))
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
    return utf8FromAnsi(page);
}

std::string utf8ToCp1251Html(std::string_view text)
{
    // Most text the code page holds whole; NUL is written as a reference all the same.
    std::string ansi;
    if (text.find('\0') == std::string_view::npos && ansiFromUtf8(text, ansi))
        return ansi;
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
